// SPDX-License-Identifier: GPL-3.0-or-later
#include "PixelDensityTable.h"

#include "LanguageTable.h"
#include "VisiblePlanTexts.h"

#include <algorithm>
#include <cmath>

PixelDensityTable::PixelDensityTable()
{
    m_levels = {
        {PixelDensityLevel::Monitor, QString(), 12.5},
        {PixelDensityLevel::Detect, QString(), 25.0},
        {PixelDensityLevel::Observe, QString(), 62.5},
        {PixelDensityLevel::Recognise, QString(), 125.0},
        {PixelDensityLevel::Identify, QString(), 250.0},
        {PixelDensityLevel::Inspect, QString(), 1000.0},
    };
}

PixelDensityTable PixelDensityTable::standardTable()
{
    return PixelDensityTable();
}

PixelDensityTable::Problem PixelDensityTable::check(const QVector<PixelDensityLevel> &levels, int *where, int *other)
{
    auto problem = [where, other](Problem p, int i, int first = -1) {
        if (where)
            *where = i;
        if (other)
            *other = first;
        return p;
    };
    if (levels.isEmpty())
        return problem(NoLevels, -1);
    if (levels.size() > MaxLevels)
        return problem(TooManyLevels, MaxLevels);
    // By the names stored, so that whether a table holds does not depend on
    // the language in use; a standard level without a name of its own is
    // known by its place in the standard.
    auto key = [](const PixelDensityLevel &l) {
        return l.name.trimmed().isEmpty() ? QStringLiteral("#%1").arg(int(l.standard))
                                          : l.name.simplified().toCaseFolded();
    };
    for (int i = 0; i < levels.size(); ++i) {
        const PixelDensityLevel &l = levels.at(i);
        if (!std::isfinite(l.pixelsPerMetre) || !(l.pixelsPerMetre > 0) || l.pixelsPerMetre > MaxPixelsPerMetre)
            return problem(BadDensity, i);
        if (l.standard < PixelDensityLevel::Custom || l.standard > PixelDensityLevel::Inspect)
            return problem(BadDensity, i);
        if (l.standard == PixelDensityLevel::Custom && l.name.trimmed().isEmpty())
            return problem(NoName, i);
        if (l.name.size() > MaxNameLength)
            return problem(NameTooLong, i);
        for (int j = 0; j < i; ++j) {
            if (levels.at(j).pixelsPerMetre == l.pixelsPerMetre)
                return problem(SameDensity, i, j);
            // Levels are told apart by their names on the plan and in the
            // reports.
            if (key(levels.at(j)) == key(l))
                return problem(SameName, i, j);
        }
    }
    return problem(NoProblem, -1);
}

bool PixelDensityTable::setLevels(const QVector<PixelDensityLevel> &levels)
{
    if (check(levels) != NoProblem)
        return false;
    m_levels = levels;
    std::sort(m_levels.begin(), m_levels.end(), [](const PixelDensityLevel &a, const PixelDensityLevel &b) {
        return a.pixelsPerMetre < b.pixelsPerMetre;
    });
    return true;
}

bool PixelDensityTable::isStandard() const
{
    return *this == standardTable();
}

QString PixelDensityTable::nameOf(const PixelDensityLevel &level)
{
    if (level.standard == PixelDensityLevel::Custom || !level.name.isEmpty())
        return level.name;
    return LanguageTable::text(VisiblePlanTexts::LevelMonitor + int(level.standard) - 1);
}

QColor PixelDensityTable::colour(int i) const
{
    static const QColor palette[] = {
        QColor(78, 121, 167), QColor(89, 161, 79), QColor(237, 201, 72), QColor(242, 142, 43),
        QColor(225, 87, 89),  QColor(176, 122, 161), QColor(118, 183, 178), QColor(156, 117, 95),
    };
    constexpr int count = int(sizeof palette / sizeof palette[0]);
    // A table as long as the standard one keeps the standard colours; a
    // longer one spreads its levels over the palette's order.
    if (m_levels.size() <= count)
        return palette[std::max(0, std::min(i, count - 1))];
    return palette[std::max(0, i) % count];
}
