// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterSight.h"

#include "PerimeterPath.h"
#include "VisibilityScene.h"
#include "PlaneVectors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using PlaneVectors::cross;
using PlaneVectors::dot;
using PlaneVectors::distanceToSegment;

// Measures which stretches of a perimeter one camera sees, and why it misses others: too near,
// hidden by an obstacle, beside the field or beyond the reach. compute walks the edges with the
// camera at the origin and u as the distance along the edge, so that each limit becomes a linear
// or quadratic condition on u and the stretches come out exactly, without sampling. The helpers
// turn these conditions into intervals and combine them, and gather prepares the obstacles. The
// pieces, query and shadow lists are working members overwritten along the way.
constexpr double Pi = 3.141592653589793;
// How far (m) a point must lie beyond an obstacle's line to be behind it:
// a fence that is an obstacle and the perimeter at once is not hidden by
// itself through rounding.
constexpr double Beyond = 1e-6;

using Interval = PerimeterIntervals::Interval;

// Each axis adds only what lies outside the rectangle, so a point inside it gets 0.
double distanceToRect(const QPointF &c, const QRectF &r)
{
    const double dx = std::max({r.left() - c.x(), 0.0, c.x() - r.right()});
    const double dy = std::max({r.top() - c.y(), 0.0, c.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// Narrows [lo, hi] to where g0 + g1 u >= 0; false when nothing is left.
bool clipLinear(double g0, double g1, double &lo, double &hi)
{
    // A constant condition holds for the whole stretch or for none of it. Otherwise the root moves
    // one end: g0 = -4 and g1 = 2 raise lo to 2.
    if (g1 == 0.0)
        return g0 >= 0.0 && hi > lo;
    const double root = -g0 / g1;
    if (g1 > 0.0)
        lo = std::max(lo, root);
    else
        hi = std::min(hi, root);
    return hi > lo;
}

// The stretch of u in [0, length] where |a + u d| <= r (d a unit vector).
bool withinCircle(const QPointF &a, const QPointF &d, double length, double r, double &lo, double &hi)
{
    if (!(r > 0.0))
        return false;
    const double b = dot(a, d);
    const double c = dot(a, a) - r * r;
    // With d of unit length, |a + u d| = r becomes u² + 2bu + c = 0. For a = (-3, 4), d = (1, 0)
    // and r = 5, b is -3, c is 0 and the root is 3, so u runs from 0 to 6. A line that merely
    // touches the circle counts as outside.
    const double disc = b * b - c;
    if (disc <= 0.0)
        return false;
    const double root = std::sqrt(disc);
    lo = std::max(0.0, -b - root);
    hi = std::min(length, -b + root);
    return hi > lo;
}

// The stretch of u in [0, length] within r of the camera: in the circle of
// radius r, or for a straight-edged view short of the straight edge r
// along the axis, within the circle through that edge's corners (spread:
// their distance over r).
bool withinReach(const QPointF &a, const QPointF &d, double length, double r, const VisibilityCamera &view,
                 double spread, double &lo, double &hi)
{
    if (!withinCircle(a, d, length, r * spread, lo, hi))
        return false;
    if (!view.straightEdges)
        return true;
    const double h = view.heading * Pi / 180.0;
    const QPointF axis(std::cos(h), std::sin(h));
    // Keeps the points whose distance along the viewing axis is at most r; the circle alone would
    // let through the bulge beyond the straight edge.
    return clipLinear(r - dot(a, axis), -dot(d, axis), lo, hi);
}

// The stretches of u in [lo, hi] inside the field of view: one convex
// wedge for fields up to 180 degrees, the whole minus one convex wedge
// beyond.
void fieldStretches(const QPointF &a, const QPointF &d, double lo, double hi, double heading, double fov,
                    std::vector<Interval> &out)
{
    out.clear();
    if (fov >= 360.0) {
        out.emplace_back(lo, hi);
        return;
    }
    const double half = fov / 2.0 * Pi / 180.0;
    const double h = heading * Pi / 180.0;
    const QPointF left(std::cos(h + half), std::sin(h + half));
    const QPointF right(std::cos(h - half), std::sin(h - half));
    // Two half-planes meet in the wanted wedge only up to 180 degrees. For a field of 270 they
    // describe the missing 90 degrees instead, which is cut out below.
    if (half <= Pi / 2.0) {
        double l = lo, r = hi;
        // Counter-clockwise of the right edge and clockwise of the left one.
        if (clipLinear(cross(right, a), cross(right, d), l, r) && clipLinear(cross(a, left), cross(d, left), l, r))
            out.emplace_back(l, r);
        return;
    }
    // Left out: counter-clockwise of the left edge and clockwise of the right one.
    double l = lo, r = hi;
    if (!(clipLinear(cross(left, a), cross(left, d), l, r) && clipLinear(cross(a, right), cross(d, right), l, r))) {
        out.emplace_back(lo, hi);
        return;
    }
    // The unseen wedge may lie in the middle of the edge, leaving a stretch on either side of it.
    if (l > lo)
        out.emplace_back(lo, l);
    if (hi > r)
        out.emplace_back(r, hi);
}

// Both lists must be sorted and free of overlaps. The interval that ends first is passed over, as
// nothing later in the other list can meet it: [0, 10] with [2, 4] and [6, 12] gives [2, 4] and
// [6, 10].
void intersect(const std::vector<Interval> &a, const std::vector<Interval> &b, std::vector<Interval> &out)
{
    out.clear();
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const double lo = std::max(a[i].first, b[j].first);
        const double hi = std::min(a[i].second, b[j].second);
        if (hi > lo)
            out.emplace_back(lo, hi);
        if (a[i].second < b[j].second)
            ++i;
        else
            ++j;
    }
}

// Needs sorted lists without overlaps, like intersect. From [0, 10], taking [2, 4] and [6, 12]
// leaves [0, 2] and [4, 6]. The inner loop has its own index because one interval of b can reach
// into several of a, so j only passes those that have ended.
void subtract(const std::vector<Interval> &a, const std::vector<Interval> &b, std::vector<Interval> &out)
{
    out.clear();
    size_t j = 0;
    for (const Interval &i : a) {
        double lo = i.first;
        while (j < b.size() && b[j].second <= lo)
            ++j;
        for (size_t k = j; k < b.size() && b[k].first < i.second; ++k) {
            if (b[k].first > lo)
                out.emplace_back(lo, b[k].first);
            lo = std::max(lo, b[k].second);
        }
        if (i.second > lo)
            out.emplace_back(lo, i.second);
    }
}

// Joins overlapping or touching intervals in place; the write index never overtakes the read
// index.
void mergeSorted(std::vector<Interval> &v)
{
    std::sort(v.begin(), v.end());
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
        if (w > 0 && v[r].first <= v[w - 1].second)
            v[w - 1].second = std::max(v[w - 1].second, v[r].second);
        else
            v[w++] = v[r];
    }
    v.resize(w);
}

void appendShifted(PerimeterIntervals &set, const std::vector<Interval> &v, double shift)
{
    for (const Interval &i : v)
        set.append(i.first + shift, i.second + shift);
}

} // namespace

