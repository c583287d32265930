// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFit.h"

#include "ScaleRules.h"

WindowFit WindowFit::forScreen(const QSize &baseSize, double scale, const QRect &available)
{
    if (ScaleRules::IsNullScale(scale))
        scale = 1.0;
    const QSize wanted(ScaleRules::Truncated(baseSize.width(), scale),
                       ScaleRules::Truncated(baseSize.height(), scale));
    WindowFit fit;
    if (available.isEmpty()) {
        // Nothing known about the screen: the design size as it is.
        fit.minimum = wanted;
        fit.size = wanted;
        return fit;
    }
    fit.minimum = wanted.boundedTo(available.size());
    fit.maximise = wanted.width() > available.width() || wanted.height() > available.height();
    fit.size = fit.maximise ? available.size() : wanted;
    return fit;
}
