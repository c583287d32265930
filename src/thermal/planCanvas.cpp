// SPDX-License-Identifier: GPL-3.0-or-later
#include "planCanvas.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

// Far below a pixel on the largest canvas, far above the rounding of the
// view's own arithmetic.
constexpr qreal SameScale = 1e-9;
// An absolute tolerance will do here, as split() keeps both fractions from 0 up to 1; scales have
// no such range and are compared relative to their size.
constexpr qreal SameFraction = 1e-6;

// Pixels an antialiased edge may reach beyond an item's bounding rectangle.
constexpr int EdgeMargin = 2;

} // namespace

bool planCanvas::Key::sameAs(const Key &other) const
{
    return std::fabs(sx - other.sx) <= SameScale * std::fabs(sx) && std::fabs(sy - other.sy) <= SameScale * std::fabs(sy)
        && std::fabs(fx - other.fx) <= SameFraction && std::fabs(fy - other.fy) <= SameFraction;
}

// Key and shift are written only on success. The negated comparisons also turn away a NaN scale,
// besides zero and mirrored ones.
bool planCanvas::split(const QTransform &t, Key *key, QPoint *shift)
{
    if (t.type() > QTransform::TxScale || !(t.m11() > 0) || !(t.m22() > 0) || !std::isfinite(t.m11())
        || !std::isfinite(t.m22()) || !std::isfinite(t.dx()) || !std::isfinite(t.dy()))
        return false;
    // A shift beyond what a pixel position holds means nothing sensible is
    // on screen; leave such a view to the ordinary drawing.
    if (std::fabs(t.dx()) > 1e9 || std::fabs(t.dy()) > 1e9)
        return false;
    // Rounding down, not towards zero, keeps the fraction from going negative: a dx of -3.25 gives
    // a shift of -4 and a fraction of 0.75.
    const qreal wx = std::floor(t.dx());
    const qreal wy = std::floor(t.dy());
    key->sx = t.m11();
    key->sy = t.m22();
    key->fx = t.dx() - wx;
    key->fy = t.dy() - wy;
    *shift = QPoint(int(wx), int(wy));
    return true;
}

void planCanvas::reset(const Key &key, const QRect &area)
{
    m_key = key;
    m_area = area;
    // An image of the right size is reused with its old pixels still in it; only the emptied
    // m_valid marks them as out of date.
    if (m_image.size() != area.size())
        m_image = QImage(area.size(), QImage::Format_RGB32);
    m_valid = QRegion();
}

void planCanvas::clear()
{
    m_key = Key();
    m_area = QRect();
    m_image = QImage();
    m_valid = QRegion();
}

void planCanvas::moveArea(const QRect &area)
{
    if (area == m_area)
        return;
    // The new image starts with undefined pixels. Those outside the kept region stay so until
    // drawn, which is why m_valid shrinks to that region below.
    QImage moved(area.size(), QImage::Format_RGB32);
    const QRegion kept = m_valid & area;
    if (!kept.isEmpty()) {
        QPainter p(&moved);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // A plan pixel keeps its number but changes its place in the image: when the area's left
        // edge goes from 0 to 10, plan column 10 moves from image column 10 to 0.
        for (const QRect &r : kept)
            p.drawImage(r.topLeft() - area.topLeft(), m_image, r.translated(-m_area.topLeft()));
    }
    m_image = moved;
    m_area = area;
    m_valid = kept;
}

QRect planCanvas::toPlanPixels(const QRectF &sceneRect) const
{
    const QRectF r(sceneRect.x() * m_key.sx + m_key.fx, sceneRect.y() * m_key.sy + m_key.fy,
                   sceneRect.width() * m_key.sx, sceneRect.height() * m_key.sy);
    // After this left is not beyond right, nor top beyond bottom, even for a rectangle of negative
    // size.
    const QRectF n = r.normalized();
    // Clamped first, so a huge rectangle cannot overflow the integers.
    const qreal lim = 1e9;
    const QRectF c(QPointF(qBound(-lim, n.left(), lim), qBound(-lim, n.top(), lim)),
                   QPointF(qBound(-lim, n.right(), lim), qBound(-lim, n.bottom(), lim)));
    // Rounds outwards before adding the margin: at scale 2 and fraction 0.5, scene x 10 to 15
    // becomes 20.5 to 30.5, then 20 to 31, then 18 to 33.
    return c.toAlignedRect().adjusted(-EdgeMargin, -EdgeMargin, EdgeMargin, EdgeMargin);
}

// Undoes the scale and fraction but not the margin. It divides by the scale, so the key must not
// be null.
QRectF planCanvas::toScene(const QRect &p) const
{
    return QRectF((p.x() - m_key.fx) / m_key.sx, (p.y() - m_key.fy) / m_key.sy, p.width() / m_key.sx,
                  p.height() / m_key.sy);
}

QTransform planCanvas::sceneToImage() const
{
    return QTransform(m_key.sx, 0, 0, m_key.sy, m_key.fx - m_area.x(), m_key.fy - m_area.y());
}

// Goes back to the scene and out again in one step. From scale 2, fraction 0.5 to scale 4,
// fraction 0.25, the factor is 2 and the offset -0.75, so 20.5 (scene 10) lands on 40.25.
QTransform planCanvas::planToPlan(const Key &o) const
{
    const qreal kx = o.sx / m_key.sx;
    const qreal ky = o.sy / m_key.sy;
    return QTransform(kx, 0, 0, ky, o.fx - m_key.fx * kx, o.fy - m_key.fy * ky);
}

void planCanvas::invalidate(const QRectF &sceneRect)
{
    if (m_valid.isEmpty() || m_key.isNull())
        return;
    // No pixel range can be worked out from such a rectangle, so the whole picture is given up.
    if (!std::isfinite(sceneRect.x()) || !std::isfinite(sceneRect.y()) || !std::isfinite(sceneRect.width())
        || !std::isfinite(sceneRect.height())) {
        m_valid = QRegion();
        return;
    }
    const QRect r = toPlanPixels(sceneRect) & m_area;
    if (!r.isEmpty())
        m_valid -= r;
}
