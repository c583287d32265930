#ifndef CALIBRATECOMMAND_H
#define CALIBRATECOMMAND_H

#include <QPointer>
#include <QUndoCommand>

class ThermalGraphicsView;

// A new plan scale from a calibration. Undone, the scale before it comes
// back, including "never calibrated"; every camera, line and polygon is
// redrawn with the scale in force.
class CalibrateCommand : public QUndoCommand
{
public:
    CalibrateCommand(ThermalGraphicsView *view, double fromMetresPerPixel, bool fromNotSet,
                     double toMetresPerPixel, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    QPointer<ThermalGraphicsView> m_view;
    double m_fromMetresPerPixel;
    bool m_fromNotSet;
    double m_toMetresPerPixel;
};

#endif // CALIBRATECOMMAND_H
