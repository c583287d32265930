/*
 * Writes one colour of a shared camera record through a member pointer, then has the view refresh
 * that camera.
 */
#include "ColourChangeCommand.h"

#include "ThermalGraphicsView.h"

// m_from reads the member m_info, as the parameter is already moved from; m_info must stay
// declared first.
ColourChangeCommand::ColourChangeCommand(ThermalGraphicsView *view, QSharedPointer<ipcInfo> info,
                                         QColor ipcInfo::*field, const QColor &to,
                                         QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_view(view)
    , m_info(std::move(info))
    , m_field(field)
    , m_from(m_info ? (*m_info).*field : QColor())
    , m_to(to)
{
}

void ColourChangeCommand::redo()
{
    apply(m_to);
}

void ColourChangeCommand::undo()
{
    apply(m_from);
}

void ColourChangeCommand::apply(const QColor &colour)
{
    if (!m_info)
        return;
    (*m_info).*m_field = colour;
    if (m_view)
        m_view->refreshIpc(m_info, true);
}
