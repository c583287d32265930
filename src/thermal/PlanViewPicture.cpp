// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanViewPicture.h"

#include "GraphicsItemBase.h"
#include "ThermalGraphicsScene.h"
#include "ThermalGraphicsView.h"
#include "ipcCoverageItem.h"
#include "ipcGraphicsItem.h"
#include "lineGraphicsItem.h"
#include "polygonGraphicsItem.h"
#include "planDisplayList.h"
#include "planPictureJob.h"
#include "scaleBarItem.h"

#include <QGraphicsProxyWidget>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

PlanViewPicture::PlanViewPicture(ThermalGraphicsView *view)
    : v(view)
{
    // The rest of the picture is drawn once the user pauses, so a burst of
    // wheel steps shows the previous picture scaled, not a pause per step.
    m_pictureTimer.setSingleShot(true);
    m_pictureTimer.setInterval(40);
    connect(&m_pictureTimer, &QTimer::timeout, this, &PlanViewPicture::startPictureJob);
    // Once the picture is whole and the user pauses, what each plan item
    // draws is kept, a few milliseconds at a time.
    m_warmTimer.setSingleShot(true);
    m_warmTimer.setInterval(200);
    connect(&m_warmTimer, &QTimer::timeout, this, &PlanViewPicture::warmDisplay);
    connectModel();
}

void PlanViewPicture::connectModel()
{
    PlanModel *model = v->m_model;
    if (!model)
        return;
    // Things coming or going change which items draw the plan; a change of
    // one thing changes what its items draw; the scale and the density
    // levels change the texts of all.
    // A change may make a thing's items anew, so which items draw the plan
    // is looked up again too.
    auto changed = [this](PlanId id) {
        m_display.invalidate(id);
        m_display.topsChanged();
    };
    connect(model, &PlanModel::itemAdded, this, [this]() { m_display.topsChanged(); });
    connect(model, &PlanModel::itemRemoved, this, [this](PlanId id) { m_display.forget(id); });
    connect(model, &PlanModel::reset, this, [this]() { m_display.forgetTops(); });
    connect(model, &PlanModel::cameraChanged, this, changed);
    connect(model, &PlanModel::shapeChanged, this, changed);
    connect(model, &PlanModel::iconChanged, this, changed);
    connect(model, &PlanModel::scaleChanged, this, [this]() { m_display.invalidateAll(); });
    connect(model, &PlanModel::densityTableChanged, this, [this]() { m_display.invalidateAll(); });
}

void PlanViewPicture::bandsChanged(const QVector<PlanId> &cameras, const QList<QRectF> &rects)
{
    for (PlanId id : cameras)
        m_display.invalidate(id);
    if (m_canvas.isNull() || m_pendingAll)
        return;
    for (const QRectF &r : rects)
        m_pendingChanges.append(r);
    v->viewport()->update();
}

void PlanViewPicture::warmDisplay()
{
    if (m_job || m_pictureTimer.isActive() || v->editInProgress() || v->viewport()->size().isEmpty())
        return;
    PlanDisplayCache *cache = displayCache(false);
    const qreal ratio = v->viewport()->devicePixelRatioF();
    if (!cache->warm(v->viewportTransform() * QTransform::fromScale(ratio, ratio), v->renderHints(), 4))
        QTimer::singleShot(0, this, &PlanViewPicture::warmDisplay);
}

void PlanViewPicture::itemsRelaidOut()
{
    m_display.invalidateAll();
}

PlanDisplayCache *PlanViewPicture::displayCache(bool withControls)
{
    // The printed plan lays every item out for the sheet: drawn from the
    // items themselves, and nothing of it kept.
    if (withControls)
        return nullptr;
    if (!m_display.topsKnown()) {
        QHash<QGraphicsItem *, PlanId> tops;
        for (auto it = v->m_itemById.cbegin(); it != v->m_itemById.cend(); ++it) {
            auto *item = dynamic_cast<QGraphicsItem *>(it.value());
            if (!item || item->scene() != v->m_scene)
                continue;
            if (!item->parentItem())
                tops.insert(item, it.key());
            if (it.value()->isIpc) {
                QGraphicsItem *coverage = static_cast<ipcGraphicsItem *>(it.value())->coverageItem();
                if (coverage && !coverage->parentItem() && coverage->scene() == v->m_scene)
                    tops.insert(coverage, it.key());
            }
        }
        m_display.setPlanTops(tops);
    }
    return &m_display;
}

