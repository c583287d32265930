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
constexpr int MaxIcons = 20000;

enum Limit { NoLimit, CameraLimit, LineLimit, PolygonLimit, VertexLimit, IconLimit };

// How many of each kind a plan holds, or a step adds.
struct Counts
{
    int cameras = 0;
    int lines = 0;
    int polygons = 0;
    int vertices = 0;
    int icons = 0;

    Counts &operator+=(const Counts &o)
    {
        cameras += o.cameras;
        lines += o.lines;
        polygons += o.polygons;
        vertices += o.vertices;
        icons += o.icons;
        return *this;
    }
    bool isEmpty() const { return cameras <= 0 && lines <= 0 && polygons <= 0 && vertices <= 0 && icons <= 0; }
};

constexpr int maximum(Limit limit)
{
    switch (limit) {
    case CameraLimit: return MaxCameras;
    case LineLimit: return MaxLines;
    case PolygonLimit: return MaxPolygons;
    case VertexLimit: return MaxPolygonVertices;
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
    case IconLimit: return counts.icons;
    case NoLimit: break;
    }
    return 0;
}

// The first limit a plan holding counts would be past; NoLimit when it is
// within all of them.
constexpr Limit passed(const Counts &counts)
{
    for (Limit limit : {CameraLimit, LineLimit, PolygonLimit, VertexLimit, IconLimit}) {
        if (countOf(counts, limit) > maximum(limit))
            return limit;
    }
    return NoLimit;
}

} // namespace PlanLimits

Q_DECLARE_METATYPE(PlanLimits::Limit)

#endif // PLANLIMITS_H
