#include "DeleteCameraCommand.h"

DeleteCameraCommand::DeleteCameraCommand(PlanModel *model, PlanId camera, QUndoCommand *parent)
    : PlanItemCommand(model, camera, parent)
{
}
