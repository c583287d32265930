// SPDX-License-Identifier: GPL-3.0-or-later
#include "MovePolygonCommand.h"

#include "PlanModel.h"

// Keeps the whole outline before and after instead of an offset, so undo restores the exact points
// with no rounding. Does nothing once the model is gone.
MovePolygonCommand::MovePolygonCommand(PlanModel *model, PlanId polygon, const QPolygonF &from,
                                       const QPolygonF &to, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_id(polygon)
    , m_from(from)
    , m_to(to)
{
}

void MovePolygonCommand::redo()
{
    if (m_model)
        m_model->setShapePoints(m_id, m_to);
}

void MovePolygonCommand::undo()
{
    if (m_model)
        m_model->setShapePoints(m_id, m_from);
}
