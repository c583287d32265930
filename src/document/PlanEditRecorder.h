// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANEDITRECORDER_H
#define PLANEDITRECORDER_H

#include "PlanId.h"
#include "PlanShape.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QUndoStack>

class PlanModel;

// Turns what the user did on the plan, as a view of it tells, into undoable
// steps of the plan's model: a drag of an item into a move, a drag of the
// rotation handle into a turn, a shape drawn to its end into its addition.
// The view only tells; whoever holds the document's stack records.
class PlanEditRecorder : public QObject
{
    Q_OBJECT

public:
    PlanEditRecorder(PlanModel *model, QUndoStack *stack, QObject *parent = nullptr);

    void setStack(QUndoStack *stack) { m_stack = stack; }
    QUndoStack *stack() const { return m_stack; }

public slots:
    // A camera or an icon was dragged from one place to another (scene).
    void itemMoved(PlanId id, const QPointF &from, const QPointF &to);
    // A camera was turned by its handle: direction and text flip, before
    // and after.
    void cameraTurned(PlanId id, qreal fromAngle, qreal fromFlip, qreal toAngle, qreal toFlip);
    // A line, polyline or polygon was dragged, whole or by one of its
    // points: its points before and after (scene). One point moved is a
    // corner moved.
    void shapeReshaped(PlanId id, const QPolygonF &from, const QPolygonF &to);
    // A line, polyline or polygon was drawn to its end.
    void shapeFinished(const PlanShape &shape);

private:
    QPointer<PlanModel> m_model;
    QPointer<QUndoStack> m_stack;
};

#endif // PLANEDITRECORDER_H
