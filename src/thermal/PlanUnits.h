// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANUNITS_H
#define PLANUNITS_H

#include <QString>

// The figures shown on the site plan, with their units in the language in
// use. Every language shows a decimal point, as the panel's boxes and the
// report do, so one plan never mixes "13.9" and "13,9".
namespace PlanUnits {

// String-table entries of the unit patterns ("%1 m", "%1 PPM").
constexpr int TextMetres = 245;
constexpr int TextPixelsPerMetre = 246;

// A ground distance to 0.1 m: "13.9 m". Lengths a drawing cannot have
// (negative, infinite, NaN) read as 0.
QString metres(double value);
// Pixels per metre of ground width to one decimal: "7.5 PPM".
QString pixelsPerMetre(double value);
// The number alone, to one decimal, as both of the above show it.
QString oneDecimal(double value);

} // namespace PlanUnits

#endif // PLANUNITS_H
