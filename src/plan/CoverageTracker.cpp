// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageTracker.h"

namespace {

// Compares each incoming plan with the copy kept from the previous update, hands the differences
// to the coverage analysis and then runs it once. The comparisons are exact and go by index, so
// swapping two unequal cameras, obstacles or areas counts as a change. The first update passes
// everything on, as there is no earlier plan to compare with.
bool sameCamera(const VisibilityCamera &a, const VisibilityCamera &b)
{
    if (a.position != b.position || a.heading != b.heading || a.fieldOfView != b.fieldOfView
        || a.height != b.height || a.blindDistance != b.blindDistance
        || a.straightEdges != b.straightEdges)
        return false;
    for (int l = 0; l < VisibilityLevelCount; ++l) {
        if (a.levels[size_t(l)].farDistance != b.levels[size_t(l)].farDistance
            || a.levels[size_t(l)].targetHeight != b.levels[size_t(l)].targetHeight)
            return false;
    }
    return true;
}

bool sameObstacles(const std::vector<VisibilityObstacle> &a, const std::vector<VisibilityObstacle> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].points != b[i].points || a[i].closed != b[i].closed || a[i].fullHeight != b[i].fullHeight
            || a[i].height != b[i].height)
            return false;
    }
    return true;
}

bool sameAreas(const std::vector<CoverageArea> &a, const std::vector<CoverageArea> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].polygon != b[i].polygon)
            return false;
    }
    return true;
}

} // namespace

CoverageTracker::CoverageTracker(int threads)
    : m_analysis(threads)
{
}

bool CoverageTracker::update(const CoveragePlanInput &input)
{
    bool changed = !m_started;
    if (!m_started || !sameObstacles(input.obstacles, m_input.obstacles)) {
        m_analysis.setObstacles(input.obstacles);
        changed = true;
    }
    if (!m_started || !sameAreas(input.areas, m_input.areas)) {
        m_analysis.setAreas(input.areas);
        changed = true;
    }
    // Cameras have no identity beyond their index, so a different count replaces the whole list.
    // With equal counts the entries that differ are replaced one by one: an edit to the third of
    // five cameras calls setCamera(2) alone.
    if (!m_started || input.cameras.size() != m_input.cameras.size()) {
        m_analysis.setCameras(input.cameras);
        changed = true;
    } else {
        for (size_t i = 0; i < input.cameras.size(); ++i) {
            if (!sameCamera(input.cameras[i], m_input.cameras[i])) {
                m_analysis.setCamera(int(i), input.cameras[i]);
                changed = true;
            }
        }
    }
    // The next call compares against this copy, so it may be overwritten only after all the
    // comparisons above.
    m_input = input;
    m_started = true;
    if (changed)
        m_analysis.run();
    return changed;
}
