// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFit.h"

#include "ScaleRules.h"

#include <algorithm>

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
    const QSize share(int(available.width() * OpeningShare), int(available.height() * OpeningShare));
    fit.size = fit.maximise ? available.size() : wanted.expandedTo(share).boundedTo(available.size());
    return fit;
}

QRect WindowFit::restored(const QRect &saved, const QSize &minimum, const QRect &available)
{
    if (!saved.isValid() || available.isEmpty() || !saved.intersects(available))
        return QRect();
    if (saved.width() < minimum.width() || saved.height() < minimum.height()
        || saved.width() > available.width() || saved.height() > available.height())
        return QRect();
    QRect r = saved;
    r.moveRight(std::min(r.right(), available.right()));
    r.moveBottom(std::min(r.bottom(), available.bottom()));
    r.moveLeft(std::max(r.left(), available.left()));
    r.moveTop(std::max(r.top(), available.top()));
    return r;
}
