#ifndef THERMALGRAPHICSSCENE_H
#define THERMALGRAPHICSSCENE_H

#include <QGraphicsScene>

// The site plan: a white sheet with a 40-unit grid that helps the user
// draw before a site picture is loaded. Loading a picture switches the grid
// off.
class ThermalGraphicsScene : public QGraphicsScene
{
    Q_OBJECT
public:
    // The grid spacing in scene units.
    static constexpr int GridStep = 40;

    explicit ThermalGraphicsScene(QObject *parent = nullptr);

    bool gridVisible() const { return m_gridVisible; }
    void setGridVisible(bool visible);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    bool m_gridVisible = true;
};

#endif // THERMALGRAPHICSSCENE_H
