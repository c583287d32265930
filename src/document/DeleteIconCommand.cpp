/*
 * Hands the icon to PlanItemCommand with false, the reverse of adding it.
 */
#include "DeleteIconCommand.h"

#include "customPixmapItem.h"

DeleteIconCommand::DeleteIconCommand(ThermalGraphicsView *view, customPixmapItem *item,
                                     QUndoCommand *parent)
    : PlanItemCommand(view, item, false, parent)
{
}
