// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCALEBAR_H
#define SCALEBAR_H

#include <QString>

// The length a plan's scale bar shows: a round number of metres (1, 2 or
// 5 times a power of ten) whose bar is as long as possible without passing
// the longest bar wanted, so the bar stays between 40 % and 100 % of it.
class ScaleBar
{
public:
    // Longest bar on screen, in logical pixels at the plain screen factor.
    static constexpr double MaxPixels = 200.0;

    struct Choice
    {
        double metres = 0.0;   // 0: no bar (no usable scale)
        double pixels = 0.0;   // length of the bar in screen pixels
    };

    // pixelsPerMetre: screen pixels per metre on the ground, i.e. zoom /
    // metres per scene unit.
    static Choice choose(double pixelsPerMetre, double maxPixels = MaxPixels);

    // The number of a round length as the bar shows it: "500", "0.02".
    static QString number(double metres);
};

#endif // SCALEBAR_H
