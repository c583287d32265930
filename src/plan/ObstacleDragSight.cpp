// SPDX-License-Identifier: GPL-3.0-or-later
#include "ObstacleDragSight.h"

#include "CoverageWorkPool.h"
#include "GeosGeometry.h"
#include "VisibilityCalculator.h"
#include "PlaneVectors.h"

#include <cmath>

namespace {

using PlaneVectors::cross;

// Whether the segment p-q meets the ray from c along u (u not null).
bool meetsRay(const QPointF &c, const QPointF &u, const QPointF &p, const QPointF &q)
{
    // Solves c + s*u = p + t*d with cross products. With c (0,0), u (1,0), p (2,-1) and q (2,1), s
    // is 2 and t is 0.5: the ray meets the segment two units out, halfway along it.
    const QPointF d = q - p;
    const double denom = cross(u, d);
    const QPointF w = p - c;
    if (std::fabs(denom) < 1e-12) {
        // Parallel: on the ray's line, ahead of c at either end.
        if (std::fabs(cross(w, u)) > 1e-9 * std::max(1.0, std::hypot(w.x(), w.y())))
            return false;
        // A zero-length segment also ends up here, since its d is null; it counts when its point
        // lies on the ray.
        return QPointF::dotProduct(w, u) >= 0 || QPointF::dotProduct(q - c, u) >= 0;
    }
    const double s = cross(w, d) / denom; // along the ray
    const double t = cross(w, u) / denom; // along the segment
    return s >= 0 && t >= 0 && t <= 1;
}

} // namespace

ObstacleDragSight::ObstacleDragSight(int threads)
    : m_pool(std::make_unique<CoverageWorkPool>(threads))
{
}

ObstacleDragSight::~ObstacleDragSight() = default;

// Starts a drag on copies of the obstacles and cameras. No regions are computed yet: each camera's
// entry stays empty until a move touches that camera.
bool ObstacleDragSight::begin(const std::vector<VisibilityObstacle> &obstacles,
                              const std::vector<VisibilityCamera> &cameras, int obstacle)
{
    // Runs before the index check, so a refused begin() also drops the previous drag.
    end();
    if (obstacle < 0 || obstacle >= int(obstacles.size()))
        return false;
    m_obstacles = obstacles;
    m_cameras = cameras;
    m_regions.assign(cameras.size(), Regions());
    m_scene = std::make_unique<VisibilityScene>(m_obstacles);
    m_obstacle = obstacle;
    return true;
}

void ObstacleDragSight::end()
{
    m_obstacle = -1;
    m_obstacles.clear();
    m_cameras.clear();
    m_regions.clear();
    m_changed.clear();
    m_scene.reset();
}

// Returns the indices, in ascending order, of the cameras recomputed by this move. The reference
// is to m_changed, which the next moveTo() or end() clears.
const std::vector<int> &ObstacleDragSight::moveTo(const QPolygonF &points)
{
    m_changed.clear();
    if (!active())
        return m_changed;
    VisibilityObstacle &dragged = m_obstacles[size_t(m_obstacle)];
    // Kept before the points are overwritten, because the old outline is still needed to find the
    // cameras it used to affect.
    const QPolygonF was = dragged.points;
    if (was == points)
        return m_changed;
    dragged.points = points;
    // Must follow the new points and precede see(), which computes against this scene.
    m_scene = std::make_unique<VisibilityScene>(m_obstacles);

    for (int i = 0; i < int(m_cameras.size()); ++i) {
        const VisibilityCamera &c = m_cameras[size_t(i)];
        // Both outlines count: a camera the obstacle has just left must be recomputed to regain
        // its view. The others keep their regions.
        if (touches(c, was, dragged.closed) || touches(c, points, dragged.closed))
            m_changed.push_back(i);
    }
    std::vector<VisibilityCamera> moved;
    moved.reserve(m_changed.size());
    for (int i : m_changed)
        moved.push_back(m_cameras[size_t(i)]);
    std::vector<Regions> seen = see(*m_pool, *m_scene, moved);
    // seen is indexed like m_changed, not like m_cameras: with cameras 1 and 4 changed, seen[1]
    // goes to m_regions[4].
    for (size_t k = 0; k < m_changed.size(); ++k)
        m_regions[size_t(m_changed[k])] = std::move(seen[k]);
    return m_changed;
}

