// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ADDLINECOMMAND_H
#define ADDLINECOMMAND_H

#include "PlanItemCommand.h"

// A measured line drawn on the plan.
class AddLineCommand : public PlanItemCommand
{
public:
    AddLineCommand(PlanModel *model, const PlanShape &line, QUndoCommand *parent = nullptr);
};

#endif // ADDLINECOMMAND_H
