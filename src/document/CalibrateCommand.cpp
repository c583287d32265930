/*
 * Keeps the plan scale before and after a calibration and gives one of the two to the view on redo
 * or undo. The view sits in a QPointer, so a command that outlives it does nothing.
 */
#include "CalibrateCommand.h"

#include "PlanScale.h"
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

// Reads the old scale while being built, so it must be created before the new one is applied.
CalibrateCommand::CalibrateCommand(ThermalGraphicsView *view, double toMetresPerPixel,
                                   ThermalGraphicsView::ScaleSource toSource, double toDenominator,
                                   QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_view(view)
    , m_fromMetresPerPixel(metresPerPixel)
    , m_fromNotSet(scaleNotSet)
    , m_toMetresPerPixel(toMetresPerPixel)
    , m_fromSource(view ? view->scaleSource() : ThermalGraphicsView::ScaleUnset)
    , m_fromDenominator(view ? view->drawingDenominator() : 0.0)
    , m_toSource(toSource)
    , m_toDenominator(toDenominator)
{
}

void CalibrateCommand::redo()
{
    // The new scale always counts as set; only undo can bring back the unset flag.
    if (m_view)
        m_view->applyPlanScale(m_toMetresPerPixel, false, m_toSource, m_toDenominator);
}

void CalibrateCommand::undo()
{
    if (m_view)
        m_view->applyPlanScale(m_fromMetresPerPixel, m_fromNotSet, m_fromSource, m_fromDenominator);
}
