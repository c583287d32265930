// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COVERAGEMARKS_H
#define COVERAGEMARKS_H

#include <QString>

// What a line or polygon of the plan means for the coverage: an obstacle
// (wall, fence, building, container) with its height, an area to cover, a
// perimeter to protect (a fence whose covered length is checked), or
// nothing but a measurement. A polygon may be an obstacle, an area and a
// perimeter at once.
struct CoverageMarks
{
    // Heights a plan keeps, m.
    static constexpr double MinHeight = 0.01;
    static constexpr double MaxHeight = 1000.0;
    static constexpr double DefaultHeight = 2.0;

    QString name;                // empty: named by its kind and number
    bool obstacle = false;
    bool fullHeight = false;     // hides everything behind it
    double height = DefaultHeight; // m, when not full height
    bool coverArea = false;      // polygons only
    bool perimeter = false;      // a fence to protect: its chainage starts at the first point

    // Nothing marked and no name: the shape is a plain measurement.
    bool isPlain() const { return name.isEmpty() && !obstacle && !coverArea && !perimeter; }

    bool operator==(const CoverageMarks &o) const
    {
        return name == o.name && obstacle == o.obstacle && fullHeight == o.fullHeight
            && height == o.height && coverArea == o.coverArea && perimeter == o.perimeter;
    }
    bool operator!=(const CoverageMarks &o) const { return !(*this == o); }
};

#endif // COVERAGEMARKS_H
