// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THERMALGRAPHICSSCENE_H
#define THERMALGRAPHICSSCENE_H

#include <QGraphicsScene>

#include <functional>
#include <memory>
#include <vector>

class GeosContext;
class VisibilityScene;
struct VisibilityObstacle;

// The site plan: a white sheet with a 40-unit grid that helps the user
// draw before a site picture is loaded. Loading a picture switches the grid
// off.
class ThermalGraphicsScene : public QGraphicsScene
{
    Q_OBJECT
public:
    // The grid spacing in scene units at the plain screen factor.
    static constexpr int GridStep = 40;

    explicit ThermalGraphicsScene(QObject *parent = nullptr);
    ~ThermalGraphicsScene() override;

    // The obstacles of the plan (metres, y up) and its scale: each camera
    // draws its bands only where it sees past them. Setting them redraws
    // every camera's bands.
    void setObstacles(const std::vector<VisibilityObstacle> &obstacles, double metresPerPixel);
    // Null while the plan has no obstacle.
    const VisibilityScene *visibility() const { return m_visibility.get(); }
    double obstacleScale() const { return m_metresPerPixel; }
    GeosContext &geosContext();

    bool gridVisible() const { return m_gridVisible; }
    void setGridVisible(bool visible);
    // The grid's lines are one mark wide at the zoom it is drawn at: the
    // view hands in its zoom and its marks' screen factor.
    void setGridPenWidth(qreal sceneUnits) { m_gridPenWidth = sceneUnits; }
    qreal gridPenWidth() const { return m_gridPenWidth; }
    // The spacing grows with the marks' screen factor, so the squares look
    // the same on every screen at the same zoom.
    void setGridStep(int sceneUnits) { m_gridStep = sceneUnits > 0 ? sceneUnits : GridStep; }
    int gridStep() const { return m_gridStep; }

    // Draws a part of the plan, as render() does: the sheet and grid below
    // when withSheet holds, the items whose top-level item passes takes in
    // their stacking order, and the foreground when withForeground holds.
    // The view builds its picture of the plan from such parts.
    void renderPart(QPainter *painter, const QRectF &target, const QRectF &source, bool withSheet,
                    bool withForeground, const std::function<bool(QGraphicsItem *)> &takes);

    // The white sheet and, while shown, the grid over rect (scene).
    void drawSheet(QPainter *painter, const QRectF &rect) { drawBackground(painter, rect); }
    // What lies over every item, over rect (scene).
    void drawFront(QPainter *painter, const QRectF &rect) { drawForeground(painter, rect); }

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void drawItems(QPainter *painter, int numItems, QGraphicsItem *items[],
                   const QStyleOptionGraphicsItem options[], QWidget *widget = nullptr) override;

private:
    std::unique_ptr<VisibilityScene> m_visibility;
    std::unique_ptr<GeosContext> m_geos;
    double m_metresPerPixel = 0.0;
    bool m_gridVisible = true;
    qreal m_gridPenWidth = 1.0;
    int m_gridStep = GridStep;
    // Set only while renderPart() runs.
    bool m_partial = false;
    bool m_withSheet = true;
    bool m_withForeground = true;
    std::function<bool(QGraphicsItem *)> m_takes;
};

#endif // THERMALGRAPHICSSCENE_H
