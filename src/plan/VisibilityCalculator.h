// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBILITYCALCULATOR_H
#define VISIBILITYCALCULATOR_H

#include "GeosGeometry.h"
#include "VisibilityCamera.h"
#include "VisibilitySweep.h"

#include <array>
#include <vector>

class GeosContext;
class VisibilityScene;

// What one camera sees at each of its levels: the ground within the level's
// far distance, inside its field of view, beyond its blind distance, where
// the sight line to the top of the level's target clears every obstacle.
//
// Walls at least as tall as the camera (and full-height ones) are taken by
// the angular sweep; each lower obstacle piece A-B then hides the
// quadrilateral between A-B and its image under the scaling about the
// camera by (H - t) / (H - w), which is where the sight line to a target of
// height t dips below the obstacle's top. Those shadows are merged and taken
// out of the swept region.
//
// One calculator per thread: it works through the given context and keeps
// its buffers between cameras.
class VisibilityCalculator
{
public:
    using Regions = std::array<GeosGeometry, VisibilityLevelCount>;

    explicit VisibilityCalculator(GeosContext &context);

    // Every level's region of the camera; levels it does not reach get an
    // empty geometry. A camera with a position, height or angle that is not
    // a finite number sees nothing.
    Regions compute(const VisibilityScene &scene, const VisibilityCamera &camera);

    // One level only, for a camera being dragged.
    GeosGeometry computeLevel(const VisibilityScene &scene, const VisibilityCamera &camera,
                              VisibilityLevel level);

    // The chord tolerance of the arcs, m.
    void setArcTolerance(double metres) { m_arcTolerance = metres; }

    static bool isUsable(const VisibilityCamera &camera);

private:
    void gather(const VisibilityScene &scene, const VisibilityCamera &camera, double range);
    GeosGeometry shadows(const VisibilityScene &scene, const VisibilityCamera &camera,
                         double targetHeight, double range);
    GeosGeometry level(const VisibilityScene &scene, const VisibilityCamera &camera, int index,
                       std::vector<std::pair<double, GeosGeometry>> &shadowCache);

    GeosContext &m_context;
    VisibilitySweep m_sweep;
    double m_arcTolerance = 0.005;
    double m_gatheredRange = -1.0;
    std::vector<int> m_near;     // pieces within the farthest range
    std::vector<int> m_blockers; // of those, the ones that hide everything behind
    std::vector<int> m_low;      // and the ones lower than the camera
};

#endif // VISIBILITYCALCULATOR_H
