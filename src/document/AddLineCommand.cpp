// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddLineCommand.h"

// Hands the line to PlanItemCommand as a PlanShape, just as AddPolygonCommand does.
AddLineCommand::AddLineCommand(PlanModel *model, const PlanShape &line, QUndoCommand *parent)
    : PlanItemCommand(model, line, parent)
{
}
