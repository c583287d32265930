// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COVERAGEPLANINPUT_H
#define COVERAGEPLANINPUT_H

#include "CoverageArea.h"
#include "PlanCamera.h"
#include "PlanId.h"
#include "PlanShape.h"
#include "VisibilityCamera.h"
#include "VisibilityObstacle.h"

#include <QList>
#include <QString>
#include <QVector>

#include <vector>

class PlanModel;

// A site plan turned into what the coverage geometry takes: its cameras,
// its obstacles and its areas to cover, in metres with y pointing up (the
// plan's scene has y down): a scene point (x, y) lies at (x s, -y s) for a
// scale of s metres per scene unit, and the origin is the scene's. A
// direction of a degrees clockwise on screen is a heading of -a.
//
// The levels of a camera come from its record as the plan draws them:
//  - fire mode: the fire level out to the coverage distance, for a fire
//    as high as the fire point;
//  - D/R/I mode: detection, recognition and identification out to their
//    distances, for a standing person (1.8 m) or a vehicle (1.5 m);
//  - sized target: out to the coverage distance, for the target's height.
// Which bands are shown does not change what a camera sees. A visible-light
// camera's record carries its figures as a D/R/I camera's (see
// VisibleFootprint::fillRecord).
struct CoveragePlanInput
{
    // Standard targets of the D/R/I mode, m.
    static constexpr double PersonHeight = 1.8;
    static constexpr double VehicleHeight = 1.5;

    struct Source
    {
        PlanId id = NoPlanId;
        QString name;   // as the plan names it; may be empty
        int number = 0; // 1, 2, ... among its kind (cameras: the record's number)
    };

    double metresPerPixel = 0.0;
    // Index by index: the inputs and where each came from. Obstacle and
    // area ids are their indices here.
    std::vector<VisibilityCamera> cameras;
    QVector<Source> cameraSources;
    std::vector<VisibilityObstacle> obstacles;
    QVector<Source> obstacleSources;
    std::vector<CoverageArea> areas;
    QVector<Source> areaSources;

    QPointF toMetres(const QPointF &scene) const { return QPointF(scene.x(), -scene.y()) * metresPerPixel; }

    static VisibilityCamera camera(const ipcInfo &info, const QPointF &metres);
    // A camera of either kind. A visible-light camera sees the trapezoid of
    // its footprint (straight edges), and its detection, recognition and
    // identification are those of its density levels detect, recognise and
    // identify, for a target of the height it is set up for.
    static VisibilityCamera camera(const PlanCamera &camera, const QPointF &metres);
    static CoveragePlanInput build(const QList<PlanCamera> &cameras, const QList<PlanShape> &shapes,
                                   double metresPerPixel);
    static CoveragePlanInput fromModel(const PlanModel &model);
};

#endif // COVERAGEPLANINPUT_H
