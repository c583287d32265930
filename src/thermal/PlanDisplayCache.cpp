// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanDisplayCache.h"

#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QImage>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// More changes than this in one report are taken for a change of all.
constexpr int MaxChangesTested = 256;

// Where an item and all its children lie.
QRectF reach(const QGraphicsItem *item)
{
    return item->sceneBoundingRect() | item->mapRectToScene(item->childrenBoundingRect());
}

} // namespace

void PlanDisplayCache::setPlanTops(const QHash<QGraphicsItem *, PlanId> &tops)
{
    m_topsKnown = true;
    m_warmQueue.clear();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const auto top = tops.constFind(it.key());
        if (top == tops.cend() || top.value() != it.value().id) {
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = tops.cbegin(); it != tops.cend(); ++it) {
        if (!m_entries.contains(it.key()))
            m_entries[it.key()].id = it.value();
    }
}

void PlanDisplayCache::topsChanged()
{
    m_topsKnown = false;
}

void PlanDisplayCache::forget(PlanId id)
{
    m_warmQueue.clear();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it.value().id == id)
            it = m_entries.erase(it);
        else
            ++it;
    }
    m_topsKnown = false;
}

void PlanDisplayCache::forgetTops()
{
    m_entries.clear();
    m_warmQueue.clear();
    m_topsKnown = false;
}

void PlanDisplayCache::invalidate(PlanId id)
{
    for (Entry &e : m_entries) {
        if (e.id == id)
            e.valid = false;
    }
}

void PlanDisplayCache::invalidateAll()
{
    for (Entry &e : m_entries)
        e.valid = false;
}

void PlanDisplayCache::invalidateArea(const QList<QRectF> &sceneRects)
{
    if (sceneRects.size() > MaxChangesTested) {
        invalidateAll();
        return;
    }
    for (Entry &e : m_entries) {
        if (!e.valid)
            continue;
        for (const QRectF &r : sceneRects) {
            // A change of no area still touches what lies at its place.
            const QRectF touched = r.isEmpty() ? r.adjusted(-1e-6, -1e-6, 1e-6, 1e-6) : r;
            if (touched.intersects(e.sceneBounds) || e.sceneBounds.contains(r.topLeft())) {
                e.valid = false;
                break;
            }
        }
    }
}

bool PlanDisplayCache::usable(const Entry &e, const QTransform &sceneToImage, QPainter::RenderHints hints) const
{
    return e.valid && e.hints == hints && sameLinear(e.built, sceneToImage);
}

PlanDisplayCache::Claim PlanDisplayCache::claim(QGraphicsItem *top, const QTransform &sceneToImage,
                                                QPainter::RenderHints hints, bool build)
{
    const auto it = m_entries.find(top);
    if (it == m_entries.end() || (!build && !usable(it.value(), sceneToImage, hints)))
        return NotKept;
    if (it.value().list == m_list)
        return Listed;
    it.value().list = m_list;
    return First;
}

bool PlanDisplayCache::sameLinear(const QTransform &a, const QTransform &b)
{
    // As the device pictures judge it: well below a visible change of size
    // or turn.
    const qreal e = 1e-9;
    return a.type() != QTransform::TxProject && b.type() != QTransform::TxProject
        && std::fabs(a.m11() - b.m11()) < e && std::fabs(a.m12() - b.m12()) < e
        && std::fabs(a.m21() - b.m21()) < e && std::fabs(a.m22() - b.m22()) < e;
}

planDisplayList::StepResult PlanDisplayCache::gather(QGraphicsItem *item, QPainter *probe,
                                                     const QTransform &sceneToImage, Entry *entry)
{
    if (!item->isVisible()) {
        // Shown again later, it reports its own place as changed: that
        // place must be counted as the entry's.
        entry->sceneBounds |= reach(item);
        return planDisplayList::NoStep;
    }
    // Children stacked behind their parent come first, as the scene draws
    // them; the scene's list of children is in stacking order.
    const QList<QGraphicsItem *> children = item->childItems();
    int i = 0;
    for (; i < children.size() && (children[i]->flags() & QGraphicsItem::ItemStacksBehindParent); ++i) {
        if (gather(children[i], probe, sceneToImage, entry) == planDisplayList::NotListed)
            return planDisplayList::NotListed;
    }
    planDisplayList::Step step;
    const planDisplayList::StepResult own = planDisplayList::stepFor(item, probe, sceneToImage, &step);
    if (own == planDisplayList::NotListed)
        return own;
    if (own == planDisplayList::Listed)
        entry->steps.append(step);
    for (; i < children.size(); ++i) {
        if (gather(children[i], probe, sceneToImage, entry) == planDisplayList::NotListed)
            return planDisplayList::NotListed;
    }
    return planDisplayList::Listed;
}

