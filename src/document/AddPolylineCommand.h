// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ADDPOLYLINECOMMAND_H
#define ADDPOLYLINECOMMAND_H

#include "PlanItemCommand.h"

// An open line of two or more corners drawn on the plan (a fence).
class AddPolylineCommand : public PlanItemCommand
{
public:
    AddPolylineCommand(PlanModel *model, const PlanShape &polyline, QUndoCommand *parent = nullptr);
};

#endif // ADDPOLYLINECOMMAND_H
