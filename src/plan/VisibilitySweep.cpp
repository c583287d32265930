// SPDX-License-Identifier: GPL-3.0-or-later
#include "VisibilitySweep.h"
#include "PlaneVectors.h"

#include <algorithm>
#include <cmath>

namespace {

using PlaneVectors::cross;
using PlaneVectors::dot;
using PlaneVectors::distanceToSegment;

// Computes what is visible from a point inside a ring sector by sweeping a ray round it and
// keeping the nearest wall at each angle. run() turns the listed pieces into angular spans and
// event angles, decides each interval between events by its middle ray, then walks the decided
// intervals to build polygon rings. Angles are held relative to the sector's start, so the point
// helpers add startAngle back before taking a sine or cosine. Those helpers read the sector and
// segment pointer that run() stores first, so they depend on its setup. The working vectors are
// members reused between runs, so one object cannot serve two runs at once.
constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 2.0 * Pi;
// Intervals narrower than this (radians) are left out; their neighbours
// meet across them with a radial edge.
constexpr double NarrowestInterval = 1e-12;

// Brings an angle into [0, 2 pi). fmod keeps the sign of its input, so negatives are lifted by one
// turn.
double normalised(double a)
{
    a = std::fmod(a, TwoPi);
    if (a < 0.0)
        a += TwoPi;
    // A tiny negative such as -1e-20 rounds to exactly 2 pi when the turn is added, which would
    // fall outside the half-open range.
    if (a >= TwoPi)
        a = 0.0;
    return a;
}

// Distance from the origin to the segment a-b.
// Largest angular step whose chord stays within the tolerance of the arc.
double arcStep(double r, double tolerance)
{
    // The negated test also catches a NaN radius. Beyond it, tolerance / r is below 1, which keeps
    // the acos argument in range.
    if (!(r > tolerance))
        return Pi / 4.0;
    // A chord over the angle 2h strays r (1 - cos h) from its arc; solving that for the tolerance
    // gives h. With r = 10 and a tolerance of 0.005, h is about 0.0316 and the step about 0.063
    // rad. The lower clamp bounds the number of points on huge circles.
    return std::clamp(2.0 * std::acos(1.0 - tolerance / r), 1e-4, Pi / 4.0);
}

} // namespace

// Finds where the ray at this angle meets the line through the piece. From a + s d = t u, crossing
// both sides with d leaves t = cross(a, d) / cross(u, d). For a = (4, -3), d = (0, 6) and u = (1,
// 0) that is 24 / 6 = 4.
QPointF VisibilitySweep::wallPoint(int segment, double angle) const
{
    const VisibilitySegment &s = (*m_segments)[size_t(segment)];
    const QPointF c = m_sector.centre;
    const QPointF a = s.a - c;
    const QPointF d = s.b - s.a;
    const double theta = m_sector.startAngle + angle;
    const QPointF u(std::cos(theta), std::sin(theta));
    const double den = cross(u, d);
    double t = den != 0.0 ? cross(a, d) / den : std::hypot(a.x(), a.y());
    // Interval ends often lie exactly where the wall meets a circle, so rounding can put t
    // slightly outside the ring. The clamp needs near <= far, which run() has checked.
    t = std::clamp(t, m_sector.nearDistance, m_sector.farDistance);
    return c + t * u;
}

// Skips a point that repeats the last one, as happens where neighbouring intervals meet. It never
// looks at the first point, so run() handles the closing repeat itself.
void VisibilitySweep::appendPoint(QPolygonF &ring, const QPointF &p) const
{
    if (!ring.isEmpty()) {
        const QPointF &q = ring.last();
        if (std::abs(q.x() - p.x()) <= 1e-9 && std::abs(q.y() - p.y()) <= 1e-9)
            return;
    }
    ring.append(p);
}

