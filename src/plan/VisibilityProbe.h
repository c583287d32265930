// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBILITYPROBE_H
#define VISIBILITYPROBE_H

#include "VisibilityCamera.h"

#include <QPointF>

#include <vector>

class VisibilityScene;

// Which cameras see one point of the ground, at which level, and for each
// level a camera does not reach there, why. The answer comes from the sight
// lines themselves (segment by segment), so it checks the regions rather
// than repeating them.
class VisibilityProbe
{
public:
    enum class Reason {
        Seen,
        OutsideField,   // beside the camera's field of view
        BlindZone,      // nearer than the blind distance, under the camera
        OutOfRange,     // farther than the level reaches
        BehindObstacle, // the sight line to the target's top meets an obstacle
    };
    struct LevelAnswer
    {
        VisibilityLevel level = VisibilityLevel::Detection;
        Reason reason = Reason::Seen;
        int obstacle = -1; // the nearest hiding obstacle's id, for BehindObstacle
    };
    struct CameraAnswer
    {
        int camera = -1;       // index in the list given
        double distance = 0.0; // m from the camera's foot
        std::vector<LevelAnswer> levels; // the levels the camera reaches anywhere
        bool seen() const;
    };
    struct Answer
    {
        QPointF point;
        int insideObstacle = -1; // id of a closed obstacle the point lies in, or -1
        std::vector<CameraAnswer> cameras; // every camera that reaches some level
    };

    static Answer probe(const VisibilityScene &scene, const std::vector<VisibilityCamera> &cameras,
                        const QPointF &point);

    // Why one camera does or does not see the point at one level.
    static LevelAnswer probeLevel(const VisibilityScene &scene, const VisibilityCamera &camera,
                                  VisibilityLevel level, const QPointF &point);
};

#endif // VISIBILITYPROBE_H
