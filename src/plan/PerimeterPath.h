// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERPATH_H
#define PERIMETERPATH_H

#include "PerimeterLine.h"

#include <QPointF>
#include <QRectF>

#include <vector>

// A perimeter line made ready for measuring along it: its straight edges
// with the chainage at which each starts, and its corners. Edges of no
// length are dropped (the chainage does not notice them).
class PerimeterPath
{
public:
    enum class Problem {
        None,
        NotFinite, // a coordinate is not a finite number: the line is left out
        NoLength,  // all its points coincide: nothing to measure
    };
    struct Edge
    {
        QPointF a;
        QPointF b;
        QPointF direction; // unit vector from a to b
        double start = 0.0; // chainage of a, m
        double length = 0.0;
        QRectF bounds;
    };
    struct Vertex
    {
        QPointF point;
        double chainage = 0.0;
        // Turn from the edge before to the edge after, degrees, positive
        // from +x towards +y; 0 at the ends of an open line.
        double turn = 0.0;
        int edgeBefore = -1; // -1 at the start of an open line
        int edgeAfter = -1;  // -1 at the end of an open line
    };

    PerimeterPath() = default;
    explicit PerimeterPath(const PerimeterLine &line);

    int id() const { return m_id; }
    bool closed() const { return m_closed; }
    Problem problem() const { return m_problem; }
    bool isUsable() const { return m_problem == Problem::None; }
    double length() const { return m_length; }
    const std::vector<Edge> &edges() const { return m_edges; }
    // The corners that remain once coinciding points are merged, in order;
    // a closed line lists its first corner once, at chainage 0.
    const std::vector<Vertex> &vertices() const { return m_vertices; }
    QRectF bounds() const { return m_bounds; }

    // The edge holding the chainage (the later one at a corner); chainage
    // of a closed line is taken round the loop first.
    int edgeAt(double chainage) const;
    QPointF pointAt(double chainage) const;
    QPointF directionAt(double chainage) const;
    // A chainage of a closed line brought into [0, length).
    double wrapped(double chainage) const;

private:
    int m_id = 0;
    bool m_closed = false;
    Problem m_problem = Problem::NoLength;
    double m_length = 0.0;
    std::vector<Edge> m_edges;
    std::vector<Vertex> m_vertices;
    QRectF m_bounds;
};

#endif // PERIMETERPATH_H
