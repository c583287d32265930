// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANCANVAS_H
#define PLANCANVAS_H

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QTransform>

// The site plan as the view last drew it, kept at device resolution so a
// repaint only puts it back and a pan only moves it.
//
// Positions are in plan pixels: scene coordinates times the view's scale
// plus the fraction of a pixel the view is shifted by. The view shows plan
// pixel p at device pixel p + shift, shift being whole pixels; so panning by
// whole pixels keeps every plan pixel, while a new scale or a new fraction
// (the key) makes a new canvas. The canvas covers an area a little larger
// than the view, and knows which parts of it hold a current picture.
class planCanvas
{
public:
    struct Key
    {
        qreal sx = 0;
        qreal sy = 0;
        qreal fx = 0;
        qreal fy = 0;
        bool isNull() const { return sx == 0 || sy == 0; }
        bool sameAs(const Key &other) const;
    };

    // Splits a view transform into its key and whole-pixel shift. Only
    // transforms that scale and move can be cached; false for any other.
    static bool split(const QTransform &viewTransform, Key *key, QPoint *shift);

    bool isNull() const { return m_image.isNull(); }
    const Key &key() const { return m_key; }
    QRect area() const { return m_area; }
    const QImage &image() const { return m_image; }
    QImage &image() { return m_image; }
    QRegion valid() const { return m_valid; }

    // A new, empty canvas for key over area (plan pixels).
    void reset(const Key &key, const QRect &area);
    void clear();
    // Covers area instead, keeping the picture where the two overlap.
    void moveArea(const QRect &area);

    // Plan pixels that show something of sceneRect, edges for antialiasing
    // included.
    QRect toPlanPixels(const QRectF &sceneRect) const;
    QRectF toScene(const QRect &planPixels) const;
    // From scene coordinates to pixels of the image.
    QTransform sceneToImage() const;
    // From this canvas's plan pixels to those of other.
    QTransform planToPlan(const Key &other) const;

    void invalidate(const QRectF &sceneRect);
    void invalidateAll() { m_valid = QRegion(); }
    void markValid(const QRect &planPixels) { m_valid += planPixels & m_area; }
    // The parts of planPixels that have no current picture.
    QRegion missing(const QRect &planPixels) const { return QRegion(planPixels & m_area) - m_valid; }

    qint64 bytes() const { return m_image.sizeInBytes(); }

private:
    Key m_key;
    QRect m_area;
    QImage m_image;
    QRegion m_valid;
};

#endif // PLANCANVAS_H