void PerimeterSight::Result::clear()
{
    fieldMeets = false;
    blind = PerimeterIntervals();
    for (int i = 0; i < VisibilityLevelCount; ++i) {
        seen[size_t(i)] = PerimeterIntervals();
        hidden[size_t(i)] = PerimeterIntervals();
        beside[size_t(i)] = PerimeterIntervals();
        beyond[size_t(i)] = PerimeterIntervals();
    }
}

// Collects the obstacle segments that can throw a shadow within range, relative to the camera,
// each with the factor k at which its shadow ends. Segments in line with the camera, out of range
// or without height are left out.
void PerimeterSight::gather(const VisibilityScene &scene, const PerimeterCamera &camera, double range)
{
    m_pieces.clear();
    const QPointF c = camera.view.position;
    const double H = camera.view.height;
    scene.query(QRectF(c.x() - range, c.y() - range, 2.0 * range, 2.0 * range), m_query);
    for (int i : m_query) {
        const VisibilitySegment &s = scene.segments()[size_t(i)];
        QPointF p = s.a - c, q = s.b - c;
        const double lp = std::hypot(p.x(), p.y()), lq = std::hypot(q.x(), q.y());
        double cr = cross(p, q);
        // Seen edge-on (in line with the camera, or through it): hides nothing.
        if (lp <= 1e-9 || lq <= 1e-9 || std::abs(cr) <= 1e-12 * lp * lq)
            continue;
        if (distanceToSegment(p, q) >= range)
            continue;
        double k = std::numeric_limits<double>::infinity();
        if (!s.blocksFully(H)) {
            if (!(s.height > 0.0))
                continue;
            // By similar triangles the shadow on the ground ends at k times the obstacle's
            // distance: from 4 m up, an obstacle 3 m high and 10 m away gives k = 4 and hides the
            // ground as far as 40 m. An infinite k means a shadow without end.
            k = H / (H - s.height); // the feet's shadow
        }
        // Puts q counter-clockwise of p as seen from the camera, the order the sign tests in
        // compute rely on.
        if (cr < 0.0)
            std::swap(p, q);
        m_pieces.push_back({p, q, k});
    }
}

