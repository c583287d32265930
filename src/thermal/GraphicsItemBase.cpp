// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphicsItemBase.h"

#include "PlanMarks.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QString>

// Holds the defaults plan items share. The focus and update hooks do nothing here and the zoom
// hook just notes the zoom, so a derived item overrides those it reacts to. The helpers size
// marks, load pictures and turn scene positions into the coordinates a drag works in.
GraphicsItemBase::GraphicsItemBase(QObject *parent)
    : QObject(parent)
{
}

GraphicsItemBase::~GraphicsItemBase() = default;

void GraphicsItemBase::setFocused(bool)
{
}

void GraphicsItemBase::zoomChanged(qreal zoom)
{
    noteZoom(zoom);
}

qreal GraphicsItemBase::unitsPerMark(qreal zoom) const
{
    return PlanMarks::unitsPerMark(zoom, m_markScale);
}

void GraphicsItemBase::updateItem()
{
}

QPixmap GraphicsItemBase::planPicture(const QString &path, int fallbackSize)
{
    QPixmap picture(path);
    if (!picture.isNull())
        return picture;

    QPixmap stand(fallbackSize, fallbackSize);
    stand.fill(Qt::transparent);
    QPainter painter(&stand);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 2));
    painter.setBrush(QColor(200, 200, 200));
    // The pen is 2 wide and straddles the outline, so the inset of 1 keeps the rim inside the
    // pixmap: at size 30 the stroke spans 0 to 30.
    painter.drawEllipse(QRectF(1, 1, fallbackSize - 2, fallbackSize - 2));
    return stand;
}

QPointF GraphicsItemBase::toParent(const QGraphicsItem *item, const QPointF &scenePos)
{
    const QGraphicsItem *parent = item->parentItem();
    // An item without a parent has its position in scene coordinates, so the point passes through
    // unchanged.
    return parent ? parent->mapFromScene(scenePos) : scenePos;
}

QPointF GraphicsItemBase::toItem(const QGraphicsItem *item, const QPointF &scenePos)
{
    return item->mapFromScene(scenePos);
}
