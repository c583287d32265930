// SPDX-License-Identifier: GPL-3.0-or-later
#include "polygonGraphicsItem.h"

#include "LabelPlacement.h"
#include "PlanUnits.h"
#include "planLabelItem.h"

#include <QFont>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QPainterPathStroker>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QLineF>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal VertexHandle = 5.0;
// Between a side's label and the side, in design pixels.
constexpr qreal LabelGap = 4.0;

// The last edge wraps round to the first point: with 4 points, edge 3 runs from point 3 to point
// 0. The polygon must not be empty, since its size is the divisor.
QLineF edge(const QPolygonF &polygon, int i)
{
    return QLineF(polygon.at(i), polygon.at((i + 1) % polygon.size()));
}

// Whole scene units, so at the deepest zoom the pen becomes a cosmetic
// one-pixel line.
qreal penWidthFor(qreal unitsPerMark)
{
    return std::trunc(2.0 * unitsPerMark);
}

} // namespace

polygonGraphicsItem::polygonGraphicsItem(QGraphicsItem *parent)
    : polygonGraphicsItem(false, parent)
{
}

polygonGraphicsItem::polygonGraphicsItem(bool open, QGraphicsItem *parent)
    : QGraphicsItemGroup(parent)
    , m_open(open)
{
    isShape = true;

    QAbstractGraphicsShapeItem *outline = nullptr;
    if (open)
        outline = m_lineItem = new QGraphicsPathItem;
    else
        outline = m_shapeItem = new QGraphicsPolygonItem;
    QPen pen(QBrush(Qt::black), penWidthFor(unitsPerMark()), Qt::SolidLine);
    // An open line's corners are drawn round: no spike at a sharp turn.
    if (open)
        pen.setJoinStyle(Qt::RoundJoin);
    outline->setPen(pen);
    outline->setBrush(Qt::NoBrush);
    outline->setZValue(0);
    outline->setPos(0, 0);
    addToGroup(outline);
    setZValue(PlanLayer::Markings);
    geometryChanged();
}

QAbstractGraphicsShapeItem *polygonGraphicsItem::drawn() const
{
    if (m_open)
        return m_lineItem;
    return m_shapeItem;
}

int polygonGraphicsItem::edgeCount() const
{
    return m_open ? std::max(0, int(m_outline.size()) - 1) : int(m_outline.size());
}

void polygonGraphicsItem::setOutline(const QPolygonF &local)
{
    m_outline = local;
    if (m_shapeItem) {
        m_shapeItem->setPolygon(local);
        return;
    }
    QPainterPath path;
    if (!local.isEmpty()) {
        path.moveTo(local.first());
        for (int i = 1; i < local.size(); ++i)
            path.lineTo(local.at(i));
    }
    m_lineItem->setPath(path);
}

QLineF polygonGraphicsItem::labelledEdge(int key, const QPolygonF &outline) const
{
    if (outline.size() < 2 || key < 0 || key >= outline.size())
        return QLineF();
    return m_open ? middleEdge(outline) : edge(outline, key);
}

QLineF polygonGraphicsItem::middleEdge(const QPolygonF &outline) const
{
    // The edge that holds the middle of the length, cut down evenly round
    // that middle: a label centred on it sits over the middle of the line.
    double total = 0.0;
    for (int i = 0; i + 1 < outline.size(); ++i)
        total += QLineF(outline.at(i), outline.at(i + 1)).length();
    double left = total / 2;
    for (int i = 0; i + 1 < outline.size(); ++i) {
        const QLineF e(outline.at(i), outline.at(i + 1));
        if (left <= e.length() || i + 2 == outline.size()) {
            const qreal t = e.length() > 0 ? std::clamp(left / e.length(), 0.0, 1.0) : 0.5;
            const QPointF mid = e.pointAt(t);
            const qreal reach = std::min(t, 1.0 - t);
            const QPointF half = (e.p2() - e.p1()) * reach;
            return QLineF(mid - half, mid + half);
        }
        left -= e.length();
    }
    return outline.isEmpty() ? QLineF() : QLineF(outline.first(), outline.first());
}

