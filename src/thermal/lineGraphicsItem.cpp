// SPDX-License-Identifier: GPL-3.0-or-later
#include "lineGraphicsItem.h"

#include "PlanUnits.h"
#include "planLabelItem.h"

#include <QFont>
#include <QGraphicsLineItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPen>

namespace {

bool inSquare(const QPointF &centre, qreal half, const QPointF &p)
{
    // The border counts as inside: half 5 around (10, 10) covers 5 to 15 on both axes.
    return QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half).contains(p);
}

} // namespace

lineGraphicsItem::lineGraphicsItem(QGraphicsItem *parent)
    : QGraphicsItemGroup(parent)
{
    isShape = true;

    m_line = new QGraphicsLineItem;
    m_line->setPen(QPen(QBrush(m_lineColor), m_lineWidth, Qt::SolidLine));
    m_line->setZValue(0);

    m_lengthLabel = new planLabelItem;
    QFont font = m_lengthLabel->font();
    font.setPixelSize(20);
    m_lengthLabel->setFont(font);
    m_lengthLabel->setZValue(1);

    addToGroup(m_line);
    addToGroup(m_lengthLabel);
    setZValue(PlanLayer::Markings);

    // Must come last: it places the label and sets the pen, so both children have to exist. It
    // also works out the first bounds.
    zoomChanged(zoom());
}

// Takes the line in the parent's coordinates. The item moves to the first point and the child line
// starts at the local origin: (100, 50) to (130, 90) gives position (100, 50) and a child line
// from (0, 0) to (30, 40). Its length of 50, at 0.1 metres per pixel, is labelled as 5 metres.
void lineGraphicsItem::setLine(const QLineF &line)
{
    setPos(line.p1());
    m_line->setLine(QLineF(QPointF(0, 0), line.p2() - line.p1()));
    m_lengthLabel->setText(PlanUnits::metres(line.length() * metresPerPixel()));
    // Without a plan scale the length would read as zero, so the label is hidden.
    m_lengthLabel->setVisible(metresPerPixel() != 0.0);
    placeLabel(zoom());
    updateBounds();
}

void lineGraphicsItem::setLineWidth(qreal w)
{
    m_lineWidth = w;
    // Keeps the colour the pen has now, so a line shown red for the focus stays red.
    applyPen(m_line->pen().color(), zoom());
}

void lineGraphicsItem::setLineColor(const QColor &c)
{
    m_lineColor = c;
    // Lets setFocused() choose the colour: a focused line stays red and shows the new colour once
    // it loses the focus.
    setFocused(focused);
}

void lineGraphicsItem::setLengthVisible(bool visible)
{
    // Holds until the next setLine() or updateItem(), which both set the label's visibility
    // themselves.
    m_lengthLabel->setVisible(visible);
}

QLineF lineGraphicsItem::parentLine() const
{
    const QLineF l = m_line->line();
    return QLineF(mapToParent(m_line->mapToParent(l.p1())), mapToParent(m_line->mapToParent(l.p2())));
}

QLineF lineGraphicsItem::sceneLine() const
{
    const QLineF l = m_line->line();
    return QLineF(m_line->mapToScene(l.p1()), m_line->mapToScene(l.p2()));
}

void lineGraphicsItem::setFocused(bool on)
{
    focused = on;
    applyPen(on ? QColor(Qt::red) : m_lineColor, zoom());
}

void lineGraphicsItem::zoomChanged(qreal zoom)
{
    // Noted before the pen is applied, because that recomputes the bounds and handleHalfSize()
    // asks for the mark size without passing a zoom.
    noteZoom(zoom);
    placeLabel(zoom);
    applyPen(m_line->pen().color(), zoom);
}

void lineGraphicsItem::updateItem()
{
    // Measured in scene coordinates, so a scaling of the parent counts too, whereas setLine()
    // measures the line as given.
    m_lengthLabel->setText(PlanUnits::metres(sceneLine().length() * metresPerPixel()));
    m_lengthLabel->setVisible(true);
    placeLabel(zoom());
}

QRectF lineGraphicsItem::boundingRect() const
{
    // Before its first outline it covers nothing (see noOwnArea).
    return m_bounds.isNull() ? noOwnArea() : m_bounds;
}

