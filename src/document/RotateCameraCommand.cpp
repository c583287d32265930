// SPDX-License-Identifier: GPL-3.0-or-later
#include "RotateCameraCommand.h"

#include "PlanModel.h"

// One undoable turn of a camera, kept as absolute values for both ends, so redo and undo share
// apply and differ only in the pair they pass.
RotateCameraCommand::RotateCameraCommand(PlanModel *model, PlanId camera, qreal fromAngle,
                                         qreal fromFlip, qreal toAngle, qreal toFlip,
                                         QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_id(camera)
    , m_fromAngle(fromAngle)
    , m_fromFlip(fromFlip)
    , m_toAngle(toAngle)
    , m_toFlip(toFlip)
{
}

void RotateCameraCommand::redo()
{
    apply(m_toAngle, m_toFlip);
}

void RotateCameraCommand::undo()
{
    apply(m_fromAngle, m_fromFlip);
}

void RotateCameraCommand::apply(qreal angle, qreal flip)
{
    // The pointer turns null once the model is destroyed, making the step do nothing; showItem
    // follows only a successful turn.
    if (m_model && m_model->setCameraTurn(m_id, angle, flip))
        m_model->showItem(m_id);
}
