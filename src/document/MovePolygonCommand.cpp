/*
 * Restricts the base step to polygons; only the item's position changes, not its outline.
 */
#include "MovePolygonCommand.h"

#include "polygonGraphicsItem.h"

MovePolygonCommand::MovePolygonCommand(ThermalGraphicsView *view, polygonGraphicsItem *item,
                                       const QPointF &from, const QPointF &to, QUndoCommand *parent)
    : MovePlanItemCommand(view, item, from, to, parent)
{
}
