// SPDX-License-Identifier: GPL-3.0-or-later
#include "VisibilityCalculator.h"

#include "GeosContext.h"
#include "VisibilityScene.h"
#include "PlaneVectors.h"

#include <algorithm>
#include <cmath>

namespace {

using PlaneVectors::cross;
using PlaneVectors::dot;
using PlaneVectors::distanceToSegment;

// Works out the ground one camera sees at each level, as GEOS geometry. The public calls run
// gather before any level, sorting the obstacle pieces within range into full blockers and low
// ones. For each level, the field of view is then swept against the blockers, cut to straight
// edges where the camera has them, and reduced by the shadows of the low pieces. The index lists
// and the range that gather leaves in members are read by the later steps, so it must have run for
// the same scene and camera. Shadows are cached by target height for the length of one public
// call.
constexpr double Pi = 3.141592653589793;

// Clips a convex polygon to an axis-aligned box (one pass per side).
int clipToBox(QPointF *poly, int n, const QRectF &box, QPointF *scratch)
{
    // One pass keeps the points on the inner side and adds a crossing point wherever an edge
    // changes sides. The meet function runs only for such edges, so the two coordinates it
    // subtracts differ and its divisor is not zero.
    auto pass = [](const QPointF *in, int count, QPointF *out, auto inside, auto meet) {
        int m = 0;
        for (int i = 0; i < count; ++i) {
            const QPointF &p = in[i];
            const QPointF &q = in[(i + 1) % count];
            const bool pi = inside(p), qi = inside(q);
            if (pi)
                out[m++] = p;
            if (pi != qi)
                out[m++] = meet(p, q);
        }
        return m;
    };
    const double x0 = box.left(), x1 = box.right(), y0 = box.top(), y1 = box.bottom();
    auto atX = [](double x) {
        return [x](const QPointF &p, const QPointF &q) {
            const double t = (x - p.x()) / (q.x() - p.x());
            return QPointF(x, p.y() + t * (q.y() - p.y()));
        };
    };
    auto atY = [](double y) {
        return [y](const QPointF &p, const QPointF &q) {
            const double t = (y - p.y()) / (q.y() - p.y());
            return QPointF(p.x() + t * (q.x() - p.x()), y);
        };
    };
    // The passes alternate between the two buffers, and an even number of them brings the result
    // back into poly. Cutting a convex polygon by one side adds at most one corner, so a
    // quadrilateral can grow to 8 points and both buffers need that room.
    n = pass(poly, n, scratch, [x0](const QPointF &p) { return p.x() >= x0; }, atX(x0));
    n = pass(scratch, n, poly, [x1](const QPointF &p) { return p.x() <= x1; }, atX(x1));
    n = pass(poly, n, scratch, [y0](const QPointF &p) { return p.y() >= y0; }, atY(y0));
    n = pass(scratch, n, poly, [y1](const QPointF &p) { return p.y() <= y1; }, atY(y1));
    return n;
}

} // namespace

VisibilityCalculator::VisibilityCalculator(GeosContext &context)
    : m_context(context)
{
}

// Level distances are not looked at here; reaches turns down a far distance that is not finite.
bool VisibilityCalculator::isUsable(const VisibilityCamera &camera)
{
    return std::isfinite(camera.position.x()) && std::isfinite(camera.position.y())
        && std::isfinite(camera.heading) && std::isfinite(camera.fieldOfView)
        && std::isfinite(camera.height) && std::isfinite(camera.blindDistance);
}

void VisibilityCalculator::gather(const VisibilityScene &scene, const VisibilityCamera &camera,
                                  double range)
{
    const QPointF c = camera.position;
    scene.query(QRectF(c.x() - range, c.y() - range, 2.0 * range, 2.0 * range), m_near);
    m_blockers.clear();
    m_low.clear();
    const std::vector<VisibilitySegment> &segments = scene.segments();
    for (int i : m_near) {
        const VisibilitySegment &s = segments[size_t(i)];
        // The query works by whole grid cells and can return pieces outside the circle, so the
        // exact distance decides.
        if (distanceToSegment(s.a - c, s.b - c) >= range)
            continue;
        if (s.blocksFully(camera.height))
            m_blockers.push_back(i);
        else
            m_low.push_back(i);
    }
    m_gatheredRange = range;
}

