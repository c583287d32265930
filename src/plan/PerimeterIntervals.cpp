// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterIntervals.h"

#include <algorithm>
#include <cmath>

namespace {

// Stretches closer than this (m) join: far below anything a plan shows,
// far above the rounding of chainages of some kilometres.
constexpr double Join = 1e-9;

} // namespace

// The flag starts as false because tidy() returns at once on a set marked tidy.
PerimeterIntervals::PerimeterIntervals(std::vector<Interval> intervals)
    : m_intervals(std::move(intervals))
    , m_tidy(false)
{
    tidy();
}

void PerimeterIntervals::append(double from, double to)
{
    // Written as a negation so that NaN at either end is turned away too.
    if (!(to > from))
        return;
    m_intervals.emplace_back(from, to);
    m_tidy = false;
}

void PerimeterIntervals::tidy()
{
    if (m_tidy)
        return;
    m_tidy = true;
    std::sort(m_intervals.begin(), m_intervals.end());
    std::vector<Interval> out;
    out.reserve(m_intervals.size());
    for (const Interval &i : m_intervals) {
        if (!(i.second > i.first))
            continue;
        // Sorted by start, a stretch can only join the last one kept. The maximum matters when one
        // lies inside another: 0 to 10 followed by 2 to 5 must stay 0 to 10.
        if (!out.empty() && i.first <= out.back().second + Join)
            out.back().second = std::max(out.back().second, i.second);
        else
            out.push_back(i);
    }
    m_intervals.swap(out);
}

double PerimeterIntervals::length() const
{
    double sum = 0.0;
    for (const Interval &i : m_intervals)
        sum += i.second - i.first;
    return sum;
}

bool PerimeterIntervals::covers(double from, double to, double tolerance) const
{
    // The point up to which the set is known to cover. With a tolerance of 0.001, the stretches
    // 0.0005 to 4 and 4.0005 to 10 cover 0 to 10: neither the late start nor the join exceeds the
    // allowance.
    double reached = from + tolerance;
    for (const Interval &i : m_intervals) {
        if (i.second < reached)
            continue;
        if (i.first > reached + tolerance)
            return false;
        reached = std::max(reached, i.second);
        if (reached >= to - tolerance)
            return true;
    }
    return reached >= to - tolerance;
}

bool PerimeterIntervals::contains(double at) const
{
    // Finds the first stretch starting beyond the point; only the one before it can hold the
    // point. Both ends count as inside.
    auto it = std::upper_bound(m_intervals.begin(), m_intervals.end(), at,
                               [](double v, const Interval &i) { return v < i.first; });
    if (it == m_intervals.begin())
        return false;
    --it;
    return at <= it->second;
}

PerimeterIntervals PerimeterIntervals::united(const PerimeterIntervals &other) const
{
    std::vector<Interval> all = m_intervals;
    all.insert(all.end(), other.m_intervals.begin(), other.m_intervals.end());
    return PerimeterIntervals(std::move(all));
}

// Walks both sets once, moving on in whichever stretch ends first. Both must be tidy; the result
// then comes out sorted and disjoint, so it needs no tidying.
PerimeterIntervals PerimeterIntervals::intersected(const PerimeterIntervals &other) const
{
    PerimeterIntervals out;
    size_t i = 0, j = 0;
    const std::vector<Interval> &a = m_intervals, &b = other.m_intervals;
    while (i < a.size() && j < b.size()) {
        const double lo = std::max(a[i].first, b[j].first);
        const double hi = std::min(a[i].second, b[j].second);
        if (hi > lo)
            out.m_intervals.emplace_back(lo, hi);
        if (a[i].second < b[j].second)
            ++i;
        else
            ++j;
    }
    return out;
}

PerimeterIntervals PerimeterIntervals::subtracted(const PerimeterIntervals &other) const
{
    PerimeterIntervals out;
    size_t j = 0;
    const std::vector<Interval> &b = other.m_intervals;
    for (const Interval &i : m_intervals) {
        double lo = i.first;
        // Subtrahends ending before this stretch cannot matter to later ones either, so j never
        // goes back. The inner scan uses its own k because one subtrahend may reach across several
        // stretches. Taking 2 to 3 and 8 to 12 from 0 to 10 leaves 0 to 2 and 3 to 8.
        while (j < b.size() && b[j].second <= lo)
            ++j;
        size_t k = j;
        while (k < b.size() && b[k].first < i.second) {
            if (b[k].first > lo)
                out.m_intervals.emplace_back(lo, b[k].first);
            lo = std::max(lo, b[k].second);
            ++k;
        }
        if (i.second > lo)
            out.m_intervals.emplace_back(lo, i.second);
    }
    // Pieces of no length (an interval cut exactly at a subtrahend's end)
    // are left out by tidy().
    out.m_tidy = false;
    out.tidy();
    return out;
}

PerimeterIntervals PerimeterIntervals::clipped(double from, double to) const
{
    PerimeterIntervals out;
    for (const Interval &i : m_intervals) {
        const double lo = std::max(i.first, from), hi = std::min(i.second, to);
        if (hi > lo)
            out.m_intervals.emplace_back(lo, hi);
    }
    return out;
}

PerimeterIntervals PerimeterIntervals::complement(double from, double to) const
{
    PerimeterIntervals whole;
    whole.append(from, to);
    // append() cleared the flag; a range with to not above from stays empty, and so does the
    // result.
    whole.tidy();
    return whole.subtracted(*this);
}
