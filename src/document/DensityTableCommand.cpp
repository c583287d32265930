// SPDX-License-Identifier: GPL-3.0-or-later
#include "DensityTableCommand.h"

#include "PlanModel.h"

// Swaps the whole density table on redo and undo; the old one is copied here, so construct it
// before the model changes.
DensityTableCommand::DensityTableCommand(PlanModel *model, const PixelDensityTable &after, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_after(after)
{
    if (model)
        m_before = model->densityTable();
}

void DensityTableCommand::redo()
{
    if (m_model)
        m_model->setDensityTable(m_after);
}

void DensityTableCommand::undo()
{
    if (m_model)
        m_model->setDensityTable(m_before);
}
