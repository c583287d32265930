/*
 * Holds the plan's shared scale values and converts zoom into scene units.
 */
#include "PlanScale.h"

#include <cmath>

double metresPerPixel = InitialMetresPerPixel;
double viewZoom = 1.0;
bool scaleNotSet = true;
double planMarkScale = 1.0;

qreal unitsPerScreenPixel(qreal zoom)
{
    // Negated so that NaN, which fails every comparison, also returns 1.
    if (!(zoom > 0.0) || !std::isfinite(zoom))
        return 1.0;
    return 1.0 / zoom;
}

qreal inverseZoom(qreal zoom)
{
    // An unusable mark scale counts as 1; 2.0 at zoom 4 gives 0.5.
    const qreal marks = planMarkScale > 0.0 && std::isfinite(planMarkScale) ? planMarkScale : 1.0;
    return marks * unitsPerScreenPixel(zoom);
}
