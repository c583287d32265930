// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBILITYOBSTACLE_H
#define VISIBILITYOBSTACLE_H

#include <QPolygonF>

// Something on the site that blocks the view, in metres (same axes as
// VisibilityCamera). An open polyline is a wall or a fence; a closed
// polygon is a solid footprint (a building, a container): its edges block
// like walls and its inside is not ground a target can stand on.
//
// A full-height obstacle, or one at least as tall as the camera, hides
// everything behind it. A lower one hides a target of height t behind it at
// distance d only out to d * (H - t) / (H - w) from a camera at height H,
// and not at all when the target is at least as tall as the obstacle.
struct VisibilityObstacle
{
    int id = 0;
    QPolygonF points; // m; a closed polygon need not repeat its first point
    bool closed = false;
    bool fullHeight = false;
    double height = 0.0; // m, when not full height

    // Whether the obstacle hides everything behind it from a camera at the
    // given height.
    bool blocksFully(double cameraHeight) const { return fullHeight || height >= cameraHeight; }
};

#endif // VISIBILITYOBSTACLE_H
