// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERREFERENCE_H
#define PERIMETERREFERENCE_H

#include "PerimeterCamera.h"
#include "VisibilityObstacle.h"

#include <QPointF>

#include <cmath>
#include <vector>

// The perimeter tests' brute-force reference, one point at a time: the
// field, the blind distance, the reach with the head's far edge, and the
// sight line to the feet tested against every obstacle edge as given.
namespace PerimeterReference {

inline double cross(const QPointF &a, const QPointF &b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// Does the camera see a standing target at p, feet to head?
inline bool refSees(const PerimeterCamera &c, VisibilityLevel level, const QPointF &p,
             const std::vector<VisibilityObstacle> &obstacles)
{
    const QPointF C = c.view.position;
    const QPointF d = p - C;
    const double D = std::hypot(d.x(), d.y());
    double far = c.view.level(level).farDistance;
    if (c.verticalFov > 0.0) {
        const double up = (c.pitch - c.verticalFov / 2.0) * 3.141592653589793 / 180.0;
        if (up > 0.0)
            far = std::min(far, (c.view.height - c.view.level(level).targetHeight) / std::tan(up));
    }
    // A straight-edged view measures along its axis.
    const double h = c.view.heading * 3.141592653589793 / 180.0;
    const double reach = c.view.straightEdges ? d.x() * std::cos(h) + d.y() * std::sin(h) : D;
    if (!(far > c.view.blindDistance) || reach < c.view.blindDistance || reach > far)
        return false;
    if (c.view.fieldOfView < 360.0) {
        double off = std::atan2(d.y(), d.x()) * 180.0 / 3.141592653589793 - c.view.heading;
        off = std::remainder(off, 360.0);
        if (std::abs(off) > c.view.fieldOfView / 2.0)
            return false;
    }
    const double H = c.view.height;
    for (const VisibilityObstacle &o : obstacles) {
        const int n = o.points.size();
        for (int k = 0; k < (o.closed ? n : n - 1); ++k) {
            const QPointF a = o.points[k] - C, b = o.points[(k + 1) % n] - C;
            if (std::abs(cross(a, b)) <= 1e-9)
                continue; // edge-on
            const QPointF e = b - a;
            const double den = cross(d, e);
            if (den == 0.0)
                continue;
            const double t = cross(a, e) / den;
            const double u = cross(a, d) / den;
            if (u < 0.0 || u > 1.0 || t <= 0.0)
                continue;
            const double dd = t * D;
            if (dd >= D - 1e-6)
                continue; // the target stands on it
            if (o.fullHeight || o.height >= H)
                return false;
            if (o.height > 0.0 && D < dd * H / (H - o.height))
                return false;
        }
    }
    return true;
}

} // namespace PerimeterReference

#endif // PERIMETERREFERENCE_H
