// SPDX-License-Identifier: GPL-3.0-or-later
#include "planDisplayList.h"

#include "PlanDisplayCache.h"
#include "customEllipseItem.h"
#include "planLabelItem.h"
#include "sitePictureItem.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsItem>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QStyleOptionGraphicsItem>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <typeinfo>

namespace {

// Rows of one strip: small enough that every thread gets several, large
// enough that a long band is not set up anew every few rows.
constexpr int MinStripRows = 32;

// Pixels an antialiased edge or a pen may reach beyond what an item reports.
constexpr int EdgeMargin = 2;

bool drawsItemByItem(const QGraphicsItem *item)
{
    if (item->flags() & (QGraphicsItem::ItemClipsToShape | QGraphicsItem::ItemIgnoresTransformations))
        return false;
    for (const QGraphicsItem *i = item; i; i = i->parentItem()) {
        if (i->graphicsEffect())
            return false;
        if (i != item && i->flags() & QGraphicsItem::ItemClipsChildrenToShape)
            return false;
    }
    return true;
}

QStyleOptionGraphicsItem optionFor(const QGraphicsItem *item)
{
    QStyleOptionGraphicsItem option;
    option.state = QStyle::State_None;
    if (item->isEnabled())
        option.state |= QStyle::State_Enabled;
    if (item->isSelected())
        option.state |= QStyle::State_Selected;
    if (item->hasFocus())
        option.state |= QStyle::State_HasFocus;
    if (item->isUnderMouse())
        option.state |= QStyle::State_MouseOver;
    option.exposedRect = item->boundingRect();
    option.rect = option.exposedRect.toAlignedRect();
    return option;
}

} // namespace

planDisplayList::StepResult planDisplayList::stepFor(QGraphicsItem *item, QPainter *probe,
                                                     const QTransform &sceneToImage, Step *step)
{
    if (!drawsItemByItem(item))
        return NotListed;
    if (item->flags() & QGraphicsItem::ItemHasNoContents)
        return NoStep;
    const qreal opacity = item->effectiveOpacity();
    if (opacity <= 0)
        return NoStep;

    Step &s = *step;
    s = Step();
    s.toImage = item->sceneTransform() * sceneToImage;
    s.opacity = opacity;
    s.bounds = s.toImage.mapRect(item->boundingRect()).toAlignedRect().adjusted(-EdgeMargin, -EdgeMargin,
                                                                              EdgeMargin, EdgeMargin);
    const bool plain = !item->isSelected() && !item->hasFocus();

    if (!plain) {
        s.kind = Item;
    } else if (auto *label = dynamic_cast<planLabelItem *>(item)) {
        s.kind = label->pictureThrough(probe, s.toImage, &s.image, &s.at) ? Blit : Item;
        s.fraction = label->pictureFraction();
    } else if (auto *icon = dynamic_cast<planPixmapItem *>(item)) {
        s.kind = icon->pictureThrough(probe, s.toImage, &s.image, &s.at) ? Blit : Item;
        s.fraction = icon->pictureFraction();
    } else if (auto *band = dynamic_cast<customEllipseItem *>(item)) {
        s.kind = Path;
        s.path = band->drawnPath();
        s.pen = band->pen();
        s.brush = band->brush();
    } else if (typeid(*item) == typeid(QGraphicsLineItem)) {
        auto *line = static_cast<QGraphicsLineItem *>(item);
        s.kind = Line;
        s.line = line->line();
        s.pen = line->pen();
    } else if (typeid(*item) == typeid(QGraphicsPolygonItem)) {
        auto *polygon = static_cast<QGraphicsPolygonItem *>(item);
        s.kind = Path;
        s.path.addPolygon(polygon->polygon());
        s.path.closeSubpath();
        s.path.setFillRule(polygon->fillRule());
        s.pen = polygon->pen();
        s.brush = polygon->brush();
    } else if (typeid(*item) == typeid(QGraphicsEllipseItem)) {
        auto *ellipse = static_cast<QGraphicsEllipseItem *>(item);
        s.kind = Path;
        const QRectF r = ellipse->rect();
        const int span = ellipse->spanAngle();
        if (span >= 360 * 16 || span <= -360 * 16) {
            s.path.addEllipse(r);
        } else {
            s.path.moveTo(r.center());
            s.path.arcTo(r, ellipse->startAngle() / 16.0, span / 16.0);
            s.path.closeSubpath();
        }
        s.pen = ellipse->pen();
        s.brush = ellipse->brush();
    } else if (typeid(*item) == typeid(QGraphicsRectItem)) {
        auto *rect = static_cast<QGraphicsRectItem *>(item);
        s.kind = Path;
        s.path.addRect(rect->rect());
        s.pen = rect->pen();
        s.brush = rect->brush();
    } else if (typeid(*item) == typeid(QGraphicsPathItem)) {
        auto *path = static_cast<QGraphicsPathItem *>(item);
        s.kind = Path;
        s.path = path->path();
        s.pen = path->pen();
        s.brush = path->brush();
    } else if (auto *site = dynamic_cast<sitePictureItem *>(item)) {
        // The copy the site picture would paint at this size, stretched
        // over the whole picture as it does.
        const QPixmap full = site->pixmap();
        if (full.isNull())
            return NoStep;
        const QPixmap copy = site->pictureFor(QStyleOptionGraphicsItem::levelOfDetailFromTransform(s.toImage));
        s.kind = Image;
        s.image = copy.toImage();
        s.toImage = QTransform::fromScale(qreal(full.width()) / copy.width(), qreal(full.height()) / copy.height())
            * QTransform::fromTranslate(site->offset().x(), site->offset().y()) * s.toImage;
        s.smooth = site->transformationMode() == Qt::SmoothTransformation;
    } else if (typeid(*item) == typeid(QGraphicsPixmapItem)) {
        auto *pixmap = static_cast<QGraphicsPixmapItem *>(item);
        if (pixmap->pixmap().isNull())
            return NoStep;
        s.kind = Image;
        s.image = pixmap->pixmap().toImage();
        s.toImage = QTransform::fromTranslate(pixmap->offset().x(), pixmap->offset().y()) * s.toImage;
        s.smooth = pixmap->transformationMode() == Qt::SmoothTransformation;
    } else if (dynamic_cast<QGraphicsItemGroup *>(item)) {
        // A group draws nothing of its own unless it is selected.
        return NoStep;
    } else {
        s.kind = Item;
    }
    if (s.kind == Item)
        s.item = item;
    if (s.kind == Blit)
        s.bounds = QRect(s.at, s.image.size());
    return Listed;
}

