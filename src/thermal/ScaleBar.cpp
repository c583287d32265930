// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScaleBar.h"

#include <cmath>

ScaleBar::Choice ScaleBar::choose(double pixelsPerMetre, double maxPixels)
{
    Choice choice;
    if (!(pixelsPerMetre > 0.0) || !std::isfinite(pixelsPerMetre) || !(maxPixels > 0.0))
        return choice;
    const double longest = maxPixels / pixelsPerMetre;   // metres
    if (!std::isfinite(longest) || longest <= 0.0)
        return choice;
    const double decade = std::pow(10.0, std::floor(std::log10(longest)));
    // Start one step above, in case log10 rounded down at an exact power.
    double best = 0.0;
    for (double d : { decade, decade * 10.0 }) {
        for (double m : { 1.0, 2.0, 5.0 }) {
            const double metres = m * d;
            if (metres * pixelsPerMetre <= maxPixels * (1.0 + 1e-9) && metres > best)
                best = metres;
        }
    }
    if (best <= 0.0)
        best = decade;
    choice.metres = best;
    choice.pixels = best * pixelsPerMetre;
    return choice;
}

QString ScaleBar::number(double metres)
{
    if (!(metres > 0.0) || !std::isfinite(metres))
        return QStringLiteral("0");
    // Round lengths have one significant digit; 'g' with enough digits
    // drops the noise of 10^n in binary without switching to exponents
    // for any length a site plan shows.
    return QString::number(metres, 'g', 12);
}
