// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THERMALRANGECALCULATOR_H
#define THERMALRANGECALCULATOR_H

#include <QSharedPointer>

struct ipcInfo;

// The thermal detection model: fills the eight computed fields of a camera
// record (blindDistance to pixelsPerMetre) from its optics, installation and
// targets. Holds no state; the instance exists for callers that want an
// object, the work is done by the static overload.
//
// The pixels a target must span come from the record's criteria; a record
// without criteria of its own (placed before models carried them) is
// computed with ThermalCriteria::forLens, which keeps the figures of the two
// first catalogue lenses exactly and gives any other lens the defaults.
//
// Degenerate records never produce NaN or infinity:
//  - pixelSize <= 0 or focalLength <= 0: every range (fire, target, D/R/I) is 0;
//  - a criterion <= 0: the range it decides is 0;
//  - the lower edge of the view at or above the horizon (half vertical field
//    plus pitch <= 0) or at or past the vertical (>= 90 degrees): blindDistance 0;
//  - the upper edge at or past the vertical behind the camera: the far edge
//    is the camera foot (0);
//  - a coverage width that is not positive (zero field of view, zero range):
//    pixelsPerMetre 0;
//  - any figure that still overflows (absurd heights or fields) is stored as 0.
class ThermalRangeCalculator
{
public:
    // Created on first use and never destroyed.
    static ThermalRangeCalculator *instance();

    // Reads fields resolutionWidth..targetHeight of the record and rewrites
    // its eight computed fields. A null pointer is ignored.
    void calculate(QSharedPointer<ipcInfo> info) const;

    // The same on a plain record, for batch use without allocation.
    static void calculate(ipcInfo &info);

private:
    ThermalRangeCalculator() = default;
    Q_DISABLE_COPY(ThermalRangeCalculator)
};

#endif // THERMALRANGECALCULATOR_H