void VisibilitySweep::appendArc(QPolygonF &ring, double r, double from, double to, bool keepArea) const
{
    const double tolerance = keepArea ? m_sector.arcTolerance : m_sector.arcTolerance / 5.0;
    const double step = arcStep(r, tolerance);
    const double sweep = std::abs(to - from);
    int n = std::max(1, int(std::ceil(sweep / step)));
    // A single chord has no inner corner to push outward, so it could not make up the lost area.
    // Arcs of 0.01 rad or less may stay one chord.
    if (keepArea && sweep > 0.01)
        n = std::max(n, 2);
    // The far arc keeps its area: its ends stay on the circle, where walls
    // meet it, and the corners between lie at the radius rho that gives the
    // fan of chords the sector's own area,
    //   (2 r rho + (n - 2) rho^2) sin(delta) = n delta r^2.
    // The near arc's chords simply lie inside the blind circle, so they
    // never cross a wall just beyond it.
    double rho = r;
    // Here delta is above zero and at most pi / 4, so the division by its sine holds. For n = 2
    // the quadratic loses its squared term and has its own solution: r = 10 and a sweep of 0.1
    // give delta = 0.05 and rho of about 10.004.
    if (keepArea && n >= 2) {
        const double delta = sweep / n;
        const double q = delta / std::sin(delta);
        rho = n == 2 ? r * q : r * (std::sqrt(1.0 + double(n - 2) * double(n) * q) - 1.0) / double(n - 2);
    }
    const QPointF c = m_sector.centre;
    for (int k = 0; k <= n; ++k) {
        // The signed difference lets from exceed to, which walks the arc backwards; the near arc
        // closes its ring that way.
        const double theta = m_sector.startAngle + from + (to - from) * double(k) / double(n);
        const double radius = (k == 0 || k == n) ? r : rho;
        appendPoint(ring, c + radius * QPointF(std::cos(theta), std::sin(theta)));
    }
}

