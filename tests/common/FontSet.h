// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef FONTSET_H
#define FONTSET_H

#include <QByteArray>

// Every test runs twice: under the pinned font set, whose metrics the exact
// pixel figures of the tests were taken with, and under a wider one. Checks
// of what a user must always get (text inside its cell, a tooltip wherever
// text is cut) hold in both; exact figures only in the pinned one.
inline bool pinnedFonts()
{
    return qgetenv("CAMSITE_FONT_SET") != "wide";
}

#endif // FONTSET_H
