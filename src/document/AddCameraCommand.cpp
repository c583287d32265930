#include "AddCameraCommand.h"

AddCameraCommand::AddCameraCommand(PlanModel *model, const PlanCamera &camera,
                                   const QSharedPointer<ipcInfo> &record, QUndoCommand *parent)
    : PlanItemCommand(model, camera, record, parent)
{
}
