// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef LINEGRAPHICSITEM_H
#define LINEGRAPHICSITEM_H

#include "GraphicsItemBase.h"

#include <QColor>
#include <QGraphicsItemGroup>
#include <QLineF>
#include <QPointF>

class QGraphicsLineItem;
class QGraphicsSimpleTextItem;

// A measured line on the plan, labelled with its length to 0.1 m.
// The item's position is the line's start; the drawn line runs from the
// origin to the end. Grabbing the line moves it; once it has the focus,
// only its two ends can be dragged.
class lineGraphicsItem : public QGraphicsItemGroup, public GraphicsItemBase
{
public:
    explicit lineGraphicsItem(QGraphicsItem *parent = nullptr);

    // In parent coordinates.
    void setLine(const QLineF &line);
    void setLine(const QPointF &start, const QPointF &end) { setLine(QLineF(start, end)); }
    void setLineWidth(qreal w);
    void setLineColor(const QColor &c);
    void setLengthVisible(bool visible);

    // The line in parent coordinates, and in scene coordinates.
    QLineF parentLine() const;
    QLineF sceneLine() const;

    qreal lineWidth() const { return m_lineWidth; }
    QColor lineColor() const { return m_lineColor; }
    QGraphicsLineItem *line() const { return m_line; }
    QGraphicsSimpleTextItem *lengthLabel() const { return m_lengthLabel; }

    void setFocused(bool on) override;
    void zoomChanged(qreal zoom) override;
    // Relabels with the current plan scale.
    void updateItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    enum Handle { NoHandle = -1, StartHandle = 1, EndHandle = 2 };

    void applyPen(const QColor &colour, qreal zoom);
    void placeLabel(qreal zoom);
    QRectF lineRect() const;
    qreal handleHalfSize() const;
    void updateBounds();

    qreal m_lineWidth = 2.0;
    int m_dragHandle = NoHandle;
    QColor m_lineColor = Qt::black;
    QPointF m_lastPos;
    QGraphicsLineItem *m_line = nullptr;
    QGraphicsSimpleTextItem *m_lengthLabel = nullptr;
    QRectF m_bounds;
};

#endif // LINEGRAPHICSITEM_H
