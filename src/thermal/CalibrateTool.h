// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CALIBRATETOOL_H
#define CALIBRATETOOL_H

#include "PlanTool.h"

// The plan's scale calibration tool: a line drawn over a known distance,
// by click, move and click or by a drag, then the metres input at its end.
class CalibrateTool : public PlanTool
{
public:
    using PlanTool::PlanTool;

    void press(QMouseEvent *event, const QPointF &p, QGraphicsItem *hit) override;
    void move(QMouseEvent *event, const QPointF &p) override;
    void release(QMouseEvent *event, const QPointF &p) override;
};

#endif // CALIBRATETOOL_H