PlanViewPicture::~PlanViewPicture()
{
    m_pictureTimer.stop();
    m_warmTimer.stop();
    m_job.reset();
}

void PlanViewPicture::sceneGrew()
{
    ++m_sceneGrowths;
    QTimer::singleShot(0, this, [this]() { --m_sceneGrowths; });
}

namespace {

// Pixels drawn in the background at a time: about half a full-HD view.
constexpr qint64 MaxPiecePixels = 1200 * 1000;

// The part of other's valid region that lies, scaled by toHere, wholly on
// whole pixels here.
QRegion mappedInside(const QRegion &other, const QTransform &toHere)
{
    QRegion inside;
    for (const QRect &r : other) {
        const QRectF m = toHere.mapRect(QRectF(r));
        const int l = int(std::ceil(m.left()));
        const int t = int(std::ceil(m.top()));
        const int rr = int(std::floor(m.right()));
        const int b = int(std::floor(m.bottom()));
        if (rr > l && b > t)
            inside += QRect(l, t, rr - l, b - t);
    }
    return inside;
}

} // namespace

void PlanViewPicture::ignoreZoomChanges()
{
    // Every item resizes its texts and icons for a new zoom. The scene
    // reports that from the event loop, and none of it needs to reach the
    // pictures: the new zoom gets a new picture anyway. The queued call
    // below comes after the scene's report.
    ++m_ignoreChanges;
    QTimer::singleShot(0, this, [this]() { --m_ignoreChanges; });
    // Told first that everything changes, the scene takes no note of each
    // item's own report: hundreds of cameras resize at once.
    v->m_scene->update();
}

void PlanViewPicture::setPictureCacheEnabled(bool enabled)
{
    if (enabled == m_cacheEnabled)
        return;
    m_cacheEnabled = enabled;
    dropPicture();
    v->viewport()->update();
}

void PlanViewPicture::dropPicture()
{
    m_canvas.clear();
    m_previous.clear();
    m_pendingChanges.clear();
    m_pendingAll = false;
    m_pictureTimer.stop();
    m_job.reset();
}

QVector<QGraphicsItem *> PlanViewPicture::overlays() const
{
    // Bottom to top, as the scene stacks them.
    QVector<QGraphicsItem *> items{ v->m_toolBarProxy, v->m_colorPanelProxy, v->m_scaleInputProxy, v->m_deleteButtonProxy,
                                    v->m_marksProxy };
    if (v->m_scaleBar)
        items.prepend(v->m_scaleBar);
    return items;
}

void PlanViewPicture::noteControlPlaces()
{
    // The floating controls are not in the picture, so their own changes
    // (every pan moves them) need not redraw the plan beneath them. The
    // scene reports such a change as exactly the control's rectangle, old
    // or new.
    for (QGraphicsItem *control : overlays()) {
        const QRectF r = control->sceneBoundingRect();
        if (!m_controlPlaces.contains(r))
            m_controlPlaces.append(r);
    }
    while (m_controlPlaces.size() > 24)
        m_controlPlaces.removeFirst();
}

bool PlanViewPicture::isControlPlace(const QRectF &r) const
{
    // The scene widens an empty rectangle by a hair; anything more is a
    // change of something else.
    const qreal e = 1e-3 * std::max({ 1.0, std::fabs(r.width()), std::fabs(r.height()) });
    for (const QRectF &c : m_controlPlaces) {
        if (std::fabs(c.left() - r.left()) <= e && std::fabs(c.top() - r.top()) <= e
            && std::fabs(c.right() - r.right()) <= e && std::fabs(c.bottom() - r.bottom()) <= e)
            return true;
    }
    return false;
}

