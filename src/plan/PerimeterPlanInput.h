// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERPLANINPUT_H
#define PERIMETERPLANINPUT_H

#include "PerimeterCamera.h"
#include "PerimeterLine.h"
#include "PlanCamera.h"
#include "PlanShape.h"
#include "VisibilityObstacle.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <vector>

class PlanModel;

// A site plan turned into what the perimeter check takes: its cameras, its
// obstacles and the lines and polygons marked as perimeters, in metres on
// the same axes as the coverage (CoveragePlanInput: y up, a scene point
// (x, y) at (x s, -y s), a direction of a degrees clockwise on screen a
// heading of -a), so figures and geometry of both agree.
struct PerimeterPlanInput
{
    struct Perimeter
    {
        PlanId id = NoPlanId;
        bool polygon = false; // a closed fence
        QString name;         // as marked; may be empty
        int number = 0;       // 1, 2, ... among the shapes of its kind
        PlanShape::Kind kind = PlanShape::Line;
        // 1, 2, ... among the perimeters, whatever their kind: what names
        // one the user left unnamed ("Perimeter 2").
        int ordinal = 0;
    };

    double metresPerPixel = 0.0;
    std::vector<PerimeterLine> lines; // one per perimeter, ids 0, 1, ...
    std::vector<Perimeter> perimeters;
    std::vector<PerimeterCamera> cameras; // in the plan's camera order
    std::vector<VisibilityObstacle> obstacles;

    QPointF toMetres(const QPointF &scene) const { return QPointF(scene.x(), -scene.y()) * metresPerPixel; }
    QPointF toScene(const QPointF &metres) const;
    // A camera's direction on the plan (degrees clockwise on screen, 0 to
    // 360) from its heading here.
    static double directionOf(double heading);

    // The camera's figures are taken as they are: compute them first.
    static PerimeterCamera camera(const ipcInfo &info, const QPointF &metres);
    // Nothing is taken from a plan without a usable scale.
    static PerimeterPlanInput build(const QList<PlanCamera> &cameras, const QList<PlanShape> &shapes,
                                    double metresPerPixel);
    static PerimeterPlanInput fromModel(const PlanModel &model);
};

#endif // PERIMETERPLANINPUT_H
