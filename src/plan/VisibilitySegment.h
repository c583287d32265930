// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBILITYSEGMENT_H
#define VISIBILITYSEGMENT_H

#include <QPointF>

// One straight piece of an obstacle's outline, in metres. The obstacle
// scene splits every piece where it meets another, so two pieces never
// cross: they only share end points or lie on top of each other.
struct VisibilitySegment
{
    QPointF a;
    QPointF b;
    int obstacle = -1;    // index of the obstacle in the scene
    double height = 0.0;  // m
    bool fullHeight = false;

    bool blocksFully(double cameraHeight) const { return fullHeight || height >= cameraHeight; }
};

#endif // VISIBILITYSEGMENT_H
