/*
 * Hands the polygon to PlanItemCommand with false, the reverse of adding it.
 */
#include "DeletePolygonCommand.h"

#include "polygonGraphicsItem.h"

DeletePolygonCommand::DeletePolygonCommand(ThermalGraphicsView *view, polygonGraphicsItem *item,
                                           QUndoCommand *parent)
    : PlanItemCommand(view, item, false, parent)
{
}
