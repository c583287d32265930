// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef GEOSGEOMETRY_H
#define GEOSGEOMETRY_H

#include "CoveragePolygon.h"

#include <QRectF>

#include <geos_c.h>

#include <vector>

class GeosContext;

// Owns one geometry of the geometry library, made and destroyed through a
// GeosContext. Move-only. An operation that the library cannot carry out
// returns a null geometry (isNull()); the context then holds the reason.
//
// A geometry may move to another thread: adopt() hands it to that thread's
// context, which from then on is the only one that touches it. Every
// context must outlive the geometries it holds.
class GeosGeometry
{
public:
    GeosGeometry() = default;
    GeosGeometry(GeosContext &context, GEOSGeometry *geometry);
    ~GeosGeometry();
    GeosGeometry(GeosGeometry &&other) noexcept;
    GeosGeometry &operator=(GeosGeometry &&other) noexcept;
    GeosGeometry(const GeosGeometry &) = delete;
    GeosGeometry &operator=(const GeosGeometry &) = delete;

    // Building.
    static GeosGeometry empty(GeosContext &context);
    static GeosGeometry polygon(GeosContext &context, const CoveragePolygon &polygon);
    // The polygons as one multipolygon, taken as they are: they must not
    // overlap (use unaryUnion for ones that may).
    static GeosGeometry multiPolygon(GeosContext &context, const CoverageRegion &region);
    // A convex quadrilateral or any simple ring, no holes.
    static GeosGeometry ring(GeosContext &context, const QPointF *points, int count);
    // Merges all parts as a balanced tree of unions; parts are consumed.
    static GeosGeometry unaryUnion(GeosContext &context, std::vector<GeosGeometry> &&parts);

    bool isNull() const { return m_geometry == nullptr; }
    bool isEmpty() const;
    GEOSGeometry *get() const { return m_geometry; }
    GeosContext *context() const { return m_context; }
    GeosGeometry clone() const;
    void adopt(GeosContext &context) { m_context = &context; }

    double area() const;
    // Bounding box; a null rectangle for an empty or null geometry.
    QRectF bounds() const;
    // Whether the geometry is valid; when it is not and reason is given,
    // the library's explanation.
    bool isValid(QString *reason = nullptr) const;

    // Overlay operations. An invalid operand (a ring that touches itself
    // after floating-point rounding) is repaired once and the operation
    // tried again before the result is given up as null.
    GeosGeometry intersection(const GeosGeometry &other) const;
    GeosGeometry united(const GeosGeometry &other) const;
    GeosGeometry difference(const GeosGeometry &other) const;
    GeosGeometry clippedToRect(const QRectF &rect) const;
    GeosGeometry madeValid() const;
    // Only the polygonal parts (a repair may leave lines and points).
    GeosGeometry polygonalPart() const;

    // The polygons, holes included, as plain rings.
    CoverageRegion polygons() const;

private:
    GeosContext *m_context = nullptr;
    GEOSGeometry *m_geometry = nullptr;
};

#endif // GEOSGEOMETRY_H
