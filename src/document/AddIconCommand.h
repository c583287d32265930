#ifndef ADDICONCOMMAND_H
#define ADDICONCOMMAND_H

#include "PlanItemCommand.h"

class customPixmapItem;

// A person, car or camera-marker icon placed on the plan.
class AddIconCommand : public PlanItemCommand
{
public:
    AddIconCommand(ThermalGraphicsView *view, customPixmapItem *item,
                   QUndoCommand *parent = nullptr);
};

#endif // ADDICONCOMMAND_H
