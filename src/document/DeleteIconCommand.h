// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DELETEICONCOMMAND_H
#define DELETEICONCOMMAND_H

#include "PlanItemCommand.h"

// An icon taken off the plan.
class DeleteIconCommand : public PlanItemCommand
{
public:
    DeleteIconCommand(PlanModel *model, PlanId icon, QUndoCommand *parent = nullptr);
};

#endif // DELETEICONCOMMAND_H
