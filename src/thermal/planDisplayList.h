// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANDISPLAYLIST_H
#define PLANDISPLAYLIST_H

#include <QBrush>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QTransform>
#include <QVector>

#include <QFuture>

#include <atomic>
#include <functional>
#include <memory>

class PlanDisplayCache;
class QGraphicsItem;

// What the items of the site plan draw, copied out of the scene so that
// several threads can draw it at once: the plan's bands, lines and polygons
// are translucent, antialiased and long, and a busy plan takes many frames
// to draw on one thread, while the scene itself can only be drawn from the
// GUI thread.
//
// Items are copied in their stacking order. Bands, lines, polygons, ellipses
// and pictures become plain drawing steps; texts and icons that keep a
// device picture of themselves (planLabelItem, planPixmapItem) become that
// picture. Any other item stays an item, drawn in its turn on the GUI
// thread, between the parallel runs before and after it.
class planDisplayList
{
public:
    // Copies what items (in ascending stacking order) draw through
    // sceneToImage, leaving out those whose top-level item fails takes.
    // False when an item cannot be drawn item by item (it clips, or has an
    // effect, or ignores the view's transform): the scene must draw the
    // whole part itself.
    // With a cache, what the plan's own items draw is taken from it rather
    // than from the items; steps wholly outside area (image pixels) are
    // then left out. With buildMissing what the cache lacks is copied from
    // the items and kept; without, such items are listed as they are.
    bool collect(const QList<QGraphicsItem *> &items, const QTransform &sceneToImage,
                 QPainter::RenderHints hints, const std::function<bool(QGraphicsItem *)> &takes,
                 PlanDisplayCache *cache = nullptr, const QRect &area = QRect(), bool buildMissing = true);

    int size() const { return m_steps.size(); }
    // Items left to the GUI thread.
    int itemSteps() const;

    // Draws the list over rect of image.
    void render(QImage &image, const QRect &rect) const;

    // Draws the items left to the GUI thread, as far as they reach into
    // area, each onto a picture of its own that then stands in for it; the
    // list then needs no GUI thread to be drawn. On the GUI thread only.
    void picturesForItems(const QRect &area);
    // Starts drawing the list over rect of image on the pool's threads and
    // returns at once; the list and the image must outlive the future. A
    // list with items left to the GUI thread cannot be drawn this way.
    // Strips not begun once cancelled is set are left out.
    QFuture<void> renderInBackground(QImage *image, const QRect &rect,
                                     std::shared_ptr<const std::atomic_bool> cancelled);

private:
    friend class PlanDisplayCache;
    enum Kind { Path, Line, Image, Blit, Item };
    struct Step
    {
        Kind kind = Path;
        QTransform toImage;
        QPainterPath path;
        QLineF line;
        QPen pen;
        QBrush brush;
        QImage image;
        QPoint at;
        // For a blit: the fraction of a pixel the picture was drawn at.
        QPointF fraction;
        bool smooth = false;
        qreal opacity = 1;
        QRect bounds;
        QGraphicsItem *item = nullptr;
    };

    struct Strip
    {
        QRect rect;
        QVector<int> steps;
    };

    enum StepResult { Listed, NoStep, NotListed };
    // What item draws, seen through sceneToImage: a step, nothing, or
    // nothing that can be listed (the scene must draw it itself).
    static StepResult stepFor(QGraphicsItem *item, QPainter *probe, const QTransform &sceneToImage, Step *step);
    void append(const Step &step);

    QVector<Strip> strips(const QRect &area, int first, int end) const;
    void drawStrip(QImage &image, const Strip &strip) const;
    void renderRun(QImage &image, const QRect &rect, int first, int end) const;
    void renderItem(QImage &image, const QRect &rect, const Step &step, const QPoint &offset = QPoint()) const;

    QVector<Step> m_steps;
    QVector<Strip> m_background;
    QPainter::RenderHints m_hints;
};

#endif // PLANDISPLAYLIST_H
