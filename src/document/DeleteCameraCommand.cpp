/*
 * Hands the camera to PlanItemCommand with false, the reverse of the add command.
 */
#include "DeleteCameraCommand.h"

#include "ipcGraphicsItem.h"

DeleteCameraCommand::DeleteCameraCommand(ThermalGraphicsView *view, ipcGraphicsItem *item,
                                         QUndoCommand *parent)
    : PlanItemCommand(view, item, false, parent)
{
}
