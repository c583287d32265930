// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanEditRecorder.h"

#include "AddLineCommand.h"
#include "AddPolygonCommand.h"
#include "AddPolylineCommand.h"
#include "MoveCameraCommand.h"
#include "MoveIconCommand.h"
#include "MoveLineCommand.h"
#include "MovePolygonCommand.h"
#include "MovePolygonVertexCommand.h"
#include "PlanItemCommand.h"
#include "PlanModel.h"
#include "RotateCameraCommand.h"

#include <QUndoStack>

// Compares the before and after states it is told and pushes one undo command for a real change.
// Each slot first checks that the model and the stack still exist, as either may go before the
// recorder; where an id is given, an item of the wrong kind is ignored. Moves, turns and reshapes
// go straight onto the stack, while a finished shape goes through PlanItemCommand::push, which
// asks the plan for room first.
PlanEditRecorder::PlanEditRecorder(PlanModel *model, QUndoStack *stack, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_stack(stack)
{
}

void PlanEditRecorder::itemMoved(PlanId id, const QPointF &from, const QPointF &to)
{
    // A press and release without movement would otherwise leave an undo step that changes
    // nothing.
    if (!m_model || !m_stack || from == to)
        return;
    switch (m_model->typeOf(id)) {
    case PlanModel::CameraItem:
        m_stack->push(new MoveCameraCommand(m_model, id, from, to));
        break;
    case PlanModel::IconItem:
        m_stack->push(new MoveIconCommand(m_model, id, from, to));
        break;
    default:
        break;
    }
}

void PlanEditRecorder::cameraTurned(PlanId id, qreal fromAngle, qreal fromFlip, qreal toAngle, qreal toFlip)
{
    if (!m_model || !m_stack || m_model->typeOf(id) != PlanModel::CameraItem)
        return;
    if (fromAngle == toAngle && fromFlip == toFlip)
        return;
    m_stack->push(new RotateCameraCommand(m_model, id, fromAngle, fromFlip, toAngle, toFlip));
}

void PlanEditRecorder::shapeReshaped(PlanId id, const QPolygonF &from, const QPolygonF &to)
{
    if (!m_model || !m_stack || m_model->typeOf(id) != PlanModel::ShapeItem || from == to
        || from.size() != to.size())
        return;
    // A line has its own command, and the return below stands outside the size check, so a line
    // never falls through to the polygon commands.
    if (m_model->shape(id).kind == PlanShape::Line) {
        if (from.size() == 2)
            m_stack->push(new MoveLineCommand(m_model, id, QLineF(from.at(0), from.at(1)), QLineF(to.at(0), to.at(1))));
        return;
    }
    // Moving only the second corner of (0,0), (4,0), (0,3) to (5,0) gives changes 1 and changed 1,
    // a corner move. Dragging the whole triangle gives changes 3, and the command then keeps both
    // outlines. The equal sizes checked above keep at(i) in range for both.
    int changed = -1;
    int changes = 0;
    for (int i = 0; i < to.size(); ++i) {
        if (to.at(i) != from.at(i)) {
            changed = i;
            ++changes;
        }
    }
    if (changes == 1)
        m_stack->push(new MovePolygonVertexCommand(m_model, id, changed, from.at(changed), to.at(changed)));
    else
        m_stack->push(new MovePolygonCommand(m_model, id, from, to));
}

void PlanEditRecorder::shapeFinished(const PlanShape &shape)
{
    if (!m_model || !m_stack)
        return;
    // Refused, with the plan saying why, when it would take the plan past
    // one of its limits.
    switch (shape.kind) {
    case PlanShape::Line:
        PlanItemCommand::push(m_stack, new AddLineCommand(m_model, shape));
        break;
    case PlanShape::Polyline:
        PlanItemCommand::push(m_stack, new AddPolylineCommand(m_model, shape));
        break;
    case PlanShape::Polygon:
        PlanItemCommand::push(m_stack, new AddPolygonCommand(m_model, shape));
        break;
    }
}
