// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingScale.h"

#include <cmath>

// Turns a typed scale into its denominator, and that into ground metres per pixel: "1:200" gives
// 200, which at 4000 pixels per metre of paper is 0.05 m per pixel. Unusable input gives false or
// 0.
bool DrawingScale::parse(const QString &text, double *denominator)
{
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const int colon = number.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        const double one = number.left(colon).trimmed().toDouble(&ok);
        // Only 1 may stand before the colon: "2:100" is refused, not reduced to 50.
        if (!ok || one != 1.0)
            return false;
        number = number.mid(colon + 1).trimmed();
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0.0 || value > MaxDenominator)
        return false;
    if (denominator)
        *denominator = value;
    return true;
}

double DrawingScale::metresPerPixel(double denominator, double dotsPerMetre)
{
    // Written as !(x > 0) so that NaN is caught too.
    if (!(denominator > 0.0) || !(dotsPerMetre > 0.0) || !std::isfinite(denominator)
        || !std::isfinite(dotsPerMetre))
        return 0.0;
    const double mpp = denominator / dotsPerMetre;
    return std::isfinite(mpp) ? mpp : 0.0;
}
