// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef POLYGONTOOL_H
#define POLYGONTOOL_H

#include "PlanTool.h"

// The plan's tool that draws a measured polygon: a click on each corner; a
// click back on the first corner (or a double click, or Enter) closes it.
// Drawn open, the same clicks make a polyline, which a double click or
// Enter ends on its last corner (PolylineTool). Backspace takes the last
// corner back and Esc drops the drawing, in both (the view's keys).
class PolygonTool : public PlanTool
{
public:
    explicit PolygonTool(ThermalGraphicsView *view, bool closed = true);

    void press(QMouseEvent *event, const QPointF &p, QGraphicsItem *hit) override;
    void move(QMouseEvent *event, const QPointF &p) override;
    void release(QMouseEvent *event, const QPointF &p) override;

private:
    bool m_closed;
};

#endif // POLYGONTOOL_H
