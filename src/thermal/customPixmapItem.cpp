// SPDX-License-Identifier: GPL-3.0-or-later
#include "customPixmapItem.h"

#include "planLabelItem.h"

#include <QFont>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>

namespace {

// Builds a plan icon whose origin is the middle of its picture, so it is scaled and placed about
// that point. The constructor measures the visible children into m_bounds, which boundingRect()
// returns and a mouse press is tested against. The item's scale comes from unitsPerMark(), at
// creation and again in zoomChanged(). A drag runs through m_lastPos: the press stores a point,
// and each move shifts the item by the distance from it and stores the new one.
QString pictureFor(int kind)
{
    switch (kind) {
    case customPixmapItem::Person:
        return QStringLiteral(":/res/graphicsScene/bodyIcon.png");
    case customPixmapItem::Car:
        return QStringLiteral(":/res/graphicsScene/carIcon.png");
    default:
        return QStringLiteral(":/res/graphicsScene/ipcIcon.png");
    }
}

} // namespace

customPixmapItem::customPixmapItem(int kind, const QString &text, QGraphicsItem *parent)
    : QGraphicsItemGroup(parent)
    , m_kind(kind)
    , m_text(text)
{
    m_picture = new planPixmapItem(planPicture(pictureFor(kind)));
    m_picture->setTransformationMode(Qt::SmoothTransformation);
    const QSize size = m_picture->pixmap().size();
    // A picture of 32 by 20 pixels starts at (-16, -10).
    m_picture->setPos(-size.width() / 2.0, -size.height() / 2.0);
    addToGroup(m_picture);
    m_bounds = m_picture->mapRectToParent(m_picture->boundingRect());

    m_label = new planLabelItem(text);
    QFont font = m_label->font();
    font.setPixelSize(16);
    m_label->setFont(font);
    if (kind == CameraMarker) {
        const QRectF r = m_label->boundingRect();
        // Whole-number half height, so the text sits on a pixel row.
        m_label->setPos(-r.width() / 2, -(size.height() / 2) - r.height());
        addToGroup(m_label);
        m_bounds |= m_label->mapRectToParent(r);
    } else {
        // Kept only as a child for ownership; it never shows and does not
        // count towards the icon's area.
        m_label->setParentItem(this);
        m_label->setVisible(false);
    }

    setZValue(PlanLayer::Icons);
    // Scaled only after the children have joined: addToGroup() keeps an item's size in the scene,
    // so it would cancel out a scale set earlier.
    setScale(unitsPerMark());
}

void customPixmapItem::zoomChanged(qreal zoom)
{
    noteZoom(zoom);
    setScale(unitsPerMark(zoom));
}

QRectF customPixmapItem::boundingRect() const
{
    return m_bounds;
}

// The picture alone: a camera's name widens boundingRect() but not this shape.
QPainterPath customPixmapItem::shape() const
{
    QPainterPath path;
    path.addRect(m_picture->mapRectToParent(m_picture->boundingRect()));
    return path;
}

void customPixmapItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!boundingRect().contains(toItem(this, event->scenePos()))) {
        event->ignore();
        return;
    }
    m_lastPos = toParent(this, event->scenePos());
    emit focusSig();
    event->accept();
}

void customPixmapItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF q = toParent(this, event->scenePos());
    // From (10, 5) to (13, 4) the item moves by (3, -1).
    moveBy(q.x() - m_lastPos.x(), q.y() - m_lastPos.y());
    m_lastPos = q;
    event->accept();
}

void customPixmapItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_lastPos = QPointF(0, 0);
    event->accept();
}
