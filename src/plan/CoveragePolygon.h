// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COVERAGEPOLYGON_H
#define COVERAGEPOLYGON_H

#include <QPolygonF>
#include <QVector>

// A polygon with holes in metres; rings are not closed (the last point does
// not repeat the first).
struct CoveragePolygon
{
    QPolygonF outer;
    QVector<QPolygonF> holes;

    // Area in m², holes taken out.
    double area() const;
    // Whether the point lies inside the outer ring and outside every hole.
    bool contains(const QPointF &p) const;
};

using CoverageRegion = QVector<CoveragePolygon>;

double regionArea(const CoverageRegion &region);

#endif // COVERAGEPOLYGON_H
