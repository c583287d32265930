// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeleteLineCommand.h"

// Hands the line's id to PlanItemCommand, adding no behaviour.
DeleteLineCommand::DeleteLineCommand(PlanModel *model, PlanId line, QUndoCommand *parent)
    : PlanItemCommand(model, line, parent)
{
}
