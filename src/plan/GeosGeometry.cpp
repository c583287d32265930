// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeosGeometry.h"

#include "GeosContext.h"

#include <utility>

namespace {

// Grid of the snap-rounded fallback, m: far below anything drawn or
// summed, far above the rounding of coordinates of a few km.
constexpr double SnapGrid = 1e-6;

// A ring as the library wants it: closed, at least four points. Fewer
// than three distinct corners make no ring.
GEOSGeometry *makeLinearRing(GEOSContextHandle_t h, const QPointF *points, int count)
{
    // Coordinates are stored as x, y pairs, and a point equal to the one before it is skipped.
    // Corners A, A, B, C, A become A, B, C once the closing point is dropped, and A, B, C, A when
    // the ring is closed again.
    std::vector<double> xy;
    xy.reserve(size_t(count + 1) * 2);
    for (int i = 0; i < count; ++i) {
        const QPointF &p = points[i];
        if (!xy.empty() && xy[xy.size() - 2] == p.x() && xy[xy.size() - 1] == p.y())
            continue;
        xy.push_back(p.x());
        xy.push_back(p.y());
    }
    // Drop a repeated closing point; it is added back below.
    if (xy.size() >= 4 && xy[0] == xy[xy.size() - 2] && xy[1] == xy[xy.size() - 1]) {
        xy.pop_back();
        xy.pop_back();
    }
    if (xy.size() < 6)
        return nullptr;
    xy.push_back(xy[0]);
    xy.push_back(xy[1]);
    // The two zeros say that the buffer carries no Z and no M values.
    GEOSCoordSequence *seq = GEOSCoordSeq_copyFromBuffer_r(h, xy.data(), xy.size() / 2, 0, 0);
    if (!seq)
        return nullptr;
    return GEOSGeom_createLinearRing_r(h, seq); // takes the sequence
}

// Reads a library ring back as an open one by leaving out the closing point: 5 stored points give
// 4 corners. A ring that cannot be read, or has fewer than 4 points, comes back empty.
QPolygonF ringPoints(GEOSContextHandle_t h, const GEOSGeometry *ring)
{
    QPolygonF out;
    const GEOSCoordSequence *seq = GEOSGeom_getCoordSeq_r(h, ring);
    unsigned int size = 0;
    if (!seq || !GEOSCoordSeq_getSize_r(h, seq, &size) || size < 4)
        return out;
    std::vector<double> xy(size_t(size) * 2);
    if (!GEOSCoordSeq_copyToBuffer_r(h, seq, xy.data(), 0, 0))
        return out;
    out.reserve(int(size) - 1);
    for (unsigned int i = 0; i + 1 < size; ++i)
        out.append(QPointF(xy[2 * i], xy[2 * i + 1]));
    return out;
}

// Walks nested collections depth first and appends the polygons it finds to out, passing over
// lines and points. Nothing is cleared first, so the recursion can share one list.
void collectPolygons(GEOSContextHandle_t h, const GEOSGeometry *g, CoverageRegion &out)
{
    const int type = GEOSGeomTypeId_r(h, g);
    if (type == GEOS_POLYGON) {
        if (GEOSisEmpty_r(h, g) == 1)
            return;
        CoveragePolygon p;
        p.outer = ringPoints(h, GEOSGetExteriorRing_r(h, g));
        const int holes = GEOSGetNumInteriorRings_r(h, g);
        for (int i = 0; i < holes; ++i)
            p.holes.append(ringPoints(h, GEOSGetInteriorRingN_r(h, g, i)));
        if (p.outer.size() >= 3)
            out.append(p);
    } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        const int n = GEOSGetNumGeometries_r(h, g);
        for (int i = 0; i < n; ++i)
            collectPolygons(h, GEOSGetGeometryN_r(h, g, i), out);
    }
}

// The same walk as collectPolygons(), but yielding library geometries. What GEOSGetGeometryN_r
// returns still belongs to its parent, so the polygons are cloned, and the caller must take
// ownership of the clones.
void collectPolygonal(GEOSContextHandle_t h, const GEOSGeometry *g, std::vector<GEOSGeometry *> &out)
{
    const int type = GEOSGeomTypeId_r(h, g);
    if (type == GEOS_POLYGON) {
        if (GEOSisEmpty_r(h, g) != 1)
            out.push_back(GEOSGeom_clone_r(h, g));
    } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        const int n = GEOSGetNumGeometries_r(h, g);
        for (int i = 0; i < n; ++i)
            collectPolygonal(h, GEOSGetGeometryN_r(h, g, i), out);
    }
}

