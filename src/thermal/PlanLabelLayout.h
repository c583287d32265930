// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANLABELLAYOUT_H
#define PLANLABELLAYOUT_H

#include <QList>
#include <QRectF>
#include <QVector>

class GraphicsItemBase;

// The plan's label pass: gathers the texts of the plan items (camera names
// and ranges, line and polygon lengths, icon captions) and the marks they
// must leave readable (camera and plan icons, and whatever the caller adds:
// the scale bar, the controls over the plan), and moves the texts apart and
// inside bounds with LabelPlacement. The screen and the printed plan run
// the same pass, each with its own bounds.
class PlanLabelLayout
{
public:
    // gap in scene units. Returns the scene rectangles the labels it moved
    // or left out covered before and cover now.
    static QList<QRectF> arrange(const QList<GraphicsItemBase *> &items, const QRectF &bounds,
                                 const QVector<QRectF> &marks, qreal gap);
};

#endif // PLANLABELLAYOUT_H
