// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeletePolylineCommand.h"

// Hands the polyline's id to PlanItemCommand, adding no further behaviour.
DeletePolylineCommand::DeletePolylineCommand(PlanModel *model, PlanId polyline, QUndoCommand *parent)
    : PlanItemCommand(model, polyline, parent)
{
}
