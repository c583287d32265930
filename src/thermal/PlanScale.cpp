#include "PlanScale.h"

#include <cmath>

double metresPerPixel = 0.15;
double viewZoom = 1.0;
bool scaleNotSet = true;

qreal inverseZoom(qreal zoom)
{
    if (!(zoom > 0.0) || !std::isfinite(zoom))
        return 1.0;
    return 1.0 / zoom;
}

QString wholeMetres(double metres)
{
    if (!std::isfinite(metres) || metres <= 0.0)
        return QStringLiteral("0");
    // Relative slack of a few ulps' worth: far below anything a user can
    // draw, large enough to absorb metres / L * L.
    const double whole = std::floor(metres * (1.0 + 1e-12) + 1e-12);
    return QString::number(whole, 'f', 0);
}
