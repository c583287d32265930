// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DIAGRAMUNITS_H
#define DIAGRAMUNITS_H

#include <QString>

// How the visible-light page writes its figures: in the language in use,
// with a space between a value and its unit ("2.98 м", "86 – 433 пикс."),
// the same in the result rows and on the diagram.
class DiagramUnits
{
public:
    enum Entry {
        MetresEntry = 850,      // "%1 m"
        MetresRangeEntry = 851, // "%1 – %2 m"
        PixelRangeEntry = 852,  // "%1 – %2 px"
        NamedValueEntry = 853,  // "%1: %2": a diagram name and its value
        OpenEntry = 41          // a view without far edge
    };

    // Two decimals; the engine's -1 (no far edge) is written as entry 41.
    static QString number(double value);
    static QString metres(double value);
    static QString metresRange(double from, double to);
    static QString pixelRange(int from, int to);
    // "L1: 2.98 m".
    static QString namedMetres(const QString &name, double value);
    // "Pitch (°): 10.0": a caption and its value.
    static QString named(const QString &caption, const QString &value);
};

#endif // DIAGRAMUNITS_H
