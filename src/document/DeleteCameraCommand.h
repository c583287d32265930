#ifndef DELETECAMERACOMMAND_H
#define DELETECAMERACOMMAND_H

#include "PlanItemCommand.h"

class ipcGraphicsItem;

// A camera leaves the plan and the list; undone, it comes back at its place in both, with the
// record it had.
class DeleteCameraCommand : public PlanItemCommand
{
public:
    DeleteCameraCommand(ThermalGraphicsView *view, ipcGraphicsItem *item,
                        QUndoCommand *parent = nullptr);
};

#endif // DELETECAMERACOMMAND_H