std::vector<ObstacleDragSight::Regions> ObstacleDragSight::see(CoverageWorkPool &pool, const VisibilityScene &scene,
                                                               const std::vector<VisibilityCamera> &cameras)
{
    // Sized before the jobs start, so each writes to its own slot and the vector never grows under
    // them.
    std::vector<Regions> out(cameras.size());
    pool.run(int(cameras.size()), [&](int i, GeosContext &context) {
        // Geometries live and die on the thread whose context made them;
        // only the plain rings leave it.
        VisibilityCalculator calculator(context);
        const VisibilityCalculator::Regions regions = calculator.compute(scene, cameras[size_t(i)]);
        for (size_t level = 0; level < regions.size(); ++level)
            out[size_t(i)][level] = regions[level].polygons();
    });
    return out;
}

// A geometric test on range and field only; other obstacles standing in between are ignored, so a
// camera may be recomputed without its view changing.
bool ObstacleDragSight::touches(const VisibilityCamera &camera, const QPolygonF &outline, bool closed)
{
    if (!VisibilityCalculator::isUsable(camera) || outline.isEmpty())
        return false;
    const double range = camera.farthest();
    if (!(range > 0.0))
        return false;
    const QPointF c = camera.position;
    // The edge tests below would miss a camera deep inside a large outline whose edges all lie
    // beyond its range.
    if (closed && outline.size() >= 3 && outline.containsPoint(c, Qt::OddEvenFill))
        return true;

    // The band's edges are drawn at whole degrees; a degree more either
    // side keeps every edge of it inside what is tested.
    const bool allRound = camera.fieldOfView >= 358.0;
    // A field of 90 degrees gives a half angle of 46.
    const double half = (camera.fieldOfView / 2.0 + 1.0) * M_PI / 180.0;
    const double heading = camera.heading * M_PI / 180.0;
    auto inField = [&](const QPointF &p) {
        const QPointF d = p - c;
        if (std::hypot(d.x(), d.y()) < 1e-9)
            return true;
        // The remainder wraps the difference into -180 to 180 degrees: heading 350 and a point at
        // 10 give 20, not -340.
        const double off = std::remainder(std::atan2(d.y(), d.x()) - heading, 2 * M_PI);
        return std::fabs(off) <= half;
    };
    const QPointF edgeA(std::cos(heading + half), std::sin(heading + half));
    const QPointF edgeB(std::cos(heading - half), std::sin(heading - half));

    const int n = outline.size();
    // An open outline has no closing edge; a single point is tested as one edge of zero length.
    const int edges = closed && n >= 3 ? n : std::max(1, n - 1);
    for (int e = 0; e < edges; ++e) {
        const QPointF a = outline.at(e);
        const QPointF b = outline.at(n == 1 ? 0 : (e + 1) % n);
        if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
            continue;
        // The part of a-b within the farthest range.
        const QPointF d = b - a;
        const QPointF f = a - c;
        // Coefficients of |f + t*d|² = range². For range 5, c (0,0), a (-10,3) and b (10,3), the
        // roots are 0.3 and 0.7, leaving the piece from (-4,3) to (4,3).
        const double qa = QPointF::dotProduct(d, d);
        const double qb = 2 * QPointF::dotProduct(f, d);
        const double qc = QPointF::dotProduct(f, f) - range * range;
        double t0 = 0.0, t1 = 0.0;
        // Too short to divide by qa; t0 and t1 stay 0, so the edge is judged as the point a.
        if (qa < 1e-18) {
            if (qc > 0)
                continue;
        } else {
            const double disc = qb * qb - 4 * qa * qc;
            if (disc < 0)
                continue;
            const double root = std::sqrt(disc);
            t0 = std::max(0.0, (-qb - root) / (2 * qa));
            t1 = std::min(1.0, (-qb + root) / (2 * qa));
            // The line enters the circle only beyond the ends of the edge.
            if (t0 > t1)
                continue;
        }
        if (allRound)
            return true;
        const QPointF p = a + d * t0;
        const QPointF q = a + d * t1;
        // Within the range, the piece meets the field when one of its ends
        // lies in it or it crosses one of the field's edges.
        if (inField(p) || inField(q) || meetsRay(c, edgeA, p, q) || meetsRay(c, edgeB, p, q))
            return true;
    }
    return false;
}
