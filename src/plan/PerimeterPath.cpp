// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterPath.h"

#include <algorithm>
#include <cmath>

namespace {

// Cuts a fence line into straight edges with unit directions and running chainages, then answers
// where a given chainage lies. The constructor does all the building, in the order points, edges,
// vertices, since each step reads the one before. pointAt and directionAt both go through edgeAt,
// which wraps the chainage of a closed line first; a line found unusable leaves no edges, and they
// then fall back to fixed values.
constexpr double Pi = 3.141592653589793;
// Points closer than this (m) are one corner.
constexpr double Touch = 1e-7;

// The cross product gives the side and the dot product the size, so the result runs from -180 to
// 180 without a special case for right angles: from (1, 0) to (0, 1) they are 1 and 0, giving 90.
double turnBetween(const QPointF &d1, const QPointF &d2)
{
    const double cr = d1.x() * d2.y() - d1.y() * d2.x();
    const double dt = d1.x() * d2.x() + d1.y() * d2.y();
    return std::atan2(cr, dt) * 180.0 / Pi;
}

} // namespace

PerimeterPath::PerimeterPath(const PerimeterLine &line)
    : m_id(line.id)
    , m_closed(line.closed)
{
    for (const QPointF &p : line.points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            m_problem = Problem::NotFinite;
            return;
        }
    }
    std::vector<QPointF> pts;
    for (const QPointF &p : line.points) {
        // Compared with the last point kept, not the last one read, so a run of tiny steps still
        // yields a corner once it has moved far enough.
        if (pts.empty() || std::hypot(p.x() - pts.back().x(), p.y() - pts.back().y()) > Touch)
            pts.push_back(p);
    }
    if (m_closed) {
        // A last point repeating the first would make a closing edge of no length, and its
        // direction would divide by zero.
        while (pts.size() > 1
               && std::hypot(pts.front().x() - pts.back().x(), pts.front().y() - pts.back().y()) <= Touch)
            pts.pop_back();
        if (pts.size() < 3)
            m_closed = false; // a closed line of two corners is one edge there and back
    }
    if (pts.size() < 2) {
        m_problem = Problem::NoLength;
        return;
    }
    m_problem = Problem::None;
    const size_t n = pts.size();
    const size_t edges = m_closed ? n : n - 1;
    double chainage = 0.0;
    for (size_t k = 0; k < edges; ++k) {
        Edge e;
        e.a = pts[k];
        e.b = pts[(k + 1) % n];
        e.length = std::hypot(e.b.x() - e.a.x(), e.b.y() - e.a.y());
        e.direction = (e.b - e.a) / e.length;
        e.start = chainage;
        e.bounds = QRectF(e.a, e.b).normalized();
        chainage += e.length;
        m_edges.push_back(e);
        m_bounds = k == 0 ? e.bounds : m_bounds.united(e.bounds);
    }
    m_length = chainage;
    for (size_t k = 0; k < n; ++k) {
        Vertex v;
        v.point = pts[k];
        // The last corner of an open line starts no edge, so it takes the full length.
        v.chainage = k < edges ? m_edges[k].start : m_length;
        v.edgeAfter = k < edges ? int(k) : -1;
        v.edgeBefore = k > 0 ? int(k) - 1 : (m_closed ? int(edges) - 1 : -1);
        if (v.edgeBefore >= 0 && v.edgeAfter >= 0)
            v.turn = turnBetween(m_edges[size_t(v.edgeBefore)].direction,
                                 m_edges[size_t(v.edgeAfter)].direction);
        m_vertices.push_back(v);
    }
}

double PerimeterPath::wrapped(double chainage) const
{
    if (!m_closed || !(m_length > 0.0))
        return chainage;
    double c = std::fmod(chainage, m_length);
    if (c < 0.0)
        c += m_length;
    // A tiny negative remainder plus the length can round to the length itself, which belongs to
    // chainage 0.
    if (c >= m_length)
        c = 0.0;
    return c;
}

int PerimeterPath::edgeAt(double chainage) const
{
    if (m_edges.empty())
        return -1;
    const double c = wrapped(chainage);
    // Finds the first edge starting after c; the one before it holds c. With starts 0, 10 and 25,
    // c = 10 gives edge 1. On an open line, chainages past the end stay on the last edge.
    auto it = std::upper_bound(m_edges.begin(), m_edges.end(), c,
                               [](double v, const Edge &e) { return v < e.start; });
    if (it == m_edges.begin())
        return 0;
    return int(it - m_edges.begin()) - 1;
}

QPointF PerimeterPath::pointAt(double chainage) const
{
    const int k = edgeAt(chainage);
    if (k < 0)
        return QPointF();
    const Edge &e = m_edges[size_t(k)];
    // An open line goes on straight beyond its ends.
    return e.a + (wrapped(chainage) - e.start) * e.direction;
}

QPointF PerimeterPath::directionAt(double chainage) const
{
    const int k = edgeAt(chainage);
    return k < 0 ? QPointF(1.0, 0.0) : m_edges[size_t(k)].direction;
}
