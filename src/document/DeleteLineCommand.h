// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DELETELINECOMMAND_H
#define DELETELINECOMMAND_H

#include "PlanItemCommand.h"

// A measured line taken off the plan.
class DeleteLineCommand : public PlanItemCommand
{
public:
    DeleteLineCommand(PlanModel *model, PlanId line, QUndoCommand *parent = nullptr);
};

#endif // DELETELINECOMMAND_H
