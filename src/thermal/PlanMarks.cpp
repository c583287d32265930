// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanMarks.h"

#include <cmath>

namespace PlanMarks {

qreal unitsPerScreenPixel(qreal zoom)
{
    // Infinity passes the first test; dividing by it would give a scale of zero.
    if (!(zoom > 0.0) || !std::isfinite(zoom))
        return 1.0;
    return 1.0 / zoom;
}

qreal unitsPerMark(qreal zoom, qreal markScale)
{
    const qreal marks = markScale > 0.0 && std::isfinite(markScale) ? markScale : 1.0;
    // At zoom 4 and markScale 2 this gives 0.5 units, two screen pixels.
    return marks * unitsPerScreenPixel(zoom);
}

} // namespace PlanMarks
