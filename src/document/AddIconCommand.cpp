/*
 * Hands the icon to PlanItemCommand with true, the adding direction.
 */
#include "AddIconCommand.h"

#include "customPixmapItem.h"

AddIconCommand::AddIconCommand(ThermalGraphicsView *view, customPixmapItem *item,
                               QUndoCommand *parent)
    : PlanItemCommand(view, item, true, parent)
{
}
