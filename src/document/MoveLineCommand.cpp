// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoveLineCommand.h"

#include "PlanModel.h"

// Replaces both ends of a line at once, so dragging one end and dragging the whole line take the
// same path.
MoveLineCommand::MoveLineCommand(PlanModel *model, PlanId line, const QLineF &from, const QLineF &to,
                                 QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_id(line)
    , m_from(from)
    , m_to(to)
{
}

void MoveLineCommand::redo()
{
    apply(m_to);
}

void MoveLineCommand::undo()
{
    apply(m_from);
}

// The model takes a line as a two-point outline, p1 first.
void MoveLineCommand::apply(const QLineF &line)
{
    if (m_model)
        m_model->setShapePoints(m_id, QPolygonF(QVector<QPointF>{line.p1(), line.p2()}));
}
