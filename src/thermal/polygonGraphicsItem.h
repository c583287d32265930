// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef POLYGONGRAPHICSITEM_H
#define POLYGONGRAPHICSITEM_H

#include "GraphicsItemBase.h"

#include <QGraphicsItemGroup>
#include <QMap>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

class QAbstractGraphicsShapeItem;
class QGraphicsPathItem;
class QGraphicsPolygonItem;
class QGraphicsSimpleTextItem;

// A measured polygon on the plan: each edge is labelled with its length to
// 0.1 m. Edge i runs from vertex i to vertex i + 1, the last one back
// to vertex 0. Grabbing the inside moves it; once it has the focus its
// vertices can be dragged.
//
// An open outline (polylineGraphicsItem) is drawn and grabbed along its
// line, and carries one label, its whole length; everything else, its
// corners and their drag, is the same.
class polygonGraphicsItem : public QGraphicsItemGroup, public GraphicsItemBase
{
public:
    explicit polygonGraphicsItem(QGraphicsItem *parent = nullptr);

    // An open outline: no edge back to the first corner.
    bool isOpen() const { return m_open; }

    // Scene coordinates; an empty polygon is ignored.
    void setPolygon(const QPolygonF &scenePoints);

    // The outline as it is now, in item and in scene coordinates.
    QPolygonF polygon() const;
    QPolygonF scenePolygon() const;
    // The drawn closed outline; null for an open one, which draws lineItem().
    QGraphicsPolygonItem *shapeItem() const { return m_shapeItem; }
    QGraphicsPathItem *lineItem() const { return m_lineItem; }
    const QMap<int, QGraphicsSimpleTextItem *> &edgeLabels() const { return m_edgeLabels; }
    // Where the label of edgeLabels() key stands beside, on outline (the
    // outline in any coordinates): its edge, or for an open outline the
    // middle of its length.
    QLineF labelledEdge(int key, const QPolygonF &outline) const;

    void setFocused(bool on) override;
    void zoomChanged(qreal zoom) override;
    // Relabels with the current plan scale.
    void updateItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

protected:
    polygonGraphicsItem(bool open, QGraphicsItem *parent);

    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void setOutline(const QPolygonF &local);
    QAbstractGraphicsShapeItem *drawn() const;
    int edgeCount() const;
    // Where an open outline's length label goes: the middle of its length.
    QLineF middleEdge(const QPolygonF &outline) const;
    void applyPen(const QColor &colour, qreal zoom);
    void placeLabels(qreal zoom);
    void relabel();
    void geometryChanged();
    int vertexAt(const QPointF &p) const;

    bool m_open = false;
    int m_dragVertex = -1;
    QPointF m_lastPos;
    QPolygonF m_outline;
    QGraphicsPolygonItem *m_shapeItem = nullptr;
    QGraphicsPathItem *m_lineItem = nullptr;
    QMap<int, QGraphicsSimpleTextItem *> m_edgeLabels;

    // The outline with its vertex handles; rebuilt on the first call after
    // a change, so a zoom over many polygons only marks them stale.
    mutable QPainterPath m_shapePath;
    mutable bool m_shapeValid = false;
    QRectF m_bounds;
};

#endif // POLYGONGRAPHICSITEM_H
