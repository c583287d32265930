/*
 * Hands the camera to PlanItemCommand with true, where the delete command passes false.
 */
#include "AddCameraCommand.h"

#include "ipcGraphicsItem.h"

AddCameraCommand::AddCameraCommand(ThermalGraphicsView *view, ipcGraphicsItem *item,
                                   QUndoCommand *parent)
    : PlanItemCommand(view, item, true, parent)
{
}
