// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANSCENEBINDING_H
#define PLANSCENEBINDING_H

struct PlanData;
class thermalIPCinstallWidget;

// Moves a plan between the thermal page and a PlanData: the page's plan
// model (picture, scale, cameras, lines, polygons, icons, colours) and the
// view's zoom and centre are read into a plan for saving, and a plan that
// was read whole is put on the page in one step.
class PlanSceneBinding
{
public:
    static void capture(const thermalIPCinstallWidget *page, PlanData *plan);
    // Replaces everything on the page with the plan.
    static void apply(thermalIPCinstallWidget *page, const PlanData &plan);
};

#endif // PLANSCENEBINDING_H
