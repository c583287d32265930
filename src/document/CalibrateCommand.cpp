// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalibrateCommand.h"

#include "PlanModel.h"

// Swaps the plan's whole scale between the one read from the model here and one built from the
// arguments, so construct it before the new scale is set.
CalibrateCommand::CalibrateCommand(PlanModel *model, double toMetresPerPixel,
                                   PlanScale::Source toSource, double toDenominator,
                                   QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
{
    if (model)
        m_from = model->scale();
    m_to.metresPerPixel = toMetresPerPixel;
    m_to.set = true;
    m_to.source = toSource;
    // A denominator belongs to ScaleFromDrawing; 100 passed with another source is stored as 0.
    m_to.drawingDenominator = toSource == PlanScale::ScaleFromDrawing ? toDenominator : 0.0;
}

void CalibrateCommand::redo()
{
    if (m_model)
        m_model->setScale(m_to);
}

void CalibrateCommand::undo()
{
    if (m_model)
        m_model->setScale(m_from);
}
