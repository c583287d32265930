// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERPLACEMENT_H
#define PERIMETERPLACEMENT_H

#include "PerimeterLayout.h"
#include "PlanId.h"
#include "ThermalModel.h"
#include "ipcInfo.h"

#include <QString>
#include <QStringList>

class PlanModel;
class QUndoStack;

// Places cameras of one model along one perimeter of the plan as the
// layout help proposes them, in one undoable step, and says in the
// language loaded what came of it: how many cameras, and what the proposal
// could not cover (stretches below the level, blind zones no neighbour
// watches), or why nothing was placed.
class PerimeterPlacement
{
public:
    struct Request
    {
        PlanId perimeter = NoPlanId;
        ThermalModel model;
        // Colours, targets and the rest the cameras start from; model,
        // height, pitch and mode are set from the request.
        ipcInfo record;
        double height = 6.0;
        double pitch = 10.0;
        VisibilityLevel level = VisibilityLevel::Detection;
        double overlap = 2.0;
        QString nameBase; // cameras are named "nameBase-number"
    };
    struct Outcome
    {
        bool placed = false;  // a step went onto the stack
        bool failed = false;  // nothing placed, for the reason in message
        // Nothing placed: the plan has no room for that many cameras, which
        // it has told (PlanModel::additionRefused); message is empty.
        bool refused = false;
        int cameras = 0;
        PerimeterLayout::Problem problem = PerimeterLayout::Problem::None;
        PerimeterIntervals unreached;
        QStringList unwatched; // names of cameras whose blind zone nobody watches
        QString message;
    };

    // The record of a camera of the request: the model's optics, height,
    // pitch and the mode the level belongs to, with its ranges computed.
    static ipcInfo recordFor(const Request &request);
    static Outcome place(PlanModel *model, QUndoStack *stack, const Request &request);
};

#endif // PERIMETERPLACEMENT_H
