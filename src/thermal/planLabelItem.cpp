// SPDX-License-Identifier: GPL-3.0-or-later
#include "planLabelItem.h"

#include "GraphicsItemBase.h"

#include <QStyleOptionGraphicsItem>

// Draws the plan's texts and pixmaps through a picture each item keeps of itself, and hands that
// picture to callers that draw without the item. Painting compares the item's present look with
// the one last seen and passes the result to the picture along with a callback that does the
// ordinary Qt drawing. pictureThrough() runs that same painting on a probe painter first, then
// asks where the picture goes. Labels also keep a home position apart from a placement shift, so
// that a label can be moved aside and still be traced to its home.
planLabelItem::planLabelItem(QGraphicsItem *parent)
    : QGraphicsSimpleTextItem(parent)
{
}

planLabelItem::planLabelItem(const QString &text, QGraphicsItem *parent)
    : QGraphicsSimpleTextItem(text, parent)
{
}

QRectF planLabelItem::boundingRect() const
{
    const QRectF bounds = QGraphicsSimpleTextItem::boundingRect();
    return bounds.isNull() ? noOwnArea() : bounds;
}

// A position other than home plus shift means the label was moved by something else; that place
// becomes the new home and the shift is dropped. With home (10,10) and shift (0,5), a move to
// (30,30) makes (30,30) the home.
QPointF planLabelItem::homePos()
{
    if (pos() != m_home + m_shift) {
        m_home = pos();
        m_shift = QPointF();
    }
    return m_home;
}

QRectF planLabelItem::homeSceneRect()
{
    // Must come before the test of m_shift, which this call may clear.
    const QPointF home = homePos();
    const QRectF now = sceneBoundingRect();
    if (m_shift.isNull())
        return now;
    // The shift is in parent coordinates. Taking the difference of two mapped points brings in the
    // parent's scale and rotation but not its position.
    const QPointF back = parentItem() ? parentItem()->mapToScene(home) - parentItem()->mapToScene(pos())
                                      : home - pos();
    return now.translated(back);
}

// The shift counts from home, not from the present position: (0,5) followed by (0,8) leaves the
// label at home plus (0,8).
void planLabelItem::setPlacementShift(const QPointF &shift)
{
    const QPointF home = homePos();
    if (shift == m_shift)
        return;
    m_shift = shift;
    setPos(home + shift);
}

void planLabelItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // Plain text items have no setters to hook into; comparing is cheap
    // next to drawing.
    const bool changed = text() != m_text || font() != m_font || brush() != m_brush || pen() != m_pen;
    if (changed) {
        m_text = text();
        m_font = font();
        m_brush = brush();
        m_pen = pen();
    }
    // A selected or focused text draws its highlight over the text; that
    // is never kept in the picture.
    if (option && (option->state & (QStyle::State_Selected | QStyle::State_HasFocus))) {
        QGraphicsSimpleTextItem::paint(painter, option, widget);
        return;
    }
    m_picture.paint(painter, boundingRect(), changed, [&](QPainter *p) {
        QGraphicsSimpleTextItem::paint(p, option, widget);
    });
}

namespace {

template <typename T>
bool paintThrough(T *item, QPainter *probe, const QTransform &world)
{
    QStyleOptionGraphicsItem option;
    // Neither selected nor focused, so paint() takes the path through m_picture and not the one
    // that draws a highlight.
    option.state = QStyle::State_Enabled;
    option.exposedRect = item->boundingRect();
    option.rect = option.exposedRect.toAlignedRect();
    probe->setWorldTransform(world);
    item->paint(probe, &option, nullptr);
    return true;
}

} // namespace

bool planLabelItem::pictureThrough(QPainter *probe, const QTransform &world, QImage *image, QPoint *at)
{
    // Painting comes first, so that m_picture has been through this transform and these hints
    // before it is asked for its placement.
    paintThrough(this, probe, world);
    return m_picture.placed(world, probe->renderHints(), image, at);
}

planPixmapItem::planPixmapItem(const QPixmap &pixmap, QGraphicsItem *parent)
    : QGraphicsPixmapItem(pixmap, parent)
{
}

void planPixmapItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The cache key stands for the pixmap's contents, which spares comparing pixels.
    const bool changed = pixmap().cacheKey() != m_pixmapKey || offset() != m_offset
        || transformationMode() != m_mode;
    if (changed) {
        m_pixmapKey = pixmap().cacheKey();
        m_offset = offset();
        m_mode = transformationMode();
    }
    if (option && (option->state & QStyle::State_Selected)) {
        QGraphicsPixmapItem::paint(painter, option, widget);
        return;
    }
    // The pixmap item sets its own smoothing on the painter; the picture
    // takes it in, the painter gets back what it had.
    const QPainter::RenderHints hints = painter->renderHints();
    m_picture.paint(painter, boundingRect(), changed, [&](QPainter *p) {
        QGraphicsPixmapItem::paint(p, option, widget);
    });
    painter->setRenderHints(hints);
    // The call above can only switch hints on. This one switches off those the painter did not
    // have, such as smoothing set by the pixmap item.
    painter->setRenderHints(~hints, false);
}

bool planPixmapItem::pictureThrough(QPainter *probe, const QTransform &world, QImage *image, QPoint *at)
{
    paintThrough(this, probe, world);
    return m_picture.placed(world, probe->renderHints(), image, at);
}
