#include "CalibrateCommand.h"

#include "ThermalGraphicsView.h"

CalibrateCommand::CalibrateCommand(ThermalGraphicsView *view, double fromMetresPerPixel,
                                   bool fromNotSet, double toMetresPerPixel, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_view(view)
    , m_fromMetresPerPixel(fromMetresPerPixel)
    , m_fromNotSet(fromNotSet)
    , m_toMetresPerPixel(toMetresPerPixel)
{
}

void CalibrateCommand::redo()
{
    if (m_view)
        m_view->applyPlanScale(m_toMetresPerPixel, false);
}

void CalibrateCommand::undo()
{
    if (m_view)
        m_view->applyPlanScale(m_fromMetresPerPixel, m_fromNotSet);
}
