// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterPlanInput.h"

#include "CoveragePlanInput.h"
#include "PlanModel.h"

#include <algorithm>
#include <cmath>

// Carries a site plan over into the cameras, obstacles and perimeter lines of the check, in metres
// with y up. fromModel collects the plan's cameras and shapes and hands them to build, which
// converts each point with toMetres; toScene and directionOf lead back to the plan. Without a
// positive scale there is no way back, so the origin is returned here.
QPointF PerimeterPlanInput::toScene(const QPointF &metres) const
{
    if (!(metresPerPixel > 0.0))
        return QPointF();
    return QPointF(metres.x(), -metres.y()) / metresPerPixel;
}

// Both systems turn opposite ways, so the sign flips and the result is brought into [0, 360): a
// heading of 90 becomes -90, then 270.
double PerimeterPlanInput::directionOf(double heading)
{
    double a = std::fmod(-heading, 360.0);
    if (a < 0.0)
        a += 360.0;
    if (a >= 360.0)
        a = 0.0;
    return a;
}

PerimeterCamera PerimeterPlanInput::camera(const ipcInfo &info, const QPointF &metres)
{
    PerimeterCamera c;
    c.view = CoveragePlanInput::camera(info, metres);
    c.pitch = info.pitchAngle;
    c.verticalFov = info.verticalFov;
    return c;
}

PerimeterPlanInput PerimeterPlanInput::build(const QList<PlanCamera> &cameras, const QList<PlanShape> &shapes,
                                             double metresPerPixel)
{
    PerimeterPlanInput in;
    // Written as a negated comparison so that a scale that is not a number is turned away as well.
    if (!(metresPerPixel > 0.0) || !std::isfinite(metresPerPixel))
        return in;
    in.metresPerPixel = metresPerPixel;
    for (const PlanCamera &pc : cameras) {
        PerimeterCamera c = camera(pc.info, in.toMetres(pc.position));
        c.view = CoveragePlanInput::camera(pc, in.toMetres(pc.position));
        // Set after the view is replaced, which would overwrite it; the id is then the camera's
        // index in the list.
        c.view.id = int(in.cameras.size());
        in.cameras.push_back(c);
    }
    int counted[3] = {0, 0, 0}; // lines, polygons, polylines
    for (const PlanShape &s : shapes) {
        const bool polygon = s.kind == PlanShape::Polygon;
        // Counts each shape of the kind, marked or not: for a line, a polygon and another line,
        // the second line is number 2.
        const int number = ++counted[std::clamp(int(s.kind), 0, 2)];
        QPolygonF metres;
        metres.reserve(s.points.size());
        for (const QPointF &p : s.points)
            metres.append(in.toMetres(p));
        if (s.marks.obstacle) {
            VisibilityObstacle o;
            o.id = int(in.obstacles.size());
            o.points = metres;
            o.closed = polygon && metres.size() >= 3;
            o.fullHeight = s.marks.fullHeight;
            o.height = s.marks.height;
            in.obstacles.push_back(o);
        }
        // Not an alternative to the obstacle branch: a shape with both marks enters both lists.
        // lines and perimeters grow together, so a line's id also indexes its perimeter.
        if (s.marks.perimeter) {
            PerimeterLine l;
            l.id = int(in.lines.size());
            l.points = metres;
            l.closed = polygon;
            in.lines.push_back(l);
            in.perimeters.push_back({s.id, polygon, s.marks.name, number, s.kind, int(in.perimeters.size()) + 1});
        }
    }
    return in;
}

PerimeterPlanInput PerimeterPlanInput::fromModel(const PlanModel &model)
{
    QList<PlanCamera> cameras;
    for (PlanId id : model.cameraIds())
        cameras.append(model.camera(id));
    QList<PlanShape> shapes;
    for (PlanId id : model.shapeIds())
        shapes.append(model.shape(id));
    return build(cameras, shapes, model.scale().usable() ? model.metresPerPixel() : 0.0);
}
