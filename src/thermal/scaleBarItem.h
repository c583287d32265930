// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCALEBARITEM_H
#define SCALEBARITEM_H

#include "ScaleBar.h"

#include <QGraphicsItem>
#include <QString>

// The scale bar in the plan's bottom-left corner: a round length of ground
// drawn to scale, with the calibration it comes from. It is drawn in
// screen pixels; the view gives it the item scale 1 / zoom and places it
// after every zoom, pan and resize, like the other floating controls.
class scaleBarItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 40 };

    scaleBarItem();

    // pixelsPerMetre: screen pixels per metre of ground at the current
    // zoom; uiScale: the screen factor; caption: where the scale comes from.
    void setBar(double pixelsPerMetre, double uiScale, const QString &caption);

    const ScaleBar::Choice &choice() const { return m_choice; }
    QString lengthText() const;
    QString caption() const { return m_caption; }

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QFont labelFont() const;

    ScaleBar::Choice m_choice;
    QString m_caption;
    double m_uiScale = 1.0;
    QRectF m_bounds;
};

#endif // SCALEBARITEM_H
