// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MOVECAMERACOMMAND_H
#define MOVECAMERACOMMAND_H

#include "PlanId.h"

#include <QPointF>
#include <QPointer>
#include <QUndoCommand>

class PlanModel;

// A camera dragged to another place on the plan: one step per drag. The
// camera becomes current each way, so the panels show the one that moved.
class MoveCameraCommand : public QUndoCommand
{
public:
    MoveCameraCommand(PlanModel *model, PlanId camera, const QPointF &from, const QPointF &to,
                      QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

    QPointF from() const { return m_from; }
    QPointF to() const { return m_to; }

private:
    void apply(const QPointF &pos);

    QPointer<PlanModel> m_model;
    PlanId m_id;
    QPointF m_from;
    QPointF m_to;
};

#endif // MOVECAMERACOMMAND_H
