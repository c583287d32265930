// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COVERAGEEXPORT_H
#define COVERAGEEXPORT_H

#include <QString>

class QIODevice;

// "camsite-calc plan FILE --coverage [--csv]" and "... --geojson": the
// coverage of a saved plan for other tools. The figures are one record per
// area to cover and level; the GeoJSON holds the plan's geometry in metres
// with every camera's visible region per level.
class CoverageExport
{
public:
    enum Format { Figures, FiguresCsv, GeoJson };

    // Exit codes as BatchCalculator's.
    static int run(const QString &path, Format format, QIODevice *out, QIODevice *err);
    static QString helpText();
};

#endif // COVERAGEEXPORT_H
