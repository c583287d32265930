// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoveragePlanInput.h"

#include "PlanModel.h"

// Turns plan cameras and shapes into the inputs of the coverage geometry. fromModel() sorts the
// model's items into two lists for build(), which converts points to metres and fills each input
// list in step with its source list. Each camera goes through the PlanCamera overload, which
// starts from this record-based one and then adjusts visible-light cameras.
VisibilityCamera CoveragePlanInput::camera(const ipcInfo &info, const QPointF &metres)
{
    VisibilityCamera c;
    c.position = metres;
    c.heading = -info.horizontalAngle;
    c.fieldOfView = info.horizontalFov;
    c.height = info.installHeight;
    c.blindDistance = info.blindDistance;
    // Levels not set by the chosen mode keep their defaults, and an unknown mode sets none.
    switch (info.mode) {
    case 0:
        c.level(VisibilityLevel::Fire) = {info.coverageDistance, info.firePointHeight};
        break;
    case 1: {
        // Any target other than 0 counts as a vehicle.
        const double h = info.detectionTarget == 0 ? PersonHeight : VehicleHeight;
        c.level(VisibilityLevel::Detection) = {info.detectionDistance, h};
        c.level(VisibilityLevel::Recognition) = {info.recognitionDistance, h};
        c.level(VisibilityLevel::Identification) = {info.identificationDistance, h};
        break;
    }
    case 2:
        c.level(VisibilityLevel::SizedTarget) = {info.coverageDistance, info.targetHeight};
        break;
    default:
        break;
    }
    return c;
}

VisibilityCamera CoveragePlanInput::camera(const PlanCamera &pc, const QPointF &metres)
{
    VisibilityCamera c = camera(pc.info, metres);
    if (pc.kind != PlanCamera::Visible)
        return c;
    // Only the target height is replaced; the distances stay as the record's mode set them.
    c.straightEdges = true;
    for (VisibilityLevel l : {VisibilityLevel::Detection, VisibilityLevel::Recognition,
                              VisibilityLevel::Identification})
        c.level(l).targetHeight = pc.visible.targetHeight;
    return c;
}

CoveragePlanInput CoveragePlanInput::build(const QList<PlanCamera> &cameras, const QList<PlanShape> &shapes,
                                           double metresPerPixel)
{
    CoveragePlanInput in;
    // Must be set before the first toMetres() call, which scales by it. At 0.05, scene point (100,
    // 40) becomes (5, -2).
    in.metresPerPixel = metresPerPixel;
    for (const PlanCamera &pc : cameras) {
        VisibilityCamera c = camera(pc, in.toMetres(pc.position));
        // Taken before the push, so the id equals the camera's index.
        c.id = int(in.cameras.size());
        in.cameras.push_back(c);
        in.cameraSources.append({pc.id, pc.info.name, pc.info.number});
    }
    for (const PlanShape &s : shapes) {
        QPolygonF metres;
        metres.reserve(s.points.size());
        for (const QPointF &p : s.points)
            metres.append(in.toMetres(p));
        const bool polygon = s.kind == PlanShape::Polygon;
        // Obstacle and area are tested separately, so a polygon marked as both enters both lists,
        // with its own id and number in each.
        if (s.marks.obstacle) {
            VisibilityObstacle o;
            o.id = int(in.obstacles.size());
            o.points = metres;
            // A polygon with fewer than three points stays an obstacle, but an open one.
            o.closed = polygon && metres.size() >= 3;
            o.fullHeight = s.marks.fullHeight;
            o.height = s.marks.height;
            in.obstacles.push_back(o);
            // The size is read before the append, so numbers start at 1 and count obstacles only.
            in.obstacleSources.append({s.id, s.marks.name, in.obstacleSources.size() + 1});
        }
        // A line marked as an area is skipped; a polygon is passed on whatever its point count.
        if (polygon && s.marks.coverArea) {
            CoverageArea a;
            a.id = int(in.areas.size());
            a.polygon = metres;
            in.areas.push_back(a);
            in.areaSources.append({s.id, s.marks.name, in.areaSources.size() + 1});
        }
    }
    return in;
}

CoveragePlanInput CoveragePlanInput::fromModel(const PlanModel &model)
{
    QList<PlanCamera> cameras;
    QList<PlanShape> shapes;
    // Item order is kept within each kind, so it decides the ids and numbers given in build().
    // Items of other types are skipped.
    for (PlanId id : model.items()) {
        if (model.typeOf(id) == PlanModel::CameraItem)
            cameras.append(model.camera(id));
        else if (model.typeOf(id) == PlanModel::ShapeItem)
            shapes.append(model.shape(id));
    }
    return build(cameras, shapes, model.metresPerPixel());
}