bool PlanViewPicture::dragHasMoved() const
{
    GraphicsItemBase *item = v->m_drag.item.data();
    if (!item || !v->m_items.contains(item))
        return false;
    if (dynamic_cast<QGraphicsItem *>(item)->pos() != v->m_drag.pos)
        return true;
    if (item->isIpc) {
        auto *camera = static_cast<ipcGraphicsItem *>(item);
        return camera->info() && camera->info()->horizontalAngle != v->m_drag.angle;
    }
    if (auto *line = dynamic_cast<lineGraphicsItem *>(item))
        return line->parentLine() != v->m_drag.line;
    if (auto *polygon = dynamic_cast<polygonGraphicsItem *>(item))
        return polygon->scenePolygon() != v->m_drag.outline;
    return false;
}

QRectF PlanViewPicture::liveBounds() const
{
    QRectF bounds;
    if (!m_liveOwner)
        return bounds;
    for (const QGraphicsItem *item : m_liveItems)
        bounds |= item->mapRectToScene(item->boundingRect() | item->childrenBoundingRect());
    return bounds;
}

void PlanViewPicture::followDraggedItem()
{
    GraphicsItemBase *dragged = v->m_drag.item.data();
    if (!m_liveItems.isEmpty() && (!m_liveOwner || m_liveOwner.data() != dragged)) {
        // Let go of: back into the picture where it is now; what lies
        // where it went by is listed anew from the items.
        m_display.invalidateArea({ m_liveArea });
        m_pendingChanges << m_liveBounds;
        if (m_liveOwner)
            m_pendingChanges << liveBounds();
        m_liveItems.clear();
        m_liveOwner.clear();
        m_liveBounds = m_liveArea = QRectF();
    }
    if (!m_liveItems.isEmpty()) {
        m_liveBounds = liveBounds();
        m_liveArea |= m_liveBounds;
    }
}

void PlanViewPicture::paintLiveItem(QPainter *painter)
{
    if (m_liveItems.isEmpty() || !m_liveOwner)
        return;
    const QRectF source = liveBounds() & v->visibleSceneRect();
    if (source.isEmpty())
        return;
    const QVector<QGraphicsItem *> live = m_liveItems;
    v->m_scene->renderPart(painter, v->viewportTransform().mapRect(source), source, false, false,
                        [&live](QGraphicsItem *top) { return live.contains(top); });
}

void PlanViewPicture::displayChanged(const QList<QRectF> &rects)
{
    // A zoom lays every item out anew and drops all that was kept anyway.
    if (m_ignoreChanges > 0)
        return;
    // As for the picture: the floating controls' moves and a pan's growth
    // of the scene change nothing the plan's items draw, and the item being
    // dragged is the only thing that changes where it goes.
    noteControlPlaces();
    const QRectF sheet = v->m_scene->sceneRect();
    const qreal e = v->m_zoom > 0 ? 2.0 / v->m_zoom : 1.0;
    const QRectF liveArea = m_liveArea.adjusted(-e, -e, e, e);
    const bool live = !m_liveItems.isEmpty() && m_liveOwner;
    QList<QRectF> others;
    others.reserve(rects.size());
    bool liveChanged = false;
    for (const QRectF &r : rects) {
        if (isControlPlace(r) || (m_sceneGrowths > 0 && r == sheet))
            continue;
        if (live && liveArea.contains(r))
            liveChanged = true;
        else
            others.append(r);
    }
    if (liveChanged)
        m_display.invalidate(m_liveOwner->planId);
    if (!others.isEmpty())
        m_display.invalidateArea(others);
}

