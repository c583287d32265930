// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANLABELLAYOUT_H
#define PLANLABELLAYOUT_H

#include <QList>
#include <QRectF>
#include <QVector>

#include <vector>

class GraphicsItemBase;
class QGraphicsItem;

// The plan's label pass: gathers every text on the plan (camera names and
// the figures of their bands, line and polygon lengths, icon captions, and
// whatever the caller adds: the chainages of perimeters) and the marks they
// must leave readable (camera and plan icons, the scale bar, the controls
// over the plan), and moves the texts apart and inside bounds with
// LabelPlacement. A text that finds no free spot near its own is left out
// until there is room again: a crowded plan is thinned out, never drawn
// text over text. The screen and the printed plan run the same pass, each
// with its own bounds.
class PlanLabelLayout
{
public:
    // gap in scene units; others: further texts, placed after the items'.
    // Returns the scene rectangles the labels it moved or left out covered
    // before and cover now. shown, when given, gets the scene rectangle of
    // every text left in view.
    static QList<QRectF> arrange(const QList<GraphicsItemBase *> &items, const QRectF &bounds,
                                 const QVector<QRectF> &marks, qreal gap,
                                 const std::vector<QGraphicsItem *> &others = {},
                                 QVector<QRectF> *shown = nullptr);
};

#endif // PLANLABELLAYOUT_H