void PerimeterSight::compute(const VisibilityScene &scene, const PerimeterPath &path,
                             const PerimeterCamera &camera, Result &out)
{
    out.clear();
    if (!path.isUsable() || !camera.isUsable())
        return;
    // A straight-edged view reaches farthest at its far corners.
    const double spread = camera.view.spread();
    const double range = camera.farthest() * spread;
    if (!(range > 0.0))
        return;
    const QPointF c = camera.view.position;
    // Twice the range, because stretches beyond the reach are reported out to double the distance.
    if (distanceToRect(c, path.bounds()) >= 2.0 * range)
        return;
    const double blind = std::max(0.0, camera.view.blindDistance);
    std::array<double, VisibilityLevelCount> reach{};
    // A reach of 0 marks a level the camera does not attain, and the loop over the levels skips
    // it.
    for (int l = 0; l < VisibilityLevelCount; ++l)
        reach[size_t(l)] = camera.reaches(levelAt(l)) ? camera.reach(levelAt(l)) : 0.0;

    bool gathered = false;
    std::vector<Interval> field, blindPart, ring, inField, scratch, part;
    for (const PerimeterPath::Edge &e : path.edges()) {
        if (distanceToRect(c, e.bounds) >= 2.0 * range)
            continue;
        const QPointF a = e.a - c;
        const QPointF d = e.direction;
        std::vector<Interval> farField;
        double w0, w1;
        if (!withinCircle(a, d, e.length, 2.0 * range, w0, w1))
            continue;
        // The field is taken twice: out to double the range for the stretches beyond reach, and
        // out to the range itself for all the rest.
        fieldStretches(a, d, w0, w1, camera.view.heading, camera.view.fieldOfView, farField);
        double u0, u1;
        const bool inRange = withinCircle(a, d, e.length, range, u0, u1);
        if (!inRange)
            u0 = u1 = 0.0;
        if (inRange)
            fieldStretches(a, d, u0, u1, camera.view.heading, camera.view.fieldOfView, field);
        else
            field.clear();
        if (!field.empty())
            out.fieldMeets = true;
        double b0 = 0.0, b1 = 0.0;
        std::vector<Interval> nearPart;
        if (withinReach(a, d, e.length, blind, camera.view, spread, b0, b1))
            nearPart.emplace_back(b0, b1);
        intersect(field, nearPart, blindPart);
        appendShifted(out.blind, blindPart, e.start);

        // The union of the shadows on this edge, within the farthest reach.
        m_shadow.clear();
        if (!field.empty()) {
            // Obstacles are fetched once, at the first edge that meets the field. The list depends
            // only on the camera and the range, so it serves the later edges too.
            if (!gathered) {
                gather(scene, camera, range);
                gathered = true;
            }
            for (const Piece &pc : m_pieces) {
                const QPointF &p = pc.p, &q = pc.q;
                double lo = u0, hi = u1;
                const QPointF pq = q - p;
                // The cross product with pq is the distance from its line times the length of pq,
                // so the margin is scaled by that length to stay in metres.
                const double beyond = Beyond * std::hypot(pq.x(), pq.y());
                // Four cuts leave the shadowed stretch: counter-clockwise of the ray through p,
                // clockwise of the ray through q, behind the segment and, for a finite k, no
                // farther than the segment's line scaled by k.
                if (!clipLinear(cross(p, a), cross(p, d), lo, hi))
                    continue;
                if (!clipLinear(cross(a, q), cross(d, q), lo, hi))
                    continue;
                if (!clipLinear(-cross(pq, a - p) - beyond, -cross(pq, d), lo, hi))
                    continue;
                if (std::isfinite(pc.k) && !clipLinear(cross(pq, a - pc.k * p), cross(pq, d), lo, hi))
                    continue;
                m_shadow.emplace_back(lo, hi);
            }
            // The shadows come in the order of the query and may overlap, while subtract and
            // intersect need them sorted and apart.
            mergeSorted(m_shadow);
        }

        for (int l = 0; l < VisibilityLevelCount; ++l) {
            const double r = reach[size_t(l)];
            if (!(r > 0.0))
                continue;
            double x0, x1;
            if (withinCircle(a, d, e.length, 2.0 * r * spread, x0, x1)) {
                std::vector<Interval> twice{{x0, x1}}, within;
                double v0, v1;
                if (withinReach(a, d, e.length, r, camera.view, spread, v0, v1))
                    within.emplace_back(v0, v1);
                // With a reach of 30 m and a spread of 1 this leaves the part between 30 and 60 m
                // away, of which the next step keeps what lies in the field. Obstacles play no
                // part in it.
                subtract(twice, within, scratch);
                intersect(farField, scratch, part);
                appendShifted(out.beyond[size_t(l)], part, e.start);
            }
            double v0, v1;
            if (!withinReach(a, d, e.length, r, camera.view, spread, v0, v1))
                continue;
            // Within reach, beyond the blind circle.
            ring.clear();
            ring.emplace_back(v0, v1);
            subtract(ring, nearPart, scratch);
            // What lies in the field, within reach and outside the blind zone is split by the
            // shadows into seen and hidden, so the two never overlap for a level.
            intersect(field, scratch, inField);
            subtract(inField, m_shadow, part);
            appendShifted(out.seen[size_t(l)], part, e.start);
            intersect(inField, m_shadow, part);
            appendShifted(out.hidden[size_t(l)], part, e.start);
            ring.clear();
            ring.emplace_back(v0, v1);
            // The blind zone is not taken out here: a stretch close to the camera but outside its
            // field counts as beside, not as blind.
            subtract(ring, field, part);
            appendShifted(out.beside[size_t(l)], part, e.start);
        }
    }
    // Stretches are appended edge by edge, so one that runs round a corner arrives in pieces; the
    // sets are tidied once all edges are in.
    out.blind.tidy();
    for (int l = 0; l < VisibilityLevelCount; ++l) {
        out.seen[size_t(l)].tidy();
        out.hidden[size_t(l)].tidy();
        out.beside[size_t(l)].tidy();
        out.beyond[size_t(l)].tidy();
    }
}