void PlanViewPicture::planChanged(const QList<QRectF> &rects)
{
    displayChanged(rects);
    if (m_ignoreChanges > 0 || m_canvas.isNull() || m_pendingAll)
        return;
    noteControlPlaces();
    followDraggedItem();
    if (m_liveItems.isEmpty() && dragHasMoved()) {
        // The first change of a drag that moves something: from now on the
        // item is drawn over the picture, and the picture is drawn without
        // it, where it was (the rectangles of this change) and where it is.
        m_liveOwner = v->m_drag.item;
        m_liveItems = { dynamic_cast<QGraphicsItem *>(v->m_drag.item.data())->topLevelItem() };
        if (v->m_drag.item->isIpc) {
            if (ipcCoverageItem *coverage = static_cast<ipcGraphicsItem *>(v->m_drag.item.data())->coverageItem())
                m_liveItems << coverage->topLevelItem();
        }
        m_liveBounds = m_liveArea = liveBounds();
        for (const QRectF &r : rects)
            m_pendingChanges << r;
        m_pendingChanges << m_liveBounds;
        return;
    }
    const QRectF sheet = v->m_scene->sceneRect();
    // A pixel or two of rounding around the dragged item's places.
    const qreal e = v->m_zoom > 0 ? 2.0 / v->m_zoom : 1.0;
    const QRectF liveArea = m_liveArea.adjusted(-e, -e, e, e);
    for (const QRectF &r : rects) {
        if (isControlPlace(r) || (m_sceneGrowths > 0 && r == sheet))
            continue;
        // The dragged item's own changes: it is not in the picture.
        if (!m_liveItems.isEmpty() && liveArea.contains(r))
            continue;
        // The scene reports a change of everything as its scene rectangle,
        // though items and the view may reach beyond it.
        if (r.contains(sheet) || m_pendingChanges.size() >= 4096) {
            m_pendingAll = true;
            m_pendingChanges.clear();
            return;
        }
        m_pendingChanges.append(r);
    }
}

bool PlanViewPicture::preparePicture(QRect *shown, QPoint *shift)
{
    planCanvas::Key key;
    if (!m_cacheEnabled || v->viewport()->size().isEmpty() || !planCanvas::split(v->viewportTransform(), &key, shift)) {
        dropPicture();
        return false;
    }
    *shown = QRect(-*shift, v->viewport()->size());
    const QRect lastShown = m_lastShown;
    m_lastShown = *shown;
    const QRect wanted = shown->adjusted(-ThermalGraphicsView::PictureMargin, -ThermalGraphicsView::PictureMargin, ThermalGraphicsView::PictureMargin, ThermalGraphicsView::PictureMargin);

    const bool newKey = m_canvas.isNull() || !m_canvas.key().sameAs(key);
    followDraggedItem();
    applyPendingChanges();

    if (newKey) {
        // What is being drawn in the background is for the old scale.
        m_job.reset();
        // The old picture stands in until the new one is drawn, unless it
        // was not finished for the view (the user zoomed on before it was),
        // and the one before it was.
        if (!m_canvas.isNull() && (m_previous.isNull() || m_canvas.missing(lastShown).isEmpty()))
            std::swap(m_canvas, m_previous);
        m_canvas.reset(key, wanted);
    } else if (!m_canvas.area().adjusted(ThermalGraphicsView::PictureMargin / 2, ThermalGraphicsView::PictureMargin / 2, -ThermalGraphicsView::PictureMargin / 2, -ThermalGraphicsView::PictureMargin / 2)
                    .contains(*shown)) {
        // Half the margin used up: the picture moves ahead of the pan, so
        // its new margin is drawn in the background before the view gets
        // there.
        m_canvas.moveArea(wanted);
    }
    return true;
}

void PlanViewPicture::applyPendingChanges()
{
    if (m_pendingAll) {
        m_canvas.invalidateAll();
        m_previous.clear();
        if (m_job)
            m_job->invalidateAll();
    } else {
        for (const QRectF &r : qAsConst(m_pendingChanges)) {
            if (m_job && !m_canvas.isNull())
                m_job->invalidate(m_canvas.toPlanPixels(r));
            m_canvas.invalidate(r);
            if (!m_previous.isNull())
                m_previous.invalidate(r);
        }
    }
    m_pendingChanges.clear();
    m_pendingAll = false;
}

