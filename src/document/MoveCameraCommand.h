#ifndef MOVECAMERACOMMAND_H
#define MOVECAMERACOMMAND_H

#include "MovePlanItemCommand.h"

class ipcGraphicsItem;

// A camera dragged by its icon to another place; its bands follow, and it becomes current again.
class MoveCameraCommand : public MovePlanItemCommand
{
public:
    MoveCameraCommand(ThermalGraphicsView *view, ipcGraphicsItem *item, const QPointF &from,
                      const QPointF &to, QUndoCommand *parent = nullptr);

protected:
    void moved(GraphicsItemBase *item) override;
};

#endif // MOVECAMERACOMMAND_H
