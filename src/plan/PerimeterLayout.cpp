// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterLayout.h"

#include "PerimeterPath.h"
#include "PerimeterSight.h"
#include "VisibilityScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Pi = 3.141592653589793;
// A placement must bring the first uncovered point on by this much (m).
constexpr double Progress = 0.01;
// Uncovered stretches shorter than this (m) are seams, not gaps.
constexpr double Seam = 0.001;
// How far (m) past an uncovered point the search moves when no
// placement reaches it.
constexpr double GiveUpStep = 1.0;
// Cameras of a back-to-back pair stand this far (m) past the point they
// start from, clear of whatever obstacle ends there.
constexpr double PairClearance = 0.1;

// Degrees from the x axis towards the y axis, in the range -180 to 180.
double headingOf(const QPointF &d)
{
    return std::atan2(d.y(), d.x()) * 180.0 / Pi;
}

QPointF unit(const QPointF &d)
{
    const double l = std::hypot(d.x(), d.y());
    // Falls back to the x axis for a vector of no length, which keeps NaN out of positions and
    // headings.
    return l > 0.0 ? d / l : QPointF(1.0, 0.0);
}

// Working state of one proposal: what is covered so far, the stretches given up on, and the
// geometry of each kind of placement. Scene, path, model and options are held by reference and
// must outlive it. Chainages called unwrapped keep growing past a closed line's length, so that a
// search round the loop stays monotonic.
class Planner
{
public:
    Planner(const VisibilityScene &scene, const PerimeterPath &path, const PerimeterCamera &model,
            const PerimeterLayout::Options &options)
        : m_scene(scene)
        , m_path(path)
        , m_model(model)
        , m_options(options)
        , m_level(levelIndex(options.level))
    {
        m_blind = std::max(0.0, model.view.blindDistance);
        m_reach = model.reach(options.level);
        for (const PerimeterPath::Vertex &v : path.vertices()) {
            // The same test PerimeterCheck applies to corners, so runs here end where the check
            // looks for a corner. The indices come out in order of the vertices.
            if (v.edgeBefore >= 0 && v.edgeAfter >= 0 && std::abs(v.turn) >= options.cornerTurn)
                m_corners.push_back(int(&v - path.vertices().data()));
        }
    }

    void cover(const PerimeterCamera &camera)
    {
        m_sight.compute(m_scene, m_path, camera, m_result);
        m_covered = m_covered.united(m_result.seen[size_t(m_level)]);
    }

    // The first point at or after t (unwrapped chainage, below limit) that
    // neither the cameras nor the stretches given up on cover; NaN if none.
    double uncoveredFrom(const PerimeterIntervals &covered, double t, double limit) const
    {
        const double length = m_path.length();
        // Stretches given up on count as covered here only, which keeps the search from returning
        // to them without crediting any camera.
        PerimeterIntervals open = covered.united(m_skipped).complement(0.0, length);
        std::vector<PerimeterIntervals::Interval> gaps;
        for (const auto &i : open.intervals()) {
            if (i.second - i.first >= Seam)
                gaps.push_back(i);
        }
        if (gaps.empty())
            return std::numeric_limits<double>::quiet_NaN();
        const double w = m_path.closed() ? m_path.wrapped(t) : t;
        for (const auto &i : gaps) {
            if (i.second > w + 1e-9) {
                // With t at 130 on a closed line of 100 m, w is 30 and a gap from 50 to 60 gives
                // 150. When w already lies inside the gap, the maximum keeps the answer at t
                // itself.
                const double at = t + std::max(0.0, i.first - w);
                return at < limit ? at : std::numeric_limits<double>::quiet_NaN();
            }
        }
        if (!m_path.closed())
            return std::numeric_limits<double>::quiet_NaN();
        // Nothing is left before the end of the loop, so the search goes on into the next lap:
        // from t at 90 of 100 m, a gap starting at 5 gives 105.
        const double at = t + (length - w) + gaps.front().first;
        return at < limit ? at : std::numeric_limits<double>::quiet_NaN();
    }

