// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef WINDOWFIT_H
#define WINDOWFIT_H

#include <QRect>
#include <QSize>

// The size a main window takes on a screen. Its design size is given in
// units of the screen factor, so it grows with the factor like every
// control inside it; the screen's available area bounds it, and a window
// whose design size does not fit there opens maximised.
struct WindowFit
{
    QSize minimum; // the design size, bounded by the available area
    QSize size;    // the size to open at
    bool maximise = false;

    static WindowFit forScreen(const QSize &baseSize, double scale, const QRect &available);
};

#endif // WINDOWFIT_H
