// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COVERAGEENGINE_H
#define COVERAGEENGINE_H

#include "sceneParam.h"

#include <QString>

// Everything one run of the coverage geometry produces. Ground distances are
// in metres from the foot of the pole along the road axis; widths are the
// width of the view across the road at that distance.
struct CoverageResult
{
    // False when the early checks stopped the run: then only errorEntry,
    // the kept extents and the defaults below are meaningful.
    bool computed = false;

    // L1/W1 near edge of the view, L2/W2 and L3/W3 the two ends of the
    // recommended range, L4/W4 the far edge (both -1 when there is none,
    // see hasFarEdge).
    double L1 = 0, W1 = 0, L2 = 0, W2 = 0, L3 = 0, W3 = 0, L4 = 0, W4 = 0;

    // What the diagram maps its ground area to, and the view's far edge
    // clamped to that area.
    double depthExtent = 0, widthExtent = 0, farEdgeDrawn = 0, farWidthDrawn = 0;
    double lateralScale = 1;

    // Pixels across the target at the near and far end of the range after
    // it has been fitted into the view (the wanted counts when not cut).
    int maxPixelsActual = 0, minPixelsActual = 0;

    // General camera only: pixel counts at the far edge (L4) and near edge
    // (L1) of the view, and at the capture distance.
    bool hasPixelRanges = false;
    int plateFar = 0, plateNear = 0, vehicleFar = 0, vehicleNear = 0;
    int faceFar = 0, faceNear = 0, humanFar = 0, humanNear = 0;
    int plateAtCapture = 0, faceAtCapture = 0;

    // 0 when the plan works, else the string-table entry (51..54) to show.
    int errorEntry = 0;

    // Intermediate values the diagram needs from the same run.
    bool hasFarEdge = false;     // L4 bounded
    bool angledMount = false;    // plate capture with side mounting
    double halfH = 0, halfV = 0; // half fields of view, radians
    double effHeight = 0;        // camera height above the target
    double objectWidth = 0;      // width of the target, metres
    double plateW = 0;           // plate width for the record's plate type
};

// The visible-light coverage geometry. Plain computation, no widgets, no
// allocation: the panel recomputes it on every repaint and the batch tool
// runs it millions of times.
//
// Inputs the formulas cannot take as they stand (the empty record, values
// the controls allow at their limits, anything a batch file holds) get these
// values, so that no field is ever NaN or infinite:
//  - A non-finite number in the record counts as 0. Negative pixel counts and
//    resolutions count as 0.
//  - Sensor size 0 (a format text not in the table) gives a zero field of
//    view, also when the focal length is 0. Focal length 0 with a real sensor
//    gives a 180 degree field of view.
//  - A near edge the formula puts at infinity (pitch and half the vertical
//    view both 0) is reported as L1 = W1 = 0.
//  - A wanted pixel count of 0 sets no limit. Without a maximum the near end
//    of the range comes up to the camera, so it is cut to the near edge like
//    any other (checks A, B). Without a minimum the far end lies at infinity,
//    and so does an end whose distance cannot be formed (zero sensor width);
//    such an end is fitted to the far edge like any other (checks B, C, E),
//    or, when the view has none, cut to farEdgeDrawn (L1 if that lies
//    beyond it), which also raises entry 53. Both 0 gives the whole view as
//    the range.
//  - Any width or distance still not finite after that (a zero focal length
//    makes every view width infinite; absurd heights overflow) is reported
//    as 0; lateralScale then stays 1.
//  - A pixel count where the view has zero width (no sensor, or the target
//    right at the lens) is 0, as is one that is not a number; counts beyond
//    the int range are clamped to it.
//  - A modelType other than 1, 2 or 3 (the empty record of a new widget)
//    only gets the near and far edges: no range, no error, and the extents
//    are kept.
// depthExtent can legitimately be 0 (general camera whose view reaches the
// foot of the pole); callers that divide by it must check.
class CoverageEngine
{
public:
    // Runs the whole computation for p. depthExtent and widthExtent persist
    // between calls: a call that stops at the early checks keeps the previous
    // ones (both 0 for a new engine).
    const CoverageResult &compute(const sceneParam &p);
    const CoverageResult &result() const { return m_result; }

    // "%1 - %2px" with the far value first.
    static QString pixelRangeText(int farValue, int nearValue);
    // Active-area size in millimetres of a sensor format text such as
    // "1/2.8''". False, with both sizes 0, for a text not in the table.
    static bool sensorFormat(const QString &formatText, double *width, double *height);
    // Plate width in metres.
    static double plateWidth(int plateType);

private:
    // Fields of view of the last optics seen; they only depend on these three.
    struct Optics
    {
        bool valid = false;
        double sensorWidth = 0, sensorHeight = 0, focalLength = 0;
        double halfH = 0, halfV = 0, tanHalfH = 0;
    };

    CoverageResult m_result;
    Optics m_optics;
};

#endif // COVERAGEENGINE_H
