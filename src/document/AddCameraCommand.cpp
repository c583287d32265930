// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddCameraCommand.h"

// Passes camera and record on to PlanItemCommand, which does the work; nothing is added here.
AddCameraCommand::AddCameraCommand(PlanModel *model, const PlanCamera &camera,
                                   const QSharedPointer<ipcInfo> &record, QUndoCommand *parent)
    : PlanItemCommand(model, camera, record, parent)
{
}