void PlanViewPicture::renderPicture(const QRegion &planPixels)
{
    const QRegion todo = planPixels & m_canvas.area();
    if (todo.isEmpty())
        return;
    // A region of many small pieces is drawn as its bounding rectangle:
    // each piece costs a pass over the scene.
    QVector<QRect> rects(todo.begin(), todo.end());
    if (rects.size() > 16)
        rects = { todo.boundingRect() };
    const QPoint origin = m_canvas.area().topLeft();
    const QTransform toImage = m_canvas.sceneToImage();
    for (const QRect &r : qAsConst(rects)) {
        renderLayers(m_canvas.image(), toImage, r.translated(-origin), false, false, v->renderHints());
        m_canvas.markValid(r);
    }
}

bool PlanViewPicture::prepareLayers(QImage &image, const QTransform &sceneToImage, const QRect &rect,
                                        bool withControls, QPainter::RenderHints hints, planDisplayList *list)
{
    const QTransform toScene = sceneToImage.inverted();
    const QRectF source = toScene.mapRect(QRectF(rect));
    {
        QPainter p(&image);
        p.setRenderHints(hints);
        p.setClipRect(rect);
        p.fillRect(rect, Qt::white);
        p.setTransform(sceneToImage);
        v->m_scene->drawSheet(&p, source);
    }
    return list->collect(v->m_scene->items(source, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder), sceneToImage,
                         hints, inPicture(withControls), displayCache(withControls), rect, m_buildDisplay);
}

std::function<bool(QGraphicsItem *)> PlanViewPicture::inPicture(bool withControls) const
{
    if (withControls)
        return [](QGraphicsItem *) { return true; };
    // The overlays and a dragged item are drawn over the picture instead.
    return [over = overlays(), live = m_liveItems](QGraphicsItem *top) {
        return !live.contains(top) && !over.contains(top);
    };
}

void PlanViewPicture::drawNextPieceSoon()
{
    // After whatever else is waiting in the event loop, unless the view is
    // waiting for the user to pause a burst of zoom steps.
    QTimer::singleShot(0, this, [this]() {
        if (!m_pictureTimer.isActive())
            startPictureJob();
    });
}

void PlanViewPicture::renderLayers(QImage &image, const QTransform &sceneToImage, const QRect &rect,
                                       bool withControls, bool withForeground, QPainter::RenderHints hints)
{
    bool invertible = false;
    const QTransform toScene = sceneToImage.inverted(&invertible);
    if (!invertible || rect.isEmpty())
        return;
    const QRectF target(rect);
    const QRectF source = toScene.mapRect(target);

    planDisplayList list;
    const bool listed = prepareLayers(image, sceneToImage, rect, withControls, hints, &list);
    if (listed)
        list.render(image, rect);

    QPainter p(&image);
    p.setRenderHints(hints);
    p.setClipRect(rect);
    if (!listed)
        v->m_scene->renderPart(&p, target, source, false, false, inPicture(withControls));
    if (withForeground) {
        p.setTransform(sceneToImage);
        v->m_scene->drawFront(&p, source);
    }
}

void PlanViewPicture::paintControls(QPainter *painter)
{
    const QTransform toView = v->viewportTransform();
    for (QGraphicsItem *control : overlays()) {
        if (!control->isVisible())
            continue;
        // A control's pop-ups (a combo box list) are items of its own.
        const QRectF source =
            control->mapRectToScene(control->boundingRect() | control->childrenBoundingRect());
        v->m_scene->renderPart(painter, toView.mapRect(source), source, false, false,
                            [control](QGraphicsItem *top) { return top == control; });
    }
}

