// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef OBSTACLEDRAGSIGHT_H
#define OBSTACLEDRAGSIGHT_H

#include "CoveragePolygon.h"
#include "VisibilityCamera.h"
#include "VisibilityLevel.h"
#include "VisibilityObstacle.h"
#include "VisibilityScene.h"

#include <QPolygonF>

#include <array>
#include <memory>
#include <vector>

class CoverageWorkPool;

// What the cameras see while one obstacle is dragged: at each step only the
// cameras whose farthest band meets the obstacle where it was at the step
// before or where it is now are worked out again, side by side on a few
// threads. Everything is in metres, as CoveragePlanInput gives it.
class ObstacleDragSight
{
public:
    // Each level's visible region of one camera.
    using Regions = std::array<CoverageRegion, VisibilityLevelCount>;

    // threads <= 0: as many as the machine has cores, at most 8.
    explicit ObstacleDragSight(int threads = 0);
    ~ObstacleDragSight();

    // The plan as the drag starts; obstacle: the index of the one dragged.
    // False (and nothing to follow) when there is no such obstacle.
    bool begin(const std::vector<VisibilityObstacle> &obstacles, const std::vector<VisibilityCamera> &cameras,
               int obstacle);
    bool active() const { return m_obstacle >= 0; }
    void end();

    // The dragged obstacle now lies at points. Returns the indices of the
    // cameras worked out again, in ascending order; regions() then holds
    // what each of them sees.
    const std::vector<int> &moveTo(const QPolygonF &points);
    const Regions &regions(int camera) const { return m_regions[size_t(camera)]; }
    // The obstacles with the dragged one where it is now.
    const VisibilityScene &scene() const { return *m_scene; }

    // Whether an obstacle along outline (closed: a polygon, which also
    // touches a camera standing inside it) can change what the camera
    // sees: some of it lies within the camera's farthest band, inside its
    // field of view, blind zone included (a wall there still blocks).
    static bool touches(const VisibilityCamera &camera, const QPolygonF &outline, bool closed);
    // What each of cameras sees past the obstacles of scene, worked out on
    // the pool's threads: regions[i] for cameras[i].
    static std::vector<Regions> see(CoverageWorkPool &pool, const VisibilityScene &scene,
                                    const std::vector<VisibilityCamera> &cameras);

private:
    std::unique_ptr<CoverageWorkPool> m_pool;
    std::vector<VisibilityObstacle> m_obstacles;
    std::vector<VisibilityCamera> m_cameras;
    std::unique_ptr<VisibilityScene> m_scene;
    std::vector<Regions> m_regions;
    std::vector<int> m_changed;
    int m_obstacle = -1;
};

#endif // OBSTACLEDRAGSIGHT_H
