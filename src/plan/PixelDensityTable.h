// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PIXELDENSITYTABLE_H
#define PIXELDENSITYTABLE_H

#include "PixelDensityLevel.h"

#include <QColor>
#include <QString>
#include <QVector>

// The levels of ground pixel density a plan judges its visible-light
// cameras by, a setting of the plan. A new plan has the levels of
// IEC 62676-4 (2015); a user may put a table of their own in its place (a
// newer edition, a customer's own levels).
//
// The levels are kept in rising order of px/m: the first is reached
// farthest from a camera, each later one nearer, so whatever reaches a level
// also reaches every level before it.
class PixelDensityTable
{
public:
    enum Problem {
        NoProblem,
        NoLevels,      // a table needs at least one level
        TooManyLevels,
        BadDensity,    // not a number above 0, or beyond MaxPixelsPerMetre
        SameDensity,   // two levels of one density could not be told apart
        NoName,        // a level of the user's without a name
        NameTooLong,
        SameName,      // two levels of one name (spaces and case aside)
    };

    static constexpr int MaxLevels = 32;
    static constexpr double MaxPixelsPerMetre = 100000.0;
    static constexpr int MaxNameLength = 100;

    // The standard table: monitor 12.5, detect 25, observe 62.5,
    // recognise 125, identify 250, inspect 1000 px/m.
    PixelDensityTable();
    static PixelDensityTable standardTable();

    // What is wrong with levels as a table, and in which of them (index,
    // in the order given; for two levels alike, other is the first of
    // them); NoProblem when they make one.
    static Problem check(const QVector<PixelDensityLevel> &levels, int *where = nullptr, int *other = nullptr);
    // The table of these levels, put in rising order; false, leaving the
    // table as it was, when check() finds a problem.
    bool setLevels(const QVector<PixelDensityLevel> &levels);

    const QVector<PixelDensityLevel> &levels() const { return m_levels; }
    int size() const { return m_levels.size(); }
    const PixelDensityLevel &at(int i) const { return m_levels.at(i); }
    bool isStandard() const;

    // The name to show: the language's for a standard level, else the
    // user's.
    static QString nameOf(const PixelDensityLevel &level);
    QString name(int i) const { return nameOf(m_levels.at(i)); }

    // The colour level i's band is drawn in on the plan and in the reports:
    // cool for the farthest, thin levels, warm for the dense ones near the
    // camera (opaque; the drawing applies its own alpha).
    QColor colour(int i) const;

    bool operator==(const PixelDensityTable &o) const { return m_levels == o.m_levels; }
    bool operator!=(const PixelDensityTable &o) const { return !(*this == o); }

private:
    QVector<PixelDensityLevel> m_levels;
};

#endif // PIXELDENSITYTABLE_H
