#include "AddPolygonCommand.h"

AddPolygonCommand::AddPolygonCommand(PlanModel *model, const PlanShape &polygon, QUndoCommand *parent)
    : PlanItemCommand(model, polygon, parent)
{
}
