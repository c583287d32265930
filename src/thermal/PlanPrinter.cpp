// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanPrinter.h"

#include "GraphicsItemBase.h"
#include "PlanMarks.h"
#include "PlanViewPicture.h"
#include "ThermalGraphicsScene.h"
#include "ThermalGraphicsView.h"
#include "ipcGraphicsItem.h"
#include "lineGraphicsItem.h"
#include "polygonAssistedDrawingItem.h"
#include "scaleBarItem.h"

#include <QGraphicsItemGroup>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

PlanPrinter::PlanPrinter(ThermalGraphicsView *view)
    : m_view(view)
{
}

qreal PlanPrinter::printZoom(const QSizeF &area)
{
    if (area.isEmpty())
        return 1.0;
    const qreal mmPerUnit = std::min(PrintWidthMm / area.width(), PrintHeightMm / area.height());
    // A text SmallestTextPixels high at zoom z spans SmallestTextPixels / z
    // scene units, which print at mmPerUnit each.
    return SmallestTextPixels * mmPerUnit / PrintTextMm;
}

qreal PlanPrinter::printPixelsPerUnit(const QSizeF &area, bool sitePicture)
{
    if (area.isEmpty())
        return 1.0;
    const qreal mmPerUnit = std::min(PrintWidthMm / area.width(), PrintHeightMm / area.height());
    const qreal needed = PrintPixelsPerMm * mmPerUnit;
    // A site picture keeps every pixel it has; the bare plan is drawn just
    // as fine as the sheet needs.
    return sitePicture ? std::max(1.0, needed) : needed;
}

namespace {

// What an item draws, in the scene: its visible parts, not the group's
// record of every child it ever took in, shown or not.
QRectF drawnBounds(const QGraphicsItem *item)
{
    if (!item->isVisible())
        return QRectF();
    QRectF bounds;
    if (!dynamic_cast<const QGraphicsItemGroup *>(item))
        bounds = item->sceneBoundingRect();
    for (const QGraphicsItem *child : item->childItems())
        bounds |= drawnBounds(child);
    return bounds;
}

bool finiteRect(const QRectF &r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width())
        && std::isfinite(r.height());
}

} // namespace

QRectF PlanPrinter::areaToPrint(const QRectF &base) const
{
    const ThermalGraphicsView &v = *m_view;
    // Room around what lies beyond the base area, so nothing ends at the
    // picture's edge: PrintMarginMm on the sheet this area is printed on.
    QRectF area = base;
    QVector<QRectF> outside;
    for (GraphicsItemBase *item : v.m_items) {
        QRectF bounds;
        if (auto *camera = dynamic_cast<ipcGraphicsItem *>(item)) {
            // The camera where it stands, with its name; its coverage may
            // reach far past the site and is cut at the picture's edge.
            bounds = drawnBounds(camera->cameraIcon()) | drawnBounds(camera->nameLabel());
        } else if (QGraphicsItem *graphics = dynamic_cast<QGraphicsItem *>(item)) {
            bounds = drawnBounds(graphics);
        }
        if (bounds.isNull())
            continue;
        if (!finiteRect(bounds) || base.contains(bounds))
            continue;
        outside.append(bounds);
        area |= bounds;
    }
    if (outside.isEmpty() || area.isEmpty())
        return area;
    const qreal mmPerUnit = std::min(PrintWidthMm / area.width(), PrintHeightMm / area.height());
    const qreal margin = PrintMarginMm / mmPerUnit;
    area = base;
    for (const QRectF &bounds : qAsConst(outside))
        area |= bounds.adjusted(-margin, -margin, margin, margin);
    return area;
}