// Returns null when the outer ring cannot be built, while a hole that cannot be built is just left
// out.
GEOSGeometry *makePolygon(GEOSContextHandle_t h, const CoveragePolygon &polygon)
{
    GEOSGeometry *shell = makeLinearRing(h, polygon.outer.constData(), polygon.outer.size());
    if (!shell)
        return nullptr;
    std::vector<GEOSGeometry *> holes;
    for (const QPolygonF &ring : polygon.holes) {
        if (GEOSGeometry *hole = makeLinearRing(h, ring.constData(), ring.size()))
            holes.push_back(hole);
    }
    // The library takes over the shell and the holes, so they must not be freed here; the pointer
    // array itself stays with the vector.
    return GEOSGeom_createPolygon_r(h, shell, holes.empty() ? nullptr : holes.data(),
                                    unsigned(holes.size()));
}

} // namespace

GeosGeometry::GeosGeometry(GeosContext &context, GEOSGeometry *geometry)
    : m_context(&context)
    , m_geometry(geometry)
{
}

GeosGeometry::~GeosGeometry()
{
    if (m_geometry)
        GEOSGeom_destroy_r(m_context->handle(), m_geometry);
}

// The source is left null, so its destructor frees nothing.
GeosGeometry::GeosGeometry(GeosGeometry &&other) noexcept
    : m_context(other.m_context)
    , m_geometry(std::exchange(other.m_geometry, nullptr))
{
}

GeosGeometry &GeosGeometry::operator=(GeosGeometry &&other) noexcept
{
    // Without this check a self-move would destroy the geometry it is about to keep. The old
    // geometry has to go before m_context is replaced, since it is destroyed through its own
    // context.
    if (this != &other) {
        if (m_geometry)
            GEOSGeom_destroy_r(m_context->handle(), m_geometry);
        m_context = other.m_context;
        m_geometry = std::exchange(other.m_geometry, nullptr);
    }
    return *this;
}

GeosGeometry GeosGeometry::empty(GeosContext &context)
{
    return GeosGeometry(context, GEOSGeom_createEmptyPolygon_r(context.handle()));
}

GeosGeometry GeosGeometry::polygon(GeosContext &context, const CoveragePolygon &polygon)
{
    GEOSGeometry *g = makePolygon(context.handle(), polygon);
    // An unusable ring counts as no ground, not as a failed operation, so the result is empty
    // instead of null and can still take part in overlays.
    if (!g)
        return empty(context);
    return GeosGeometry(context, g);
}

GeosGeometry GeosGeometry::multiPolygon(GeosContext &context, const CoverageRegion &region)
{
    GEOSContextHandle_t h = context.handle();
    std::vector<GEOSGeometry *> parts;
    parts.reserve(size_t(region.size()));
    for (const CoveragePolygon &p : region) {
        if (GEOSGeometry *g = makePolygon(h, p))
            parts.push_back(g);
    }
    if (parts.empty())
        return empty(context);
    // A single usable polygon is returned as a plain polygon, so callers must not count on the
    // multipolygon type.
    if (parts.size() == 1)
        return GeosGeometry(context, parts.front());
    return GeosGeometry(context, GEOSGeom_createCollection_r(h, GEOS_MULTIPOLYGON, parts.data(),
                                                             unsigned(parts.size())));
}

GeosGeometry GeosGeometry::ring(GeosContext &context, const QPointF *points, int count)
{
    GEOSContextHandle_t h = context.handle();
    GEOSGeometry *shell = makeLinearRing(h, points, count);
    if (!shell)
        return empty(context);
    return GeosGeometry(context, GEOSGeom_createPolygon_r(h, shell, nullptr, 0));
}

