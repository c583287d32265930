#include "DeleteLineCommand.h"

DeleteLineCommand::DeleteLineCommand(PlanModel *model, PlanId line, QUndoCommand *parent)
    : PlanItemCommand(model, line, parent)
{
}