void polygonGraphicsItem::setPolygon(const QPolygonF &scenePoints)
{
    if (scenePoints.isEmpty())
        return;

    qDeleteAll(m_edgeLabels);
    m_edgeLabels.clear();

    setPos(scenePoints.first());
    const QPolygonF local = mapFromScene(scenePoints);
    setOutline(local);

    // An open outline has one label, for its whole length.
    const int labels = m_open ? std::min(1, edgeCount()) : edgeCount();
    for (int i = 0; i < labels; ++i) {
        auto *label = new planLabelItem;
        QFont font = label->font();
        font.setPixelSize(20);
        label->setFont(font);
        label->setZValue(1);
        const QLineF e = m_open ? middleEdge(local) : edge(local, i);
        label->setPos(e.center());
        addToGroup(label);
        m_edgeLabels.insert(i, label);
    }
    relabel();
    for (QGraphicsSimpleTextItem *label : qAsConst(m_edgeLabels))
        label->setVisible(metresPerPixel() != 0.0);

    geometryChanged();
    zoomChanged(zoom());
}

QPolygonF polygonGraphicsItem::polygon() const
{
    return m_outline;
}

QPolygonF polygonGraphicsItem::scenePolygon() const
{
    return drawn()->mapToScene(m_outline);
}

void polygonGraphicsItem::setFocused(bool on)
{
    focused = on;
    applyPen(on ? QColor(Qt::red) : QColor(Qt::black), zoom());
}

void polygonGraphicsItem::zoomChanged(qreal zoom)
{
    noteZoom(zoom);
    placeLabels(zoom);
    applyPen(drawn()->pen().color(), zoom);
    // The vertex handles keep their screen size.
    geometryChanged();
}

void polygonGraphicsItem::updateItem()
{
    relabel();
    placeLabels(zoom());
    for (QGraphicsSimpleTextItem *label : qAsConst(m_edgeLabels))
        label->setVisible(true);
}

QRectF polygonGraphicsItem::boundingRect() const
{
    // Before its first outline it covers nothing (see noOwnArea).
    return m_bounds.isNull() ? noOwnArea() : m_bounds;
}

QPainterPath polygonGraphicsItem::shape() const
{
    if (m_shapeValid)
        return m_shapePath;

    const QPolygonF outline = polygon();
    const qreal half = VertexHandle * unitsPerMark();
    QPainterPath inside;
    if (m_open) {
        // Along the line, as wide as a corner's handle.
        QPainterPathStroker stroker;
        stroker.setWidth(2 * half);
        stroker.setJoinStyle(Qt::RoundJoin);
        inside = stroker.createStroke(m_lineItem->path());
    } else {
        inside.addPolygon(outline);
        inside.closeSubpath();
    }

    QPainterPath handles;
    handles.setFillRule(Qt::WindingFill);
    for (const QPointF &v : outline)
        handles.addRect(QRectF(v.x() - half, v.y() - half, 2 * half, 2 * half));

    // United rather than appended: appended squares would punch holes where
    // they overlap the inside.
    m_shapePath = outline.isEmpty() ? QPainterPath() : inside.united(handles);
    m_shapeValid = true;
    return m_shapePath;
}

void polygonGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF p = toItem(this, event->scenePos());
    if (focused) {
        const int v = vertexAt(p);
        if (v != -1) {
            m_dragVertex = v;
            event->accept();
            return;
        }
    }
    const bool onIt = m_open ? shape().contains(p) : polygon().containsPoint(p, Qt::OddEvenFill);
    if (!onIt) {
        event->ignore();
        return;
    }
    applyPen(Qt::red, zoom());
    m_lastPos = event->scenePos();
    emit focusSig();
    event->accept();
}

void polygonGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF mouse = event->scenePos();
    if (focused && m_dragVertex != -1) {
        QPolygonF points = scenePolygon();
        if (m_dragVertex < points.size()) {
            points[m_dragVertex] = mouse;
            // Vertex 0 is the item's origin, so the origin goes with it.
            if (m_dragVertex == 0)
                setPos(toParent(this, mouse));
            setOutline(mapFromScene(points));
            // New texts first: the places depend on their widths.
            relabel();
            placeLabels(zoom());
            geometryChanged();
        }
    } else {
        const QPointF delta = toParent(this, mouse) - toParent(this, m_lastPos);
        moveBy(delta.x(), delta.y());
        m_lastPos = mouse;
    }
    event->accept();
}

void polygonGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    focused = true;
    // A press on the body does not clear this index; left set, it would make the next body drag
    // pull the old vertex.
    m_dragVertex = -1;
    m_lastPos = QPointF(0, 0);
    event->accept();
}

void polygonGraphicsItem::applyPen(const QColor &colour, qreal zoom)
{
    QPen pen(QBrush(colour), penWidthFor(unitsPerMark(zoom)), Qt::SolidLine);
    pen.setJoinStyle(drawn()->pen().joinStyle());
    if (pen != drawn()->pen())
        drawn()->setPen(pen);
}

void polygonGraphicsItem::placeLabels(qreal zoom)
{
    const qreal k = unitsPerMark(zoom);
    const QPolygonF outline = polygon();
    // Each label stands beside its edge's middle, outside the polygon and
    // clear of the line it measures. Where that would cover a label placed
    // before it (edges running side by side, close together), it tries
    // places further along its edge, then inside. The plan's label pass
    // keeps to the same spots, within the part of the edge in view.
    QVector<QRectF> taken;
    for (auto it = m_edgeLabels.cbegin(); it != m_edgeLabels.cend(); ++it) {
        if (it.key() >= outline.size())
            continue;
        QGraphicsSimpleTextItem *label = it.value();
        label->setScale(k);
        const QLineF e = m_open ? middleEdge(outline) : edge(outline, it.key());
        const QSizeF size = label->boundingRect().size() * k;
        // An open line has no inside: either side will do.
        const QVector<QRectF> spots =
            LabelPlacement::besideEdge(e, size, LabelGap * k, m_open ? QPolygonF() : outline);
        if (spots.isEmpty())
            continue;
        QRectF chosen = spots.constFirst();
        for (const QRectF &spot : spots) {
            const bool clear = std::none_of(taken.cbegin(), taken.cend(),
                                            [&spot](const QRectF &other) { return spot.intersects(other); });
            if (clear) {
                chosen = spot;
                break;
            }
        }
        // On whole units, as the other plan texts: the picture the view keeps
        // of a text is put back on whole pixels.
        chosen.moveTopLeft(QPointF(std::round(chosen.left()), std::round(chosen.top())));
        label->setPos(chosen.topLeft());
        taken.append(chosen);
    }
}

void polygonGraphicsItem::relabel()
{
    const QPolygonF outline = scenePolygon();
    if (m_open) {
        double total = 0.0;
        for (int i = 0; i + 1 < outline.size(); ++i)
            total += QLineF(outline.at(i), outline.at(i + 1)).length();
        if (QGraphicsSimpleTextItem *label = m_edgeLabels.value(0))
            label->setText(PlanUnits::metres(total * metresPerPixel()));
        return;
    }
    for (auto it = m_edgeLabels.cbegin(); it != m_edgeLabels.cend(); ++it) {
        if (it.key() >= outline.size())
            continue;
        it.value()->setText(PlanUnits::metres(edge(outline, it.key()).length() * metresPerPixel()));
    }
}

void polygonGraphicsItem::geometryChanged()
{
    m_shapeValid = false;
    // The bounds are the outline plus the handle squares; cheap to get
    // without building the united path.
    const qreal half = VertexHandle * unitsPerMark();
    const QPolygonF outline = polygon();
    const QRectF bounds = outline.isEmpty()
        ? QRectF()
        : outline.boundingRect().adjusted(-half, -half, half, half);
    if (bounds != m_bounds) {
        prepareGeometryChange();
        m_bounds = bounds;
    }
}

int polygonGraphicsItem::vertexAt(const QPointF &p) const
{
    const qreal half = VertexHandle * unitsPerMark();
    const QPolygonF outline = polygon();
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF &v = outline.at(i);
        if (QRectF(v.x() - half, v.y() - half, 2 * half, 2 * half).contains(p))
            return i;
    }
    return -1;
}
