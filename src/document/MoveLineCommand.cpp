/*
 * Sets a line to its stored end or start state, so each direction is independent of the line's
 * present shape.
 */
#include "MoveLineCommand.h"

#include "ThermalGraphicsView.h"
#include "lineGraphicsItem.h"

MoveLineCommand::MoveLineCommand(ThermalGraphicsView *view, lineGraphicsItem *line,
                                 const QLineF &from, const QLineF &to, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_view(view)
    , m_line(line)
    , m_from(from)
    , m_to(to)
{
}

void MoveLineCommand::redo()
{
    apply(m_to);
}

void MoveLineCommand::undo()
{
    apply(m_from);
}

void MoveLineCommand::apply(const QLineF &line)
{
    // A line deleted meanwhile leaves a null pointer here.
    if (m_line)
        m_line->setLine(line);
}
