// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelPlacement.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// How far out a label looks for a free spot: rings of candidates, each a
// label's height (and half its width) further from where it asked to be.
constexpr int Rings = 8;
constexpr int HideRings = 2;
// A name or a length that may be left out looks no further than this:
// drawn far from its camera or line it would belong to another.
constexpr int NearRings = 4;
// Their sideways steps are at most this many label heights: half the
// width of a long name would carry it off to a neighbour.
constexpr qreal SideStepHeights = 1.5;
// How many times over the labels must cover the view for it to count as
// crowded (see place()).
constexpr qreal CrowdedCover = 4.0;
// The most cells the raster of a crowded view has.
constexpr qint64 MaxFilledCells = 4LL * 1024 * 1024;

quint64 cellKey(int x, int y)
{
    return (quint64(quint32(x)) << 32) | quint32(y);
}

bool finite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height());
}

} // namespace

LabelPlacement::LabelPlacement(const QRectF &bounds, qreal gap)
    : m_bounds(bounds.normalized())
    , m_gap(std::isfinite(gap) && gap > 0 ? gap : 0.0)
{
}

void LabelPlacement::addMark(const QRectF &rect)
{
    if (rect.isEmpty() || !finite(rect))
        return;
    m_taken.append(rect);
}

int LabelPlacement::addLabel(const QRectF &rect, int rank, bool mayHide)
{
    Label label;
    label.home = rect;
    label.placed = rect;
    label.rank = rank;
    label.mayHide = mayHide;
    m_labels.append(label);
    return m_labels.size() - 1;
}

void LabelPlacement::setSpots(int i, const QVector<QRectF> &spots)
{
    if (i < 0 || i >= m_labels.size())
        return;
    Label &label = m_labels[i];
    label.spotsOnly = true;
    label.spots.clear();
    for (const QRectF &spot : spots) {
        if (!spot.isEmpty() && finite(spot))
            label.spots.append(spot);
    }
}

QPointF LabelPlacement::shift(int i) const
{
    if (i < 0 || i >= m_labels.size())
        return QPointF();
    return m_labels.at(i).placed.topLeft() - m_labels.at(i).home.topLeft();
}

QRectF LabelPlacement::placed(int i) const
{
    return i < 0 || i >= m_labels.size() ? QRectF() : m_labels.at(i).placed;
}

bool LabelPlacement::shown(int i) const
{
    return i >= 0 && i < m_labels.size() && m_labels.at(i).shown;
}

qreal LabelPlacement::uprightTurn(qreal angle)
{
    if (!std::isfinite(angle))
        return 0.0;
    qreal a = std::fmod(angle, 360.0);
    if (a < 0)
        a += 360.0;
    // Straight down (90) would read top to bottom; turned it reads upwards.
    return (a >= 90.0 && a < 270.0) ? 180.0 : 0.0;
}

QPointF LabelPlacement::freeSpot(const QVector<QPointF> &taken, const QPointF &start, qreal clearance)
{
    if (!(clearance > 0) || !std::isfinite(clearance))
        return start;
    auto isFree = [&](const QPointF &p) {
        for (const QPointF &t : taken) {
            const QPointF d = p - t;
            if (d.x() * d.x() + d.y() * d.y() < clearance * clearance * (1 - 1e-9))
                return false;
        }
        return true;
    };
    if (isFree(start))
        return start;
    for (int ring = 1; ring <= 20; ++ring) {
        const qreal r = ring * clearance;
        const QPointF steps[] = { { r, 0 }, { 0, r }, { r, r }, { -r, 0 }, { 0, -r },
                                  { -r, r }, { r, -r }, { -r, -r } };
        for (const QPointF &s : steps) {
            if (isFree(start + s))
                return start + s;
        }
    }
    return start + QPointF(21 * clearance, 0);
}

