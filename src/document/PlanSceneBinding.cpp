/*
 * Copies a plan between the live page and a PlanData, one function for each direction. capture
 * reads the model and the view and replaces the picture, scale, view and item lists. apply clears
 * the page, rebuilds the model between beginReset and endReset, and sets the view last. Ids are
 * not carried over, so items get new ones, and only the order within each list survives.
 */
#include "PlanSceneBinding.h"

#include "PlanData.h"
#include "PlanModel.h"
#include "PlanSchema.h"
#include "ThermalGraphicsView.h"
#include "thermalIPCinstallWidget.h"

// capture and apply cast between the two enums, so renumbering only one would change the meaning
// of scale sources in stored plans.
static_assert(int(PlanScale::ScaleUnset) == PlanSchema::SourceUnset
                  && int(PlanScale::ScaleFromLine) == PlanSchema::SourceLine
                  && int(PlanScale::ScaleFromDrawing) == PlanSchema::SourceDrawing,
              "a plan file stores the scale sources by number");

void PlanSceneBinding::capture(const thermalIPCinstallWidget *page, PlanData *plan)
{
    const ThermalGraphicsView *view = page->view();
    const PlanModel *model = page->planModel();
    if (model->hasPicture()) {
        plan->picture = model->picture();
        // Only the decoded pixels are dropped from the copy; the encoded data and shownSize that
        // stay let apply set the picture again.
        plan->picture.image = QImage();
        plan->picturePosition = model->picturePosition();
    } else {
        plan->picture = SitePicture();
        plan->picturePosition = QPointF();
    }
    const PlanScale &scale = model->scale();
    plan->metresPerPixel = scale.metresPerPixel;
    plan->scaleSet = scale.set;
    plan->scaleSource = int(scale.source);
    plan->drawingDenominator = scale.drawingDenominator;
    plan->viewZoom = view->zoom();
    plan->viewCentre = view->viewCentre();
    plan->cameraCount = model->camerasNumbered();
    plan->colors = model->newCameraColors();

    // The caller may pass a PlanData used before, and the loop below only appends.
    plan->cameras.clear();
    plan->lines.clear();
    plan->polygons.clear();
    plan->lineMarks.clear();
    plan->polygonMarks.clear();
    plan->icons.clear();
    // Each kind in plan order; cameras in the order they were added, which
    // is the camera list's.
    for (PlanId id : model->items()) {
        switch (model->typeOf(id)) {
        case PlanModel::CameraItem:
            plan->cameras.append(model->camera(id));
            break;
        case PlanModel::ShapeItem: {
            const PlanShape shape = model->shape(id);
            if (shape.kind == PlanShape::Line) {
                PlanLine saved;
                saved.line = shape.line();
                saved.color = shape.color;
                saved.width = shape.width;
                plan->lines.append(saved);
                // Lines and marks are paired by index, so both lists must grow together; the same
                // holds for polygons.
                plan->lineMarks.append(shape.marks);
            } else {
                plan->polygons.append(shape.points);
                plan->polygonMarks.append(shape.marks);
            }
            break;
        }
        case PlanModel::IconItem:
            plan->icons.append(model->icon(id));
            break;
        case PlanModel::NoItem:
            break;
        }
    }
}

void PlanSceneBinding::apply(thermalIPCinstallWidget *page, const PlanData &plan)
{
    page->clearPlan();
    ThermalGraphicsView *view = page->view();
    PlanModel *model = page->planModel();

    // Built whole; the scene and the camera list follow once, at the end.
    model->beginReset();
    PlanScale scale;
    scale.metresPerPixel = plan.metresPerPixel;
    scale.set = plan.scaleSet;
    scale.source = PlanScale::Source(plan.scaleSource);
    scale.drawingDenominator = plan.drawingDenominator;
    model->setScale(scale);
    PlanColors colors = model->newCameraColors();
    auto setColor = [](QColor *target, const QColor &saved) {
        // A colour the plan does not hold is invalid and leaves the model's present one in place.
        if (saved.isValid())
            *target = saved;
    };
    setColor(&colors.target, plan.colors.target);
    setColor(&colors.fire, plan.colors.fire);
    setColor(&colors.detection, plan.colors.detection);
    setColor(&colors.recognition, plan.colors.recognition);
    setColor(&colors.identification, plan.colors.identification);
    model->setNewCameraColors(colors);

    // A large picture the reader left undecoded is drawn after the plan is
    // shown.
    if (!plan.picture.image.isNull() || (!plan.picture.data.isEmpty() && !plan.picture.shownSize.isEmpty()))
        model->setPicture(plan.picture, plan.picturePosition);

    for (int i = 0; i < plan.lines.size(); ++i) {
        const PlanLine &line = plan.lines.at(i);
        PlanShape shape = PlanShape::makeLine(line.line, line.color, line.width);
        // value(i) gives default marks when the list is shorter: with 3 lines and 1 entry, the
        // second and third line get defaults.
        shape.marks = plan.lineMarks.value(i);
        // A line encloses no area, so the flag is cleared whatever was stored.
        shape.marks.coverArea = false;
        model->addShape(shape);
    }
    for (int i = 0; i < plan.polygons.size(); ++i) {
        // Skipping with i still counting keeps the later polygons matched to their marks.
        if (plan.polygons.at(i).isEmpty())
            continue;
        PlanShape shape = PlanShape::makePolygon(plan.polygons.at(i));
        shape.marks = plan.polygonMarks.value(i);
        model->addShape(shape);
    }
    for (const PlanIcon &icon : plan.icons) {
        PlanIcon added = icon;
        // The stored id belongs to the plan it was captured from; with none set, the model assigns
        // one.
        added.id = NoPlanId;
        model->addIcon(added);
    }
    int numbered = plan.cameraCount;
    for (const PlanCamera &camera : plan.cameras) {
        PlanCamera added = camera;
        added.id = NoPlanId;
        model->addCamera(added);
        // The count is raised to the highest number in use: a stored count of 3 with cameras
        // numbered 2 and 7 becomes 7.
        numbered = std::max(numbered, camera.info.number);
    }
    model->setCamerasNumbered(numbered);
    model->endReset();
    // Cameras may reach beyond the picture; all of them must be reachable.
    view->setZoomAndCentre(plan.viewZoom, plan.viewCentre);
}
