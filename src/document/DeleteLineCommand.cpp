/*
 * Hands the line to PlanItemCommand with false, the reverse of adding it.
 */
#include "DeleteLineCommand.h"

#include "lineGraphicsItem.h"

DeleteLineCommand::DeleteLineCommand(ThermalGraphicsView *view, lineGraphicsItem *item,
                                     QUndoCommand *parent)
    : PlanItemCommand(view, item, false, parent)
{
}
