// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DRAWINGSCALE_H
#define DRAWINGSCALE_H

#include <QString>

// A drawing's printed scale, "1:N": one length on paper is N of the same
// length on the ground.
class DrawingScale
{
public:
    // Scales beyond this are not site plans (1:10 000 000 is a world map).
    static constexpr double MaxDenominator = 1e7;

    // Reads "200", "1:200" or "1 : 200" (a decimal comma is taken as a
    // point). False for anything that is not a finite N greater than 0
    // and at most MaxDenominator.
    static bool parse(const QString &text, double *denominator);

    // Metres on the ground per picture pixel of a drawing drawn at
    // dotsPerMetre pixels per metre of paper; 0 when either is unusable.
    static double metresPerPixel(double denominator, double dotsPerMetre);
};

#endif // DRAWINGSCALE_H
