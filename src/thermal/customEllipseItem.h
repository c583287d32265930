// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CUSTOMELLIPSEITEM_H
#define CUSTOMELLIPSEITEM_H

#include <QBrush>
#include <QGraphicsItem>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

// One distance band of a camera's coverage: a ring segment between two
// circles centred on the item's origin, or a pie when there is no inner
// circle. Angles are in 1/16 degree as for QPainterPath::arcTo (0 along +x,
// positive counter-clockwise on screen); only whole degrees are drawn.
class customEllipseItem : public QGraphicsItem
{
public:
    explicit customEllipseItem(QGraphicsItem *parent = nullptr);

    void setStartAngle(int angle);
    void setSpanAngle(int angle);
    void setRect(qreal x, qreal y, qreal w, qreal h);
    void setInnerRect(qreal x, qreal y, qreal w, qreal h);
    void setPen(const QPen &pen);
    void setBrush(const QBrush &brush);
    // Only the part inside path (item coordinates) is drawn: what the
    // camera sees past the obstacles. An empty path with clip false draws
    // the whole band.
    void setVisibleArea(const QPainterPath &path, bool clip);
    bool isClipped() const { return m_clipped; }
    QPainterPath visibleArea() const { return m_visible; }

    int startAngle() const { return m_startAngle; }
    int spanAngle() const { return m_spanAngle; }
    QRectF outerRect() const { return m_outerRect; }
    QRectF innerRect() const { return m_innerRect; }
    QPen pen() const { return m_pen; }
    QBrush brush() const { return m_brush; }
    // The whole band, in item coordinates.
    QPainterPath bandPath() const;
    // What paint() fills and outlines: the band, or its visible part.
    QPainterPath drawnPath() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

private:
    void invalidatePaths();
    void buildPaths() const;

    int m_startAngle = 0;
    int m_spanAngle = 0;
    QRectF m_outerRect;
    QRectF m_innerRect;
    QPen m_pen;
    QBrush m_brush;
    QPainterPath m_visible;
    bool m_clipped = false;
    mutable QPainterPath m_drawnPath;
    mutable bool m_drawnValid = false;

    // Built on first use after a change; zooming never touches the band, so
    // a repaint reuses them.
    mutable QPainterPath m_shapePath;
    mutable QPainterPath m_bandPath;
    mutable QRectF m_bounds;
    mutable bool m_pathsValid = false;
};

#endif // CUSTOMELLIPSEITEM_H
