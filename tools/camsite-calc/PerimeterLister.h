// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERLISTER_H
#define PERIMETERLISTER_H

#include <QString>

#include <string>

class QIODevice;
struct PlanData;

// "camsite-calc plan FILE.camplan --perimeter": for every perimeter of a
// saved plan and every level its cameras reach, the length, the covered
// length and each gap with its chainage and reason, as JSON Lines or CSV.
class PerimeterLister
{
public:
    // Returns a BatchCalculator::ExitCode; problems go to err.
    static int run(const QString &path, bool csv, QIODevice *out, QIODevice *err);
    static QString helpText();
    // The perimeters of a plan (with a scale) and their gaps as GeoJSON
    // features in metres, y up, for the plan's GeoJSON: each one after a
    // comma unless first, which it clears.
    static void appendGeoJson(std::string &out, bool &first, const PlanData &plan);
};

#endif // PERIMETERLISTER_H
