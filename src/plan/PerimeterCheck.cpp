// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterCheck.h"

#include "PerimeterSight.h"
#include "VisibilityScene.h"

#include <algorithm>
#include <cmath>

namespace {

// Uncovered stretches shorter than this (m) are seams between two
// cameras' stretches, not gaps.
constexpr double ShortestGap = 0.001;
// Allowance (m) when a stretch must be seen whole.
constexpr double Allowance = 0.001;

using Reason = PerimeterCheck::Reason;

} // namespace

// Takes the complement of the covered set within [0, length] and shares each open stretch out
// among the reasons. The sets passed in must be tidy, since the set operations walk them in order.
std::vector<PerimeterCheck::Gap> PerimeterCheck::gapsOf(const PerimeterIntervals &covered, double length,
                                                        bool closed, const PerimeterIntervals &hidden,
                                                        const PerimeterIntervals &blind,
                                                        const PerimeterIntervals &beyond,
                                                        const PerimeterIntervals &beside)
{
    std::vector<Gap> gaps;
    const PerimeterIntervals open = covered.complement(0.0, length);
    for (const PerimeterIntervals::Interval &g : open.intervals()) {
        Gap gap;
        gap.start = g.first;
        gap.end = g.second;
        gap.length = g.second - g.first;
        PerimeterIntervals rest;
        rest.append(g.first, g.second);
        rest.tidy();
        // The order is the precedence of the reasons: each set claims its share of what is left
        // and removes it for the ones after. In a gap from 10 to 30, hidden 12 to 15 and blind 14
        // to 18 give BehindObstacle 12 to 15 and BlindZone 15 to 18.
        for (const auto &[set, reason] : {std::pair<const PerimeterIntervals *, Reason>{&hidden, Reason::BehindObstacle},
                                          {&blind, Reason::BlindZone},
                                          {&beyond, Reason::OutOfRange},
                                          {&beside, Reason::BetweenFields}}) {
            const PerimeterIntervals mine = rest.intersected(*set);
            for (const auto &i : mine.intervals())
                gap.parts.push_back({i.first, i.second, reason});
            rest = rest.subtracted(*set);
        }
        // What no set claims, 10 to 12 and 18 to 30 in that example, has no camera near enough.
        for (const auto &i : rest.intervals())
            gap.parts.push_back({i.first, i.second, Reason::OutOfRange});
        // The parts were collected reason by reason; the merging below compares neighbours and
        // needs them in order along the line.
        std::sort(gap.parts.begin(), gap.parts.end(),
                  [](const Stretch &l, const Stretch &r) { return l.start < r.start; });
        gaps.push_back(std::move(gap));
    }
    gaps.erase(std::remove_if(gaps.begin(), gaps.end(), [](const Gap &g) { return g.length < ShortestGap; }),
               gaps.end());
    // A closed line's gap through the first corner is one gap.
    if (closed && gaps.size() >= 2 && gaps.front().start <= 0.0 && gaps.back().end >= length - 1e-9) {
        // With a length of 100, gaps 0 to 5 and 90 to 100 become one from 90 to 5. Its length is
        // summed to 15, because end minus start would now be negative. The erase comes last, since
        // it shifts the elements both references point at.
        Gap &last = gaps.back();
        const Gap &first = gaps.front();
        last.end = first.end;
        last.length += first.length;
        last.parts.insert(last.parts.end(), first.parts.begin(), first.parts.end());
        gaps.erase(gaps.begin());
    }
    for (Gap &gap : gaps) {
        // Neighbouring parts of one reason are one part.
        std::vector<Stretch> merged;
        for (const Stretch &s : gap.parts) {
            // Parts that meet at the first corner of a closed line stay separate: one ends at the
            // full length, the other starts at 0.
            if (!merged.empty() && merged.back().reason == s.reason && std::abs(merged.back().end - s.start) <= 1e-9)
                merged.back().end = s.end;
            else
                merged.push_back(s);
        }
        gap.parts.swap(merged);
        // Indexed by the value of Reason, so the size must follow the number of enumerators. On a
        // tie max_element returns the first, hence the reason declared earlier.
        std::array<double, 4> byReason{};
        for (const Stretch &s : gap.parts) {
            double l = s.end - s.start;
            byReason[size_t(s.reason)] += l;
        }
        gap.reason = Reason(std::max_element(byReason.begin(), byReason.end()) - byReason.begin());
    }
    return gaps;
}

