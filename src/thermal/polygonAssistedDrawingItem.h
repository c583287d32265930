// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef POLYGONASSISTEDDRAWINGITEM_H
#define POLYGONASSISTEDDRAWINGITEM_H

#include "GraphicsItemBase.h"

#include <QGraphicsItemGroup>
#include <QList>
#include <QPolygonF>

class QGraphicsEllipseItem;
class QGraphicsPolygonItem;
class lineGraphicsItem;

// The rubber band the view shows while a line or a polygon is being drawn:
// one measured segment per placed point, the last one following the mouse,
// a shaded preview of the polygon so far and a dot under the mouse. Works in
// the coordinates of its parent (the scene).
class polygonAssistedDrawingItem : public QGraphicsItemGroup, public GraphicsItemBase
{
public:
    explicit polygonAssistedDrawingItem(QGraphicsItem *parent = nullptr);

    void reset();
    // Whether the points drawn make a polygon (the default) or an open
    // polyline: only a polygon is shaded and closes onto its first point.
    void setClosing(bool closing) { m_closing = closing; }
    bool closing() const { return m_closing; }
    void addPoint(const QPointF &p);
    // Follows the mouse. Once three points of a polygon exist, a position
    // within 10 screen pixels of the first point snaps onto it, which
    // closes the polygon.
    void moveTo(const QPointF &a);
    // Takes the last placed point back: the segment before it follows the
    // mouse again, from where the mouse was last.
    void removeLastPoint();
    // The first segment; a null line when nothing was placed.
    QLineF takeLine() const;
    // The points placed, once the last segment has been closed onto the
    // first point; otherwise an empty polygon.
    QPolygonF takePolygon() const;

    QPolygonF points() const { return m_points; }
    QGraphicsPolygonItem *preview() const { return m_preview; }
    QGraphicsEllipseItem *marker() const { return m_marker; }
    const QList<lineGraphicsItem *> &segments() const { return m_segments; }

    void zoomChanged(qreal zoom) override;

    // The guide itself is never a target for the mouse; its parts are.
    QRectF boundingRect() const override;

private:
    QPolygonF m_points;
    bool m_closing = true;
    // Where moveTo last had the mouse.
    QPointF m_mouse;
    QGraphicsPolygonItem *m_preview = nullptr;
    QGraphicsEllipseItem *m_marker = nullptr;
    QList<lineGraphicsItem *> m_segments;
};

#endif // POLYGONASSISTEDDRAWINGITEM_H
