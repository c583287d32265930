// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DEVICEPICTURE_H
#define DEVICEPICTURE_H

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRectF>
#include <QTransform>

#include <functional>

// What an item last drew, kept as a picture in device pixels so the next
// repaints only put the picture back. For the plan's small texts and icons,
// which keep their size on screen at every zoom: their turn and size on the
// device change only when their camera turns, so zooming and moving keep
// the picture, and the picture is exactly what drawing the item there
// would have given.
//
// Turned texts and icons profit most. The raster engine draws them through
// a slow path, and the font engine keeps glyphs for only a few turn angles
// at once, so hundreds of cameras at hundreds of angles had their texts
// rasterised anew on every repaint.
class devicePicture
{
public:
    // Draws through the picture when the painter allows it, else with draw
    // directly. bounds is the item's bounding rectangle; contentChanged
    // tells that what draw draws is not what the picture shows any more.
    void paint(QPainter *painter, const QRectF &bounds, bool contentChanged,
               const std::function<void(QPainter *)> &draw);

    // Where the picture lands on a device seen through world, when the last
    // paint went through the picture and still fits world and hints.
    bool placed(const QTransform &world, QPainter::RenderHints hints, QImage *image, QPoint *at) const;
    // The fraction of a device pixel the item's origin was at when the
    // picture was drawn: moved by (dx, dy), the picture lands at
    // round(dx - fraction) from where it landed.
    QPointF fraction() const { return m_fraction; }

private:
    QImage m_picture;
    // Offset of the picture's top left corner from the item's origin, in
    // whole device pixels, and the fraction of a pixel the origin was at
    // when the picture was drawn.
    QPoint m_offset;
    QPointF m_fraction;
    QTransform m_linear;
    QPainter::RenderHints m_hints;
    bool m_tried = false;
};

#endif // DEVICEPICTURE_H
