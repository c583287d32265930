// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoveIconCommand.h"

#include "PlanModel.h"

// Writes one of two stored positions to the icon. Both are absolute, so repeated undo and redo
// cannot drift; once the model is gone, neither does anything.
MoveIconCommand::MoveIconCommand(PlanModel *model, PlanId icon, const QPointF &from, const QPointF &to,
                                 QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_id(icon)
    , m_from(from)
    , m_to(to)
{
}

void MoveIconCommand::redo()
{
    if (m_model)
        m_model->setIconPosition(m_id, m_to);
}

void MoveIconCommand::undo()
{
    if (m_model)
        m_model->setIconPosition(m_id, m_from);
}
