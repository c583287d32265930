// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef WINDOWFIT_H
#define WINDOWFIT_H

#include <QRect>
#include <QSize>

// The size a main window takes on a screen. Its design size is given in
// units of the screen factor, so it grows with the factor like every
// control inside it; it opens at a good share of the screen's available
// area (never less than the design size), bounded by that area, and a
// window whose design size does not fit there opens maximised.
struct WindowFit
{
    // The share of the available width and height a window opens at.
    static constexpr double OpeningShare = 0.85;

    QSize minimum; // the design size, bounded by the available area
    QSize size;    // the size to open at
    bool maximise = false;

    static WindowFit forScreen(const QSize &baseSize, double scale, const QRect &available);
    // Where a window goes back to that was last left at saved: saved moved
    // inside available as far as it reaches out. Null when saved cannot be
    // used there: empty, smaller than minimum, larger than available, or
    // on no part of it (a screen no longer attached).
    static QRect restored(const QRect &saved, const QSize &minimum, const QRect &available);
};

#endif // WINDOWFIT_H