namespace {

// The part of line inside rect as parameters [t0, t1] of the line; false
// when none of it is.
bool clipped(const QLineF &line, const QRectF &rect, qreal *t0, qreal *t1)
{
    qreal lo = 0, hi = 1;
    const qreal d[2] = { line.dx(), line.dy() };
    const qreal p[2] = { line.x1(), line.y1() };
    const qreal min[2] = { rect.left(), rect.top() };
    const qreal max[2] = { rect.right(), rect.bottom() };
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-12) {
            if (p[axis] < min[axis] || p[axis] > max[axis])
                return false;
            continue;
        }
        qreal a = (min[axis] - p[axis]) / d[axis];
        qreal b = (max[axis] - p[axis]) / d[axis];
        if (a > b)
            std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        if (lo > hi)
            return false;
    }
    *t0 = lo;
    *t1 = hi;
    return true;
}

} // namespace

QVector<QRectF> LabelPlacement::besideEdge(const QLineF &edge, const QSizeF &size, qreal gap,
                                           const QPolygonF &outline, const QRectF &bounds)
{
    QVector<QRectF> outside;
    QVector<QRectF> inner;
    if (!std::isfinite(edge.x1()) || !std::isfinite(edge.y1()) || !std::isfinite(edge.x2())
        || !std::isfinite(edge.y2()) || !(size.width() > 0) || !(size.height() > 0)
        || !std::isfinite(size.width()) || !std::isfinite(size.height()))
        return outside;
    if (!std::isfinite(gap) || gap < 0)
        gap = 0;
    qreal t0 = 0, t1 = 1;
    if (!bounds.isEmpty() && !clipped(edge, bounds.normalized(), &t0, &t1))
        return outside;
    // The edge's normal; a zero-length edge takes straight up.
    QPointF normal(0, -1);
    const qreal length = edge.length();
    if (length > 0)
        normal = QPointF(edge.dy(), -edge.dx()) / length;
    // From the edge to the label's middle: half the label across the edge
    // and the gap, so no corner of it reaches the edge's line.
    const qreal reach = std::abs(normal.x()) * size.width() / 2 + std::abs(normal.y()) * size.height() / 2 + gap;
    static const qreal alongEdge[] = { 0.5, 0.35, 0.65, 0.2, 0.8 };
    for (qreal t : alongEdge) {
        const QPointF at = edge.pointAt(t0 + (t1 - t0) * t);
        for (qreal side : { 1.0, -1.0 }) {
            const QPointF middle = at + normal * (side * reach);
            const QRectF spot(middle - QPointF(size.width() / 2, size.height() / 2), size);
            if (outline.size() >= 3 && outline.containsPoint(middle, Qt::OddEvenFill))
                inner.append(spot);
            else
                outside.append(spot);
        }
    }
    return outside + inner;
}

QRectF LabelPlacement::inside(const QRectF &r) const
{
    if (m_bounds.isEmpty())
        return r;
    QRectF out = r;
    if (out.width() <= m_bounds.width()) {
        if (out.left() < m_bounds.left())
            out.moveLeft(m_bounds.left());
        else if (out.right() > m_bounds.right())
            out.moveRight(m_bounds.right());
    } else {
        out.moveLeft(m_bounds.left());
    }
    if (out.height() <= m_bounds.height()) {
        if (out.top() < m_bounds.top())
            out.moveTop(m_bounds.top());
        else if (out.bottom() > m_bounds.bottom())
            out.moveBottom(m_bounds.bottom());
    } else {
        out.moveTop(m_bounds.top());
    }
    return out;
}

template <typename Visit>
void LabelPlacement::eachNear(const QRectF &r, Visit visit) const
{
    const int x0 = int(std::floor(r.left() / m_cell));
    const int x1 = int(std::floor(r.right() / m_cell));
    const int y0 = int(std::floor(r.top() / m_cell));
    const int y1 = int(std::floor(r.bottom() / m_cell));
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            const auto it = m_grid.constFind(cellKey(x, y));
            if (it == m_grid.cend())
                continue;
            for (int t : it.value()) {
                if (!visit(t))
                    return;
            }
        }
    }
}

