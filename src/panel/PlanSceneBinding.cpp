// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanSceneBinding.h"

#include "PlanData.h"
#include "PlanModel.h"
#include "ThermalGraphicsView.h"
#include "thermalIPCinstallWidget.h"

void PlanSceneBinding::capture(const thermalIPCinstallWidget *page, PlanData *plan)
{
    const ThermalGraphicsView *view = page->view();
    plan->fromModel(*page->planModel());
    plan->viewZoom = view->zoom();
    plan->viewCentre = view->viewCentre();
}

void PlanSceneBinding::apply(thermalIPCinstallWidget *page, const PlanData &plan)
{
    // Any tool in use ends; the scene and the camera list follow the model
    // once, when it is filled.
    page->clearPlan();
    plan.toModel(page->planModel());
    // Cameras may reach beyond the picture; all of them must be reachable.
    page->view()->setZoomAndCentre(plan.viewZoom, plan.viewCentre);
}
