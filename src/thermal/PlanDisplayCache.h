// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANDISPLAYCACHE_H
#define PLANDISPLAYCACHE_H

#include "PlanId.h"
#include "planDisplayList.h"

#include <QHash>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <QVector>

class QGraphicsItem;

// What each camera, line, polygon and icon of the plan draws, kept between
// repaints as display-list steps: its bands' outlines, its texts and icons
// as the device pictures they last drew, its lines with their pens. A
// repaint with nothing else kept (the first after a resize, a new site
// picture, the kept picture switched off) then copies a few thousand steps
// instead of asking every one of several thousand items for its looks.
//
// Kept per top-level item of a plan thing (a camera has two: its marks and
// its coverage) for one zoom: the steps follow a pan by a shift of whole
// device pixels, as the device pictures do, and a new zoom or a new screen
// factor makes them anew. A thing's steps go when the plan says it changed,
// when the scene reports a change where they lie (a focus, a label moved,
// a hidden band shown) or when the plan gains or loses things.
class PlanDisplayCache
{
public:
    // Which top-level items draw which plan thing; only they are kept.
    // Told anew after things come onto the plan or leave it.
    void setPlanTops(const QHash<QGraphicsItem *, PlanId> &tops);
    bool topsKnown() const { return m_topsKnown; }
    // Things came or went: nothing kept is to be trusted by its item any
    // more, for an item gone may have left its address to a new one.
    void forgetTops();
    bool holds(QGraphicsItem *top) const { return m_tops.contains(top); }
    // A list is being made: each top's steps go into it once, at the first
    // of its items the scene lists.
    void beginList() { ++m_list; }
    bool firstInList(QGraphicsItem *top);

    void invalidate(PlanId id);
    void invalidateAll();
    // The scene's report of what changed (scene rectangles).
    void invalidateArea(const QList<QRectF> &sceneRects);

    // Appends what top and its children draw, seen through sceneToImage,
    // to list, leaving out what lies wholly outside area (image pixels;
    // null: nothing is left out). Made anew from the items when not kept
    // for this zoom. False when an item cannot be listed.
    bool appendTo(planDisplayList *list, QGraphicsItem *top, const QTransform &sceneToImage, const QRect &area,
                  QPainter *probe);

private:
    struct Entry
    {
        bool valid = false;
        PlanId id = 0;
        // The list the steps last went into.
        quint64 list = 0;
        // The transform the steps were made for, and the hints.
        QTransform built;
        QPainter::RenderHints hints;
        // Where the item and all its children lie (scene), shown or not.
        QRectF sceneBounds;
        QVector<planDisplayList::Step> steps;
    };

    // The steps of item and its children, in the scene's stacking order.
    static planDisplayList::StepResult gather(QGraphicsItem *item, QPainter *probe, const QTransform &sceneToImage,
                                              Entry *entry);
    static bool sameLinear(const QTransform &a, const QTransform &b);

    QHash<QGraphicsItem *, Entry> m_entries;
    QHash<QGraphicsItem *, PlanId> m_tops;
    bool m_topsKnown = false;
    quint64 m_list = 0;
};

#endif // PLANDISPLAYCACHE_H
