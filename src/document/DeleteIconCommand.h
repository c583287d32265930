#ifndef DELETEICONCOMMAND_H
#define DELETEICONCOMMAND_H

#include "PlanItemCommand.h"

class customPixmapItem;

// A person, car or camera-marker icon taken off the plan.
class DeleteIconCommand : public PlanItemCommand
{
public:
    DeleteIconCommand(ThermalGraphicsView *view, customPixmapItem *item,
                      QUndoCommand *parent = nullptr);
};

#endif // DELETEICONCOMMAND_H