qreal LabelPlacement::overlap(const QRectF &r) const
{
    const QRectF grown = r.adjusted(-m_gap, -m_gap, m_gap, m_gap);
    qreal area = 0;
    if (m_seenAt.size() < m_taken.size())
        m_seenAt.resize(m_taken.size() + 64);
    ++m_test;
    eachNear(grown, [&](int t) {
        if (m_seenAt[t] != m_test) {
            m_seenAt[t] = m_test;
            const QRectF common = grown & m_taken.at(t);
            if (!common.isEmpty())
                area += common.width() * common.height();
        }
        return true;
    });
    return area;
}

bool LabelPlacement::blocked(const QRectF &r) const
{
    const QRectF grown = r.adjusted(-m_gap, -m_gap, m_gap, m_gap);
    if (m_crowded)
        return filled(grown);
    bool met = false;
    eachNear(grown, [&](int t) {
        met = grown.intersects(m_taken.at(t));
        return !met;
    });
    return met;
}

bool LabelPlacement::fillRange(const QRectF &r, QRect *cells) const
{
    const QRectF part = r & m_bounds;
    if (part.isEmpty())
        return false;
    auto column = [this](qreal x) {
        return std::clamp(int(std::floor((x - m_bounds.left()) / m_fillCell)), 0, m_fillColumns - 1);
    };
    auto row = [this](qreal y) {
        return std::clamp(int(std::floor((y - m_bounds.top()) / m_fillCell)), 0, m_fillRows - 1);
    };
    *cells = QRect(QPoint(column(part.left()), row(part.top())), QPoint(column(part.right()), row(part.bottom())));
    return true;
}

void LabelPlacement::fill(const QRectF &r)
{
    QRect cells;
    if (!fillRange(r, &cells))
        return;
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        std::fill_n(m_filled.begin() + qsizetype(y) * m_fillColumns + cells.left(), cells.width(), quint8(1));
}

bool LabelPlacement::filled(const QRectF &r) const
{
    QRect cells;
    if (!fillRange(r, &cells))
        return false;
    for (int y = cells.top(); y <= cells.bottom(); ++y) {
        const quint8 *row = m_filled.constData() + qsizetype(y) * m_fillColumns;
        if (std::any_of(row + cells.left(), row + cells.right() + 1, [](quint8 c) { return c != 0; }))
            return true;
    }
    return false;
}

void LabelPlacement::enter(const QRectF &r)
{
    if (m_crowded) {
        fill(r);
        return;
    }
    const int index = m_taken.size();
    m_taken.append(r);
    const int x0 = int(std::floor(r.left() / m_cell));
    const int x1 = int(std::floor(r.right() / m_cell));
    const int y0 = int(std::floor(r.top() / m_cell));
    const int y1 = int(std::floor(r.bottom() / m_cell));
    // A huge mark (wider than the area shown) is not worth a thousand cells.
    if (qint64(x1 - x0 + 1) * (y1 - y0 + 1) > 4096)
        return;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            m_grid[cellKey(x, y)].append(index);
}

