// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELECTTOOL_H
#define SELECTTOOL_H

#include "PlanTool.h"

// The plan's tool for selecting, moving and panning, in use when no other
// is. A press on an item takes it (the items drag themselves; the view makes
// one undo step of the drag); a press on the site picture away from any item
// pans the plan; a right click on an item offers the delete button.
class SelectTool : public PlanTool
{
public:
    using PlanTool::PlanTool;

    void press(QMouseEvent *event, const QPointF &p, QGraphicsItem *hit) override;
    void move(QMouseEvent *event, const QPointF &p) override;
    void release(QMouseEvent *event, const QPointF &p) override;
};

#endif // SELECTTOOL_H
