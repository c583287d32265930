// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ICONTOOL_H
#define ICONTOOL_H

#include "PlanTool.h"

// The plan's tool that places a person, car or camera-marker icon where the
// mouse is let go.
class IconTool : public PlanTool
{
public:
    using PlanTool::PlanTool;

    void press(QMouseEvent *event, const QPointF &p, QGraphicsItem *hit) override;
    void move(QMouseEvent *event, const QPointF &p) override;
    void release(QMouseEvent *event, const QPointF &p) override;
};

#endif // ICONTOOL_H
