// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef LINETOOL_H
#define LINETOOL_H

#include "PlanTool.h"

// The plan's tool that draws a measured line: a click on each end, the
// rubber band following the mouse in between.
class LineTool : public PlanTool
{
public:
    using PlanTool::PlanTool;

    void press(QMouseEvent *event, const QPointF &p, QGraphicsItem *hit) override;
    void move(QMouseEvent *event, const QPointF &p) override;
    void release(QMouseEvent *event, const QPointF &p) override;
};

#endif // LINETOOL_H
