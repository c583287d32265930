// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoveragePolygon.h"

#include <cmath>

namespace {

// Measures polygons with holes and tests points against them, straight from their corner lists.
// Each ring is summed on its own with the shoelace formula, hole areas come off the outer ring,
// and a region adds up its polygons, so ground shared by two of them counts twice.
double ringArea(const QPolygonF &ring)
{
    double twice = 0.0;
    const int n = ring.size();
    for (int i = 0; i < n; ++i) {
        const QPointF &a = ring[i];
        const QPointF &b = ring[(i + 1) % n];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) * 0.5;
}

} // namespace

double CoveragePolygon::area() const
{
    double a = ringArea(outer);
    for (const QPolygonF &h : holes)
        a -= ringArea(h);
    // Holes that together exceed the outer ring give 0, not a negative area.
    return std::max(0.0, a);
}

bool CoveragePolygon::contains(const QPointF &p) const
{
    if (!outer.containsPoint(p, Qt::OddEvenFill))
        return false;
    for (const QPolygonF &h : holes) {
        if (h.containsPoint(p, Qt::OddEvenFill))
            return false;
    }
    return true;
}

double regionArea(const CoverageRegion &region)
{
    double a = 0.0;
    for (const CoveragePolygon &p : region)
        a += p.area();
    return a;
}
