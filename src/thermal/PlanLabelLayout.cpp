// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanLabelLayout.h"

#include "GraphicsItemBase.h"
#include "LabelPlacement.h"
#include "customPixmapItem.h"
#include "ipcGraphicsItem.h"
#include "lineGraphicsItem.h"
#include "planLabelItem.h"
#include "polygonGraphicsItem.h"

#include <QGraphicsPixmapItem>

#include <cmath>

namespace {

struct Entry
{
    planLabelItem *label;
    int index;
    qreal previousOpacity;
};

void take(QGraphicsSimpleTextItem *text, int rank, LabelPlacement &placement, QVector<Entry> &entries,
          bool mayHide = false)
{
    auto *label = dynamic_cast<planLabelItem *>(text);
    if (!label)
        return;
    const qreal opacity = label->opacity();
    if (!label->isVisible() || label->text().isEmpty()) {
        // Hidden now, at home when it shows again.
        label->setPlacementShift(QPointF());
        return;
    }
    // Left out by the last pass; this one decides again.
    label->setOpacity(1.0);
    entries.append({ label, placement.addLabel(label->homeSceneRect(), rank, mayHide), opacity });
}

} // namespace

QList<QRectF> PlanLabelLayout::arrange(const QList<GraphicsItemBase *> &items, const QRectF &bounds,
                                       const QVector<QRectF> &marks, qreal gap)
{
    LabelPlacement placement(bounds, gap);
    for (const QRectF &m : marks)
        placement.addMark(m);
    QVector<Entry> entries;
    for (GraphicsItemBase *item : items) {
        if (auto *camera = dynamic_cast<ipcGraphicsItem *>(item)) {
            if (!camera->isVisible())
                continue;
            placement.addMark(camera->cameraIcon()->sceneBoundingRect());
            take(camera->nameLabel(), LabelPlacement::RankName, placement, entries);
            for (QGraphicsSimpleTextItem *range : { camera->blindLabel(), camera->rangeLabel(),
                                                    camera->recognitionLabel(), camera->detectionLabel() })
                take(range, LabelPlacement::RankRange, placement, entries, true);
            for (planLabelItem *band : camera->bandLabels())
                take(band, LabelPlacement::RankRange, placement, entries, true);
        } else if (auto *line = dynamic_cast<lineGraphicsItem *>(item)) {
            if (line->isVisible())
                take(line->lengthLabel(), LabelPlacement::RankLength, placement, entries);
        } else if (auto *polygon = dynamic_cast<polygonGraphicsItem *>(item)) {
            if (!polygon->isVisible())
                continue;
            for (QGraphicsSimpleTextItem *side : polygon->edgeLabels())
                take(side, LabelPlacement::RankSide, placement, entries);
        } else if (auto *icon = dynamic_cast<customPixmapItem *>(item)) {
            if (!icon->isVisible())
                continue;
            placement.addMark(icon->picture()->sceneBoundingRect());
            take(icon->label(), LabelPlacement::RankLength, placement, entries);
        }
    }
    placement.place();
    QList<QRectF> changed;
    for (const Entry &e : qAsConst(entries)) {
        const QRectF was = e.label->sceneBoundingRect();
        const qreal opacityWas = e.previousOpacity;
        // A range figure with no free spot in a crowd is left out rather
        // than drawn over another text; it comes back once there is room.
        if (!placement.shown(e.index)) {
            e.label->setPlacementShift(QPointF());
            e.label->setOpacity(0.0);
            if (opacityWas != 0.0 || e.label->sceneBoundingRect() != was)
                changed << was << e.label->sceneBoundingRect();
            continue;
        }
        const QPointF sceneShift = placement.shift(e.index);
        QGraphicsItem *parent = e.label->parentItem();
        const QPointF home = e.label->homePos();
        const QPointF shift = parent ? parent->mapFromScene(parent->mapToScene(home) + sceneShift) - home
                                     : sceneShift;
        // Sub-pixel moves are noise from the round trip through the parent.
        const bool still = std::abs(sceneShift.x()) < 1e-6 && std::abs(sceneShift.y()) < 1e-6;
        e.label->setPlacementShift(still ? QPointF() : shift);
        if (opacityWas != 1.0 || e.label->sceneBoundingRect() != was)
            changed << was << e.label->sceneBoundingRect();
    }
    return changed;
}
