// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddPolylineCommand.h"

// Hands the polyline to PlanItemCommand and adds no behaviour of its own.
AddPolylineCommand::AddPolylineCommand(PlanModel *model, const PlanShape &polyline, QUndoCommand *parent)
    : PlanItemCommand(model, polyline, parent)
{
}
