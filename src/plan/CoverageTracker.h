// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COVERAGETRACKER_H
#define COVERAGETRACKER_H

#include "CoverageAnalysis.h"
#include "CoveragePlanInput.h"

// Keeps the coverage of a plan current as it is edited: handed the plan
// again after each change, it redoes only what changed - the cameras that
// moved or were edited (and the tiles they leave and enter) when nothing
// else did, everything when an obstacle or an area changed.
class CoverageTracker
{
public:
    explicit CoverageTracker(int threads = 0);

    // Brings the figures up to date with the plan; true when anything changed.
    bool update(const CoveragePlanInput &input);

    const CoverageAnalysis &analysis() const { return m_analysis; }
    const CoveragePlanInput &input() const { return m_input; }

private:
    CoverageAnalysis m_analysis;
    CoveragePlanInput m_input;
    bool m_started = false;
};

#endif // COVERAGETRACKER_H
