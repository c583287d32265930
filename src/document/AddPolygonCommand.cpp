/*
 * Hands the polygon to PlanItemCommand with true; the base does the rest.
 */
#include "AddPolygonCommand.h"

#include "polygonGraphicsItem.h"

AddPolygonCommand::AddPolygonCommand(ThermalGraphicsView *view, polygonGraphicsItem *item,
                                     QUndoCommand *parent)
    : PlanItemCommand(view, item, true, parent)
{
}