QPainterPath lineGraphicsItem::shape() const
{
    QPainterPath path;
    // The handle squares overlap the line's rectangle; under the default odd-even rule the overlap
    // would become a hole that takes no clicks.
    path.setFillRule(Qt::WindingFill);
    path.addRect(lineRect());
    // With the focus the ends are grabbed by their handles, which reach past
    // a thin line; without them a level line's ends would be a pixel tall.
    if (focused) {
        const QLineF l = m_line->line();
        const qreal half = handleHalfSize();
        for (const QPointF &end : { m_line->mapToParent(l.p1()), m_line->mapToParent(l.p2()) })
            path.addRect(QRectF(end.x() - half, end.y() - half, 2 * half, 2 * half));
    }
    return path;
}

void lineGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF p = toItem(this, event->scenePos());
    if (focused) {
        // A line with the focus is reshaped by its ends only; anything else
        // falls through to what lies below.
        const QLineF l = m_line->line();
        const QPointF s = m_line->mapToParent(l.p1());
        const QPointF e = m_line->mapToParent(l.p2());
        const qreal half = handleHalfSize();
        // The start is tested first, so it wins when a line is so short that both squares overlap.
        if (inSquare(s, half, p))
            m_dragHandle = StartHandle;
        else if (inSquare(e, half, p))
            m_dragHandle = EndHandle;
        else {
            // Ignoring the press lets Qt offer it to the item below, and no drag starts here.
            event->ignore();
            return;
        }
        event->accept();
        return;
    }

    if (!lineRect().contains(p)) {
        event->ignore();
        return;
    }
    // Only the colour changes now; focused is not set here but on release, so the drag that
    // follows this press can move the whole line.
    applyPen(Qt::red, zoom());
    m_lastPos = toParent(this, event->scenePos());
    emit focusSig();
    event->accept();
}

void lineGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Parent coordinates stay put while the item moves; local ones would shift with every step of
    // the drag.
    const QPointF mouse = toParent(this, event->scenePos());
    if (focused) {
        const QLineF current = parentLine();
        // Moving the start also moves the item's origin. The far end stays in place because it was
        // read in parent coordinates beforehand.
        if (m_dragHandle == StartHandle)
            setLine(QLineF(mouse, current.p2()));
        else if (m_dragHandle == EndHandle)
            setLine(QLineF(current.p1(), mouse));
    } else {
        // From a last position of (10, 10) to a mouse at (13, 8), the line shifts by (3, -2).
        moveBy(mouse.x() - m_lastPos.x(), mouse.y() - m_lastPos.y());
        m_lastPos = mouse;
    }
    event->accept();
}

void lineGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // From here on a press reshapes the line by its ends. The flag is set before updateBounds(),
    // since shape() adds the handles only with the focus.
    focused = true;
    m_dragHandle = NoHandle;
    m_lastPos = QPointF(0, 0);
    updateBounds();
    event->accept();
}

void lineGraphicsItem::applyPen(const QColor &colour, qreal zoom)
{
    // The width follows the zoom: a width of 2 at 0.5 units per mark is drawn 1 unit wide.
    QPen pen(QBrush(colour), m_lineWidth * unitsPerMark(zoom), Qt::SolidLine);
    if (pen != m_line->pen())
        m_line->setPen(pen);
    updateBounds();
}

void lineGraphicsItem::placeLabel(qreal zoom)
{
    const qreal k = unitsPerMark(zoom);
    m_lengthLabel->setScale(k);
    const QLineF l = m_line->line();
    // Scene y grows downwards, so the label's top edge sits 20 marks above the line's middle: 10
    // units at k = 0.5.
    m_lengthLabel->setPos(l.center() - QPointF(0, 20 * k));
}

QRectF lineGraphicsItem::lineRect() const
{
    // The child's bounding rectangle includes the pen's width, so a level line still has some
    // height to hit. For a slanted line it is the whole rectangle around it.
    return m_line->mapRectToParent(m_line->boundingRect());
}

qreal lineGraphicsItem::handleHalfSize() const
{
    return 5.0 * unitsPerMark();
}

void lineGraphicsItem::updateBounds()
{
    const QRectF bounds = shape().boundingRect();
    if (bounds == m_bounds)
        return;
    // Qt has to be told before boundingRect() changes, or the scene's index keeps a stale area.
    // The early return spares it that work when nothing changed.
    prepareGeometryChange();
    m_bounds = bounds;
}
