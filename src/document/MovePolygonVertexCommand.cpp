// SPDX-License-Identifier: GPL-3.0-or-later
#include "MovePolygonVertexCommand.h"

#include "PlanModel.h"

// Moves one point of a shape: apply takes the current outline, replaces the point at the stored
// index and hands the whole outline back to the model.
MovePolygonVertexCommand::MovePolygonVertexCommand(PlanModel *model, PlanId polygon, int vertex,
                                                   const QPointF &from, const QPointF &to,
                                                   QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_id(polygon)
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
    if (!m_model || m_model->typeOf(m_id) != PlanModel::ShapeItem)
        return;
    QPolygonF outline = m_model->shape(m_id).points;
    // Indexing outside the outline would be undefined; with four points, only 0 to 3 are accepted.
    if (m_vertex < 0 || m_vertex >= outline.size())
        return;
    outline[m_vertex] = point;
    m_model->setShapePoints(m_id, outline);
}
