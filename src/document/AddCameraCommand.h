// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ADDCAMERACOMMAND_H
#define ADDCAMERACOMMAND_H

#include "PlanItemCommand.h"

// A new camera goes onto the plan and into the camera list, and becomes current.
class AddCameraCommand : public PlanItemCommand
{
public:
    // record: the record the camera is to have (its holders see the camera
    // on the plan); none gives it a record of its own.
    AddCameraCommand(PlanModel *model, const PlanCamera &camera,
                     const QSharedPointer<ipcInfo> &record = QSharedPointer<ipcInfo>(),
                     QUndoCommand *parent = nullptr);
};

#endif // ADDCAMERACOMMAND_H