    // Chainages (unwrapped near t) of the corners that start and end the run holding t.
    void runAround(double t, double &start, double &end, int &startCorner, int &endCorner) const
    {
        const double length = m_path.length();
        const double w = m_path.closed() ? m_path.wrapped(t) : t;
        // The whole laps before t, added back to every chainage returned. For t at 150 on a closed
        // line of 100 m with corners at 0 and 40, base is 100 and the run goes from 140 to 200.
        const double base = t - w;
        start = 0.0;
        end = length;
        startCorner = -1;
        endCorner = -1;
        if (m_corners.empty()) {
            if (m_path.closed()) {
                start = base - length; // a closed line without corners is one endless run
                end = base + 2.0 * length;
            } else {
                start = base;
                end = base + length;
            }
            return;
        }
        const std::vector<PerimeterPath::Vertex> &vs = m_path.vertices();
        int before = -1, after = -1;
        for (size_t k = 0; k < m_corners.size(); ++k) {
            const double c = vs[size_t(m_corners[k])].chainage;
            // The small allowance puts a point exactly on a corner into the run that starts there.
            if (c <= w + 1e-9)
                before = int(k);
            else if (after < 0)
                after = int(k);
        }
        if (before >= 0) {
            start = base + vs[size_t(m_corners[size_t(before)])].chainage;
            startCorner = m_corners[size_t(before)];
        } else if (m_path.closed()) {
            // The run began before chainage 0, at the last corner of the lap before.
            start = base + vs[size_t(m_corners.back())].chainage - length;
            startCorner = m_corners.back();
        } else {
            start = base;
        }
        if (after >= 0) {
            end = base + vs[size_t(m_corners[size_t(after)])].chainage;
            endCorner = m_corners[size_t(after)];
        } else if (m_path.closed()) {
            end = base + vs[size_t(m_corners.front())].chainage + length;
            endCorner = m_corners.front();
        } else {
            end = base + length;
        }
    }

    PerimeterCamera placed(const QPointF &at, double heading) const
    {
        PerimeterCamera c = m_model;
        c.view.position = at;
        c.view.heading = heading;
        return c;
    }

    // A camera on the line at s looking on along the run towards runEnd.
    PerimeterLayout::Pole along(double s, double runEnd) const
    {
        const QPointF at = m_path.pointAt(s);
        // Aims at the middle of the band the camera sees, 32 m ahead for a blind distance of 4 and
        // a reach of 60, but not past the corner, where the line turns away from the view.
        const double ahead = std::min(s + (m_blind + m_reach) / 2.0, runEnd);
        QPointF d = m_path.pointAt(ahead) - at;
        // Too close to the end of the run the two points give no usable direction, so the line's
        // own is taken.
        if (ahead - s < 1e-6 || std::hypot(d.x(), d.y()) < 1e-6)
            d = m_path.directionAt(s);
        return {placed(at, headingOf(d)), m_path.wrapped(s), PerimeterLayout::Role::Along};
    }

    PerimeterLayout::Pole back(double s, double runStart) const
    {
        const QPointF at = m_path.pointAt(s);
        // The mirror of along(): the aim lies down the chainage and stops at the start of the run.
        const double behind = std::max(s - (m_blind + m_reach) / 2.0, runStart);
        QPointF d = m_path.pointAt(behind) - at;
        if (s - behind < 1e-6 || std::hypot(d.x(), d.y()) < 1e-6)
            d = -m_path.directionAt(s);
        return {placed(at, headingOf(d)), m_path.wrapped(s), PerimeterLayout::Role::Back};
    }

