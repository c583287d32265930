#include "AddIconCommand.h"

AddIconCommand::AddIconCommand(PlanModel *model, const PlanIcon &icon, QUndoCommand *parent)
    : PlanItemCommand(model, icon, parent)
{
}
