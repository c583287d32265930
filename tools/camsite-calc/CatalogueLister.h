// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CATALOGUELISTER_H
#define CATALOGUELISTER_H

#include <QString>

class QIODevice;
class ThermalCatalogue;

// "camsite-calc catalogue [--csv]": every thermal model the planner knows,
// built-in and the user's own, with its fields, its criteria and the ranges
// they give, as JSON Lines or CSV.
class CatalogueLister
{
public:
    // Returns a BatchCalculator::ExitCode; problems go to err.
    static int run(const ThermalCatalogue &catalogue, const QString &loadError, bool csv,
                   QIODevice *out, QIODevice *err);
    static QString helpText();
};

#endif // CATALOGUELISTER_H
