// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiagramUnits.h"

#include "LanguageTable.h"

namespace {

// A language file without the entry (an older translation) still shows
// the figure with its unit.
QString pattern(int entry, const char *fallback, int places)
{
    const QString text = LanguageTable::text(entry);
    for (int i = 1; i <= places; ++i) {
        if (!text.contains(QStringLiteral("%%1").arg(i)))
            return QString::fromUtf8(fallback);
    }
    return text;
}

} // namespace

QString DiagramUnits::number(double value)
{
    if (value == -1.0)
        return LanguageTable::text(OpenEntry);
    return QString::number(value, 'f', 2);
}

QString DiagramUnits::metres(double value)
{
    // "∞" is no distance in metres: it stands alone.
    if (value == -1.0)
        return number(value);
    return pattern(MetresEntry, "%1 m", 1).arg(number(value));
}

QString DiagramUnits::metresRange(double from, double to)
{
    return pattern(MetresRangeEntry, "%1 \u2013 %2 m", 2).arg(number(from), number(to));
}

QString DiagramUnits::pixelRange(int from, int to)
{
    return pattern(PixelRangeEntry, "%1 \u2013 %2 px", 2).arg(from).arg(to);
}

QString DiagramUnits::namedMetres(const QString &name, double value)
{
    return named(name, metres(value));
}

QString DiagramUnits::named(const QString &caption, const QString &value)
{
    return pattern(NamedValueEntry, "%1: %2", 2).arg(caption, value);
}
