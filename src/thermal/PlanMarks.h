// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANMARKS_H
#define PLANMARKS_H

#include <QtGlobal>

// How big the plan's own marks (icons, texts, handles, pen widths) are
// drawn: at the screen factor of the window (1 for a printed plan), and the
// same size on screen at every zoom.
namespace PlanMarks {

// Scene units of one of the plan's own design pixels at zoom for marks
// drawn at markScale: markScale / zoom. A zoom or a factor that cannot be
// divided by (0, negative, not finite) counts as 1, so an item never gets
// an infinite scale.
qreal unitsPerMark(qreal zoom, qreal markScale);
// Scene units of one screen pixel at zoom (1 for such a zoom): for what
// scales itself by the screen factor, the floating controls and the scale
// bar.
qreal unitsPerScreenPixel(qreal zoom);

} // namespace PlanMarks

#endif // PLANMARKS_H
