// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeleteCameraCommand.h"

// Hands the camera's id to PlanItemCommand, adding no behaviour.
DeleteCameraCommand::DeleteCameraCommand(PlanModel *model, PlanId camera, QUndoCommand *parent)
    : PlanItemCommand(model, camera, parent)
{
}
