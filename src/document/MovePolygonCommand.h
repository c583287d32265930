#ifndef MOVEPOLYGONCOMMAND_H
#define MOVEPOLYGONCOMMAND_H

#include "MovePlanItemCommand.h"

class polygonGraphicsItem;

// A polygon dragged by its inside to another place, all its vertices together.
class MovePolygonCommand : public MovePlanItemCommand
{
public:
    MovePolygonCommand(ThermalGraphicsView *view, polygonGraphicsItem *item, const QPointF &from,
                       const QPointF &to, QUndoCommand *parent = nullptr);
};

#endif // MOVEPOLYGONCOMMAND_H
