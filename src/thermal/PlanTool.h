// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANTOOL_H
#define PLANTOOL_H

#include <QPointF>

class QGraphicsItem;
class QMouseEvent;
class ThermalGraphicsView;

// A tool of the site plan, as the tool bar chooses it: what a press, a
// move and a release of the mouse on the plan do while the tool is in use.
// The view keeps the state they share (its operation and mouse state, the
// drawing guide, the calibration line) and hands each event on to its tool
// once the floating controls have had theirs. A tool answers the event in
// full: it accepts it, or gives it to the scene.
class PlanTool
{
public:
    explicit PlanTool(ThermalGraphicsView *view);
    virtual ~PlanTool();
    PlanTool(const PlanTool &) = delete;
    PlanTool &operator=(const PlanTool &) = delete;

    // p: the event's place on the plan (scene); hit: the top-level item
    // there, a camera's bands standing for the camera.
    virtual void press(QMouseEvent *event, const QPointF &p, QGraphicsItem *hit) = 0;
    virtual void move(QMouseEvent *event, const QPointF &p);
    virtual void release(QMouseEvent *event, const QPointF &p);

protected:
    ThermalGraphicsView *view() const { return m_view; }

private:
    ThermalGraphicsView *m_view;
};

#endif // PLANTOOL_H
