/*
 * Moves one plan item between the view and the undo step. redo() and undo() pick putOn() or
 * takeOff() by m_adding, so adding and deleting mirror each other. m_ownsItem tells which side
 * holds the item, and a call out of turn does nothing.
 */
#include "PlanItemCommand.h"

#include "GraphicsItemBase.h"
#include "ThermalGraphicsView.h"

#include <QGraphicsItem>

PlanItemCommand::PlanItemCommand(ThermalGraphicsView *view, GraphicsItemBase *item, bool adding,
                                 QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_view(view)
    , m_item(item)
    , m_adding(adding)
    , m_ownsItem(adding)
{
    // A delete starts from where the item stands now.
    if (!adding && view && item)
        m_index = view->items().indexOf(item);
}

PlanItemCommand::~PlanItemCommand()
{
    if (m_ownsItem && m_item)
        delete dynamic_cast<QGraphicsItem *>(m_item.data());
}

void PlanItemCommand::redo()
{
    if (m_adding)
        putOn();
    else
        takeOff();
}

void PlanItemCommand::undo()
{
    if (m_adding)
        takeOff();
    else
        putOn();
}

void PlanItemCommand::putOn()
{
    if (!m_view || !m_item || !m_ownsItem)
        return;
    m_view->insertPlanItem(m_item, m_index);
    m_ownsItem = false;
}

void PlanItemCommand::takeOff()
{
    if (!m_view || !m_item || m_ownsItem)
        return;
    const int index = m_view->takePlanItem(m_item);
    // The view does not have the item: the index and the ownership stay as they were, so the
    // destructor will not delete it.
    if (index < 0)
        return;
    m_index = index;
    m_ownsItem = true;
}

GraphicsItemBase *PlanItemCommand::item() const
{
    return m_item.data();
}

ThermalGraphicsView *PlanItemCommand::view() const
{
    return m_view.data();
}