void LabelPlacement::place()
{
    // Cells a few labels across: most tests meet only a handful of rects.
    qreal tallest = 0;
    for (const Label &l : qAsConst(m_labels))
        if (finite(l.home))
            tallest = std::max(tallest, std::max(l.home.height(), l.home.width() / 4));
    m_cell = tallest > 0 ? tallest * 4 : 1.0;

    // A view so full that its labels would cover it several times over even
    // packed edge to edge (far out on a large plan): every label is then one
    // that may be left out, and shows only where it stands free at home (or
    // on one of its spots). The plan shows as many texts as the area holds,
    // and the pass stays quick however many there are.
    m_crowded = false;
    if (!m_bounds.isEmpty() && finite(m_bounds)) {
        qreal area = 0;
        for (const Label &l : qAsConst(m_labels)) {
            if (finite(l.home) && m_bounds.intersects(l.home))
                area += (l.home.width() + m_gap) * (l.home.height() + m_gap);
        }
        m_crowded = area > CrowdedCover * m_bounds.width() * m_bounds.height();
    }

    // A crowded view is kept as a raster of taken cells, a quarter of a
    // label high: every test then looks at the cells under one label,
    // however many rectangles lie there.
    m_filled.clear();
    if (m_crowded) {
        m_fillCell = m_cell / 16;
        while (qint64(std::ceil(m_bounds.width() / m_fillCell)) * qint64(std::ceil(m_bounds.height() / m_fillCell))
               > MaxFilledCells)
            m_fillCell *= 2;
        m_fillColumns = std::max(1, int(std::ceil(m_bounds.width() / m_fillCell)));
        m_fillRows = std::max(1, int(std::ceil(m_bounds.height() / m_fillCell)));
        m_filled.fill(0, m_fillColumns * m_fillRows);
    }

    const QVector<QRectF> marks = m_taken;
    m_taken.clear();
    m_grid.clear();
    m_taken.reserve(marks.size() + m_labels.size());
    m_seenAt.fill(0);
    m_seenAt.resize(marks.size() + m_labels.size() + 64);
    m_test = 0;
    for (const QRectF &m : marks)
        enter(m);

    QVector<int> order(m_labels.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return m_labels.at(a).rank < m_labels.at(b).rank; });

    for (int i : qAsConst(order))
        placeLabel(m_labels[i]);
}

void LabelPlacement::placeLabel(Label &label)
{
    const QRectF home = label.home;
    label.placed = home;
    label.shown = true;
    if (home.isEmpty() || !finite(home))
        return;
    // A label well away from the area shown is not seen; pulling it in
    // would show it beside nothing it belongs to.
    if (!m_bounds.isEmpty() && !m_bounds.intersects(home) && !label.spotsOnly)
        return;
    const bool mayHide = label.mayHide || m_crowded;
    QRectF best;
    qreal bestOverlap = -1;
    auto take = [&](const QRectF &r) {
        // A label that may be left out needs a free spot, not the least bad
        // one: the first rectangle in the way settles it.
        const qreal o = mayHide ? qreal(blocked(r)) : overlap(r);
        if (bestOverlap < 0 || o < bestOverlap) {
            best = r;
            bestOverlap = o;
        }
        return o <= 0;
    };
    bool free = false;
    if (label.spotsOnly) {
        // Only where it belongs, and whole in view: a spot pulled in from
        // the edge would sit on what it stands beside.
        for (const QRectF &spot : qAsConst(label.spots)) {
            if (!m_bounds.isEmpty() && !m_bounds.contains(spot))
                continue;
            if ((free = take(spot)))
                break;
        }
        if (bestOverlap < 0) {
            label.shown = !mayHide;
            if (!mayHide)
                enter(label.placed);
            return;
        }
    } else {
        const qreal sy = home.height() + m_gap;
        const qreal sx = label.mayHide && label.rank < RankRange
            ? std::min(home.width() / 2, SideStepHeights * home.height()) + m_gap
            : home.width() / 2 + m_gap;
        free = take(inside(home));
        // A range figure looks close by only: it belongs at its band's
        // edge, and in a crowd the far rings cost the most and help the
        // least.
        const int rings = m_crowded       ? 0
                        : !label.mayHide ? Rings
                        : label.rank >= RankRange ? HideRings
                                                  : NearRings;
        for (int ring = 1; ring <= rings && !free; ++ring) {
            const qreal x = ring * sx;
            const qreal y = ring * sy;
            const QPointF steps[] = { { 0, -y }, { 0, y }, { x, 0 }, { -x, 0 },
                                      { x, -y }, { -x, -y }, { x, y }, { -x, y } };
            for (const QPointF &s : steps) {
                if (take(inside(home.translated(s.x(), s.y())))) {
                    free = true;
                    break;
                }
            }
        }
    }
    if (!free && mayHide) {
        label.shown = false;
        return;
    }
    label.placed = best;
    enter(best);
}
