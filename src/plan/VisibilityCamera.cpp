// SPDX-License-Identifier: GPL-3.0-or-later
#include "VisibilityCamera.h"

#include <cmath>

namespace {

// Derives from a camera's settings which levels have ground, how far it extends and what outline
// it has. farthest and trapezoid ask reaches first, while radius and withinDistances leave that to
// the caller. spread and trapezoid limit the half field in the same way, so the far corners lie at
// the radius.
constexpr double Pi = 3.141592653589793;

// Half the field of view a straight-edged view can have: its far corners
// run off to infinity at 90 degrees.
constexpr double MaxStraightHalfField = 89.0;

} // namespace

bool VisibilityCamera::reaches(VisibilityLevel l) const
{
    const Level &lv = level(l);
    // The negated comparison also refuses a field that is not a number.
    if (straightEdges && !(fieldOfView < 180.0))
        return false;
    // The far distance is tested against zero as well because the blind distance may be negative.
    return std::isfinite(lv.farDistance) && lv.farDistance > blindDistance && lv.farDistance > 0.0
        && fieldOfView > 0.0;
}

double VisibilityCamera::spread() const
{
    if (!straightEdges)
        return 1.0;
    // With a field of 90 degrees the factor is 1 / cos 45, about 1.414, so a far edge 100 m along
    // the axis has its corners about 141 m away.
    const double half = std::min(fieldOfView / 2.0, MaxStraightHalfField) * Pi / 180.0;
    return 1.0 / std::cos(half);
}

double VisibilityCamera::farthest() const
{
    double far = 0.0;
    for (int i = 0; i < VisibilityLevelCount; ++i) {
        if (reaches(levelAt(i)))
            far = std::max(far, radius(levelAt(i)));
    }
    // Stays 0 when no level is reached, which compute takes as nothing to see.
    return far;
}

bool VisibilityCamera::withinDistances(VisibilityLevel l, const QPointF &offset) const
{
    const double far = level(l).farDistance;
    if (!straightEdges) {
        const double d = std::hypot(offset.x(), offset.y());
        return d >= blindDistance && d <= far;
    }
    const double a = heading * Pi / 180.0;
    const double along = offset.x() * std::cos(a) + offset.y() * std::sin(a);
    return along >= blindDistance && along <= far;
}

QPolygonF VisibilityCamera::trapezoid(VisibilityLevel l) const
{
    if (!straightEdges || !reaches(l))
        return QPolygonF();
    const double t = std::tan(std::min(fieldOfView / 2.0, MaxStraightHalfField) * Pi / 180.0);
    const double a = heading * Pi / 180.0;
    const QPointF axis(std::cos(a), std::sin(a));
    const QPointF side(-axis.y(), axis.x());
    const double nearD = std::max(0.0, blindDistance);
    const double farD = level(l).farDistance;
    auto at = [&](double d, double across) { return position + axis * d + side * across; };
    QPolygonF corners({at(farD, -t * farD), at(farD, t * farD), at(nearD, t * nearD)});
    if (nearD > 0.0)
        corners.append(at(nearD, -t * nearD)); // else a triangle from the camera
    return corners;
}