QPixmap PlanPrinter::render(bool withScaleBar)
{
    ThermalGraphicsView &v = *m_view;
    // A plan opened a moment ago may still be drawing its picture.
    v.finishSitePicture();
    m_printedArea = QRectF();
    m_printedLabels.clear();
    const bool sitePicture = v.m_backgroundItem->isVisible();
    const QRectF base = sitePicture ? v.m_backgroundItem->sceneBoundingRect() : v.visibleSceneRect();
    if (base.isEmpty() || !finiteRect(base))
        return QPixmap();

    // Everything that is not the plan is put aside for the picture and put
    // back as it was afterwards.
    QList<QPair<QGraphicsItem *, QPointF>> hidden;
    for (QGraphicsItem *control : std::initializer_list<QGraphicsItem *>{
             v.m_toolBarProxy, v.m_colorPanelProxy, v.m_scaleInputProxy, v.m_deleteButtonProxy, v.m_marksProxy,
             v.m_scaleLine, v.m_drawingGuide }) {
        if (control->isVisible()) {
            hidden.append({ control, control->pos() });
            control->setVisible(false);
        }
    }
    QList<GraphicsItemBase *> focused;
    for (GraphicsItemBase *item : qAsConst(v.m_items)) {
        if (item->focused || item == v.m_currentIpcItem) {
            focused.append(item);
            item->setFocused(false);
        }
    }
    // Marks on paper have their design sizes, whatever the screen.
    qreal printedZoom = printZoom(base.size());
    // All of this is undone before the view is drawn again; none of it
    // reaches the picture the view keeps.
    v.m_picture->ignoreZoomChanges();
    v.applyZoomToItems(printedZoom, 1.0);
    // The picture reaches out to items placed beyond the site picture (or
    // beyond the part of the plan shown). Their texts and icons are sized
    // for the sheet, and a larger area prints smaller: a few rounds settle
    // the area and the zoom it is printed at.
    QRectF target = base;
    for (int round = 0; round < 4; ++round) {
        const QRectF wanted = areaToPrint(base);
        if (wanted == target)
            break;
        target = wanted;
        printedZoom = printZoom(target.size());
        v.applyZoomToItems(printedZoom, 1.0);
    }
    m_printedArea = target;
    // As many pixels per unit as the sheet needs, or as the site picture
    // has; but items far off the site widen the area, not the memory the
    // picture takes: no more pixels across than the site alone would have.
    qreal k = printPixelsPerUnit(target.size(), sitePicture);
    const qreal longest = std::max(target.width(), target.height());
    const qreal baseLongest = std::max(base.width(), base.height());
    const qreal maxPixels = std::max(baseLongest * printPixelsPerUnit(base.size(), sitePicture),
                                     PrintPixelsPerMm * std::max(PrintWidthMm, PrintHeightMm));
    if (longest * k > maxPixels)
        k = maxPixels / longest;
    const QSize size(std::max(1, int(std::lround(target.width() * k))),
                     std::max(1, int(std::lround(target.height() * k))));
    // The scale bar goes into the picture's bottom-left corner, sized for
    // the printed sheet as the texts are.
    if (!withScaleBar) {
        v.m_scaleBar->setVisible(false);
    } else if (v.scaleBarWanted()) {
        v.m_scaleBar->setBar(printedZoom / v.m_model->metresPerPixel(), 1.0, v.scaleCaption());
        const qreal unitsPerPixel = PlanMarks::unitsPerScreenPixel(printedZoom);
        v.m_scaleBar->setScale(unitsPerPixel);
        v.m_scaleBar->setPos(target.bottomLeft()
                           + QPointF(ScaleBarMargin, -ScaleBarMargin - v.m_scaleBar->boundingRect().height())
                               * unitsPerPixel);
        v.m_scaleBar->setVisible(true);
    }
    // The plan's texts kept apart and on the sheet, clear of its scale bar.
    {
        QVector<QRectF> marks;
        if (v.m_scaleBar->isVisible())
            marks.append(v.m_scaleBar->sceneBoundingRect());
        v.arrangeLabelsIn(target, marks, PlanMarks::unitsPerScreenPixel(printedZoom) * ThermalGraphicsView::LabelGap,
                          &m_printedLabels);
    }

    // The target area fills the picture keeping its proportions, drawn in
    // parallel as the view draws its own picture.
    QImage plan(size, QImage::Format_RGB32);
    const QPainter::RenderHints hints =
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;
    if (v.m_picture->pictureCacheEnabled()) {
        const qreal ratio = std::min(size.width() / target.width(), size.height() / target.height());
        const QTransform toPlan =
            QTransform::fromTranslate(-target.left(), -target.top()) * QTransform::fromScale(ratio, ratio);
        v.m_picture->renderLayers(plan, toPlan, plan.rect(), true, true, hints);
    } else {
        plan.fill(Qt::white);
        QPainter painter(&plan);
        painter.setRenderHints(hints);
        v.m_scene->render(&painter, QRectF(plan.rect()), target, Qt::KeepAspectRatio);
    }

    v.applyZoomToItems();
    v.placeScaleBar();
    for (GraphicsItemBase *item : qAsConst(focused))
        item->setFocused(true);
    // Shown first and placed afterwards, as placeProxy does.
    for (const auto &control : qAsConst(hidden)) {
        control.first->setVisible(true);
        control.first->setPos(control.second);
    }
    return QPixmap::fromImage(std::move(plan));
}

