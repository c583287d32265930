/*
 * Copies what the thermal page shows into a plan and puts a plan back on the page. On the way out,
 * scene items are sorted by class, and camera records from the page's list model are joined to
 * positions found in the scene. On the way back the page is emptied, the scale set, and only then
 * are items added. Part of the state lives outside the page: the scale, the zoom and the default
 * colours are shared variables, so applying a plan also changes the default colours.
 */
#include "PlanSceneBinding.h"

#include "PlanData.h"
#include "PlanScale.h"
#include "PlanSchema.h"
#include "ThermalGraphicsView.h"
#include "colorSettingWidget.h"
#include "customPixmapItem.h"
#include "ipcGraphicsItem.h"
#include "ipcListModel.h"
#include "lineGraphicsItem.h"
#include "polygonGraphicsItem.h"
#include "thermalIPCinstallWidget.h"

#include <QGraphicsPixmapItem>

// capture() casts the view's enum to an int and apply() casts it back with no mapping between, so
// renumbering either enum would change what stored plans mean.
static_assert(int(ThermalGraphicsView::ScaleUnset) == PlanSchema::SourceUnset
                  && int(ThermalGraphicsView::ScaleFromLine) == PlanSchema::SourceLine
                  && int(ThermalGraphicsView::ScaleFromDrawing) == PlanSchema::SourceDrawing,
              "a plan file stores the view's scale sources by number");

// Leaves plan->job, plan->panel and plan->panelMode as they are; the caller has to fill those.
void PlanSceneBinding::capture(const thermalIPCinstallWidget *page, PlanData *plan)
{
    const ThermalGraphicsView *view = page->view();
    if (view->backgroundItem()->isVisible()) {
        plan->picture = view->sitePicture();
        // Only the encoded bytes in picture.data are saved, so the plan need not hold on to the
        // decoded image.
        plan->picture.image = QImage();
        plan->picturePosition = view->backgroundItem()->pos();
    } else {
        // Resets a plan that was filled before, which would otherwise keep its old picture.
        plan->picture = SitePicture();
        plan->picturePosition = QPointF();
    }
    plan->metresPerPixel = metresPerPixel;
    plan->scaleSet = !scaleNotSet;
    plan->scaleSource = int(view->scaleSource());
    plan->drawingDenominator = view->drawingDenominator();
    plan->viewZoom = viewZoom;
    plan->viewCentre = view->viewCentre();
    plan->cameraCount = page->cameraCount();
    plan->colors.target = colorSettingWidget::defaultTargetColor;
    plan->colors.fire = colorSettingWidget::defaultFireColor;
    plan->colors.detection = colorSettingWidget::defaultDetectionColor;
    plan->colors.recognition = colorSettingWidget::defaultRecognitionColor;
    plan->colors.identification = colorSettingWidget::defaultIdentificationColor;

    // The loops below append, so leftovers from an earlier capture would be saved twice.
    plan->cameras.clear();
    plan->lines.clear();
    plan->polygons.clear();
    plan->icons.clear();

    // Cameras in list order, which is the order they were added.
    QHash<const ipcInfo *, QPointF> positions;
    // Items of other classes are passed over. Cameras only leave their position here, keyed by the
    // address of the record that the item shares with the list model.
    for (GraphicsItemBase *item : view->items()) {
        if (auto *camera = dynamic_cast<ipcGraphicsItem *>(item)) {
            positions.insert(camera->info().data(), camera->pos());
        } else if (auto *line = dynamic_cast<lineGraphicsItem *>(item)) {
            PlanLine saved;
            saved.line = line->sceneLine();
            saved.color = line->lineColor();
            saved.width = line->lineWidth();
            plan->lines.append(saved);
        } else if (auto *polygon = dynamic_cast<polygonGraphicsItem *>(item)) {
            plan->polygons.append(polygon->scenePolygon());
        } else if (auto *icon = dynamic_cast<customPixmapItem *>(item)) {
            plan->icons.append(PlanIcon{icon->kind(), icon->pos(), icon->text()});
        }
    }
    // A camera without an item in the scene is left out: with A, B and C listed and only A and C
    // in the scene, A and C are saved, in that order.
    for (const QSharedPointer<ipcInfo> &info : page->listModel()->cameras()) {
        const auto it = positions.constFind(info.data());
        if (it != positions.constEnd())
            plan->cameras.append(PlanCamera{*info, it.value()});
    }
}

void PlanSceneBinding::apply(thermalIPCinstallWidget *page, const PlanData &plan)
{
    page->clearPlan();
    ThermalGraphicsView *view = page->view();

    // Items size themselves from the plan-wide scale, so it comes first
    // (the plan is empty now: nothing is redrawn twice). The scale keeps
    // its source, which the scale bar names and an undo of the next
    // calibration goes back to.
    view->applyPlanScale(plan.metresPerPixel, !plan.scaleSet,
                         ThermalGraphicsView::ScaleSource(plan.scaleSource), plan.drawingDenominator);
    // An invalid colour means none was stored; the current default then stays.
    auto setColor = [](QColor *target, const QColor &saved) {
        if (saved.isValid())
            *target = saved;
    };
    setColor(&colorSettingWidget::defaultTargetColor, plan.colors.target);
    setColor(&colorSettingWidget::defaultFireColor, plan.colors.fire);
    setColor(&colorSettingWidget::defaultDetectionColor, plan.colors.detection);
    setColor(&colorSettingWidget::defaultRecognitionColor, plan.colors.recognition);
    setColor(&colorSettingWidget::defaultIdentificationColor, plan.colors.identification);

    // A large picture the reader left undecoded follows the plan.
    if (!plan.picture.image.isNull())
        view->setBackgroundPicture(plan.picture, plan.picturePosition);
    else if (!plan.picture.data.isEmpty())
        view->setBackgroundPictureLater(plan.picture, plan.picturePosition);
    view->setZoomAndCentre(plan.viewZoom, plan.viewCentre);

    for (const PlanLine &line : plan.lines)
        view->addLine(line.line, line.color, line.width);
    for (const QPolygonF &polygon : plan.polygons)
        view->addPolygon(polygon);
    for (const PlanIcon &icon : plan.icons)
        view->addIcon(icon.kind, icon.text, icon.position);

    // Two parallel lists: index i in both belongs to the same camera.
    QList<QSharedPointer<ipcInfo>> cameras;
    QList<QPointF> positions;
    cameras.reserve(plan.cameras.size());
    positions.reserve(plan.cameras.size());
    for (const PlanCamera &camera : plan.cameras) {
        // A fresh record per camera, so later edits on the page do not reach the plan passed in.
        cameras.append(QSharedPointer<ipcInfo>::create(camera.info));
        positions.append(camera.position);
    }
    // The count is handed over separately because it is saved on its own and may differ from the
    // number of cameras in the list.
    page->placeIpcs(cameras, positions, plan.cameraCount);
    // Cameras may reach beyond the picture; all of them must be reachable.
    view->setZoomAndCentre(plan.viewZoom, plan.viewCentre);
}
