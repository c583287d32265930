// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeletePolygonCommand.h"

// Hands the polygon's id to PlanItemCommand, adding no behaviour.
DeletePolygonCommand::DeletePolygonCommand(PlanModel *model, PlanId polygon, QUndoCommand *parent)
    : PlanItemCommand(model, polygon, parent)
{
}
