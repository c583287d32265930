// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DELETEPOLYGONCOMMAND_H
#define DELETEPOLYGONCOMMAND_H

#include "PlanItemCommand.h"

// A measured polygon taken off the plan.
class DeletePolygonCommand : public PlanItemCommand
{
public:
    DeletePolygonCommand(PlanModel *model, PlanId polygon, QUndoCommand *parent = nullptr);
};

#endif // DELETEPOLYGONCOMMAND_H
