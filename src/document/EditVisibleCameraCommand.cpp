// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditVisibleCameraCommand.h"

#include "PlanModel.h"

EditVisibleCameraCommand::EditVisibleCameraCommand(PlanModel *model, PlanId camera, Field field,
                                                   const VisibleCameraSettings &after, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_id(camera)
    , m_field(field)
    , m_after(after)
{
    if (model)
        m_before = model->camera(camera).visible;
}

void EditVisibleCameraCommand::redo()
{
    // The first time the panel already shows the new value; later, undo
    // and redo bring the camera back into view in the panel as well.
    apply(m_after, m_pushed);
    m_pushed = true;
}

void EditVisibleCameraCommand::undo()
{
    apply(m_before, true);
}

void EditVisibleCameraCommand::apply(const VisibleCameraSettings &state, bool select)
{
    if (!m_model || !m_model->setVisibleSettings(m_id, state))
        return;
    if (select)
        m_model->showItem(m_id);
}

bool EditVisibleCameraCommand::mergeWith(const QUndoCommand *other)
{
    const auto *edit = static_cast<const EditVisibleCameraCommand *>(other);
    if (m_field == Whole || edit->m_model != m_model || edit->m_id != m_id || edit->m_field != m_field)
        return false;
    m_after = edit->m_after;
    if (m_before == m_after)
        setObsolete(true);
    return true;
}
