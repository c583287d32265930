// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBILITYSWEEP_H
#define VISIBILITYSWEEP_H

#include "CoveragePolygon.h"
#include "VisibilitySegment.h"

#include <vector>

// The region a point sees past walls that hide everything behind them,
// within a ring sector around it: an angular sweep over the wall pieces.
//
// The pieces never cross (the obstacle scene splits them where they meet),
// so between two consecutive "event" angles - a piece's end, the angle
// where a piece meets the near or the far circle, the sector's edges - the
// same piece is nearest along every ray, and it lies wholly inside the
// near circle, between the circles, or beyond the far one. One test at the
// middle of each such interval therefore decides the whole interval, and
// the region's outline is made of exact wall pieces, radial edges where the
// nearest piece changes, and arcs of the two circles.
//
// Arcs are written as chords that stray at most about arcTolerance from
// the circle. The far arcs keep the sector's area exactly (their inner
// corners sit a little outside the circle); the near arcs lie just inside
// the blind circle. Pieces seen edge-on from the point (in line with it,
// or through it) hide nothing.
class VisibilitySweep
{
public:
    struct Sector
    {
        QPointF centre;           // m
        double startAngle = 0.0;  // radians, from +x towards +y
        double span = 0.0;        // radians; 2 pi or more sweeps all round
        double nearDistance = 0.0;
        double farDistance = 0.0;
        double arcTolerance = 0.005; // m
    };

    // The visible part of the sector {near <= r <= far, angle in the span}
    // given the pieces listed (indices into segments). Holes only arise all
    // round, from the near circle.
    CoverageRegion run(const Sector &sector, const std::vector<VisibilitySegment> &segments,
                       const std::vector<int> &blockers);

private:
    enum class Kind { Empty, Wall, Arc };
    struct Span
    {
        double lo, hi;
        int segment;
    };
    struct Interval
    {
        double lo, hi;
        Kind kind;
        int segment;
    };

    void appendArc(QPolygonF &ring, double r, double from, double to, bool keepArea) const;
    QPointF wallPoint(int segment, double angle) const;
    void appendPoint(QPolygonF &ring, const QPointF &p) const;

    // Working state of one run, kept to reuse its memory.
    std::vector<Span> m_spans;
    std::vector<double> m_events;
    std::vector<Interval> m_intervals;
    std::vector<int> m_active;
    const std::vector<VisibilitySegment> *m_segments = nullptr;
    Sector m_sector;
};

#endif // VISIBILITYSWEEP_H
