// SPDX-License-Identifier: GPL-3.0-or-later
#include "polygonAssistedDrawingItem.h"

#include "lineGraphicsItem.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsPolygonItem>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// The end of the last segment is rebuilt from its position plus its extent,
// which can be a rounding error off the snapped point. A purely relative
// comparison fails for a coordinate close to zero (0.001 against
// 0.000999999999976), so tiny values get an absolute tolerance: a
// billionth of a scene unit is far below anything the mouse can place.
bool sameCoordinate(double a, double b)
{
    const double magnitude = std::max({ 1.0, std::fabs(a), std::fabs(b) });
    return std::fabs(a - b) <= 1e-9 * magnitude;
}

bool samePoint(const QPointF &a, const QPointF &b)
{
    return sameCoordinate(a.x(), b.x()) && sameCoordinate(a.y(), b.y());
}

// The hidden preview's outline: of no area, but not of null bounds, which
// the scene would take for a change of everything once it takes a shape
// (see noOwnArea).
QPolygonF noOutline()
{
    return QPolygonF(QVector<QPointF>{ QPointF(0, 0), QPointF(0, 1e-6) });
}

} // namespace

polygonAssistedDrawingItem::polygonAssistedDrawingItem(QGraphicsItem *parent)
    : QGraphicsItemGroup(parent)
{
    m_preview = new QGraphicsPolygonItem;
    m_preview->setPen(Qt::NoPen);
    m_preview->setBrush(QBrush(QColor(140, 152, 161, 200), Qt::SolidPattern));
    m_preview->setVisible(false);
    m_preview->setPolygon(noOutline());

    m_marker = new QGraphicsEllipseItem(-5, -5, 10, 10);
    m_marker->setPen(Qt::NoPen);
    m_marker->setBrush(QBrush(QColor(1, 185, 209), Qt::SolidPattern));

    addToGroup(m_preview);
    addToGroup(m_marker);

    setZValue(3);
    zoomChanged(zoom());
}

void polygonAssistedDrawingItem::reset()
{
    m_points.clear();
    m_preview->setVisible(false);
    m_preview->setPolygon(noOutline());
    qDeleteAll(m_segments);
    m_segments.clear();
}

void polygonAssistedDrawingItem::addPoint(const QPointF &p)
{
    m_points.append(p);
    auto *segment = new lineGraphicsItem;
    // Measured and sized as the guide is.
    segment->setMetresPerPixel(metresPerPixel());
    segment->setMarkScale(markScale());
    segment->zoomChanged(zoom());
    segment->setLine(p, p + QPointF(1, 1));
    segment->setLineWidth(4);
    segment->setLineColor(QColor(1, 185, 209));
    segment->setLengthVisible(metresPerPixel() != 0.0);
    addToGroup(segment);
    m_segments.append(segment);
}

void polygonAssistedDrawingItem::moveTo(const QPointF &a)
{
    m_mouse = a;
    if (m_segments.isEmpty()) {
        m_marker->setPos(a);
        return;
    }

    QPointF target = a;
    if (m_closing && m_segments.size() >= 3) {
        const QPointF first = m_points.first();
        const qreal half = 10.0 * unitsPerMark();
        if (std::fabs(a.x() - first.x()) <= half && std::fabs(a.y() - first.y()) <= half)
            target = first;
    }

    m_segments.last()->setLine(m_points.last(), target);
    m_marker->setPos(target);

    if (m_closing && m_segments.size() >= 2) {
        QPolygonF outline = m_points;
        outline.append(target);
        m_preview->setPolygon(outline);
        m_preview->setVisible(true);
    }
}

void polygonAssistedDrawingItem::removeLastPoint()
{
    if (m_points.isEmpty())
        return;
    m_points.removeLast();
    delete m_segments.takeLast();
    if (m_segments.size() < 2) {
        m_preview->setVisible(false);
        m_preview->setPolygon(noOutline());
    }
    moveTo(m_mouse);
}

QLineF polygonAssistedDrawingItem::takeLine() const
{
    if (m_segments.isEmpty())
        return QLineF();
    return m_segments.first()->parentLine();
}

QPolygonF polygonAssistedDrawingItem::takePolygon() const
{
    if (!m_closing || m_segments.size() < 3)
        return QPolygonF();
    const QPointF start = m_segments.first()->parentLine().p1();
    const QPointF end = m_segments.last()->parentLine().p2();
    if (!samePoint(end, start))
        return QPolygonF();
    return m_points;
}

void polygonAssistedDrawingItem::zoomChanged(qreal zoom)
{
    noteZoom(zoom);
    m_marker->setScale(unitsPerMark(zoom));
    for (lineGraphicsItem *segment : qAsConst(m_segments)) {
        segment->setMetresPerPixel(metresPerPixel());
        segment->setMarkScale(markScale());
        segment->zoomChanged(zoom);
    }
}

QRectF polygonAssistedDrawingItem::boundingRect() const
{
    return QRectF();
}
