#ifndef ADDLINECOMMAND_H
#define ADDLINECOMMAND_H

#include "PlanItemCommand.h"

class lineGraphicsItem;

// A measured line drawn on the plan.
class AddLineCommand : public PlanItemCommand
{
public:
    AddLineCommand(ThermalGraphicsView *view, lineGraphicsItem *item,
                   QUndoCommand *parent = nullptr);
};

#endif // ADDLINECOMMAND_H
