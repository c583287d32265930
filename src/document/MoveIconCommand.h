// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MOVEICONCOMMAND_H
#define MOVEICONCOMMAND_H

#include "PlanId.h"

#include <QPointF>
#include <QPointer>
#include <QUndoCommand>

class PlanModel;

// An icon dragged to another place on the plan: one step per drag.
class MoveIconCommand : public QUndoCommand
{
public:
    MoveIconCommand(PlanModel *model, PlanId icon, const QPointF &from, const QPointF &to,
                    QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

    QPointF from() const { return m_from; }
    QPointF to() const { return m_to; }

private:
    QPointer<PlanModel> m_model;
    PlanId m_id;
    QPointF m_from;
    QPointF m_to;
};

#endif // MOVEICONCOMMAND_H
