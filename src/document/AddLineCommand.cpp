/*
 * Hands the line to PlanItemCommand with true, the adding direction.
 */
#include "AddLineCommand.h"

#include "lineGraphicsItem.h"

AddLineCommand::AddLineCommand(ThermalGraphicsView *view, lineGraphicsItem *item,
                               QUndoCommand *parent)
    : PlanItemCommand(view, item, true, parent)
{
}
