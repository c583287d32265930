#ifndef ADDCAMERACOMMAND_H
#define ADDCAMERACOMMAND_H

#include "PlanItemCommand.h"

class ipcGraphicsItem;

// A new camera goes onto the plan and into the camera list, and becomes current.
class AddCameraCommand : public PlanItemCommand
{
public:
    AddCameraCommand(ThermalGraphicsView *view, ipcGraphicsItem *item,
                     QUndoCommand *parent = nullptr);
};

#endif // ADDCAMERACOMMAND_H
