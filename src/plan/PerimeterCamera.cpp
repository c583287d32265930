// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterCamera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;

} // namespace

double PerimeterCamera::reach(VisibilityLevel level) const
{
    if (!view.reaches(level))
        return 0.0;
    const VisibilityCamera::Level &lv = view.level(level);
    double far = lv.farDistance;
    if (verticalFov > 0.0 && std::isfinite(verticalFov) && std::isfinite(pitch)) {
        // Angle of the picture's upper edge below the horizon. A pitch of 20 and a vertical field
        // of 20 degrees give 10, so a camera 5 m up loses the head of a 1.8 m target beyond 3.2 /
        // tan(10 degrees), about 18.1 m. An edge level with the horizon or above it sets no limit.
        const double upperEdge = (pitch - verticalFov / 2.0) * Pi / 180.0;
        if (upperEdge >= Pi / 2.0)
            return 0.0; // the picture's top points behind the camera
        if (upperEdge > 0.0) {
            const double headRoom = view.height - lv.targetHeight;
            far = headRoom > 0.0 ? std::min(far, headRoom / std::tan(upperEdge)) : 0.0;
        }
    }
    // A distance that is not finite counts as no reach, so callers can compare the result
    // directly.
    return std::isfinite(far) ? std::max(0.0, far) : 0.0;
}

bool PerimeterCamera::reaches(VisibilityLevel level) const
{
    // Strictly greater: a reach equal to the blind distance leaves no strip to see.
    return reach(level) > std::max(0.0, view.blindDistance);
}

double PerimeterCamera::farthest() const
{
    double far = 0.0;
    for (int i = 0; i < VisibilityLevelCount; ++i) {
        if (reaches(levelAt(i)))
            far = std::max(far, reach(levelAt(i)));
    }
    return far;
}

bool PerimeterCamera::isUsable() const
{
    return std::isfinite(view.position.x()) && std::isfinite(view.position.y())
        && std::isfinite(view.heading) && std::isfinite(view.fieldOfView)
        && std::isfinite(view.height) && std::isfinite(view.blindDistance) && std::isfinite(pitch)
        && std::isfinite(verticalFov);
}
