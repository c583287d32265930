// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef POLYGONTOOL_H
#define POLYGONTOOL_H

#include "PlanTool.h"

// The plan's tool that draws a measured polygon: a click on each corner; a
// click back on the first corner (or a double click) closes it.
class PolygonTool : public PlanTool
{
public:
    using PlanTool::PlanTool;

    void press(QMouseEvent *event, const QPointF &p, QGraphicsItem *hit) override;
    void move(QMouseEvent *event, const QPointF &p) override;
    void release(QMouseEvent *event, const QPointF &p) override;
};

#endif // POLYGONTOOL_H
