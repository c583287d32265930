// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DELETEPOLYLINECOMMAND_H
#define DELETEPOLYLINECOMMAND_H

#include "PlanItemCommand.h"

// An open line of corners taken off the plan.
class DeletePolylineCommand : public PlanItemCommand
{
public:
    DeletePolylineCommand(PlanModel *model, PlanId polyline, QUndoCommand *parent = nullptr);
};

#endif // DELETEPOLYLINECOMMAND_H
