/*
 * Moves one vertex by reading the polygon's scene outline, replacing a single point and setting
 * the outline again. The other points come from the polygon as it is at that moment, not from a
 * stored copy.
 */
#include "MovePolygonVertexCommand.h"

#include "ThermalGraphicsView.h"
#include "polygonGraphicsItem.h"

MovePolygonVertexCommand::MovePolygonVertexCommand(ThermalGraphicsView *view,
                                                   polygonGraphicsItem *polygon, int vertex,
                                                   const QPointF &from, const QPointF &to,
                                                   QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_view(view)
    , m_polygon(polygon)
    , m_vertex(vertex)
    , m_from(from)
    , m_to(to)
{
}

void MovePolygonVertexCommand::redo()
{
    apply(m_to);
}

void MovePolygonVertexCommand::undo()
{
    apply(m_from);
}

void MovePolygonVertexCommand::apply(const QPointF &point)
{
    if (!m_polygon)
        return;
    QPolygonF outline = m_polygon->scenePolygon();
    // With four points, indexes 0 to 3 pass; any other leaves the polygon untouched.
    if (m_vertex < 0 || m_vertex >= outline.size())
        return;
    outline[m_vertex] = point;
    // Rebuilt whole, as when it was drawn: moving vertex 0 moves the item's
    // origin with it, and every edge is relabelled.
    const bool focused = m_polygon->focused;
    m_polygon->setPolygon(outline);
    // Puts back the focus state read before the rebuild.
    m_polygon->setFocused(focused);
}