    // A camera inside the corner looking at it, seeing reachBefore of the
    // leg before and reachAfter of the leg after; false where the model
    // cannot.
    bool corner(int vertex, double reachBefore, double reachAfter, PerimeterLayout::Pole &pole) const
    {
        const PerimeterPath::Vertex &v = m_path.vertices()[size_t(vertex)];
        const PerimeterPath::Edge &e1 = m_path.edges()[size_t(v.edgeBefore)];
        const PerimeterPath::Edge &e2 = m_path.edges()[size_t(v.edgeAfter)];
        const double l1 = std::min(reachBefore, e1.length), l2 = std::min(reachAfter, e2.length);
        // The difference of the two edge directions points into the inner side of the corner and
        // makes the same angle with both legs as seen from the vertex. One half angle therefore
        // serves for both.
        const QPointF bis = unit(e2.direction - e1.direction);
        const double cosHalf = std::clamp(bis.x() * e2.direction.x() + bis.y() * e2.direction.y(), -1.0, 1.0);
        const double sinHalf = std::sqrt(std::max(0.0, 1.0 - cosHalf * cosHalf));
        // Only 95 percent of the half field is used, so the far ends of the legs do not sit on the
        // very edge of the picture.
        const double half = std::min(m_model.view.fieldOfView, 360.0) / 2.0 * 0.95 * Pi / 180.0;
        const double l = std::max(l1, l2);
        // Distance from the vertex at which a point l along a leg appears at the angle half off
        // the axis. For a right-angled corner, l of 5 and a field of 90 degrees, half is 42.75
        // degrees and s about 7.36 m. For a field of nearly 180 degrees or more it is enough to
        // stand level with that point.
        double s = half < Pi / 2.0 * 0.98 ? l * (cosHalf + sinHalf / std::tan(half)) : l * cosHalf;
        s = std::max({s, m_blind * 1.05, 1.0});
        auto nearest = [&](double s, double legLength) {
            // The foot of the perpendicular on the leg, held within the stretch wanted, is the
            // point nearest to the camera.
            const double t = std::clamp(s * cosHalf, 0.0, legLength);
            return std::sqrt(std::max(0.0, s * s - 2.0 * s * t * cosHalf + t * t));
        };
        // Stepping back along the bisector takes the legs out of the blind zone; each step adds a
        // tenth, for at most 40 steps.
        for (int k = 0; k < 40 && (nearest(s, l1) < m_blind * 1.02 || nearest(s, l2) < m_blind * 1.02); ++k)
            s *= 1.1;
        auto farthest = [&](double s, double legLength) {
            return std::sqrt(std::max(0.0, s * s - 2.0 * s * legLength * cosHalf + legLength * legLength));
        };
        // The greatest distance to a straight leg is at one of its ends, so testing the vertex and
        // the two far ends is enough.
        if (std::max({s, farthest(s, l1), farthest(s, l2)}) > m_reach * 0.98)
            return false;
        // The camera stands off the line, and the pole is listed under the chainage of the corner
        // it looks at.
        pole = {placed(v.point + s * bis, headingOf(-bis)), v.chainage, PerimeterLayout::Role::Corner};
        return true;
    }

    const VisibilityScene &m_scene;
    const PerimeterPath &m_path;
    const PerimeterCamera &m_model;
    const PerimeterLayout::Options &m_options;
    const int m_level;
    double m_blind = 0.0;
    double m_reach = 0.0;
    std::vector<int> m_corners; // vertex indices
    PerimeterIntervals m_covered;
    PerimeterIntervals m_skipped;
    PerimeterSight m_sight;
    PerimeterSight::Result m_result;
};

} // namespace

