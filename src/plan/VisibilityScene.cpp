// SPDX-License-Identifier: GPL-3.0-or-later
#include "VisibilityScene.h"

#include "GeosContext.h"
#include "GeosGeometry.h"
#include "PlaneVectors.h"

#include <algorithm>
#include <cmath>

namespace {

using PlaneVectors::cross;
using PlaneVectors::dot;

// Points closer than this (m) are the same point; far below anything a
// plan can show, far above the rounding of coordinates of a few km.
constexpr double Touch = 1e-7;

bool finite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

struct Split
{
    double t;  // along the segment, 0..1
    QPointF at;
};

// Where segment j touches segment i, as points on i (with their
// parameters), the same coordinates going to both so the pieces share
// their ends exactly.
void meet(const VisibilitySegment &si, const VisibilitySegment &sj, std::vector<Split> &onI,
          std::vector<Split> &onJ)
{
    const QPointF p = si.a, r = si.b - si.a;
    const QPointF q = sj.a, s = sj.b - sj.a;
    // Both segments must have some length, as these squares are divisors below; addObstacle leaves
    // out edges no longer than Touch.
    const double rr = dot(r, r), ss = dot(s, s);
    const double denom = cross(r, s);
    const double lr = std::sqrt(rr), ls = std::sqrt(ss);

    // An end of one lying on the other (T-junctions, and every overlap of
    // collinear pieces) splits the other at exactly that end.
    auto endOn = [](const QPointF &e, const QPointF &o, const QPointF &d, double dd, double ld,
                    std::vector<Split> &out) {
        // Projects the end onto the other segment as a fraction of its length.
        const double t = dot(e - o, d) / dd;
        if (t <= 0.0 || t >= 1.0)
            return;
        // The cross product divided by the length is the end's distance from the line.
        if (std::abs(cross(d, e - o)) / ld > Touch)
            return;
        // An end that practically coincides with an end of the other segment makes no cut, which
        // would leave a piece of almost no length.
        if (t * ld <= Touch || (1.0 - t) * ld <= Touch)
            return;
        out.push_back({t, e});
    };
    endOn(sj.a, p, r, rr, lr, onI);
    endOn(sj.b, p, r, rr, lr, onI);
    endOn(si.a, q, s, ss, ls, onJ);
    endOn(si.b, q, s, ss, ls, onJ);

    if (std::abs(denom) <= 1e-12 * lr * ls)
        return; // parallel: only the ends above can meet
    // Solves p + t * r = q + u * s for the crossing of the two lines.
    const double t = cross(q - p, s) / denom;
    const double u = cross(q - p, r) / denom;
    // Strictly inside both; meetings at an end were handled above.
    if (t * lr <= Touch || (1.0 - t) * lr <= Touch || u * ls <= Touch || (1.0 - u) * ls <= Touch)
        return;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return;
    const QPointF x = p + t * r;
    onI.push_back({t, x});
    onJ.push_back({u, x});
}

} // namespace

// The order matters: splitting finds its candidate pairs through the first grid, then replaces the
// segment list. Without the second build, the grid would still hold indices into the old list and
// query would return wrong pieces.
VisibilityScene::VisibilityScene(const std::vector<VisibilityObstacle> &obstacles)
    : m_obstacles(obstacles)
{
    for (int i = 0; i < int(m_obstacles.size()); ++i)
        addObstacle(i, m_obstacles[size_t(i)]);
    buildGrid();
    splitAtCrossings();
    buildGrid();
}

