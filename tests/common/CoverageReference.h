// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COVERAGEREFERENCE_H
#define COVERAGEREFERENCE_H

// A brute-force reference for the coverage geometry: sample points on a
// fine grid, each tested sight line by sight line against every obstacle
// edge with the height rule, with no sweep, no polygon and no index. Slow
// and plain on purpose, so that it shares no idea with the code it checks.

#include "CoverageArea.h"
#include "VisibilityCamera.h"
#include "VisibilityObstacle.h"

#include <QPolygonF>
#include <QRectF>

#include <cmath>
#include <vector>

namespace CoverageReference {

inline bool sees(const VisibilityCamera &cam, VisibilityLevel level,
                 const std::vector<VisibilityObstacle> &obstacles, const QPointF &p)
{
    const VisibilityCamera::Level &lv = cam.level(level);
    if (!(lv.farDistance > cam.blindDistance) || cam.fieldOfView <= 0.0)
        return false;
    const double dx = p.x() - cam.position.x(), dy = p.y() - cam.position.y();
    const double D = std::hypot(dx, dy);
    // A straight-edged view measures along its axis.
    const double h = cam.heading * M_PI / 180.0;
    const double reach = cam.straightEdges ? dx * std::cos(h) + dy * std::sin(h) : D;
    if (reach < cam.blindDistance || reach > lv.farDistance)
        return false;
    if (cam.fieldOfView < 360.0 && D > 0.0) {
        double off = std::atan2(dy, dx) * 180.0 / M_PI - cam.heading;
        off = std::remainder(off, 360.0);
        if (std::abs(off) > cam.fieldOfView / 2.0)
            return false;
    }
    const double H = cam.height, t = lv.targetHeight;
    for (const VisibilityObstacle &o : obstacles) {
        const int n = o.points.size();
        const int edges = o.closed ? n : n - 1;
        for (int k = 0; k < edges; ++k) {
            const QPointF a = o.points[k], b = o.points[(k + 1) % n];
            const double ex = b.x() - a.x(), ey = b.y() - a.y();
            const double den = dx * ey - dy * ex;
            if (std::abs(den) < 1e-15)
                continue;
            const double ax = a.x() - cam.position.x(), ay = a.y() - cam.position.y();
            const double s = (ax * ey - ay * ex) / den; // along the sight line
            const double u = (ax * dy - ay * dx) / den; // along the edge
            if (s <= 0.0 || s >= 1.0 || u < 0.0 || u > 1.0)
                continue;
            const double d = s * D;
            if (d < 1e-9)
                continue;
            if (o.fullHeight || o.height >= H)
                return false;
            if (t < o.height && D < d * (H - t) / (H - o.height))
                return false;
        }
    }
    return true;
}

inline bool inside(const QPolygonF &polygon, const QPointF &p)
{
    return polygon.containsPoint(p, Qt::OddEvenFill);
}

// Ground of an area: in its polygon and in no closed obstacle.
inline bool onGround(const QPolygonF &area, const std::vector<VisibilityObstacle> &obstacles, const QPointF &p)
{
    if (!inside(area, p))
        return false;
    for (const VisibilityObstacle &o : obstacles) {
        if (o.closed && o.points.size() >= 3 && inside(o.points, p))
            return false;
    }
    return true;
}

struct Counts
{
    double ground = 0.0;
    double covered = 0.0;
    double multiple = 0.0;
};

// Sample spacing chosen for about `samples` points over the box.
inline double spacingFor(const QRectF &box, double samples)
{
    return std::sqrt(box.width() * box.height() / samples);
}

// Calls f(point) for the points of a square lattice of spacing h over the
// box. The lattice is turned by an angle no plan uses, so that no straight
// edge of the plan runs along a row of samples (that alone would put up to
// half a spacing times its length on one side).
template<typename F>
void forSamples(const QRectF &box, double h, F &&f)
{
    const double angle = 0.3737;
    const double ca = std::cos(angle), sa = std::sin(angle);
    const QPointF centre = box.center();
    const double half = 0.5 * std::hypot(box.width(), box.height());
    const int n = int(std::ceil(half / h));
    for (int j = -n; j <= n; ++j) {
        for (int i = -n; i <= n; ++i) {
            const double u = (i + 0.5) * h, v = (j + 0.5) * h;
            const QPointF p(centre.x() + u * ca - v * sa, centre.y() + u * sa + v * ca);
            if (p.x() >= box.left() && p.x() < box.right() && p.y() >= box.top() && p.y() < box.bottom())
                f(p);
        }
    }
}

// m² of the box where the camera sees the level (no area, no footprints).
inline double regionArea(const VisibilityCamera &cam, VisibilityLevel level,
                         const std::vector<VisibilityObstacle> &obstacles, const QRectF &box,
                         double samples = 1e6)
{
    const double h = spacingFor(box, samples);
    double count = 0.0;
    forSamples(box, h, [&](const QPointF &p) {
        if (sees(cam, level, obstacles, p))
            count += 1.0;
    });
    return count * h * h;
}

inline Counts areaCounts(const QPolygonF &area, const std::vector<VisibilityCamera> &cameras,
                         VisibilityLevel level, const std::vector<VisibilityObstacle> &obstacles,
                         double samples = 1e6)
{
    const QRectF box = area.boundingRect();
    const double h = spacingFor(box, samples);
    Counts c;
    forSamples(box, h, [&](const QPointF &p) {
        if (!onGround(area, obstacles, p))
            return;
        c.ground += 1.0;
        int seen = 0;
        for (const VisibilityCamera &cam : cameras)
            seen += sees(cam, level, obstacles, p) ? 1 : 0;
        if (seen >= 1)
            c.covered += 1.0;
        if (seen >= 2)
            c.multiple += 1.0;
    });
    c.ground *= h * h;
    c.covered *= h * h;
    c.multiple *= h * h;
    return c;
}

} // namespace CoverageReference

#endif // COVERAGEREFERENCE_H
