// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ADDPOLYGONCOMMAND_H
#define ADDPOLYGONCOMMAND_H

#include "PlanItemCommand.h"

// A measured polygon drawn on the plan.
class AddPolygonCommand : public PlanItemCommand
{
public:
    AddPolygonCommand(PlanModel *model, const PlanShape &polygon, QUndoCommand *parent = nullptr);
};

#endif // ADDPOLYGONCOMMAND_H
