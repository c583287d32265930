// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBILITYCAMERA_H
#define VISIBILITYCAMERA_H

#include "VisibilityLevel.h"

#include <QPointF>
#include <QPolygonF>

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
    // The blind and far distances are measured along the view axis: the
    // ground seen is the trapezoid between a straight near edge and a
    // straight far edge (a visible-light camera's footprint), not a ring
    // sector. A straight-edged view narrower than 180 degrees only.
    bool straightEdges = false;
    std::array<Level, VisibilityLevelCount> levels{};

    const Level &level(VisibilityLevel l) const { return levels[size_t(levelIndex(l))]; }
    Level &level(VisibilityLevel l) { return levels[size_t(levelIndex(l))]; }

    // Whether the camera reaches the level anywhere.
    bool reaches(VisibilityLevel l) const;
    // The farthest distance from the camera of any ground of any level
    // reached (for straight edges: the far corners).
    double farthest() const;
    // How far from the camera the ground of a level reaches: its far
    // distance, or for straight edges the distance of the far corners.
    double radius(VisibilityLevel l) const { return level(l).farDistance * spread(); }
    // How much farther from the camera than along the axis a straight
    // far edge reaches at its corners (1 / cos of half the field); 1 for a
    // ring sector.
    double spread() const;
    // Whether a point (relative to the camera, m) lies within the level's
    // distances: in the ring between blind and far distance, or for
    // straight edges between the near and the far edge. The field of view
    // is not tested.
    bool withinDistances(VisibilityLevel l, const QPointF &offset) const;
    // For straight edges: the trapezoid of a level's ground, in metres,
    // corners in order (empty when it is not reached).
    QPolygonF trapezoid(VisibilityLevel l) const;
};

#endif // VISIBILITYCAMERA_H