void planDisplayList::append(const Step &step)
{
    m_steps.append(step);
    Step &s = m_steps.last();
    // A pen works out its dash pattern, and a transform its type, on first
    // use and keeps them in data its copies share. Done here, on this
    // thread, the strips' threads only ever read them.
    s.pen.dashPattern();
    s.toImage.type();
}

bool planDisplayList::collect(const QList<QGraphicsItem *> &items, const QTransform &sceneToImage,
                              QPainter::RenderHints hints, const std::function<bool(QGraphicsItem *)> &takes,
                              PlanDisplayCache *cache, const QRect &area, bool buildMissing)
{
    m_steps.clear();
    m_hints = hints;
    m_steps.reserve(items.size());

    // Texts and icons are asked for their picture through this painter,
    // which draws onto a pixel no one looks at.
    QImage probeImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter probe(&probeImage);
    probe.setRenderHints(hints);

    if (cache)
        cache->beginList();
    for (QGraphicsItem *item : items) {
        QGraphicsItem *top = item->topLevelItem();
        const PlanDisplayCache::Claim claim =
            cache ? cache->claim(top, sceneToImage, hints, buildMissing) : PlanDisplayCache::NotKept;
        if (claim != PlanDisplayCache::NotKept) {
            // What a plan item draws comes from the cache, all of it at its
            // first item in the list.
            if (claim == PlanDisplayCache::Listed || !takes(top))
                continue;
            if (!cache->appendTo(this, top, sceneToImage, area, &probe))
                return false;
            continue;
        }
        if (!item->isVisible() || !takes(top))
            continue;
        Step s;
        const StepResult r = stepFor(item, &probe, sceneToImage, &s);
        if (r == NotListed)
            return false;
        if (r == Listed)
            append(s);
    }
    return true;
}

int planDisplayList::itemSteps() const
{
    return int(std::count_if(m_steps.begin(), m_steps.end(), [](const Step &s) { return s.kind == Item; }));
}

void planDisplayList::render(QImage &image, const QRect &rect) const
{
    const QRect area = rect & image.rect();
    if (area.isEmpty())
        return;
    int first = 0;
    for (int i = 0; i < m_steps.size(); ++i) {
        if (m_steps[i].kind != Item)
            continue;
        renderRun(image, area, first, i);
        renderItem(image, area, m_steps[i]);
        first = i + 1;
    }
    renderRun(image, area, first, m_steps.size());
}

void planDisplayList::renderItem(QImage &image, const QRect &rect, const Step &step, const QPoint &offset) const
{
    if (!step.bounds.translated(offset).intersects(rect))
        return;
    QPainter p(&image);
    p.setRenderHints(m_hints);
    p.setClipRect(rect);
    p.setTransform(step.toImage * QTransform::fromTranslate(offset.x(), offset.y()));
    p.setOpacity(step.opacity);
    const QStyleOptionGraphicsItem option = optionFor(step.item);
    step.item->paint(&p, &option, nullptr);
}

