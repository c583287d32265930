// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageMerge.h"

#include "GeosContext.h"

namespace {

// Folds a list of regions into ground covered at least once and ground covered at least twice.
// merge() turns each usable region into a Cover with an empty twice, then joins neighbours round
// by round until one Cover is left. join() consumes both halves, using their bounding boxes to
// skip needless intersections.
bool disjointBounds(const GeosGeometry &a, const GeosGeometry &b)
{
    const QRectF ra = a.bounds(), rb = b.bounds();
    return ra.isNull() || rb.isNull() || ra.right() < rb.left() || rb.right() < ra.left()
        || ra.bottom() < rb.top() || rb.bottom() < ra.top();
}

} // namespace

CoverageMerge::Cover CoverageMerge::join(GeosContext &context, Cover &&a, Cover &&b)
{
    // Twice lies within once, so a half with an empty once adds nothing and the other passes
    // through whole.
    if (a.once.isEmpty())
        return std::move(b);
    if (b.once.isEmpty())
        return std::move(a);
    Cover out;
    std::vector<GeosGeometry> twice;
    if (!a.twice.isEmpty())
        twice.push_back(std::move(a.twice));
    if (!b.twice.isEmpty())
        twice.push_back(std::move(b.twice));
    // This must read both once geometries before the fallback below can move them away.
    if (!disjointBounds(a.once, b.once)) {
        GeosGeometry both = a.once.intersection(b.once);
        // Regions that only touch can meet in lines or points, so only the polygonal part is kept.
        if (!both.isNull() && !both.isEmpty())
            twice.push_back(both.polygonalPart());
    }
    out.once = a.once.united(b.once);
    if (out.once.isNull()) {
        // The pairwise overlay gave up even after repair; the cascaded
        // union takes another route through the same ground.
        std::vector<GeosGeometry> both;
        both.push_back(std::move(a.once));
        both.push_back(std::move(b.once));
        out.once = GeosGeometry::unaryUnion(context, std::move(both));
    }
    // The parts may overlap: ground seen by four regions can be in both halves' twice and in their
    // intersection, so they are united, not just collected.
    if (twice.empty())
        out.twice = GeosGeometry::empty(context);
    else if (twice.size() == 1)
        out.twice = std::move(twice.front());
    else
        out.twice = GeosGeometry::unaryUnion(context, std::move(twice));
    return out;
}

CoverageMerge::Cover CoverageMerge::merge(GeosContext &context, std::vector<GeosGeometry> &&regions)
{
    std::vector<Cover> level;
    level.reserve(regions.size());
    for (GeosGeometry &g : regions) {
        if (g.isNull() || g.isEmpty())
            continue;
        g.adopt(context);
        Cover c;
        c.once = std::move(g);
        c.twice = GeosGeometry::empty(context);
        level.push_back(std::move(c));
    }
    regions.clear();
    if (level.empty()) {
        Cover c;
        c.once = GeosGeometry::empty(context);
        c.twice = GeosGeometry::empty(context);
        return c;
    }
    // Neighbours in the list are neighbours on the ground (the caller
    // orders them), so each join mostly meets overlap it has to resolve.
    while (level.size() > 1) {
        std::vector<Cover> up;
        up.reserve((level.size() + 1) / 2);
        for (size_t i = 0; i + 1 < level.size(); i += 2)
            up.push_back(join(context, std::move(level[i]), std::move(level[i + 1])));
        // An odd last Cover moves up unjoined and stays last: 5 regions become 3, then 2, then 1.
        if (level.size() % 2)
            up.push_back(std::move(level.back()));
        level.swap(up);
    }
    return std::move(level.front());
}
