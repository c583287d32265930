// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ADDICONCOMMAND_H
#define ADDICONCOMMAND_H

#include "PlanItemCommand.h"

// A person, car or camera-marker icon put on the plan.
class AddIconCommand : public PlanItemCommand
{
public:
    AddIconCommand(PlanModel *model, const PlanIcon &icon, QUndoCommand *parent = nullptr);
};

#endif // ADDICONCOMMAND_H