void VisibilityScene::addObstacle(int index, const VisibilityObstacle &o)
{
    // The height of a full-height obstacle is not used, so it may be anything. One bad coordinate
    // rejects the whole obstacle.
    bool ok = o.fullHeight || std::isfinite(o.height);
    for (const QPointF &p : o.points)
        ok = ok && finite(p);
    if (!ok) {
        m_issues.push_back({o.id, Problem::NotFinite});
        return;
    }
    QPolygonF pts = o.points;
    // Without this a repeated first point would count as a corner of its own.
    if (o.closed && pts.size() > 2 && pts.first() == pts.last())
        pts.removeLast();
    const int n = pts.size();
    // A closed outline of 4 points has 4 edges, the last one leading back to the first point; an
    // open line through them has 3.
    const int edges = o.closed ? n : n - 1;
    int added = 0;
    for (int k = 0; k < edges && n >= 2; ++k) {
        const QPointF a = pts[k];
        const QPointF b = pts[(k + 1) % n];
        if (std::hypot(b.x() - a.x(), b.y() - a.y()) <= Touch)
            continue; // a zero-length wall hides nothing
        VisibilitySegment s;
        s.a = a;
        s.b = b;
        // The position in m_obstacles, not the obstacle's id.
        s.obstacle = index;
        s.fullHeight = o.fullHeight;
        // A negative height is raised to ground level.
        s.height = o.fullHeight ? 0.0 : std::max(0.0, o.height);
        m_segments.push_back(s);
        ++added;
    }
    if (added == 0) {
        m_issues.push_back({o.id, Problem::NoLength});
        return;
    }
    // From here on only the footprint is built. The edges are already stored, so they go on
    // blocking the view even if no footprint comes out.
    if (!o.closed || n < 3)
        return;

    // Declared before the geometry so that it is destroyed after it.
    GeosContext context;
    CoveragePolygon outline;
    outline.outer = pts;
    GeosGeometry g = GeosGeometry::polygon(context, outline);
    bool repaired = false;
    if (!g.isEmpty() && !g.isValid()) {
        g = g.madeValid().polygonalPart();
        repaired = true;
    }
    Footprint f;
    f.obstacle = index;
    f.region = g.polygons();
    // Corners that all lie on one line, for example, enclose no area.
    if (regionArea(f.region) <= 0.0) {
        m_issues.push_back({o.id, Problem::NoFootprint});
        return;
    }
    if (repaired)
        m_issues.push_back({o.id, Problem::SelfCrossing});
    for (const CoveragePolygon &p : f.region)
        f.bounds = f.bounds.isNull() ? p.outer.boundingRect() : f.bounds.united(p.outer.boundingRect());
    m_footprints.push_back(std::move(f));
}

void VisibilityScene::cellRange(const QRectF &r, int &x0, int &y0, int &x1, int &y1) const
{
    // Limits the value before the conversion to int, which could otherwise overflow. Positions
    // outside the grid fall into its border cells, and the first test also sends a value that is
    // not a number to cell 0.
    auto clampCell = [](double v, int n) {
        if (!(v > 0.0))
            return 0;
        if (v >= n - 1)
            return n - 1;
        return int(v);
    };
    x0 = clampCell((r.left() - m_bounds.left()) / m_cell, m_columns);
    x1 = clampCell((r.right() - m_bounds.left()) / m_cell, m_columns);
    y0 = clampCell((r.top() - m_bounds.top()) / m_cell, m_rows);
    y1 = clampCell((r.bottom() - m_bounds.top()) / m_cell, m_rows);
}

// Builds one flat index: the pieces of cell c are the entries of m_cellItems from m_cellStart[c]
// up to, but not including, m_cellStart[c + 1]. With no segments the grid has 0 columns, which
// query and splitAtCrossings take as nothing to do.
void VisibilityScene::buildGrid()
{
    m_cellStart.clear();
    m_cellItems.clear();
    m_columns = m_rows = 0;
    if (m_segments.empty())
        return;
    double x0 = m_segments[0].a.x(), x1 = x0, y0 = m_segments[0].a.y(), y1 = y0;
    double totalLength = 0.0;
    for (const VisibilitySegment &s : m_segments) {
        x0 = std::min({x0, s.a.x(), s.b.x()});
        x1 = std::max({x1, s.a.x(), s.b.x()});
        y0 = std::min({y0, s.a.y(), s.b.y()});
        y1 = std::max({y1, s.a.y(), s.b.y()});
        totalLength += std::hypot(s.b.x() - s.a.x(), s.b.y() - s.a.y());
    }
    m_bounds = QRectF(QPointF(x0, y0), QPointF(x1, y1));
    // Cells about as large as the mean piece, so a piece covers few cells
    // and a cell holds few pieces; never more than 512 x 512 of them.
    const double extent = std::max({x1 - x0, y1 - y0, 1.0});
    const double mean = totalLength / double(m_segments.size());
    // A site 1000 m wide with pieces of 5 m on average gets cells of 5 m, since 1000 / 512 is only
    // about 2, and so 201 columns.
    m_cell = std::max({mean, extent / 512.0, 1e-3});
    m_columns = std::max(1, int(std::ceil((x1 - x0) / m_cell)) + 1);
    m_rows = std::max(1, int(std::ceil((y1 - y0) / m_cell)) + 1);
    m_columns = std::min(m_columns, 513);
    m_rows = std::min(m_rows, 513);

    std::vector<int> counts(size_t(m_columns) * size_t(m_rows) + 1, 0);
    auto forCells = [this](const VisibilitySegment &s, auto &&f) {
        int cx0, cy0, cx1, cy1;
        cellRange(QRectF(s.a, s.b).normalized(), cx0, cy0, cx1, cy1);
        for (int y = cy0; y <= cy1; ++y) {
            for (int x = cx0; x <= cx1; ++x)
                f(size_t(y) * size_t(m_columns) + size_t(x));
        }
    };
    // Counting one place further on makes the running sum give each cell's start: cells with 2, 0
    // and 3 pieces become 0, 2, 2, 5.
    for (const VisibilitySegment &s : m_segments)
        forCells(s, [&](size_t c) { ++counts[c + 1]; });
    for (size_t c = 1; c < counts.size(); ++c)
        counts[c] += counts[c - 1];
    m_cellStart = counts;
    m_cellItems.assign(size_t(counts.back()), 0);
    // The next free slot of each cell. Filling in segment order leaves every cell's list
    // ascending, which splitAtCrossings relies on.
    std::vector<int> fill(counts.begin(), counts.end() - 1);
    for (int i = 0; i < int(m_segments.size()); ++i)
        forCells(m_segments[size_t(i)], [&](size_t c) { m_cellItems[size_t(fill[c]++)] = i; });
}

