// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANSHAPE_H
#define PLANSHAPE_H

#include "CoverageMarks.h"
#include "PlanId.h"

#include <QColor>
#include <QLineF>
#include <QPolygonF>

// A measured line, polygon or polyline drawn on the plan, as its corner
// points in scene units. A line has two points, a polygon three or more
// (closed: the last edge runs back to the first point, which is not
// repeated), a polyline two or more (open: a fence from its first corner to
// its last).
//
// The record is kept open for what shapes will come to mean: a wall or
// fence that blocks a camera's view, an area a set of cameras is to cover,
// an open perimeter run. Those become a kind or a field of their own here;
// the points stay the geometry.
struct PlanShape
{
    enum Kind {
        Line = 0,
        Polygon = 1,
        Polyline = 2,
    };

    PlanId id = NoPlanId;
    Kind kind = Line;
    QPolygonF points;     // scene units
    QColor color = Qt::black;
    double width = 2.0;   // pen width on screen, px (lines)
    // Whether it blocks the cameras' view, and how high; whether it is an
    // area to cover (polygons); its name.
    CoverageMarks marks;

    QLineF line() const { return points.size() >= 2 ? QLineF(points.at(0), points.at(1)) : QLineF(); }

    static PlanShape makeLine(const QLineF &l, const QColor &color = Qt::black, double width = 2.0)
    {
        PlanShape s;
        s.kind = Line;
        s.points = QPolygonF(QVector<QPointF>{l.p1(), l.p2()});
        s.color = color;
        s.width = width;
        return s;
    }
    static PlanShape makePolygon(const QPolygonF &corners)
    {
        PlanShape s;
        s.kind = Polygon;
        s.points = corners;
        return s;
    }
    static PlanShape makePolyline(const QPolygonF &corners)
    {
        PlanShape s;
        s.kind = Polyline;
        s.points = corners;
        return s;
    }
    bool closed() const { return kind == Polygon; }
    // Along its corners, the last edge back to the first for a polygon;
    // scene units.
    double pathLength() const
    {
        double length = 0.0;
        const int n = points.size();
        const int edges = closed() ? n : n - 1;
        for (int i = 0; i < edges && n >= 2; ++i)
            length += QLineF(points.at(i), points.at((i + 1) % n)).length();
        return length;
    }
};

#endif // PLANSHAPE_H
