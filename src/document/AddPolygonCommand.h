#ifndef ADDPOLYGONCOMMAND_H
#define ADDPOLYGONCOMMAND_H

#include "PlanItemCommand.h"

class polygonGraphicsItem;

// A measured polygon drawn on the plan.
class AddPolygonCommand : public PlanItemCommand
{
public:
    AddPolygonCommand(ThermalGraphicsView *view, polygonGraphicsItem *item,
                      QUndoCommand *parent = nullptr);
};

#endif // ADDPOLYGONCOMMAND_H
