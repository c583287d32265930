#ifndef MOVEICONCOMMAND_H
#define MOVEICONCOMMAND_H

#include "MovePlanItemCommand.h"

class customPixmapItem;

// A person, car or camera-marker icon dragged to another place.
class MoveIconCommand : public MovePlanItemCommand
{
public:
    MoveIconCommand(ThermalGraphicsView *view, customPixmapItem *item, const QPointF &from,
                    const QPointF &to, QUndoCommand *parent = nullptr);
};

#endif // MOVEICONCOMMAND_H
