// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef GRAPHICSITEMBASE_H
#define GRAPHICSITEMBASE_H

#include "PlanId.h"
#include "PlanScale.h"

#include <QObject>
#include <QPixmap>
#include <QRectF>

class QGraphicsItem;
class QPointF;
class QString;

// The stacking of the plan, bottom to top. Coverage bands are area fills
// laid over the site picture: everything the installer marks on the plan,
// and the cameras above all, must stay readable and within reach on top of
// them, whatever order things were placed in.
namespace PlanLayer {
constexpr qreal Picture = 0;
constexpr qreal Coverage = 0.5;
// Lines and polygons.
constexpr qreal Markings = 1;
// Car, person and camera-marker icons.
constexpr qreal Icons = 1.5;
// Camera icons, rotation handles and camera texts.
constexpr qreal Cameras = 2;
// The rubber band and length labels of a line or polygon being drawn: the
// user aims it at points anywhere on the plan, icons and cameras included.
constexpr qreal DrawingGuide = 3;
// The tool bar and the other controls that float over the plan.
constexpr qreal Controls = 5;
} // namespace PlanLayer

// The bounds of an item that covers nothing of its own, its children having
// bounds of their own. Empty but not null: the scene takes a change of a
// null rectangle for a change of everything, so each move or turn of such
// an item would have the whole plan redrawn.
inline QRectF noOwnArea()
{
    return QRectF(0, 0, 0, 1e-6);
}

// What every item on the site plan has in common, so the view can treat
// cameras, icons, lines and polygons alike. Plan items derive from
// QGraphicsItemGroup first and from this second; they add no signals of
// their own, so they need no meta-object of their own either.
class GraphicsItemBase : public QObject
{
    Q_OBJECT
public:
    explicit GraphicsItemBase(QObject *parent = nullptr);
    ~GraphicsItemBase() override;

    // The focus look of lines and polygons (red pen, draggable ends).
    bool focused = false;
    // Set once by camera items.
    bool isIpc = false;
    // Set once by lines and polygons: the things a scale can be measured on.
    bool isShape = false;
    // The plan thing this item draws (NoPlanId for the view's own helpers:
    // the calibration line, the drawing guide).
    PlanId planId = NoPlanId;

    // What the drawing is sized by, handed in by the view: the plan's scale
    // (lengths and ranges in metres become scene units), the zoom (marks
    // keep their size on screen) and the screen factor the marks are drawn
    // at (1 for a printed plan). Setting them redraws nothing; the view
    // calls updateItem() or zoomChanged() after.
    void setMetresPerPixel(double mpp) { m_metresPerPixel = mpp; }
    double metresPerPixel() const { return m_metresPerPixel; }
    void setMarkScale(qreal scale) { m_markScale = scale; }
    qreal markScale() const { return m_markScale; }
    qreal zoom() const { return m_zoom; }
    // The zoom the next drawing is made for, without laying anything out
    // (zoomChanged lays out for a zoom).
    void setZoom(qreal zoom) { m_zoom = zoom; }

signals:
    // The user took hold of the item.
    void focusSig();
    // The user changed the item's data on the plan (a camera was turned).
    void itemChanged();

public slots:
    virtual void setFocused(bool on);
    // The view's zoom changed; keep on-screen sizes constant.
    virtual void zoomChanged(qreal zoom);
    // The record or the plan scale changed; rebuild from them.
    virtual void updateItem();

protected:
    // Scene units of one design pixel of a mark at zoom.
    qreal unitsPerMark(qreal zoom) const;
    // The same at the zoom last handed in.
    qreal unitsPerMark() const { return unitsPerMark(m_zoom); }
    // Each zoomChanged() notes the zoom first.
    void noteZoom(qreal zoom) { m_zoom = zoom; }

    // A plan picture from the resources. Should a picture be missing, a
    // neutral disc of the given size stands in, so the item keeps its size
    // and can still be grabbed.
    static QPixmap planPicture(const QString &path, int fallbackSize = 30);
    // A mouse position (scene coordinates) in the item's parent and in the
    // item itself. The position a scene event carries in item coordinates
    // can be a step behind when the item turns or moves during a drag, so
    // drags map from the scene position each time.
    static QPointF toParent(const QGraphicsItem *item, const QPointF &scenePos);
    static QPointF toItem(const QGraphicsItem *item, const QPointF &scenePos);

private:
    double m_metresPerPixel = PlanScale::InitialMetresPerPixel;
    qreal m_zoom = 1.0;
    qreal m_markScale = 1.0;
};

#endif // GRAPHICSITEMBASE_H