GeosGeometry GeosGeometry::unaryUnion(GeosContext &context, std::vector<GeosGeometry> &&parts)
{
    // A balanced tree of pairwise unions. The library's own cascaded union
    // (in the version Debian 12 ships) can drop ground where parts merely
    // touch - three valid multipolygons gave 19,182 m² for 22,660 - so it
    // is not used; each pairwise overlay here falls back to snap-rounding.
    std::vector<GeosGeometry> level;
    level.reserve(parts.size());
    for (GeosGeometry &p : parts) {
        if (p.isNull() || p.isEmpty())
            continue;
        // Parts may have been made in other threads' contexts. From here on this context works on
        // them and destroys them, so no other thread may still be using them.
        p.adopt(context);
        level.push_back(std::move(p));
    }
    parts.clear();
    if (level.empty())
        return empty(context);
    // Each pass halves the list: 5 parts become 3, then 2, then 1, with an odd last part moving up
    // unmerged.
    while (level.size() > 1) {
        std::vector<GeosGeometry> up;
        up.reserve((level.size() + 1) / 2);
        for (size_t i = 0; i + 1 < level.size(); i += 2) {
            GeosGeometry u = level[i].united(level[i + 1]);
            if (u.isNull())
                u = std::move(level[i]); // not even snapped: keep what can be kept
            up.push_back(std::move(u));
        }
        if (level.size() % 2)
            up.push_back(std::move(level.back()));
        // After the swap, up holds the consumed level and frees it at the end of the pass.
        level.swap(up);
    }
    // The type cannot be copied and front() yields a reference, so the result has to be moved out.
    return std::move(level.front());
}

// Null counts as empty here, so isNull() is what tells a failed operation from one that left no
// ground. The library answers 2 on an error, hence the test for exactly 1.
bool GeosGeometry::isEmpty() const
{
    return !m_geometry || GEOSisEmpty_r(m_context->handle(), m_geometry) == 1;
}

// The copy belongs to the same context as the original; adopt() it before another thread works on
// it.
GeosGeometry GeosGeometry::clone() const
{
    if (!m_geometry)
        return GeosGeometry();
    return GeosGeometry(*m_context, GEOSGeom_clone_r(m_context->handle(), m_geometry));
}

// Gives 0 for a null geometry and for a failed call as well as for an empty one.
double GeosGeometry::area() const
{
    double a = 0.0;
    if (!m_geometry || !GEOSArea_r(m_context->handle(), m_geometry, &a))
        return 0.0;
    return a;
}

QRectF GeosGeometry::bounds() const
{
    if (isEmpty())
        return QRectF();
    GEOSContextHandle_t h = m_context->handle();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!GEOSGeom_getXMin_r(h, m_geometry, &x0) || !GEOSGeom_getYMin_r(h, m_geometry, &y0)
        || !GEOSGeom_getXMax_r(h, m_geometry, &x1) || !GEOSGeom_getYMax_r(h, m_geometry, &y1))
        return QRectF();
    // The smallest y becomes top(), as in Qt's y-down convention, and clippedToRect() reads
    // rectangles the same way.
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

bool GeosGeometry::isValid(QString *reason) const
{
    // A null geometry is reported as not valid and leaves reason untouched.
    if (!m_geometry)
        return false;
    GEOSContextHandle_t h = m_context->handle();
    if (GEOSisValid_r(h, m_geometry) == 1)
        return true;
    if (reason) {
        char *text = GEOSisValidReason_r(h, m_geometry);
        *reason = text ? QString::fromUtf8(text) : QString();
        // The text was allocated by the library and must be released through it, after it has been
        // copied.
        GEOSFree_r(h, text);
    }
    return false;
}

