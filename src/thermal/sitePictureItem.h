// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SITEPICTUREITEM_H
#define SITEPICTUREITEM_H

#include <QGraphicsPixmapItem>
#include <QPixmap>
#include <QVector>

// The site picture under the plan. A drawing comes many times larger than
// the view; painted far zoomed out straight from the full picture, the
// painter samples a pixel here and there and thin walls drop out. Zoomed
// out, it paints a copy reduced by averaging instead: halves, quarters and
// so on, made once per picture when first needed.
class sitePictureItem : public QGraphicsPixmapItem
{
public:
    sitePictureItem();

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The copy painted at a scale of lod screen pixels per picture pixel:
    // the picture itself at 0.5 and above.
    QPixmap pictureFor(qreal lod);

private:
    qint64 m_key = 0;
    QVector<QPixmap> m_reduced;   // 1/2, 1/4, 1/8, ...
};

#endif // SITEPICTUREITEM_H
