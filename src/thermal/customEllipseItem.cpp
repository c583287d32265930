// SPDX-License-Identifier: GPL-3.0-or-later
#include "customEllipseItem.h"

#include "GraphicsItemBase.h"

#include <QPainter>

customEllipseItem::customEllipseItem(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
}

void customEllipseItem::setStartAngle(int angle)
{
    if (angle == m_startAngle)
        return;
    prepareGeometryChange();
    m_startAngle = angle;
    invalidatePaths();
    update();
}

void customEllipseItem::setSpanAngle(int angle)
{
    if (angle == m_spanAngle)
        return;
    prepareGeometryChange();
    m_spanAngle = angle;
    invalidatePaths();
    update();
}

void customEllipseItem::setRect(qreal x, qreal y, qreal w, qreal h)
{
    const QRectF rect(x, y, w, h);
    if (rect == m_outerRect)
        return;
    prepareGeometryChange();
    m_outerRect = rect;
    invalidatePaths();
    update();
}

void customEllipseItem::setInnerRect(qreal x, qreal y, qreal w, qreal h)
{
    const QRectF rect(x, y, w, h);
    if (rect == m_innerRect)
        return;
    m_innerRect = rect;
    invalidatePaths();
    update();
}

void customEllipseItem::setPen(const QPen &pen)
{
    if (pen == m_pen)
        return;
    prepareGeometryChange();
    m_pen = pen;
    update();
}

void customEllipseItem::setBrush(const QBrush &brush)
{
    if (brush == m_brush)
        return;
    m_brush = brush;
    update();
}

QRectF customEllipseItem::boundingRect() const
{
    // The sector's own box rather than its whole circle's: a narrow band
    // reaching far out covers a small part of that circle, and the view
    // skips a band whose box lies off screen.
    buildPaths();
    // A band of no width covers nothing (see noOwnArea).
    if (m_bounds.isNull())
        return noOwnArea();
    if (m_pen.style() == Qt::NoPen)
        return m_bounds;
    // Half the outline lies outside the band.
    const qreal half = m_pen.widthF() / 2.0;
    return m_bounds.adjusted(-half, -half, half, half);
}

QPainterPath customEllipseItem::shape() const
{
    buildPaths();
    return m_shapePath;
}

QPainterPath customEllipseItem::bandPath() const
{
    buildPaths();
    return m_bandPath;
}

void customEllipseItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    buildPaths();
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawPath(drawnPath());
}

QPainterPath customEllipseItem::drawnPath() const
{
    buildPaths();
    if (!m_clipped)
        return m_bandPath;
    if (!m_drawnValid) {
        m_drawnPath = m_bandPath.intersected(m_visible);
        m_drawnValid = true;
    }
    return m_drawnPath;
}

void customEllipseItem::setVisibleArea(const QPainterPath &path, bool clip)
{
    if (!clip && !m_clipped)
        return;
    m_visible = path;
    m_clipped = clip;
    m_drawnValid = false;
    update();
}

void customEllipseItem::invalidatePaths()
{
    m_pathsValid = false;
    m_drawnValid = false;
}

void customEllipseItem::buildPaths() const
{
    if (m_pathsValid)
        return;

    const qreal start = m_startAngle / 16;
    const qreal span = m_spanAngle / 16;

    QPainterPath pie;
    pie.moveTo(0, 0);
    pie.arcTo(m_outerRect, start, span);
    pie.closeSubpath();
    m_shapePath = pie;

    QPainterPath band;
    band.moveTo(0, 0);
    band.arcTo(m_outerRect, start, span);
    // Going back along the inner circle leaves the stretch from the centre
    // to the inner circle covered twice, which the odd-even fill cuts away.
    if (!m_innerRect.isEmpty())
        band.arcTo(m_innerRect, span + start, -span);
    band.closeSubpath();
    m_bandPath = band;
    m_bounds = pie.boundingRect();

    m_pathsValid = true;
}