void VisibilityScene::splitAtCrossings()
{
    std::vector<std::vector<Split>> splits(m_segments.size());
    const size_t cells = size_t(m_columns) * size_t(m_rows);
    for (size_t c = 0; c < cells; ++c) {
        const int begin = m_cellStart[c], end = m_cellStart[c + 1];
        for (int x = begin; x < end; ++x) {
            const int i = m_cellItems[size_t(x)];
            // As the list ascends without repeats, j is greater than i and no segment meets
            // itself. Two segments sharing several cells are compared once in each, so the same
            // cut can be recorded more than once.
            for (int y = x + 1; y < end; ++y) {
                const int j = m_cellItems[size_t(y)];
                meet(m_segments[size_t(i)], m_segments[size_t(j)], splits[size_t(i)],
                     splits[size_t(j)]);
            }
        }
    }
    std::vector<VisibilitySegment> pieces;
    pieces.reserve(m_segments.size());
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const VisibilitySegment &s = m_segments[i];
        std::vector<Split> &cut = splits[i];
        if (cut.empty()) {
            pieces.push_back(s);
            continue;
        }
        // Cuts were found in cell order; the walk below needs them in order from a to b.
        std::sort(cut.begin(), cut.end(), [](const Split &l, const Split &r) { return l.t < r.t; });
        QPointF from = s.a;
        for (const Split &k : cut) {
            // Drops repeated cuts and those too close to the previous one.
            if (std::hypot(k.at.x() - from.x(), k.at.y() - from.y()) <= Touch)
                continue;
            // Copies the obstacle and height of the whole segment; only the ends change.
            VisibilitySegment piece = s;
            piece.a = from;
            piece.b = k.at;
            pieces.push_back(piece);
            from = k.at;
        }
        if (std::hypot(s.b.x() - from.x(), s.b.y() - from.y()) > Touch) {
            VisibilitySegment piece = s;
            piece.a = from;
            piece.b = s.b;
            pieces.push_back(piece);
        }
    }
    m_segments.swap(pieces);
}

// Lists the pieces filed in the cells the rectangle touches, ascending and without repeats. Some
// may lie outside the rectangle itself, so callers test the exact geometry.
void VisibilityScene::query(const QRectF &rect, std::vector<int> &out) const
{
    out.clear();
    // The bounds are widened by a cell because a single wall parallel to an axis has bounds
    // without width or height, which would intersect nothing.
    if (m_columns == 0 || !rect.intersects(m_bounds.adjusted(-m_cell, -m_cell, m_cell, m_cell)))
        return;
    int x0, y0, x1, y1;
    cellRange(rect, x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const size_t c = size_t(y) * size_t(m_columns) + size_t(x);
            out.insert(out.end(), m_cellItems.begin() + m_cellStart[c],
                       m_cellItems.begin() + m_cellStart[c + 1]);
        }
    }
    // A piece is filed under every cell its bounding box covers, so it can turn up several times;
    // sorting brings the repeats together for unique.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
