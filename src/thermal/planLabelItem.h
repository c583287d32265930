// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANLABELITEM_H
#define PLANLABELITEM_H

#include "devicePicture.h"

#include <QBrush>
#include <QFont>
#include <QGraphicsPixmapItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QString>

// A text on the site plan: a QGraphicsSimpleTextItem in every respect but
// its repaint, which puts back what it last drew (devicePicture). A plain
// text item also lays its text out anew on every paint.
class planLabelItem : public QGraphicsSimpleTextItem
{
public:
    explicit planLabelItem(QGraphicsItem *parent = nullptr);
    explicit planLabelItem(const QString &text, QGraphicsItem *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;
    // An empty text covers nothing, but its bounds are not null (see
    // noOwnArea).
    QRectF boundingRect() const override;

    // The plan's placement pass moves a label off the spot its item gave
    // it, by a shift in the parent's coordinates. Once the item puts the
    // label somewhere else (a zoom, a new text) that spot is the new home
    // and the shift is gone.
    QPointF homePos();
    QRectF homeSceneRect();
    void setPlacementShift(const QPointF &shift);
    QPointF placementShift() { homePos(); return m_shift; }

    // Brings the picture up to date for a device seen through world by
    // painting through probe, and tells where it lands; false when the text
    // would not be drawn through a picture there.
    bool pictureThrough(QPainter *probe, const QTransform &world, QImage *image, QPoint *at);
    QPointF pictureFraction() const { return m_picture.fraction(); }

private:
    devicePicture m_picture;
    // What the picture was drawn from.
    QString m_text;
    QPointF m_home;
    QPointF m_shift;
    QFont m_font;
    QBrush m_brush;
    QPen m_pen;
};

// An icon on the site plan that turns with its item: a QGraphicsPixmapItem
// that repaints from a device picture like planLabelItem.
class planPixmapItem : public QGraphicsPixmapItem
{
public:
    explicit planPixmapItem(const QPixmap &pixmap, QGraphicsItem *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

    // As planLabelItem::pictureThrough.
    bool pictureThrough(QPainter *probe, const QTransform &world, QImage *image, QPoint *at);
    QPointF pictureFraction() const { return m_picture.fraction(); }

private:
    devicePicture m_picture;
    qint64 m_pixmapKey = 0;
    QPointF m_offset;
    Qt::TransformationMode m_mode = Qt::FastTransformation;
};

#endif // PLANLABELITEM_H
