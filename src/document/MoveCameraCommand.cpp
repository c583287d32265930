/*
 * Moves a camera through the base step, then makes its record the view's current one.
 */
#include "MoveCameraCommand.h"

#include "ipcGraphicsItem.h"
#include "ThermalGraphicsView.h"

MoveCameraCommand::MoveCameraCommand(ThermalGraphicsView *view, ipcGraphicsItem *item,
                                     const QPointF &from, const QPointF &to, QUndoCommand *parent)
    : MovePlanItemCommand(view, item, from, to, parent)
{
}

void MoveCameraCommand::moved(GraphicsItemBase *item)
{
    // The cast holds because the constructor takes only an ipcGraphicsItem.
    if (view())
        view()->setCurrentIpc(static_cast<ipcGraphicsItem *>(item)->info());
}
