// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicePicture.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QtMath>

#include <cmath>

namespace {

// The hints that change how an item comes out. Pixmap smoothing is left
// out: a pixmap item sets it for itself.
constexpr QPainter::RenderHints DrawingHints = QPainter::Antialiasing | QPainter::TextAntialiasing;

// A picture larger than this is not worth keeping: the item is shown hugely
// enlarged, and drawing it directly is both sharper and lighter on memory.
constexpr qint64 MaxPicturePixels = 512 * 512;

bool sameLinear(const QTransform &a, const QTransform &b)
{
    // Well below what shows as a turn or a change of size in an item a few
    // hundred pixels across, and well above the rounding of the zoom scale
    // against the item's own scale.
    const qreal e = 1e-4;
    return std::fabs(a.m11() - b.m11()) < e && std::fabs(a.m12() - b.m12()) < e
        && std::fabs(a.m21() - b.m21()) < e && std::fabs(a.m22() - b.m22()) < e;
}

} // namespace

void devicePicture::paint(QPainter *painter, const QRectF &bounds, bool contentChanged,
                          const std::function<void(QPainter *)> &draw)
{
    const QTransform world = painter->worldTransform();
    const QPaintEngine *engine = painter->paintEngine();
    // Pictures are for the screen and for plan pictures. A PDF keeps its
    // texts as text, and a device with more than one pixel per unit would
    // only get a blurred picture.
    const bool raster = engine && engine->type() == QPaintEngine::Raster && painter->device()
        && painter->device()->devicePixelRatioF() == 1.0;
    if (!raster || world.type() == QTransform::TxProject) {
        draw(painter);
        return;
    }

    const QTransform linear(world.m11(), world.m12(), world.m21(), world.m22(), 0, 0);
    const QPainter::RenderHints hints = painter->renderHints() & DrawingHints;
    if (contentChanged || !m_tried || hints != m_hints || !sameLinear(linear, m_linear)) {
        m_tried = true;
        m_linear = linear;
        m_hints = hints;
        m_picture = QImage();
        // Drawn at the same fraction of a pixel as on the device, with one
        // pixel more all round for antialiased edges.
        const QPoint whole(qFloor(world.dx()), qFloor(world.dy()));
        const QPointF fraction(world.dx() - whole.x(), world.dy() - whole.y());
        m_fraction = fraction;
        const QRect pixels = linear.mapRect(bounds).translated(fraction).toAlignedRect().adjusted(-1, -1, 1, 1);
        if (!pixels.isEmpty() && qint64(pixels.width()) * pixels.height() <= MaxPicturePixels) {
            m_picture = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
            m_picture.fill(Qt::transparent);
            QPainter p(&m_picture);
            p.setRenderHints(painter->renderHints());
            p.setWorldTransform(linear
                                * QTransform::fromTranslate(fraction.x() - pixels.left(), fraction.y() - pixels.top()));
            draw(&p);
            p.end();
            m_offset = pixels.topLeft();
        }
    }
    if (m_picture.isNull()) {
        draw(painter);
        return;
    }

    // Moved since, the picture goes to the whole pixel nearest to where it
    // belongs: at most half a pixel off.
    const QPoint at(qRound(world.dx() - m_fraction.x()), qRound(world.dy() - m_fraction.y()));
    painter->setWorldTransform(QTransform());
    painter->drawImage(at + m_offset, m_picture);
    painter->setWorldTransform(world);
}

bool devicePicture::placed(const QTransform &world, QPainter::RenderHints hints, QImage *image, QPoint *at) const
{
    if (m_picture.isNull() || world.type() == QTransform::TxProject)
        return false;
    const QTransform linear(world.m11(), world.m12(), world.m21(), world.m22(), 0, 0);
    if ((hints & DrawingHints) != m_hints || !sameLinear(linear, m_linear))
        return false;
    *image = m_picture;
    *at = QPoint(qRound(world.dx() - m_fraction.x()), qRound(world.dy() - m_fraction.y())) + m_offset;
    return true;
}
