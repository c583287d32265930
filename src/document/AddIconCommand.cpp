// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddIconCommand.h"

// Selects the PlanItemCommand constructor that takes an icon and adds nothing.
AddIconCommand::AddIconCommand(PlanModel *model, const PlanIcon &icon, QUndoCommand *parent)
    : PlanItemCommand(model, icon, parent)
{
}
