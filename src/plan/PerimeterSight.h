// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERSIGHT_H
#define PERIMETERSIGHT_H

#include "PerimeterCamera.h"
#include "PerimeterIntervals.h"

#include <array>
#include <vector>

class PerimeterPath;
class VisibilityScene;

// What one camera sees of one perimeter line, level by level, as exact
// stretches of chainage: each straight edge is cut by the field of view
// (one or two wedges), by the blind circle and the level's reach (a
// quadratic each) and by the shadow of every obstacle piece within reach
// (a convex region each, so one stretch per piece); no sampling.
//
// Whole-target rule: a stretch counts as seen when a target standing on
// it is in sight from its feet to its head.
// - Obstacles: the sight line to the point of the target at height z
//   clears an obstacle of height w < H at distance d (camera height H)
//   only from d (H - z) / (H - w) on. That distance grows as z falls, so
//   the feet (z = 0) are the last to come out of the shadow: a piece of
//   height w hides the feet out to d H / (H - w), even where the head shows
//   over a wall lower than the target. Pieces as tall as the camera hide
//   everything behind them. The level's target height plays no part here.
// - Picture: the feet decide the near edge (the blind distance, taken
//   from the ground), the head the far edge (PerimeterCamera::reach).
// - A target standing on an obstacle's line (a fence that is itself an
//   obstacle) is not behind that obstacle.
//
// One object per thread: it keeps its buffers between cameras.
class PerimeterSight
{
public:
    struct Result
    {
        // The camera's field, out to its farthest reach, meets the line.
        bool fieldMeets = false;
        // Within the field and nearer than the blind distance: the
        // stretch under the camera that it cannot see itself.
        PerimeterIntervals blind;
        // Per level (empty for levels the camera does not reach):
        std::array<PerimeterIntervals, VisibilityLevelCount> seen;   // wholly in sight
        std::array<PerimeterIntervals, VisibilityLevelCount> hidden; // in the field and reach, behind an obstacle
        std::array<PerimeterIntervals, VisibilityLevelCount> beside; // within reach, outside the field
        // In the field, beyond the reach but less than twice as far: a
        // stretch the camera falls short of, rather than one it never
        // looks at.
        std::array<PerimeterIntervals, VisibilityLevelCount> beyond;
        void clear();
    };

    void compute(const VisibilityScene &scene, const PerimeterPath &path, const PerimeterCamera &camera,
                 Result &out);

private:
    struct Piece
    {
        QPointF p; // relative to the camera, p before q counter-clockwise
        QPointF q;
        double k; // the shadow ends at k times the piece; infinite for walls that hide everything
    };
    void gather(const VisibilityScene &scene, const PerimeterCamera &camera, double range);

    std::vector<int> m_query;
    std::vector<Piece> m_pieces;
    std::vector<PerimeterIntervals::Interval> m_shadow;
};

#endif // PERIMETERSIGHT_H
