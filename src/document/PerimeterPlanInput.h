#ifndef PERIMETERPLANINPUT_H
#define PERIMETERPLANINPUT_H

#include "PerimeterCamera.h"
#include "PerimeterLine.h"
#include "VisibilityObstacle.h"

#include <QString>

#include <vector>

struct PlanData;

// The perimeter check's inputs from a plan: its cameras, its obstacles and
// the lines and polygons marked as perimeters, in metres. The axes are the
// plan's own scaled to metres (x right, y down, origin at the plan's
// origin), so a camera's direction, clockwise on screen, is its heading.
struct PerimeterPlanInput
{
    struct Perimeter
    {
        bool polygon = false; // a closed fence
        int index = 0;        // among the plan's lines, or its polygons
        QString name;         // as marked; may be empty
    };

    std::vector<PerimeterLine> lines; // one per perimeter, ids 0, 1, ...
    std::vector<Perimeter> perimeters;
    std::vector<PerimeterCamera> cameras; // in the plan's camera order
    std::vector<VisibilityObstacle> obstacles;

    // Nothing is taken from a plan without a scale.
    static PerimeterPlanInput fromPlan(const PlanData &plan);
};

#endif // PERIMETERPLANINPUT_H
