// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANCAMERA_H
#define PLANCAMERA_H

#include "PlanId.h"
#include "VisibleCameraSettings.h"
#include "ipcInfo.h"

#include <QPointF>

// One camera placed on the site plan: its whole record and where it
// stands. Its direction on the plan is the record's horizontalAngle
// (degrees, clockwise on screen, 0 along +x).
struct PlanCamera
{
    // What the camera sees with. A thermal camera is its record; a
    // visible-light camera is its settings (the visible-light page's inputs),
    // and its record carries its name, number, direction and colours, with
    // the optics and distances the model fills from the settings.
    enum Kind {
        Thermal = 0,
        Visible = 1,
    };

    ipcInfo info;
    QPointF position;    // scene units
    // Rotation of the range texts, 0 or 180, so that a camera looking left
    // reads the right way up. Set when a turn by the handle ends.
    qreal textFlip = 0;
    // The model's name for it; 0 for a camera not on a plan yet.
    PlanId id = NoPlanId;
    Kind kind = Thermal;
    VisibleCameraSettings visible;  // Visible only
};

#endif // PLANCAMERA_H
