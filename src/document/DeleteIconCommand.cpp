#include "DeleteIconCommand.h"

DeleteIconCommand::DeleteIconCommand(PlanModel *model, PlanId icon, QUndoCommand *parent)
    : PlanItemCommand(model, icon, parent)
{
}
