// SPDX-License-Identifier: GPL-3.0-or-later
#include "polygonGraphicsItem.h"

#include "LabelPlacement.h"
#include "PlanUnits.h"
#include "planLabelItem.h"

#include <QFont>
#include <QGraphicsPolygonItem>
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
    : QGraphicsItemGroup(parent)
{
    isShape = true;

    m_shapeItem = new QGraphicsPolygonItem;
    m_shapeItem->setPen(QPen(QBrush(Qt::black), penWidthFor(unitsPerMark()), Qt::SolidLine));
    m_shapeItem->setBrush(Qt::NoBrush);
    m_shapeItem->setZValue(0);
    m_shapeItem->setPos(0, 0);
    addToGroup(m_shapeItem);
    setZValue(PlanLayer::Markings);
    geometryChanged();
}

void polygonGraphicsItem::setPolygon(const QPolygonF &scenePoints)
{
    if (scenePoints.isEmpty())
        return;

    qDeleteAll(m_edgeLabels);
    m_edgeLabels.clear();

    setPos(scenePoints.first());
    const QPolygonF local = mapFromScene(scenePoints);
    m_shapeItem->setPolygon(local);

    for (int i = 0; i < local.size(); ++i) {
        auto *label = new planLabelItem;
        QFont font = label->font();
        font.setPixelSize(20);
        label->setFont(font);
        label->setZValue(1);
        label->setPos(edge(local, i).center());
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
    return m_shapeItem->polygon();
}

QPolygonF polygonGraphicsItem::scenePolygon() const
{
    return m_shapeItem->mapToScene(m_shapeItem->polygon());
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
    applyPen(m_shapeItem->pen().color(), zoom);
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
    QPainterPath inside;
    inside.addPolygon(outline);
    inside.closeSubpath();

    const qreal half = VertexHandle * unitsPerMark();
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
    if (!polygon().containsPoint(p, Qt::OddEvenFill)) {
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
            m_shapeItem->setPolygon(mapFromScene(points));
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
    m_dragVertex = -1;
    m_lastPos = QPointF(0, 0);
    event->accept();
}

void polygonGraphicsItem::applyPen(const QColor &colour, qreal zoom)
{
    const QPen pen(QBrush(colour), penWidthFor(unitsPerMark(zoom)), Qt::SolidLine);
    if (pen != m_shapeItem->pen())
        m_shapeItem->setPen(pen);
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
        const QSizeF size = label->boundingRect().size() * k;
        const QVector<QRectF> spots =
            LabelPlacement::besideEdge(edge(outline, it.key()), size, LabelGap * k, outline);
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
