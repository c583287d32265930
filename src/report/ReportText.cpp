// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportText.h"

#include "LanguageTable.h"

QString ReportText::text(int entry)
{
    return LanguageTable::text(entry);
}

// Colons are cut from the end one at a time, so a doubled colon goes as well.
QString ReportText::caption(const QString &labelText)
{
    QString s = labelText.simplified();
    while (s.endsWith(QLatin1Char(':')) || s.endsWith(QChar(0xFF1A)))
        s.chop(1);
    // A space before the colon outlives the loop: "Width :" becomes "Width " and only here
    // "Width".
    return s.trimmed();
}

QString ReportText::distance(double value)
{
    // The engine marks a view without far edge with -1.
    if (value == -1.0)
        return text(Infinite);
    return QString::number(value, 'f', 2);
}

QString ReportText::metres(double value)
{
    // Returned before the unit is applied, so an open distance carries no "m".
    if (value == -1.0)
        return text(Infinite);
    return text(Metres).arg(distance(value));
}

QString ReportText::pixels(const QString &value)
{
    return text(Pixels).arg(value);
}