void planDisplayList::picturesForItems(const QRect &area)
{
    // Such an item is drawn here, on its own transparent picture, and the
    // picture stands in its place: drawn over what is below it, it gives
    // what the item itself would have.
    QVector<Step> kept;
    kept.reserve(m_steps.size());
    for (Step &s : m_steps) {
        if (s.kind != Item) {
            kept.append(s);
            continue;
        }
        const QRect reach = s.bounds & area;
        if (reach.isEmpty())
            continue;
        QImage picture(reach.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        renderItem(picture, picture.rect(), s, QPoint(-reach.left(), -reach.top()));
        s.kind = Blit;
        s.image = picture;
        s.at = reach.topLeft();
        s.bounds = reach;
        s.item = nullptr;
        s.opacity = 1;
        kept.append(s);
    }
    m_steps = kept;
}

QVector<planDisplayList::Strip> planDisplayList::strips(const QRect &area, int first, int end) const
{
    QVector<Strip> strips;
    if (first >= end || area.isEmpty())
        return strips;
    const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    const int rows = std::max(MinStripRows, (area.height() + threads * 2 - 1) / (threads * 2));
    for (int y = area.top(); y <= area.bottom(); y += rows)
        strips.append({ QRect(area.left(), y, area.width(), std::min(rows, area.bottom() + 1 - y)), {} });

    // Which steps reach which strip, worked out once here.
    for (int i = first; i < end; ++i) {
        const QRect &b = m_steps[i].bounds;
        if (!b.intersects(area))
            continue;
        const int top = std::max(0, (b.top() - area.top()) / rows);
        const int bottom = std::min(int(strips.size()) - 1, (b.bottom() - area.top()) / rows);
        for (int k = top; k <= bottom; ++k)
            strips[k].steps.append(i);
    }
    // Empty strips cost a thread nothing; leave them out.
    strips.erase(std::remove_if(strips.begin(), strips.end(), [](const Strip &s) { return s.steps.isEmpty(); }),
                 strips.end());
    return strips;
}

void planDisplayList::renderRun(QImage &image, const QRect &area, int first, int end) const
{
    // Each strip is its own image over its own rows of the target, so the
    // threads never share a pixel or a painter.
    const QVector<Strip> parts = strips(area, first, end);
    QtConcurrent::blockingMap(parts, [this, &image](const Strip &strip) { drawStrip(image, strip); });
}

QFuture<void> planDisplayList::renderInBackground(QImage *image, const QRect &rect,
                                                  std::shared_ptr<const std::atomic_bool> cancelled)
{
    Q_ASSERT(itemSteps() == 0);
    m_background = strips(rect & image->rect(), 0, m_steps.size());
    return QtConcurrent::map(m_background, [this, image, cancelled](const Strip &strip) {
        if (!cancelled->load())
            drawStrip(*image, strip);
    });
}

void planDisplayList::drawStrip(QImage &image, const Strip &strip) const
{
    const QRect &r = strip.rect;
    QImage part(image.bits() + r.top() * image.bytesPerLine() + r.left() * (image.depth() / 8), r.width(),
                r.height(), int(image.bytesPerLine()), image.format());
    QPainter p(&part);
    p.setRenderHints(m_hints);
    const QTransform toPart = QTransform::fromTranslate(-r.left(), -r.top());
    for (int i : strip.steps) {
        const Step &s = m_steps[i];
        p.setOpacity(s.opacity);
        switch (s.kind) {
        case Path: {
            // The painter keeps a converted form of a path inside the
            // path's shared data, made on first use. Threads drawing the
            // same band in neighbouring strips would make it at once, so
            // each strip draws its own copy.
            QPainterPath own;
            own.addPath(s.path);
            own.setFillRule(s.path.fillRule());
            p.setTransform(s.toImage * toPart);
            p.setPen(s.pen);
            p.setBrush(s.brush);
            p.drawPath(own);
            break;
        }
        case Line:
            p.setTransform(s.toImage * toPart);
            p.setPen(s.pen);
            p.drawLine(s.line);
            break;
        case Image:
            p.setTransform(s.toImage * toPart);
            p.setRenderHint(QPainter::SmoothPixmapTransform, s.smooth);
            p.drawImage(QPointF(0, 0), s.image);
            p.setRenderHints(m_hints);
            p.setRenderHints(~m_hints, false);
            break;
        case Blit:
            p.resetTransform();
            p.drawImage(s.at - r.topLeft(), s.image);
            break;
        case Item:
            break;
        }
    }
}
