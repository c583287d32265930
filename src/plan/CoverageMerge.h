// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COVERAGEMERGE_H
#define COVERAGEMERGE_H

#include "GeosGeometry.h"

#include <vector>

class GeosContext;

// Merges many regions into the ground seen at least once and the ground
// seen at least twice, as a balanced tree: each node joins two halves, so
// every region takes part in about log2(n) merges, never in n.
//
// Seen twice below a node means seen twice within one half, or seen by
// both halves: twice = twiceL + twiceR + (onceL x onceR).
class CoverageMerge
{
public:
    struct Cover
    {
        GeosGeometry once;
        GeosGeometry twice;
    };

    // Consumes the regions; the result is in the given context.
    static Cover merge(GeosContext &context, std::vector<GeosGeometry> &&regions);

private:
    static Cover join(GeosContext &context, Cover &&a, Cover &&b);
};

#endif // COVERAGEMERGE_H
