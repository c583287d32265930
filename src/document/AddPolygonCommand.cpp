// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddPolygonCommand.h"

// Uses the same PlanShape constructor as AddLineCommand; only the class differs.
AddPolygonCommand::AddPolygonCommand(PlanModel *model, const PlanShape &polygon, QUndoCommand *parent)
    : PlanItemCommand(model, polygon, parent)
{
}