// Each line is handled on its own: every camera's sight of it is gathered per level, the gathered
// sets are tidied into coverage and gaps, and only then are blind zones and corners judged, as
// both depend on all the cameras. Results of an earlier run are dropped.
void PerimeterCheck::run(const VisibilityScene &scene, const std::vector<PerimeterCamera> &cameras,
                         const std::vector<PerimeterLine> &lines)
{
    m_paths.clear();
    m_lines.clear();
    m_blindZones.clear();
    std::array<bool, VisibilityLevelCount> used{};
    for (const PerimeterCamera &c : cameras) {
        if (!c.isUsable())
            continue;
        for (int l = 0; l < VisibilityLevelCount; ++l)
            used[size_t(l)] = used[size_t(l)] || c.reaches(levelAt(l));
    }
    const int watch = levelIndex(m_options.watchLevel);

    PerimeterSight sight;
    PerimeterSight::Result seenBy;
    for (int li = 0; li < int(lines.size()); ++li) {
        // A path is stored even for an unusable line, and so is a result, so that paths() and
        // lines() keep the indices of the lines given. The reference below holds only until the
        // next path is added.
        m_paths.emplace_back(lines[size_t(li)]);
        const PerimeterPath &path = m_paths.back();
        LineResult result;
        result.id = path.id();
        result.problem = path.problem();
        result.length = path.length();
        result.closed = path.closed();
        if (!path.isUsable()) {
            m_lines.push_back(std::move(result));
            continue;
        }
        struct Accumulated
        {
            PerimeterIntervals seen, hidden, blind, beyond, beside;
        };
        std::array<Accumulated, VisibilityLevelCount> acc;
        std::vector<std::pair<int, PerimeterIntervals>> watchSeen; // per camera, at the watch level
        // Blind zones of all lines share one vector; those from here on belong to this line.
        const size_t firstZone = m_blindZones.size();
        for (int ci = 0; ci < int(cameras.size()); ++ci) {
            const PerimeterCamera &camera = cameras[size_t(ci)];
            sight.compute(scene, path, camera, seenBy);
            for (int l = 0; l < VisibilityLevelCount; ++l) {
                // A camera that does not reach the level must not lend it reasons either, such as
                // a blind zone at a level it never serves.
                if (!camera.reaches(levelAt(l)))
                    continue;
                Accumulated &a = acc[size_t(l)];
                auto add = [](PerimeterIntervals &to, const PerimeterIntervals &from) {
                    for (const auto &i : from.intervals())
                        to.append(i.first, i.second);
                };
                add(a.seen, seenBy.seen[size_t(l)]);
                add(a.hidden, seenBy.hidden[size_t(l)]);
                add(a.beside, seenBy.beside[size_t(l)]);
                add(a.beyond, seenBy.beyond[size_t(l)]);
                // The blind stretch depends on the camera, not on the level, so the same one goes
                // to each level reached.
                add(a.blind, seenBy.blind);
            }
            if (!seenBy.seen[size_t(watch)].isEmpty())
                watchSeen.emplace_back(ci, seenBy.seen[size_t(watch)]);
            if (!seenBy.fieldMeets)
                continue;
            BlindZone zone;
            zone.camera = ci;
            zone.line = li;
            zone.stretch = seenBy.blind;
            m_blindZones.push_back(std::move(zone));
        }
        for (int l = 0; l < VisibilityLevelCount; ++l) {
            Accumulated &a = acc[size_t(l)];
            // The stretches were appended camera by camera, unsorted and overlapping. Without
            // tidying, length() would count an overlap twice and the set operations in gapsOf()
            // would go wrong.
            a.seen.tidy();
            a.hidden.tidy();
            a.blind.tidy();
            a.beside.tidy();
            a.beyond.tidy();
            LevelResult &lr = result.levels[size_t(l)];
            lr.used = used[size_t(l)];
            lr.coveredStretches = a.seen;
            lr.covered = a.seen.length();
            lr.percent = path.length() > 0.0 ? 100.0 * lr.covered / path.length() : 0.0;
            lr.gaps = gapsOf(a.seen, path.length(), path.closed(), a.hidden, a.blind, a.beyond, a.beside);
        }
        const PerimeterIntervals &watched = result.levels[size_t(watch)].coveredStretches;
        // Has to wait until every camera has added to the coverage, since a later camera may watch
        // the zone of an earlier one.
        for (size_t z = firstZone; z < m_blindZones.size(); ++z)
            m_blindZones[z].unwatched = m_blindZones[z].stretch.subtracted(watched);

        // Corners: one camera must see a little of both legs.
        for (const PerimeterPath::Vertex &v : path.vertices()) {
            // An end of an open line lacks one of its edges and is no corner.
            if (v.edgeBefore < 0 || v.edgeAfter < 0 || std::abs(v.turn) < m_options.cornerTurn)
                continue;
            Corner corner;
            // The index comes from the address, so v must stay a reference into vertices(), not a
            // copy.
            corner.vertex = int(&v - path.vertices().data());
            corner.chainage = v.chainage;
            corner.point = v.point;
            corner.turn = v.turn;
            // Half a leg at most: with a cornerReach of 5, a 6 m leg asks for 3 m.
            const double before = std::min(m_options.cornerReach, path.edges()[size_t(v.edgeBefore)].length / 2.0);
            const double after = std::min(m_options.cornerReach, path.edges()[size_t(v.edgeAfter)].length / 2.0);
            // At the first corner of a closed line the leg before ends the chainage.
            const double end = v.chainage > 0.0 ? v.chainage : path.length();
            // Cameras are tried in ascending index and the first that sees both legs is kept. On a
            // closed line of 80 m with a cornerReach of 5, the corner at chainage 0 needs 75 to 80
            // and 0 to 5.
            for (const auto &[ci, seen] : watchSeen) {
                if (seen.covers(end - before, end, Allowance) && seen.covers(v.chainage, v.chainage + after, Allowance)) {
                    corner.camera = ci;
                    break;
                }
            }
            result.corners.push_back(corner);
        }
        m_lines.push_back(std::move(result));
    }
}

std::vector<int> PerimeterCheck::unwatchedCameras() const
{
    std::vector<int> out;
    for (const BlindZone &z : m_blindZones) {
        if (!z.watched())
            out.push_back(z.camera);
    }
    // A camera can have a zone on several lines, and unique() only drops neighbours, so the sort
    // has to come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
