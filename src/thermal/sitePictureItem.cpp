// SPDX-License-Identifier: GPL-3.0-or-later
#include "sitePictureItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

// Reduced copies stop once the picture is this small on its longer side.
constexpr int SmallestCopy = 256;

} // namespace

sitePictureItem::sitePictureItem() = default;

QPixmap sitePictureItem::pictureFor(qreal lod)
{
    const QPixmap full = pixmap();
    if (full.isNull() || !(lod < 0.5))
        return full;
    if (full.cacheKey() != m_key) {
        m_key = full.cacheKey();
        m_reduced.clear();
    }
    // Level n is reduced by 2^(n+1); the one used is the smallest that is
    // still at least as fine as the screen.
    QImage source;
    qreal scale = 0.5;
    int level = 0;
    for (;; ++level, scale /= 2) {
        if (level >= m_reduced.size()) {
            if (source.isNull())
                source = (level == 0 ? full : m_reduced.last()).toImage();
            const QSize half(std::max(1, source.width() / 2), std::max(1, source.height() / 2));
            source = source.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_reduced.append(QPixmap::fromImage(source));
        }
        const QPixmap &copy = m_reduced.at(level);
        if (scale / 2 < lod || std::max(copy.width(), copy.height()) <= SmallestCopy)
            return copy;
    }
}

void sitePictureItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const qreal lod = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    if (lod >= 0.5 || pixmap().isNull()) {
        QGraphicsPixmapItem::paint(painter, option, widget);
        return;
    }
    const QPixmap copy = pictureFor(lod);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, transformationMode() == Qt::SmoothTransformation);
    painter->drawPixmap(QRectF(offset(), QSizeF(pixmap().size())), copy, QRectF(copy.rect()));
    painter->restore();
}
