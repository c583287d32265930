// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERINTERVALS_H
#define PERIMETERINTERVALS_H

#include <utility>
#include <vector>

// A set of stretches along a line, as sorted, disjoint closed intervals of
// chainage (m). Stretches that touch or overlap are one stretch; a
// stretch of no length is no stretch.
class PerimeterIntervals
{
public:
    using Interval = std::pair<double, double>;

    PerimeterIntervals() = default;
    explicit PerimeterIntervals(std::vector<Interval> intervals);

    // Adds a stretch without tidying: call tidy() before the set is read
    // or used in a set operation.
    void append(double from, double to);
    void tidy();

    const std::vector<Interval> &intervals() const { return m_intervals; }
    bool isEmpty() const { return m_intervals.empty(); }
    double length() const;
    // Whether the set holds the whole of [from, to], allowing tolerance at
    // the ends and at joins.
    bool covers(double from, double to, double tolerance = 0.0) const;
    bool contains(double at) const;

    PerimeterIntervals united(const PerimeterIntervals &other) const;
    PerimeterIntervals intersected(const PerimeterIntervals &other) const;
    PerimeterIntervals subtracted(const PerimeterIntervals &other) const;
    // The part within [from, to].
    PerimeterIntervals clipped(double from, double to) const;
    // What [from, to] leaves out of the set.
    PerimeterIntervals complement(double from, double to) const;

private:
    std::vector<Interval> m_intervals;
    bool m_tidy = true;
};

#endif // PERIMETERINTERVALS_H
