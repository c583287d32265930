// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeleteIconCommand.h"

// Hands the icon's id to PlanItemCommand, adding no behaviour.
DeleteIconCommand::DeleteIconCommand(PlanModel *model, PlanId icon, QUndoCommand *parent)
    : PlanItemCommand(model, icon, parent)
{
}
