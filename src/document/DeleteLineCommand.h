#ifndef DELETELINECOMMAND_H
#define DELETELINECOMMAND_H

#include "PlanItemCommand.h"

class lineGraphicsItem;

// A measured line taken off the plan.
class DeleteLineCommand : public PlanItemCommand
{
public:
    DeleteLineCommand(ThermalGraphicsView *view, lineGraphicsItem *item,
                      QUndoCommand *parent = nullptr);
};

#endif // DELETELINECOMMAND_H
