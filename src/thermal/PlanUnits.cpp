// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanUnits.h"

#include "LanguageTable.h"

#include <cmath>

namespace PlanUnits {

namespace {

QString withUnit(int entry, double value)
{
    QString pattern = LanguageTable::text(entry);
    // A language file without the entry still shows the figure.
    if (!pattern.contains(QLatin1String("%1")))
        pattern = QStringLiteral("%1");
    return pattern.arg(oneDecimal(value));
}

} // namespace

QString oneDecimal(double value)
{
    if (!std::isfinite(value) || value < 0.0)
        value = 0.0;
    // -0.04 and the like would otherwise read "-0.0".
    QString text = QString::number(value, 'f', 1);
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text;
}

QString metres(double value)
{
    return withUnit(TextMetres, value);
}

QString pixelsPerMetre(double value)
{
    return withUnit(TextPixelsPerMetre, value);
}

} // namespace PlanUnits