GeosGeometry VisibilityCalculator::shadows(const VisibilityScene &scene, const VisibilityCamera &camera,
                                           double targetHeight, double range)
{
    const QPointF c = camera.position;
    const double H = camera.height;
    // Nothing beyond the range matters; a box a little larger keeps every
    // shadow's coordinates bounded however close to the camera its obstacle is.
    const double margin = range * 1.05 + 1.0;
    const QRectF box(c.x() - margin, c.y() - margin, 2.0 * margin, 2.0 * margin);
    std::vector<GeosGeometry> parts;
    const std::vector<VisibilitySegment> &segments = scene.segments();
    // A shadow spans the same angles from the camera as its obstacle piece.
    const double fov = std::min(camera.fieldOfView, 360.0);
    const double start = (camera.heading - fov / 2.0) * Pi / 180.0;
    const double span = fov * Pi / 180.0;
    auto meetsField = [&](QPointF a, QPointF b) {
        if (fov >= 360.0)
            return true;
        // Order the ends so that the turn from a to b is counter-clockwise, the way the field is
        // measured from its start angle.
        if (cross(a, b) < 0.0)
            std::swap(a, b);
        const double alpha = std::remainder(std::atan2(a.y(), a.x()) - start, 2.0 * Pi);
        const double from = alpha < 0.0 ? alpha + 2.0 * Pi : alpha;
        const double to = from + std::atan2(std::abs(cross(a, b)), dot(a, b));
        // With heading 0 and a field of 90 degrees, start is -45 and span 90. A piece from 80 to
        // 100 degrees gives from 125 and to 145, so it misses. One from -60 to -40 gives from 345
        // and to 365: it begins before the field but runs past a full turn into it, which the
        // second test catches.
        return from <= span || to >= 2.0 * Pi;
    };
    for (int i : m_low) {
        const VisibilitySegment &s = segments[size_t(i)];
        const double w = s.height;
        if (targetHeight >= w)
            continue; // the target's top shows over it
        const QPointF a = s.a - c, b = s.b - c;
        // The cross product is the two lengths times the sine of the angle between them, so this
        // tolerance is on the angle whatever the distances. It also skips a piece that has an end
        // exactly at the camera.
        if (std::abs(cross(a, b)) <= 1e-12 * std::hypot(a.x(), a.y()) * std::hypot(b.x(), b.y()))
            continue; // seen edge-on
        const double dmin = distanceToSegment(a, b);
        if (dmin <= 0.0)
            continue;
        if (!meetsField(a, b))
            continue; // its shadow lies wholly beside the field of view
        // The sight line to a target's top at distance D dips below the
        // obstacle at distance d when D < d (H - t) / (H - w).
        double k = (H - targetHeight) / (H - w);
        // Past range * 1.05 / dmin every point of the image lies outside the box.
        k = std::min(k, margin * 1.5 / dmin);
        // The negated form also drops a k that is not a number.
        if (!(k > 1.0))
            continue;
        // The corners run along the piece and back along its scaled image. For a camera at 6 m, a
        // target of 1.8 m and an obstacle of 3 m, k is 4.2 / 1.2 / 2.5 = 1.4, so a piece 10 m away
        // hides the ground out to 14 m.
        QPointF quad[8] = {c + a, c + b, c + k * b, c + k * a};
        QPointF scratch[8];
        const int n = clipToBox(quad, 4, box, scratch);
        if (n >= 3)
            parts.push_back(GeosGeometry::ring(m_context, quad, n));
    }
    // The caller treats a null or empty result as nothing to take away.
    if (parts.empty())
        return GeosGeometry();
    return GeosGeometry::unaryUnion(m_context, std::move(parts));
}

