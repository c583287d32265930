// SPDX-License-Identifier: GPL-3.0-or-later
#include "ObstacleDragFollower.h"

#include "CoveragePlanInput.h"
#include "GraphicsItemBase.h"
#include "PlanModel.h"
#include "ipcCoverageItem.h"
#include "ipcGraphicsItem.h"
#include "lineGraphicsItem.h"
#include "polygonGraphicsItem.h"

#include <algorithm>

// Keeps camera bands in step with an obstacle while it is dragged. begin() decides whether the
// drag is followed and loads m_sight with the obstacles and cameras; following() then reports
// whether that is active. moved() arms the single-shot timer, and step() passes the current
// outline to m_sight and shows the new regions on the cameras it names. finish() takes one last
// step before end() clears the state.
ObstacleDragFollower::ObstacleDragFollower(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ObstacleDragFollower::step);
}

void ObstacleDragFollower::begin(const PlanModel &model, const QHash<PlanId, GraphicsItemBase *> &items,
                                 GraphicsItemBase *dragged)
{
    end();
    // The order of the tests matters: the shape record is read only once typeOf() has confirmed
    // that the id is a shape.
    if (!dragged || !dragged->isShape || model.typeOf(dragged->planId) != PlanModel::ShapeItem
        || !model.shape(dragged->planId).marks.obstacle || !model.scale().usable())
        return;
    const CoveragePlanInput in = CoveragePlanInput::fromModel(model);
    // m_sight knows the dragged obstacle by its index in the input, so the plan id is looked up
    // there; without a match the drag is not followed.
    int obstacle = -1;
    for (int i = 0; i < in.obstacleSources.size(); ++i) {
        if (in.obstacleSources[i].id == dragged->planId)
            obstacle = i;
    }
    if (obstacle < 0)
        return;
    m_metresPerPixel = in.metresPerPixel;
    std::vector<VisibilityCamera> cameras;
    for (const CoveragePlanInput::Source &source : in.cameraSources) {
        auto *camera = dynamic_cast<ipcGraphicsItem *>(items.value(source.id));
        // A visible-light camera's footprint is clipped its own way, on
        // release.
        if (!camera || camera->isVisibleLight())
            continue;
        // As the camera's own item works it out, so that the bands on
        // release are those shown during the drag.
        cameras.push_back(camera->sightCamera(m_metresPerPixel));
        // Appended together with the entry in cameras, skipped sources adding to neither, so index
        // i means the same camera in m_sight and in m_cameras.
        m_cameras.append(camera);
    }
    m_item = dragged;
    m_sight.begin(in.obstacles, cameras, obstacle);
}

void ObstacleDragFollower::finish()
{
    if (following())
        step();
    end();
}

void ObstacleDragFollower::end()
{
    m_timer.stop();
    m_sight.end();
    m_cameras.clear();
    m_item.clear();
    m_lastCount = 0;
}

void ObstacleDragFollower::moved()
{
    if (!following() || m_timer.isActive())
        return;
    // One step a frame: a burst of mouse moves is one step with the last.
    const qint64 since = m_sinceStep.isValid() ? m_sinceStep.elapsed() : FrameMs;
    // With a step 5 ms ago the wait is 11 ms; with one 40 ms ago, or none yet, it is 0 and the
    // step runs from the event loop. Further calls return early while the timer runs, and step()
    // reads the position when it fires, so no move is lost.
    m_timer.start(int(std::max<qint64>(0, FrameMs - since)));
}

QPolygonF ObstacleDragFollower::outlineNow() const
{
    QPolygonF scene;
    if (auto *line = dynamic_cast<lineGraphicsItem *>(m_item.data())) {
        const QLineF l = line->parentLine();
        scene << l.p1() << l.p2();
    } else if (auto *polygon = dynamic_cast<polygonGraphicsItem *>(m_item.data())) {
        scene = polygon->scenePolygon();
    }
    QPolygonF metres;
    metres.reserve(scene.size());
    // Scene y grows downwards and is negated here: at 0.05 metres per pixel, (10, 20) becomes
    // (0.5, -1.0).
    for (const QPointF &p : scene)
        metres.append(QPointF(p.x(), -p.y()) * m_metresPerPixel);
    return metres;
}

void ObstacleDragFollower::step()
{
    // A direct call takes the place of a step still waiting on the timer.
    m_timer.stop();
    if (!following() || !m_item)
        return;
    const QPolygonF now = outlineNow();
    if (now.isEmpty())
        return;
    m_sinceStep.start();
    const std::vector<int> &changed = m_sight.moveTo(now);
    m_lastCount = int(changed.size());
    QVector<PlanId> ids;
    QList<QRectF> rects;
    for (int i : changed) {
        // The item is held by a QPointer, so a camera deleted during the drag reads as null and is
        // skipped.
        ipcGraphicsItem *camera = m_cameras.value(i);
        if (!camera)
            continue;
        camera->showSight(m_sight.regions(i), m_metresPerPixel);
        ids.append(camera->planId);
        // The children's bounds are joined in because an item's own bounding rectangle does not
        // include them.
        if (const QGraphicsItem *coverage = camera->coverageItem())
            rects.append(coverage->sceneBoundingRect() | coverage->mapRectToScene(coverage->childrenBoundingRect()));
    }
    if (!ids.isEmpty())
        emit bandsChanged(ids, rects);
}
