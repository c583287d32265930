// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COVERAGEFIGURES_H
#define COVERAGEFIGURES_H

#include "VisibilityLevel.h"

// How much of one area one level covers, in m².
struct CoverageFigures
{
    int area = 0; // the area's id
    VisibilityLevel level = VisibilityLevel::Detection;
    double ground = 0.0;    // the area's ground (buildings taken out)
    double covered = 0.0;   // seen by at least one camera at this level
    double multiple = 0.0;  // seen by two or more
    double uncovered = 0.0; // ground - covered

    // Covered share of the ground, 0..100; 0 for an area without ground.
    double percent() const { return ground > 0.0 ? 100.0 * covered / ground : 0.0; }
};

#endif // COVERAGEFIGURES_H
