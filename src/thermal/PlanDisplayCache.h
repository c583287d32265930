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
// a hidden band shown), or when it leaves the plan.
class PlanDisplayCache
{
public:
    // Which top-level items draw which plan thing; only they are kept.
    // Told anew after things come onto the plan or leave it.
    void setPlanTops(const QHash<QGraphicsItem *, PlanId> &tops);
    bool topsKnown() const { return m_topsKnown; }
    // A thing came onto the plan, or one's items may have been made anew:
    // which items draw the plan is to be told again.
    void topsChanged();
    // A thing left the plan: what its items drew goes with it, for an item
    // gone may leave its address to a new one.
    void forget(PlanId id);
    // The plan was replaced whole: nothing kept is of use.
    void forgetTops();
    // A list is being made: each top's steps go into it once, at the first
    // of its items the scene lists.
    void beginList() { ++m_list; }
    enum Claim {
        NotKept, // no plan thing's item: listed as it is
        Listed,  // its steps are in the list already
        First,   // its steps go in now (appendTo)
    };
    // With build false, a thing whose steps are not kept for this zoom is
    // NotKept: listed from its items as they are, and its steps made later
    // (warm), off the way of the picture being drawn.
    Claim claim(QGraphicsItem *top, const QTransform &sceneToImage, QPainter::RenderHints hints, bool build);
    // Makes the steps not kept yet, for sceneToImage, for at most about
    // budgetMs; true once every thing has been tried.
    bool warm(const QTransform &sceneToImage, QPainter::RenderHints hints, qint64 budgetMs);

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
        // Where the item and its children draw, and where those hidden
        // would (scene).
        QRectF sceneBounds;
        QVector<planDisplayList::Step> steps;
    };

    bool usable(const Entry &e, const QTransform &sceneToImage, QPainter::RenderHints hints) const;
    // Makes e anew from top; false when an item cannot be listed.
    bool build(Entry &e, QGraphicsItem *top, const QTransform &sceneToImage, QPainter *probe);
    // The steps of item and its children, in the scene's stacking order.
    static planDisplayList::StepResult gather(QGraphicsItem *item, QPainter *probe, const QTransform &sceneToImage,
                                              Entry *entry);
    static bool sameLinear(const QTransform &a, const QTransform &b);

    // By top-level item, one for every item that draws a plan thing.
    QHash<QGraphicsItem *, Entry> m_entries;
    bool m_topsKnown = false;
    quint64 m_list = 0;
    // Where warm goes on, and the entries it still has to try.
    QList<QGraphicsItem *> m_warmQueue;
};

#endif // PLANDISPLAYCACHE_H