// Needs gather to have run out to at least this level's radius, since the sweep sees only the
// blockers listed then.
GeosGeometry VisibilityCalculator::level(const VisibilityScene &scene, const VisibilityCamera &camera,
                                         int index, std::vector<std::pair<double, GeosGeometry>> &shadowCache)
{
    const VisibilityLevel l = levelAt(index);
    if (!camera.reaches(l))
        return GeosGeometry::empty(m_context);
    const VisibilityCamera::Level &lv = camera.levels[size_t(index)];
    VisibilitySweep::Sector sector;
    sector.centre = camera.position;
    const double fov = std::min(camera.fieldOfView, 360.0);
    sector.span = fov * Pi / 180.0;
    sector.startAngle = (camera.heading - fov / 2.0) * Pi / 180.0;
    sector.nearDistance = std::max(0.0, camera.blindDistance);
    sector.farDistance = camera.radius(l);
    sector.arcTolerance = m_arcTolerance;
    const CoverageRegion swept = m_sweep.run(sector, scene.segments(), m_blockers);
    // The pieces of one sweep never overlap each other.
    GeosGeometry region = GeosGeometry::multiPolygon(m_context, swept);
    if (camera.straightEdges && !region.isEmpty()) {
        // The sweep reaches the far corners; the straight edges cut it.
        const QPolygonF edges = camera.trapezoid(l);
        const GeosGeometry cut = GeosGeometry::ring(m_context, edges.constData(), int(edges.size()));
        GeosGeometry within = region.intersection(cut);
        // If the cut fails, the uncut sector is kept.
        if (!within.isNull())
            region = std::move(within);
    }

    // Levels with exactly the same target height share one shadow geometry. It is built for the
    // gathered range rather than this level's radius, which is what lets a farther level reuse it.
    auto cached = std::find_if(shadowCache.begin(), shadowCache.end(),
                               [&](const auto &e) { return e.first == lv.targetHeight; });
    if (cached == shadowCache.end()) {
        shadowCache.emplace_back(lv.targetHeight,
                                 shadows(scene, camera, lv.targetHeight, m_gatheredRange));
        // Taken afresh because emplace_back may move the entries and leave the old iterator
        // dangling.
        cached = shadowCache.end() - 1;
    }
    if (cached->second.isNull() || cached->second.isEmpty() || region.isEmpty())
        return region;
    GeosGeometry seen = region.difference(cached->second);
    if (seen.isNull())
        return region; // the library gave up; keep the unshadowed region
    return seen;
}

VisibilityCalculator::Regions VisibilityCalculator::compute(const VisibilityScene &scene,
                                                            const VisibilityCamera &camera)
{
    Regions out;
    const bool usable = isUsable(camera);
    // A range of 0 stands for both an unusable camera and one that reaches no level; gather is
    // then skipped and every region is empty.
    const double range = usable ? camera.farthest() : 0.0;
    if (range > 0.0)
        gather(scene, camera, range);
    std::vector<std::pair<double, GeosGeometry>> shadowCache;
    for (int i = 0; i < VisibilityLevelCount; ++i) {
        if (range > 0.0)
            out[size_t(i)] = level(scene, camera, i, shadowCache);
        else
            out[size_t(i)] = GeosGeometry::empty(m_context);
    }
    return out;
}

GeosGeometry VisibilityCalculator::computeLevel(const VisibilityScene &scene, const VisibilityCamera &camera,
                                                VisibilityLevel l)
{
    if (!isUsable(camera) || !camera.reaches(l))
        return GeosGeometry::empty(m_context);
    // Gathers only as far as this level needs, which replaces the lists left by an earlier call.
    gather(scene, camera, camera.radius(l));
    std::vector<std::pair<double, GeosGeometry>> shadowCache;
    return level(scene, camera, levelIndex(l), shadowCache);
}
