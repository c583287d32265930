// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CUSTOMPIXMAPITEM_H
#define CUSTOMPIXMAPITEM_H

#include "GraphicsItemBase.h"

#include <QGraphicsItemGroup>
#include <QPointF>
#include <QString>

class QGraphicsPixmapItem;
class QGraphicsSimpleTextItem;

// A person, car or camera-marker icon on the plan. It keeps its size on
// screen at every zoom; a camera marker shows its name above the picture.
class customPixmapItem : public QGraphicsItemGroup, public GraphicsItemBase
{
public:
    enum Kind { Person = 1, Car = 2, CameraMarker = 3 };

    customPixmapItem(int kind, const QString &text, QGraphicsItem *parent = nullptr);

    int kind() const { return m_kind; }
    QString text() const { return m_text; }
    QGraphicsPixmapItem *picture() const { return m_picture; }
    QGraphicsSimpleTextItem *label() const { return m_label; }

    void zoomChanged(qreal zoom) override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPointF m_lastPos;
    int m_kind;
    QString m_text;
    QGraphicsPixmapItem *m_picture = nullptr;
    QGraphicsSimpleTextItem *m_label = nullptr;
    QRectF m_bounds;
};

#endif // CUSTOMPIXMAPITEM_H
