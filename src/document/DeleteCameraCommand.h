// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DELETECAMERACOMMAND_H
#define DELETECAMERACOMMAND_H

#include "PlanItemCommand.h"

// A camera taken off the plan and out of the camera list.
class DeleteCameraCommand : public PlanItemCommand
{
public:
    DeleteCameraCommand(PlanModel *model, PlanId camera, QUndoCommand *parent = nullptr);
};

#endif // DELETECAMERACOMMAND_H
