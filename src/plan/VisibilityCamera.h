// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBILITYCAMERA_H
#define VISIBILITYCAMERA_H

#include "VisibilityLevel.h"

#include <QPointF>

#include <array>

// One camera as the visibility geometry sees it, in metres on the ground.
//
// Coordinates: x to the right (east), y up (north). The heading is the
// direction of the view axis, in degrees measured from +x towards +y
// (counter-clockwise with y up). The geometry itself does not depend on the
// handedness: fed with y pointing down it works the same, with the heading
// then turning clockwise on screen.
struct VisibilityCamera
{
    struct Level
    {
        // Ground distance out to which the level is reached; a level whose
        // far distance is not beyond the blind distance is not reached at all.
        double farDistance = 0.0;
        // Height of the target the level is for (a person, a vehicle, the
        // fire, the sized target), m.
        double targetHeight = 0.0;
    };

    int id = 0;
    QPointF position;           // m
    double heading = 0.0;       // degrees, +x towards +y
    double fieldOfView = 0.0;   // full horizontal field, degrees (360 = all round)
    double height = 0.0;        // mounting height, m
    double blindDistance = 0.0; // nothing nearer than this is seen, m
    std::array<Level, VisibilityLevelCount> levels{};

    const Level &level(VisibilityLevel l) const { return levels[size_t(levelIndex(l))]; }
    Level &level(VisibilityLevel l) { return levels[size_t(levelIndex(l))]; }

    // Whether the camera reaches the level anywhere.
    bool reaches(VisibilityLevel l) const;
    // The farthest distance of any level reached.
    double farthest() const;
};

#endif // VISIBILITYCAMERA_H