bool PlanDisplayCache::build(Entry &e, QGraphicsItem *top, const QTransform &sceneToImage, QPainter *probe)
{
    const quint64 list = e.list;
    const PlanId id = e.id;
    e = Entry();
    e.list = list;
    e.id = id;
    e.built = sceneToImage;
    e.hints = probe->renderHints();
    if (gather(top, probe, sceneToImage, &e) == planDisplayList::NotListed)
        return false;
    // Where the steps draw, back in the scene, is where a change touches
    // them.
    QRect drawn;
    for (const planDisplayList::Step &s : qAsConst(e.steps))
        drawn |= s.bounds;
    if (!drawn.isEmpty())
        e.sceneBounds |= sceneToImage.inverted().mapRect(QRectF(drawn));
    if (e.sceneBounds.isNull())
        e.sceneBounds = top->sceneBoundingRect();
    // An item drawn by itself holds on to the item: made anew each time,
    // never kept.
    e.valid = std::none_of(e.steps.begin(), e.steps.end(),
                           [](const planDisplayList::Step &s) { return s.kind == planDisplayList::Item; });
    return true;
}

bool PlanDisplayCache::warm(const QTransform &sceneToImage, QPainter::RenderHints hints, qint64 budgetMs)
{
    if (m_warmQueue.isEmpty()) {
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
            if (!usable(it.value(), sceneToImage, hints))
                m_warmQueue.append(it.key());
        }
        if (m_warmQueue.isEmpty())
            return true;
    }
    QImage probeImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter probe(&probeImage);
    probe.setRenderHints(hints);
    QElapsedTimer clock;
    clock.start();
    while (!m_warmQueue.isEmpty() && clock.elapsed() < budgetMs) {
        QGraphicsItem *top = m_warmQueue.takeFirst();
        // Gone meanwhile (the plan changed): nothing to make.
        const auto it = m_entries.find(top);
        if (it == m_entries.end() || usable(it.value(), sceneToImage, hints))
            continue;
        if (!build(it.value(), top, sceneToImage, &probe))
            m_entries.erase(it);
    }
    return m_warmQueue.isEmpty();
}

bool PlanDisplayCache::appendTo(planDisplayList *list, QGraphicsItem *top, const QTransform &sceneToImage,
                                const QRect &area, QPainter *probe)
{
    Entry &e = m_entries[top];
    if (!usable(e, sceneToImage, probe->renderHints()) && !build(e, top, sceneToImage, probe)) {
        m_entries.remove(top);
        return false;
    }

    // The same zoom, panned: everything moves by the same shift on the
    // device, the pictures of texts and icons to the nearest whole pixel
    // as they would when drawn there.
    const qreal dx = sceneToImage.dx() - e.built.dx();
    const qreal dy = sceneToImage.dy() - e.built.dy();
    const bool moved = dx != 0 || dy != 0;
    const QTransform shift = QTransform::fromTranslate(dx, dy);
    const QPoint whole(qFloor(dx), qFloor(dy));
    for (const planDisplayList::Step &kept : qAsConst(e.steps)) {
        if (!moved) {
            if (area.isNull() || kept.bounds.intersects(area))
                list->append(kept);
            continue;
        }
        planDisplayList::Step s = kept;
        if (s.kind == planDisplayList::Blit) {
            const QPointF from(kept.toImage.dx() - kept.fraction.x(), kept.toImage.dy() - kept.fraction.y());
            s.at += QPoint(qRound(from.x() + dx) - qRound(from.x()), qRound(from.y() + dy) - qRound(from.y()));
            s.bounds = QRect(s.at, s.image.size());
        } else {
            // A fraction of a pixel more, on whichever side it falls.
            s.bounds = kept.bounds.translated(whole).adjusted(0, 0, 1, 1);
        }
        s.toImage = kept.toImage * shift;
        if (area.isNull() || s.bounds.intersects(area))
            list->append(s);
    }
    return true;
}
