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

// Adds the text to the pass; returns its index there, or -1 when it is
// not shown now.
int take(QGraphicsItem *text, int rank, LabelPlacement &placement, QVector<Entry> &entries)
{
    auto *label = dynamic_cast<planLabelItem *>(text);
    if (!label)
        return -1;
    const qreal opacity = label->opacity();
    if (!label->isVisible() || label->text().isEmpty()) {
        // Hidden now, at home when it shows again.
        label->setPlacementShift(QPointF());
        return -1;
    }
    // Left out by the last pass; this one decides again.
    label->setOpacity(1.0);
    const int index = placement.addLabel(label->homeSceneRect(), rank, true);
    entries.append({ label, index, opacity });
    return index;
}

} // namespace

QList<QRectF> PlanLabelLayout::arrange(const QList<GraphicsItemBase *> &items, const QRectF &bounds,
                                       const QVector<QRectF> &marks, qreal gap,
                                       const std::vector<QGraphicsItem *> &others, QVector<QRectF> *shown)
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
                take(range, LabelPlacement::RankRange, placement, entries);
            for (planLabelItem *band : camera->bandLabels())
                take(band, LabelPlacement::RankRange, placement, entries);
        } else if (auto *line = dynamic_cast<lineGraphicsItem *>(item)) {
            if (line->isVisible())
                take(line->lengthLabel(), LabelPlacement::RankLength, placement, entries);
        } else if (auto *polygon = dynamic_cast<polygonGraphicsItem *>(item)) {
            if (!polygon->isVisible())
                continue;
            // A side's length stays beside its side, on the part in view;
            // an open line's beside the middle of its length, either side.
            const QPolygonF outline = polygon->scenePolygon();
            const auto &sides = polygon->edgeLabels();
            for (auto it = sides.cbegin(); it != sides.cend(); ++it) {
                const int index = take(it.value(), LabelPlacement::RankSide, placement, entries);
                const QLineF side = polygon->labelledEdge(it.key(), outline);
                if (index < 0 || side.isNull())
                    continue;
                placement.setSpots(index, LabelPlacement::besideEdge(side, it.value()->sceneBoundingRect().size(), gap,
                                                                     polygon->isOpen() ? QPolygonF() : outline,
                                                                     bounds));
            }
        } else if (auto *icon = dynamic_cast<customPixmapItem *>(item)) {
            if (!icon->isVisible())
                continue;
            placement.addMark(icon->picture()->sceneBoundingRect());
            take(icon->label(), LabelPlacement::RankLength, placement, entries);
        }
    }
    for (QGraphicsItem *other : others)
        take(other, LabelPlacement::RankSide, placement, entries);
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
        if (shown && bounds.intersects(e.label->sceneBoundingRect()))
            shown->append(e.label->sceneBoundingRect());
    }
    return changed;
}
