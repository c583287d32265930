// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERCAMERA_H
#define PERIMETERCAMERA_H

#include "VisibilityCamera.h"

// A camera as the perimeter check sees it: its plan view, and the tilt of
// its picture, which decides how far a standing target stays wholly in the
// picture.
//
// The whole target, feet to head, must be in the picture: the lower edge
// of the picture meets the feet first (the blind distance is taken from
// the ground), the upper edge the head. The upper edge points
// pitch - verticalFov / 2 below the horizon; the head of a target of
// height t leaves the picture beyond (H - t) / tan(pitch - verticalFov / 2),
// nearer than the ground does.
struct PerimeterCamera
{
    VisibilityCamera view;
    double pitch = 0.0;       // downward tilt of the view axis, degrees
    double verticalFov = 0.0; // full vertical field, degrees; 0: the picture's
                              // upper edge is not known and sets no limit

    // Ground distance out to which a target of the level, standing up,
    // is wholly in the picture and gets the level's pixels.
    double reach(VisibilityLevel level) const;
    // Whether the level is reached anywhere beyond the blind distance.
    bool reaches(VisibilityLevel level) const;
    // The farthest reach of any level.
    double farthest() const;
    // Whether position, angles and heights are finite numbers.
    bool isUsable() const;
};

#endif // PERIMETERCAMERA_H
