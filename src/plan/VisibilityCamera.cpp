// SPDX-License-Identifier: GPL-3.0-or-later
#include "VisibilityCamera.h"

#include <cmath>

bool VisibilityCamera::reaches(VisibilityLevel l) const
{
    const Level &lv = level(l);
    return std::isfinite(lv.farDistance) && lv.farDistance > blindDistance && lv.farDistance > 0.0
        && fieldOfView > 0.0;
}

double VisibilityCamera::farthest() const
{
    double far = 0.0;
    for (int i = 0; i < VisibilityLevelCount; ++i) {
        if (reaches(levelAt(i)))
            far = std::max(far, levels[size_t(i)].farDistance);
    }
    return far;
}
