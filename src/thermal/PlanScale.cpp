#include "PlanScale.h"

#include <cmath>

double metresPerPixel = InitialMetresPerPixel;
double viewZoom = 1.0;
bool scaleNotSet = true;

qreal inverseZoom(qreal zoom)
{
    if (!(zoom > 0.0) || !std::isfinite(zoom))
        return 1.0;
    return 1.0 / zoom;
}
