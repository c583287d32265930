#ifndef CALIBRATECOMMAND_H
#define CALIBRATECOMMAND_H

#include "ThermalGraphicsView.h"

#include <QPointer>
#include <QUndoCommand>

// A new plan scale from a calibration. Undone, the scale before it comes
// back, including "never calibrated", with where it came from (a drawn
// line or the drawing's printed scale); every camera, line and polygon is
// redrawn with the scale in force.
class CalibrateCommand : public QUndoCommand
{
public:
    CalibrateCommand(ThermalGraphicsView *view, double fromMetresPerPixel, bool fromNotSet,
                     double toMetresPerPixel, QUndoCommand *parent = nullptr);
    // The scale before is the view's scale in force now.
    CalibrateCommand(ThermalGraphicsView *view, double toMetresPerPixel,
                     ThermalGraphicsView::ScaleSource toSource, double toDenominator = 0.0,
                     QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    QPointer<ThermalGraphicsView> m_view;
    double m_fromMetresPerPixel;
    bool m_fromNotSet;
    double m_toMetresPerPixel;
    ThermalGraphicsView::ScaleSource m_fromSource = ThermalGraphicsView::ScaleFromLine;
    double m_fromDenominator = 0.0;
    ThermalGraphicsView::ScaleSource m_toSource = ThermalGraphicsView::ScaleFromLine;
    double m_toDenominator = 0.0;
};

#endif // CALIBRATECOMMAND_H
