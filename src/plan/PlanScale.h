// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANSCALE_H
#define PLANSCALE_H

// The plan's scale: metres on the ground per scene unit (one pixel of the
// site picture), and where it came from. The newest calibration is in force.
struct PlanScale
{
    enum Source {
        ScaleUnset = 0,        // not calibrated yet
        ScaleFromLine = 1,     // a line of known length was drawn
        ScaleFromDrawing = 2,  // the drawing's printed scale 1:N
    };

    // The scale of a plan not calibrated yet: icons and lines can be
    // placed and measured at once, roughly.
    static constexpr double InitialMetresPerPixel = 0.15;

    double metresPerPixel = InitialMetresPerPixel;
    // Whether the plan has been calibrated (cameras need that).
    bool set = false;
    // A plan saved before the source was kept is calibrated with an
    // unknown source (ScaleUnset).
    Source source = ScaleUnset;
    // The drawing's 1:N for a scale from the drawing, else 0.
    double drawingDenominator = 0.0;

    // Calibrated, to a scale cameras can be drawn at.
    bool usable() const { return set && metresPerPixel > 0.0; }
    bool operator==(const PlanScale &o) const
    {
        return metresPerPixel == o.metresPerPixel && set == o.set && source == o.source
            && drawingDenominator == o.drawingDenominator;
    }
    bool operator!=(const PlanScale &o) const { return !(*this == o); }
};

#endif // PLANSCALE_H