// Walks along the line from one uncovered point to the next. At each it tries placements in order
// of preference, keeps the first that brings the uncovered point on, and notes the stretch as
// unreached when none does. The finished set then goes through PerimeterCheck, and corners still
// flagged get a camera where the model can manage it.
PerimeterLayout::Proposal PerimeterLayout::propose(const VisibilityScene &scene, const PerimeterLine &line,
                                                   const PerimeterCamera &model, const Options &options,
                                                   const std::vector<PerimeterCamera> &existing)
{
    Proposal proposal;
    const PerimeterPath path(line);
    if (!path.isUsable()) {
        proposal.problem = Problem::LineUnusable;
        return proposal;
    }
    if (!model.isUsable() || !model.reaches(options.level)) {
        proposal.problem = Problem::LevelNotReached;
        return proposal;
    }
    Planner plan(scene, path, model, options);
    const double o = std::max(0.0, options.overlap);
    const double B = plan.m_blind;
    const double F = plan.m_reach;
    // Step between cameras that look the same way: a reach of 60, a blind distance of 4 and an
    // overlap of 2 give 54. The negated test below also refuses NaN.
    proposal.spacing = F - B - o;
    if (!(proposal.spacing >= 1.0)) {
        proposal.problem = Problem::SpacingTooShort;
        return proposal;
    }
    // Existing cameras count first, so that new ones are only proposed for what these leave open.
    for (const PerimeterCamera &c : existing)
        plan.cover(c);
    // The inside of a closed line (left of its way round when it runs
    // counter-clockwise); the left of an open one.
    double inside = 1.0;
    if (path.closed()) {
        double area = 0.0;
        for (const PerimeterPath::Edge &e : path.edges())
            area += e.a.x() * e.b.y() - e.b.x() * e.a.y();
        // The sum is twice the signed area, positive when the line runs counter-clockwise, where
        // the inside is on the left.
        inside = area >= 0.0 ? 1.0 : -1.0;
    }

    const double length = path.length();
    double t0 = 0.0;
    if (path.closed() && !plan.m_corners.empty()) {
        // Start the loop at the longest run, where a camera at its corner
        // waits for the last cameras of the loop to watch its blind zone.
        double best = -1.0;
        for (size_t k = 0; k < plan.m_corners.size(); ++k) {
            const double c = path.vertices()[size_t(plan.m_corners[k])].chainage;
            const double next = k + 1 < plan.m_corners.size()
                ? path.vertices()[size_t(plan.m_corners[k + 1])].chainage
                : path.vertices()[size_t(plan.m_corners.front())].chainage + length;
            // Strictly greater, so the first of several equally long runs is taken.
            if (next - c > best) {
                best = next - c;
                t0 = c;
            }
        }
    }

    double limit = 0.0; // the search ends here, a loop's length on from where it starts
    auto commit = [&](const std::vector<Pole> &poles) {
        for (const Pole &p : poles) {
            // Coverage and the list of poles must grow together, or the search would place a
            // second camera for the same point.
            plan.cover(p.camera);
            proposal.poles.push_back(p);
        }
    };
    // Whether the poles bring the first uncovered point on from g.
    auto helps = [&](const std::vector<Pole> &poles, double g) {
        // Works on a copy, so a rejected candidate leaves the coverage untouched; only the scratch
        // result is overwritten.
        PerimeterIntervals trial = plan.m_covered;
        for (const Pole &p : poles) {
            plan.m_sight.compute(scene, path, p.camera, plan.m_result);
            trial = trial.united(plan.m_result.seen[size_t(plan.m_level)]);
        }
        const double next = plan.uncoveredFrom(trial, g, limit);
        // NaN means nothing is left to cover, the best outcome. The demand for real progress keeps
        // the loop from adding cameras at the same point for ever.
        return std::isnan(next) || next > g + Progress;
    };

    double cursor = t0;
    if (path.closed() && !plan.m_corners.empty() && existing.empty()) {
        // The loop's first camera stands at its corner; the loop's last
        // ones come round to its blind zone, so the search starts past it.
        double runStart, runEnd;
        int startCorner, endCorner;
        plan.runAround(t0 + 1e-6, runStart, runEnd, startCorner, endCorner);
        commit({plan.along(t0, runEnd)});
        cursor = t0 + B;
    }
    // One full lap for a closed line, counted from the cursor. An open line gets a metre of slack
    // so that a point near its end still lies below the limit.
    limit = cursor + (path.closed() ? length : length + 1.0);
    double g = plan.uncoveredFrom(plan.m_covered, cursor, limit);
    const int cap = std::max(1, options.maxCameras);
    while (!std::isnan(g)) {
        if (int(proposal.poles.size()) >= cap) {
            proposal.problem = Problem::TooManyCameras;
            break;
        }
        double runStart, runEnd;
        int startCorner, endCornerIndex;
        plan.runAround(g, runStart, runEnd, startCorner, endCornerIndex);
        std::vector<std::vector<Pole>> candidates;
        // A camera here begins to see at g - o, the overlap ahead of the uncovered point: for g of
        // 58, o of 2 and B of 4 it stands at 52.
        const double q = g - o - B;
        const bool lineStart = !path.closed() && startCorner < 0;
        auto pair = [&](double from) {
            const double y = from + PairClearance;
            // Each camera of the pair must watch the other's blind zone. From 10 with B of 4 and o
            // of 2 they stand at 10.1 and 20.1: the first sees from 14.1 on, the second from 16.1
            // back, so they share 2 m.
            const double x = y + 2.0 * B + o;
            std::vector<Pole> p;
            // An empty result means the pair does not fit before the corner; empty candidates are
            // passed over below.
            if (x < runEnd || !path.closed())
                p = {plan.along(y, runEnd), plan.back(x, runStart)};
            return p;
        };
        auto extension = [&]() {
            const QPointF d = path.directionAt(g);
            // Stands behind g on the straight continued backwards, even where the line itself does
            // not go, so that its band opens the overlap before g.
            const QPointF at = path.pointAt(g) - (o + B) * d;
            return std::vector<Pole>{{plan.placed(at, headingOf(d)), path.wrapped(g), Role::Extension}};
        };
        // Between an obstacle across the line and a corner too near for a
        // pair, a camera inside the corner looks back along the run.
        auto endCorner = [&]() {
            Pole k;
            std::vector<Pole> p;
            // The leg before is asked for from the overlap ahead of g up to the corner, the whole
            // stretch still open in this run.
            if (endCornerIndex >= 0 && plan.corner(endCornerIndex, runEnd - g + o, std::max(options.cornerReach, o), k))
                p.push_back(k);
            return p;
        };
        auto facing = [&]() {
            std::vector<Pole> p;
            // The field is capped at 170 degrees because the tangent grows without bound towards a
            // half angle of 90.
            const double half = std::min(plan.m_model.view.fieldOfView, 170.0) / 2.0 * 0.95 * Pi / 180.0;
            // The edges of the view are longer than its axis. At this depth they just stay within
            // reach: a field of 60 degrees and a reach of 60 m give about 51.7 m.
            const double deepest = F * std::cos(half) * 0.98;
            const double to = std::min(runEnd, g + 2.0 * deepest * std::tan(half));
            const double from = std::max(runStart, g - o / 2.0);
            const double depth = std::max(B * 1.02, (to - from) / (2.0 * std::tan(half)));
            if (!(to > g) || depth > deepest)
                return p;
            const double mid = (from + to) / 2.0;
            const QPointF a = path.pointAt(from), b = path.pointAt(to);
            const QPointF d = unit(b - a);
            // The left normal of the line, turned over where the inside is on the right; the
            // camera stands on that side and looks back at the line.
            const QPointF inward = inside * QPointF(-d.y(), d.x());
            p.push_back({plan.placed(path.pointAt(mid) + depth * inward, headingOf(-inward)), path.wrapped(mid),
                         Role::Facing});
            return p;
        };
        // The usual step, a camera further back on the same run, is possible only where q has not
        // passed the start of the run. Otherwise the point lies just after the start of an open
        // line or just after a corner, and each needs placements of its own.
        if (q >= runStart - 1e-9) {
            candidates.push_back({plan.along(q, runEnd)});
            candidates.push_back(pair(g));
            candidates.push_back(endCorner());
            candidates.push_back(extension());
            candidates.push_back(facing());
        } else if (lineStart) {
            candidates.push_back(pair(std::max(g, runStart)));
            candidates.push_back(extension());
            candidates.push_back(facing());
        } else {
            Pole k;
            // The corner camera is asked to see far enough along the leg after to take in the
            // blind zone of the camera placed at the corner with it, plus the overlap.
            if (startCorner >= 0 && plan.corner(startCorner, std::max(options.cornerReach, o), B + o + PairClearance, k)) {
                std::vector<Pole> withCorner{k, plan.along(runStart, runEnd)};
                candidates.push_back(withCorner);
            }
            candidates.push_back(extension());
            candidates.push_back(pair(g));
            candidates.push_back(endCorner());
            candidates.push_back(facing());
        }
        bool placedOne = false;
        // The order of the candidates is the order of preference: the first that helps is taken
        // without comparing it with the rest.
        for (const std::vector<Pole> &c : candidates) {
            if (!c.empty() && helps(c, g)) {
                commit(c);
                placedOne = true;
                break;
            }
        }
        if (!placedOne) {
            // Nothing reaches this point: note it and look further on.
            const double w = path.wrapped(g);
            // Cut at the end of the line, as the sets hold chainages within one lap; on a closed
            // line the search carries on from 0.
            const double to = std::min(w + GiveUpStep, length);
            proposal.unreached.append(w, to);
            proposal.unreached.tidy();
            // Kept apart from the coverage: the search skips this stretch, while the covered set
            // stays what cameras really see.
            plan.m_skipped.append(w, to);
            plan.m_skipped.tidy();
        }
        // Computed afresh from what the cameras see, so one placement may carry the search over
        // several gaps at once.
        g = plan.uncoveredFrom(plan.m_covered, g, limit);
    }

    // Corners no single camera sees round get a camera of their own.
    std::vector<PerimeterCamera> all = existing;
    // Existing cameras come first, so a camera index in the check counts through them and then
    // through the poles in order.
    for (const Pole &p : proposal.poles)
        all.push_back(p.camera);
    PerimeterCheck::Options checkOptions;
    // Blind zones and corners are judged at Detection where the model has it, otherwise at the
    // level planned for.
    checkOptions.watchLevel = model.reaches(VisibilityLevel::Detection) ? VisibilityLevel::Detection : options.level;
    checkOptions.cornerReach = options.cornerReach;
    checkOptions.cornerTurn = options.cornerTurn;
    proposal.check.setOptions(checkOptions);
    proposal.check.run(scene, all, {line});
    bool added = false;
    // The loop reads results owned by the check, and run() clears them, so a second run must wait
    // until the loop is over.
    for (const PerimeterCheck::Corner &k : proposal.check.lines().front().corners) {
        Pole pole;
        if (!k.flagged() || int(proposal.poles.size()) >= cap)
            continue;
        if (plan.corner(k.vertex, options.cornerReach, options.cornerReach, pole)) {
            proposal.poles.push_back(pole);
            all.push_back(pole.camera);
            added = true;
        }
    }
    // Repeated only when corner cameras were added, so that the check returned describes the full
    // set of poles.
    if (added)
        proposal.check.run(scene, all, {line});
    return proposal;
}