bool PlanViewPicture::paint()
{
    QRect shown;
    QPoint shift;
    if (!preparePicture(&shown, &shift)) {
        if (m_cacheEnabled || v->viewport()->size().isEmpty())
            return false;
        paintAnew();
        return true;
    }

    // What the picture lacks is drawn now, except where the picture at the
    // previous zoom can stand in for it.
    QRegion missing = m_canvas.missing(shown);
    QRegion coarse;
    QTransform previousToView;
    if (!missing.isEmpty() && !m_previous.isNull()) {
        const QTransform toHere = m_previous.planToPlan(m_canvas.key());
        coarse = missing & mappedInside(m_previous.valid(), toHere);
        missing -= coarse;
        previousToView = QTransform::fromTranslate(m_previous.area().x(), m_previous.area().y()) * toHere
            * QTransform::fromTranslate(shift.x(), shift.y());
    }
    // A strip a pan brings into sight is drawn with the margin next to it,
    // so the next steps of the pan find it drawn: one drawing of the items
    // there instead of one a step. (Not while the picture from before a
    // zoom stands in: what it leaves is slivers at its edges.)
    const QRect strip = missing.boundingRect();
    if (!missing.isEmpty() && coarse.isEmpty()
        && qint64(strip.width()) * strip.height() < qint64(shown.width()) * shown.height() / 8) {
        const int reach = ThermalGraphicsView::PictureMargin / 2;
        missing = m_canvas.missing(strip.adjusted(-reach, -reach, reach, reach));
    }
    renderPicture(missing);

    QPainter painter(v->viewport());
    if (!coarse.isEmpty()) {
        painter.save();
        painter.setClipRegion(coarse.translated(shift));
        painter.setTransform(previousToView);
        painter.drawImage(QPointF(0, 0), m_previous.image());
        painter.restore();
    }
    const QPoint origin = m_canvas.area().topLeft();
    for (const QRect &r : m_canvas.valid() & shown)
        painter.drawImage(r.topLeft() + shift, m_canvas.image(), r.translated(-origin));

    painter.setRenderHints(v->renderHints());
    paintLiveItem(&painter);
    paintControls(&painter);
    painter.setTransform(v->viewportTransform());
    v->drawForeground(&painter, v->visibleSceneRect());
    painter.end();

    const QRect wanted = shown.adjusted(-ThermalGraphicsView::PictureMargin, -ThermalGraphicsView::PictureMargin, ThermalGraphicsView::PictureMargin, ThermalGraphicsView::PictureMargin);
    // The sharp picture after a zoom is drawn once the user pauses, never in
    // the middle of a burst of wheel steps: each scaled frame restarts the
    // wait. The margins a pan uncovers are drawn in the background as the
    // pan goes on, so it rarely has to draw what comes into sight itself.
    // Either is drawn on the pool's threads, the window going on meanwhile.
    if (!coarse.isEmpty())
        m_pictureTimer.start();
    else if (!m_pictureTimer.isActive() && !m_job && !m_canvas.missing(wanted).isEmpty())
        drawNextPieceSoon();
    else if (!m_pictureTimer.isActive() && !m_job)
        m_warmTimer.start();
    return true;
}