namespace {

using BinaryOp = GEOSGeometry *(*)(GEOSContextHandle_t, const GEOSGeometry *, const GEOSGeometry *);
using BinaryPrecOp = GEOSGeometry *(*)(GEOSContextHandle_t, const GEOSGeometry *, const GEOSGeometry *, double);

// Overlays of areas are areas: lines and points where two regions only
// touch are dropped, so that every result can be the input of the next.
GeosGeometry areasOnly(GeosContext &context, GEOSGeometry *r)
{
    // Taking ownership first means r is freed when polygonalPart() supplies a new geometry in its
    // place. A collection of one polygon and one line, for example, comes back as the polygon
    // alone.
    GeosGeometry g(context, r);
    if (!r)
        return g;
    const int type = GEOSGeomTypeId_r(context.handle(), r);
    if (type == GEOS_POLYGON || type == GEOS_MULTIPOLYGON)
        return g;
    return g.polygonalPart();
}

// Makes up to three attempts: plain floating point, the same operation on the 1e-6 m grid, then
// the grid again with repaired operands. The result is null when an operand is null or the last
// attempt fails too.
GeosGeometry overlay(BinaryOp op, BinaryPrecOp snapped, const GeosGeometry &a, const GeosGeometry &b)
{
    if (a.isNull() || b.isNull())
        return GeosGeometry();
    // The result belongs to a's context, and b is read through that handle as well, so both
    // operands must be free for the calling thread.
    GeosContext &context = *a.context();
    GEOSContextHandle_t h = context.handle();
    if (GEOSGeometry *r = op(h, a.get(), b.get()))
        return areasOnly(context, r);
    // Floating-point overlay can meet edges that cross without a node
    // between them; snap-rounding to a fine grid cannot.
    if (GEOSGeometry *r = snapped(h, a.get(), b.get(), SnapGrid))
        return areasOnly(context, r);
    // Left: an operand that is not valid (a ring touching itself).
    GeosGeometry va = a.madeValid().polygonalPart();
    GeosGeometry vb = b.madeValid().polygonalPart();
    // The repaired copy of b was made in b's context, which may be a different one; from here it
    // is used and destroyed through a's.
    vb.adopt(context);
    if (va.isNull() || vb.isNull())
        return GeosGeometry();
    // A null result passes through areasOnly() unchanged and reaches the caller as a null
    // geometry.
    return areasOnly(context, snapped(h, va.get(), vb.get(), SnapGrid));
}

} // namespace

GeosGeometry GeosGeometry::intersection(const GeosGeometry &other) const
{
    return overlay(&GEOSIntersection_r, &GEOSIntersectionPrec_r, *this, other);
}

GeosGeometry GeosGeometry::united(const GeosGeometry &other) const
{
    return overlay(&GEOSUnion_r, &GEOSUnionPrec_r, *this, other);
}

GeosGeometry GeosGeometry::difference(const GeosGeometry &other) const
{
    return overlay(&GEOSDifference_r, &GEOSDifferencePrec_r, *this, other);
}

// Left, top, right and bottom are passed as xmin, ymin, xmax and ymax, so the rectangle must be
// normalised. The library's fast clip does not promise a valid result, and none of overlay()'s
// fallbacks apply here.
GeosGeometry GeosGeometry::clippedToRect(const QRectF &rect) const
{
    if (!m_geometry)
        return GeosGeometry();
    return GeosGeometry(*m_context, GEOSClipByRect_r(m_context->handle(), m_geometry, rect.left(),
                                                     rect.top(), rect.right(), rect.bottom()));
}

// A repair can change the type: a bow-tie ring becomes a multipolygon of two triangles. Callers
// that need areas follow it with polygonalPart(), as overlay() does.
GeosGeometry GeosGeometry::madeValid() const
{
    if (!m_geometry)
        return GeosGeometry();
    return GeosGeometry(*m_context, GEOSMakeValid_r(m_context->handle(), m_geometry));
}

GeosGeometry GeosGeometry::polygonalPart() const
{
    if (!m_geometry)
        return GeosGeometry();
    GEOSContextHandle_t h = m_context->handle();
    const int type = GEOSGeomTypeId_r(h, m_geometry);
    // Geometries that are already areas are copied unmerged, so the caller gets an object of its
    // own in every case.
    if (type == GEOS_POLYGON || type == GEOS_MULTIPOLYGON)
        return clone();
    std::vector<GEOSGeometry *> parts;
    collectPolygonal(h, m_geometry, parts);
    if (parts.empty())
        return empty(*m_context);
    if (parts.size() == 1)
        return GeosGeometry(*m_context, parts.front());
    // The parts of one valid collection do not overlap; merge them anyway,
    // a repair may leave polygons that share edges.
    std::vector<GeosGeometry> polygons;
    polygons.reserve(parts.size());
    // Each clone gets an owner here, since unaryUnion() consumes GeosGeometry objects, not raw
    // pointers.
    for (GEOSGeometry *g : parts)
        polygons.emplace_back(*m_context, g);
    return unaryUnion(*m_context, std::move(polygons));
}

// A null geometry gives an empty region, just like one without polygons; test isNull() first where
// the difference matters.
CoverageRegion GeosGeometry::polygons() const
{
    CoverageRegion out;
    if (m_geometry)
        collectPolygons(m_context->handle(), m_geometry, out);
    return out;
}
