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

// The screen factor the plan's own marks (icons, texts, handles, pen
// widths) are drawn at, as every other design size is: 1 for a printed plan.
extern double planMarkScale;

// Scene units of one of the plan's own design pixels on screen at zoom:
// planMarkScale / zoom, or planMarkScale for a zoom that cannot be divided
// by (0, negative, not finite), so an item never gets an infinite scale.
qreal inverseZoom(qreal zoom);
// Scene units of one screen pixel at zoom (1 for such a zoom): for what
// scales itself by the screen factor, the floating controls and the scale
// bar.
qreal unitsPerScreenPixel(qreal zoom);

#endif // PLANSCALE_H
