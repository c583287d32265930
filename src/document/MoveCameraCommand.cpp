// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoveCameraCommand.h"

#include "PlanModel.h"

// Sets a camera to one of two stored positions. Both come from the caller; the model's current
// position is not read.
MoveCameraCommand::MoveCameraCommand(PlanModel *model, PlanId camera, const QPointF &from,
                                     const QPointF &to, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_id(camera)
    , m_from(from)
    , m_to(to)
{
}

void MoveCameraCommand::redo()
{
    apply(m_to);
}

void MoveCameraCommand::undo()
{
    apply(m_from);
}

// The camera is shown only if the model reports the position as set.
void MoveCameraCommand::apply(const QPointF &pos)
{
    if (m_model && m_model->setCameraPosition(m_id, pos))
        m_model->showItem(m_id);
}