CoverageRegion VisibilitySweep::run(const Sector &sector, const std::vector<VisibilitySegment> &segments,
                                    const std::vector<int> &blockers)
{
    CoverageRegion out;
    m_sector = sector;
    m_segments = &segments;
    const double R = sector.farDistance;
    const double rb = std::max(0.0, sector.nearDistance);
    // wallPoint() clamps to the stored value, so it must see the non-negative distance too.
    m_sector.nearDistance = rb;
    // The negated comparisons reject NaN as well as values out of order. An infinite span passes
    // and becomes a full turn.
    if (!std::isfinite(R) || !std::isfinite(rb) || !(R > rb) || !(sector.span > 0.0)
        || !std::isfinite(sector.startAngle) || !std::isfinite(sector.centre.x())
        || !std::isfinite(sector.centre.y()))
        return out;
    const bool allRound = sector.span >= TwoPi - 1e-12;
    const double span = allRound ? TwoPi : sector.span;
    const QPointF c = sector.centre;

    m_spans.clear();
    m_events.clear();
    m_events.push_back(0.0);
    m_events.push_back(span);

    // Adds the angles where a piece crosses a circle, so that no interval has the piece on both
    // sides of it. The wall x = 3 from y = -10 to 10 against r = 5 gives s = 0.3 and 0.7, the
    // points (3, -4) and (3, 4).
    auto addCircleEvents = [&](const QPointF &a, const QPointF &d, double r) {
        if (!(r > 0.0))
            return;
        // |a + s d|^2 = r^2
        const double qa = dot(d, d), qb = 2.0 * dot(a, d), qc = dot(a, a) - r * r;
        const double disc = qb * qb - 4.0 * qa * qc;
        if (qa <= 0.0 || disc < 0.0)
            return;
        const double root = std::sqrt(disc);
        for (double s : {(-qb - root) / (2.0 * qa), (-qb + root) / (2.0 * qa)}) {
            // Crossings at the very ends are skipped because the piece's own span already
            // contributes those angles.
            if (s <= 0.0 || s >= 1.0)
                continue;
            const QPointF x = a + s * d;
            const double phi = normalised(std::atan2(x.y(), x.x()) - sector.startAngle);
            if (allRound || phi <= span)
                m_events.push_back(phi);
        }
    };

    for (int index : blockers) {
        const VisibilitySegment &s = segments[size_t(index)];
        QPointF a = s.a - c;
        QPointF b = s.b - c;
        const double la = std::hypot(a.x(), a.y());
        const double lb = std::hypot(b.x(), b.y());
        double cr = cross(a, b);
        // Edge-on from the centre (in line with it, or through it): hides nothing.
        if (std::abs(cr) <= 1e-12 * la * lb || la <= 1e-9 || lb <= 1e-9)
            continue;
        if (distanceToSegment(a, b) >= R)
            continue;
        int seg = index;
        // Orients the piece so that it runs towards increasing angle. The atan2 below then yields
        // a width between 0 and pi, and beta is never less than alpha.
        if (cr < 0.0) {
            std::swap(a, b);
            cr = -cr;
        }
        const double alpha = normalised(std::atan2(a.y(), a.x()) - sector.startAngle);
        const double beta = alpha + std::atan2(cr, dot(a, b));
        // beta may pass 2 pi, so the span is also tried one turn back. In a full sweep, alpha =
        // 6.0 and beta = 6.5 give [6.0, 6.283] and [0, 0.217].
        for (double offset : {0.0, -TwoPi}) {
            const double lo = std::max(alpha + offset, 0.0);
            const double hi = std::min(beta + offset, span);
            if (hi > lo) {
                m_spans.push_back({lo, hi, seg});
                m_events.push_back(lo);
                m_events.push_back(hi);
            }
        }
        addCircleEvents(a, b - a, R);
        addCircleEvents(a, b - a, rb);
    }

    std::sort(m_events.begin(), m_events.end());
    // Only exact duplicates go here; angles that differ by rounding are dealt with by the
    // NarrowestInterval test.
    m_events.erase(std::unique(m_events.begin(), m_events.end()), m_events.end());
    while (!m_events.empty() && m_events.back() > span)
        m_events.pop_back();
    // Ordering by lower angle lets the sweep admit spans with one index that only moves forward.
    std::sort(m_spans.begin(), m_spans.end(), [](const Span &l, const Span &r) { return l.lo < r.lo; });

    // Decide each elementary interval by its middle ray.
    m_intervals.clear();
    m_active.clear();
    size_t next = 0;
    for (size_t k = 0; k + 1 < m_events.size(); ++k) {
        const double lo = m_events[k], hi = m_events[k + 1];
        if (hi - lo <= NarrowestInterval)
            continue;
        const double mid = 0.5 * (lo + hi);
        // m_active holds indices into m_spans, not into segments.
        while (next < m_spans.size() && m_spans[next].lo <= mid)
            m_active.push_back(int(next++));
        const double theta = sector.startAngle + mid;
        const QPointF u(std::cos(theta), std::sin(theta));
        double nearest = R;
        int nearestSeg = -1;
        for (size_t i = 0; i < m_active.size();) {
            const Span &sp = m_spans[size_t(m_active[i])];
            if (sp.hi <= mid) {
                // Removes the finished span by moving the last one into its place. i is not
                // advanced, so the moved span is examined next.
                m_active[i] = m_active.back();
                m_active.pop_back();
                continue;
            }
            ++i;
            const VisibilitySegment &s = segments[size_t(sp.segment)];
            const QPointF a = s.a - c;
            const QPointF d = s.b - s.a;
            const double den = cross(u, d);
            if (den == 0.0)
                continue;
            const double t = cross(a, d) / den;
            // nearest starts at R, so walls at or beyond the far circle leave nearestSeg at -1 and
            // the interval becomes an arc.
            if (t > 0.0 && t < nearest) {
                nearest = t;
                nearestSeg = sp.segment;
            }
        }
        Kind kind = Kind::Arc;
        // A wall inside the near circle hides the whole visible part of the ray, so nothing is
        // drawn there.
        if (nearestSeg >= 0)
            kind = nearest <= rb ? Kind::Empty : Kind::Wall;
        if (!m_intervals.empty()) {
            Interval &last = m_intervals.back();
            // Both angles are copies of the same event, so exact equality works. After a skipped
            // narrow interval they differ, and the two stay separate.
            if (last.kind == kind && (kind != Kind::Wall || last.segment == nearestSeg)
                && last.hi == lo) {
                last.hi = hi;
                continue;
            }
        }
        m_intervals.push_back({lo, hi, kind, kind == Kind::Wall ? nearestSeg : -1});
    }
    if (m_intervals.empty())
        return out;

    const bool anyEmpty = std::any_of(m_intervals.begin(), m_intervals.end(),
                                      [](const Interval &i) { return i.kind == Kind::Empty; });
    if (allRound && !anyEmpty) {
        // One ring all round; the near circle, if any, is its hole.
        CoveragePolygon p;
        for (const Interval &iv : m_intervals) {
            if (iv.kind == Kind::Wall) {
                // When the nearest wall changes, two successive points share an angle but not a
                // distance, and the ring's edge between them is the radial one.
                appendPoint(p.outer, wallPoint(iv.segment, iv.lo));
                appendPoint(p.outer, wallPoint(iv.segment, iv.hi));
            } else {
                appendArc(p.outer, R, iv.lo, iv.hi, true);
            }
        }
        if (p.outer.size() > 1 && std::abs(p.outer.first().x() - p.outer.last().x()) <= 1e-9
            && std::abs(p.outer.first().y() - p.outer.last().y()) <= 1e-9)
            p.outer.removeLast();
        if (rb > 0.0) {
            QPolygonF hole;
            appendArc(hole, rb, 0.0, TwoPi, false);
            hole.removeLast();
            p.holes.append(hole);
        }
        if (p.outer.size() >= 3)
            out.append(p);
        return out;
    }

    if (allRound) {
        // Start just after an empty interval, so no run wraps past the end.
        const auto firstEmpty = std::find_if(m_intervals.begin(), m_intervals.end(),
                                             [](const Interval &i) { return i.kind == Kind::Empty; });
        // Intervals up to and including the empty one move to the end, one turn later. Arc [0, 1],
        // Empty [1, 2], Wall [2, 6.283] becomes Wall [2, 6.283], Arc [6.283, 7.283], Empty [7.283,
        // 8.283], so wall and arc form one polygon instead of two split at the start angle.
        std::vector<Interval> turned(firstEmpty + 1, m_intervals.end());
        for (auto it = m_intervals.begin(); it != firstEmpty + 1; ++it) {
            Interval iv = *it;
            iv.lo += TwoPi;
            iv.hi += TwoPi;
            turned.push_back(iv);
        }
        m_intervals.swap(turned);
    }

    const QPointF centre = c;
    size_t k = 0;
    while (k < m_intervals.size()) {
        if (m_intervals[k].kind == Kind::Empty) {
            ++k;
            continue;
        }
        // Each stretch without an empty interval becomes one polygon; end stops one past its last
        // interval.
        size_t end = k;
        while (end < m_intervals.size() && m_intervals[end].kind != Kind::Empty)
            ++end;
        CoveragePolygon p;
        for (size_t i = k; i < end; ++i) {
            const Interval &iv = m_intervals[i];
            if (iv.kind == Kind::Wall) {
                appendPoint(p.outer, wallPoint(iv.segment, iv.lo));
                appendPoint(p.outer, wallPoint(iv.segment, iv.hi));
            } else {
                appendArc(p.outer, R, iv.lo, iv.hi, true);
            }
        }
        const double from = m_intervals[k].lo, to = m_intervals[end - 1].hi;
        // The outer edge ran from low to high angle, so the near arc runs back from high to low to
        // close the ring. Without a near circle the centre is the closing corner.
        if (rb > 0.0)
            appendArc(p.outer, rb, to, from, false);
        else
            appendPoint(p.outer, centre);
        // Where a wall starts on the near circle, the returning arc ends on the ring's first
        // point, and the repeat is dropped.
        if (p.outer.size() > 1 && std::abs(p.outer.first().x() - p.outer.last().x()) <= 1e-9
            && std::abs(p.outer.first().y() - p.outer.last().y()) <= 1e-9)
            p.outer.removeLast();
        if (p.outer.size() >= 3)
            out.append(p);
        k = end;
    }
    return out;
}