void PlanViewPicture::paintAnew()
{
    // Nothing kept: the part of the plan in view is drawn from its display
    // list on the pool's threads, the controls over it.
    const qreal ratio = v->viewport()->devicePixelRatioF();
    QImage frame(v->viewport()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(1.0);
    m_buildDisplay = true;
    renderLayers(frame, v->viewportTransform() * QTransform::fromScale(ratio, ratio), frame.rect(), false, false,
                 v->renderHints());
    m_buildDisplay = false;
    frame.setDevicePixelRatio(ratio);
    QPainter painter(v->viewport());
    painter.drawImage(QPointF(0, 0), frame);
    painter.setRenderHints(v->renderHints());
    paintLiveItem(&painter);
    paintControls(&painter);
    painter.setTransform(v->viewportTransform());
    v->drawForeground(&painter, v->visibleSceneRect());
}

void PlanViewPicture::startPictureJob()
{
    if (m_job)
        return;
    QRect shown;
    QPoint shift;
    if (!preparePicture(&shown, &shift))
        return;
    // What the view shows first; the margins once it is whole, and the
    // stand-in from before the zoom is then no longer needed.
    QRegion todo = m_canvas.missing(shown);
    if (todo.isEmpty()) {
        m_previous.clear();
        todo = m_canvas.missing(shown.adjusted(-ThermalGraphicsView::PictureMargin, -ThermalGraphicsView::PictureMargin, ThermalGraphicsView::PictureMargin, ThermalGraphicsView::PictureMargin));
    }
    if (todo.isEmpty())
        return;
    // One piece at a time, each copying only the items it meets, and none
    // so large that copying its items keeps the window waiting long.
    QRect rect = todo.rectCount() > 16 ? todo.boundingRect() : *todo.begin();
    if (qint64(rect.width()) * rect.height() > MaxPiecePixels && rect.height() > 1)
        rect.setHeight(rect.height() / 2);

    QImage image(rect.size(), QImage::Format_RGB32);
    const QTransform toJob = m_canvas.sceneToImage()
        * QTransform::fromTranslate(m_canvas.area().left() - rect.left(), m_canvas.area().top() - rect.top());
    planDisplayList list;
    if (!prepareLayers(image, toJob, image.rect(), false, v->renderHints(), &list)) {
        // Items only the scene can draw: drawn here and now.
        renderPicture(QRegion(rect));
        v->viewport()->update(rect.translated(shift));
        QTimer::singleShot(0, this, &PlanViewPicture::startPictureJob);
        return;
    }
    list.picturesForItems(image.rect());
    m_job = std::make_unique<planPictureJob>(m_canvas.key(), rect, image, std::move(list));
    connect(m_job.get(), &planPictureJob::finished, this, &PlanViewPicture::takePictureJob);
    m_job->start();
}

void PlanViewPicture::takePictureJob()
{
    if (!m_job || m_job->isRunning())
        return;
    // Changes reported meanwhile make their part of the job's picture out
    // of date.
    applyPendingChanges();
    const std::unique_ptr<planPictureJob> job = std::move(m_job);
    if (m_canvas.isNull() || !m_canvas.key().sameAs(job->key()))
        return;
    const QRegion current = job->current() & m_canvas.area();
    if (!current.isEmpty()) {
        QPainter p(&m_canvas.image());
        p.setCompositionMode(QPainter::CompositionMode_Source);
        const QPoint origin = m_canvas.area().topLeft();
        for (const QRect &r : current) {
            p.drawImage(r.topLeft() - origin, job->image(), r.translated(-job->rect().topLeft()));
            m_canvas.markValid(r);
        }
        p.end();
        planCanvas::Key key;
        QPoint shift;
        if (planCanvas::split(v->viewportTransform(), &key, &shift))
            v->viewport()->update(current.translated(shift));
    }
    // The next piece, after whatever else is waiting in the event loop. The
    // pause the scaled picture waited for is over: this scale is the one
    // being drawn.
    m_pictureTimer.stop();
    drawNextPieceSoon();
}

bool PlanViewPicture::pictureInProgress() const
{
    if (m_job || m_pictureTimer.isActive())
        return true;
    planCanvas::Key key;
    QPoint shift;
    if (!m_cacheEnabled || v->viewport()->size().isEmpty() || !planCanvas::split(v->viewportTransform(), &key, &shift))
        return false;
    // A new scale not drawn at all yet.
    if (m_canvas.isNull() || !m_canvas.key().sameAs(key))
        return true;
    const QRect shown(-shift, v->viewport()->size());
    return !m_canvas.missing(shown.adjusted(-ThermalGraphicsView::PictureMargin, -ThermalGraphicsView::PictureMargin, ThermalGraphicsView::PictureMargin, ThermalGraphicsView::PictureMargin)).isEmpty();
}

void PlanViewPicture::finishPicture()
{
    m_pictureTimer.stop();
    if (m_job) {
        m_job->waitForFinished();
        takePictureJob();
    }
    QRect shown;
    QPoint shift;
    if (!preparePicture(&shown, &shift))
        return;
    const QRegion visible = m_canvas.missing(shown);
    if (!visible.isEmpty()) {
        renderPicture(visible);
        v->viewport()->update();
    }
    m_previous.clear();
    renderPicture(m_canvas.missing(shown.adjusted(-ThermalGraphicsView::PictureMargin, -ThermalGraphicsView::PictureMargin, ThermalGraphicsView::PictureMargin, ThermalGraphicsView::PictureMargin)));
}

