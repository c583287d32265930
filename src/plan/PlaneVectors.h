// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANEVECTORS_H
#define PLANEVECTORS_H

#include <QPointF>

#include <algorithm>
#include <cmath>

// The few vector operations of plan geometry, on points taken as vectors
// (metres, usually relative to a camera).
namespace PlaneVectors {

inline double cross(const QPointF &a, const QPointF &b)
{
    return a.x() * b.y() - a.y() * b.x();
}

inline double dot(const QPointF &a, const QPointF &b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// Distance from the origin to the nearest point of the segment a-b.
inline double distanceToSegment(const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double dd = dot(d, d);
    double t = dd > 0.0 ? -dot(a, d) / dd : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF p = a + t * d;
    return std::hypot(p.x(), p.y());
}

} // namespace PlaneVectors

#endif // PLANEVECTORS_H
