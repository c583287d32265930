// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANLIMITS_H
#define PLANLIMITS_H

#include <QMetaType>

// How much one plan may hold: what the plan view opens, shows and edits at
// speed, and what a plan file may carry. The reader refuses a file with
// more, the writer a plan with more, and the plan itself refuses a step
// that would take it past one of them, so every plan the window holds can
// be saved and opened again.
namespace PlanLimits {

constexpr int MaxCameras = 5000;
constexpr int MaxLines = 20000;
constexpr int MaxPolygons = 5000;
// The corners of all polygons together.
constexpr int MaxPolygonVertices = 200000;
constexpr int MaxPolylines = 5000;
// The corners of all polylines together.
constexpr int MaxPolylineVertices = 200000;
constexpr int MaxIcons = 20000;

enum Limit {
    NoLimit,
    CameraLimit,
    LineLimit,
    PolygonLimit,
    VertexLimit,
    PolylineLimit,
    PolylineVertexLimit,
    IconLimit
};

// How many of each kind a plan holds, or a step adds.
struct Counts
{
    int cameras = 0;
    int lines = 0;
    int polygons = 0;
    int vertices = 0;
    int polylines = 0;
    int polylineVertices = 0;
    int icons = 0;

    Counts &operator+=(const Counts &o)
    {
        cameras += o.cameras;
        lines += o.lines;
        polygons += o.polygons;
        vertices += o.vertices;
        polylines += o.polylines;
        polylineVertices += o.polylineVertices;
        icons += o.icons;
        return *this;
    }
    bool isEmpty() const
    {
        return cameras <= 0 && lines <= 0 && polygons <= 0 && vertices <= 0 && polylines <= 0
            && polylineVertices <= 0 && icons <= 0;
    }
};

constexpr int maximum(Limit limit)
{
    switch (limit) {
    case CameraLimit: return MaxCameras;
    case LineLimit: return MaxLines;
    case PolygonLimit: return MaxPolygons;
    case VertexLimit: return MaxPolygonVertices;
    case PolylineLimit: return MaxPolylines;
    case PolylineVertexLimit: return MaxPolylineVertices;
    case IconLimit: return MaxIcons;
    case NoLimit: break;
    }
    return 0;
}

constexpr int countOf(const Counts &counts, Limit limit)
{
    switch (limit) {
    case CameraLimit: return counts.cameras;
    case LineLimit: return counts.lines;
    case PolygonLimit: return counts.polygons;
    case VertexLimit: return counts.vertices;
    case PolylineLimit: return counts.polylines;
    case PolylineVertexLimit: return counts.polylineVertices;
    case IconLimit: return counts.icons;
    case NoLimit: break;
    }
    return 0;
}

constexpr Limit AllLimits[] = {CameraLimit,   LineLimit,           PolygonLimit, VertexLimit,
                               PolylineLimit, PolylineVertexLimit, IconLimit};

} // namespace PlanLimits

Q_DECLARE_METATYPE(PlanLimits::Limit)

#endif // PLANLIMITS_H
