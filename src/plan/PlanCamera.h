#ifndef PLANCAMERA_H
#define PLANCAMERA_H

#include "PlanId.h"
#include "ipcInfo.h"

#include <QPointF>

// One camera placed on the site plan: its whole record and where it
// stands. Its direction on the plan is the record's horizontalAngle
// (degrees, clockwise on screen, 0 along +x).
struct PlanCamera
{
    // What the camera sees with. Only thermal cameras are placed today; a
    // visible-light camera on the plan becomes a kind of its own, with the
    // record's optics read accordingly.
    enum Kind {
        Thermal = 0,
    };

    ipcInfo info;
    QPointF position;    // scene units
    // Rotation of the range texts, 0 or 180, so that a camera looking left
    // reads the right way up. Set when a turn by the handle ends.
    qreal textFlip = 0;
    // The model's name for it; 0 for a camera not on a plan yet.
    PlanId id = NoPlanId;
    Kind kind = Thermal;
};

#endif // PLANCAMERA_H
