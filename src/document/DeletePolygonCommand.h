#ifndef DELETEPOLYGONCOMMAND_H
#define DELETEPOLYGONCOMMAND_H

#include "PlanItemCommand.h"

class polygonGraphicsItem;

// A measured polygon taken off the plan.
class DeletePolygonCommand : public PlanItemCommand
{
public:
    DeletePolygonCommand(ThermalGraphicsView *view, polygonGraphicsItem *item,
                         QUndoCommand *parent = nullptr);
};

#endif // DELETEPOLYGONCOMMAND_H
