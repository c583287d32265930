// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourChangeCommand.h"

#include "PlanModel.h"

// Writes one colour of a camera's record, picked by a pointer to member; the value to restore is
// read here, before redo overwrites it.
ColourChangeCommand::ColourChangeCommand(PlanModel *model, PlanId camera, QColor ipcInfo::*field,
                                         const QColor &to, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_id(camera)
    , m_field(field)
    , m_to(to)
{
    if (const QSharedPointer<ipcInfo> record = model ? model->cameraRecord(camera) : nullptr)
        m_from = (*record).*field;
}

void ColourChangeCommand::redo()
{
    apply(m_to);
}

void ColourChangeCommand::undo()
{
    apply(m_from);
}

void ColourChangeCommand::apply(const QColor &colour)
{
    const QSharedPointer<ipcInfo> record = m_model ? m_model->cameraRecord(m_id) : nullptr;
    if (!record)
        return;
    // Starts from the record as it is now, not a stored one, so changes made to its other fields
    // since then survive.
    ipcInfo changed = *record;
    changed.*m_field = colour;
    m_model->setCameraInfo(m_id, changed);
    m_model->showItem(m_id);
}
