// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CALIBRATECOMMAND_H
#define CALIBRATECOMMAND_H

#include "PlanScale.h"

#include <QPointer>
#include <QUndoCommand>

class PlanModel;

// A new plan scale from a calibration. Undone, the scale before it comes
// back, including "never calibrated", with where it came from (a drawn
// line or the drawing's printed scale); every camera, line and polygon is
// drawn again with the scale in force.
class CalibrateCommand : public QUndoCommand
{
public:
    // The scale before is the plan's scale in force now.
    CalibrateCommand(PlanModel *model, double toMetresPerPixel, PlanScale::Source toSource,
                     double toDenominator = 0.0, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    QPointer<PlanModel> m_model;
    PlanScale m_from;
    PlanScale m_to;
};

#endif // CALIBRATECOMMAND_H
