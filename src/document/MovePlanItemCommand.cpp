/*
 * Places an item at its stored end or start point and then calls the moved hook, on redo and undo
 * alike, so subclasses add their follow-up in one spot.
 */
#include "MovePlanItemCommand.h"

#include "GraphicsItemBase.h"
#include "ThermalGraphicsView.h"

#include <QGraphicsItem>

MovePlanItemCommand::MovePlanItemCommand(ThermalGraphicsView *view, GraphicsItemBase *item,
                                         const QPointF &from, const QPointF &to, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_view(view)
    , m_item(item)
    , m_from(from)
    , m_to(to)
{
}

void MovePlanItemCommand::redo()
{
    moveTo(m_to);
}

void MovePlanItemCommand::undo()
{
    moveTo(m_from);
}

void MovePlanItemCommand::moveTo(const QPointF &pos)
{
    if (!m_item)
        return;
    // GraphicsItemBase is not itself known as a QGraphicsItem, so setPos needs this run-time cast;
    // without a match nothing moves.
    if (auto *graphics = dynamic_cast<QGraphicsItem *>(m_item.data())) {
        graphics->setPos(pos);
        moved(m_item);
    }
}

void MovePlanItemCommand::moved(GraphicsItemBase *)
{
}

ThermalGraphicsView *MovePlanItemCommand::view() const
{
    return m_view.data();
}
