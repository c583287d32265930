/*
 * Restricts the base step to icons; MovePlanItemCommand does the moving in both directions.
 */
#include "MoveIconCommand.h"

#include "customPixmapItem.h"

MoveIconCommand::MoveIconCommand(ThermalGraphicsView *view, customPixmapItem *item,
                                 const QPointF &from, const QPointF &to, QUndoCommand *parent)
    : MovePlanItemCommand(view, item, from, to, parent)
{
}
