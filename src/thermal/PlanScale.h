#ifndef PLANSCALE_H
#define PLANSCALE_H

#include <QString>
#include <QtGlobal>

// Plan-wide values shared by every item on the site plan. The view is the
// only writer; items read them when they size themselves.

// Metres on the ground per scene unit. Set by the scale calibration.
extern double metresPerPixel;
// The scale of a plan not calibrated yet: icons can be placed at once.
constexpr double InitialMetresPerPixel = 0.15;
// Current zoom factor of the plan view. Sizes that must look the same on
// screen at any zoom (handles, text offsets, pen widths) are divided by it.
extern double viewZoom;
// True until the plan has been calibrated once.
extern bool scaleNotSet;

// 1 / zoom, or 1 for a zoom that cannot be divided by (0, negative, not
// finite), so an item never gets an infinite scale.
qreal inverseZoom(qreal zoom);

#endif // PLANSCALE_H
