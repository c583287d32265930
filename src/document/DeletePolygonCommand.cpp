#include "DeletePolygonCommand.h"

DeletePolygonCommand::DeletePolygonCommand(PlanModel *model, PlanId polygon, QUndoCommand *parent)
    : PlanItemCommand(model, polygon, parent)
{
}
