// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MOVELINECOMMAND_H
#define MOVELINECOMMAND_H

#include "PlanId.h"

#include <QLineF>
#include <QPointer>
#include <QUndoCommand>

class PlanModel;

// A measured line moved whole or by one of its ends (scene coordinates):
// one step per drag; its length is measured again.
class MoveLineCommand : public QUndoCommand
{
public:
    MoveLineCommand(PlanModel *model, PlanId line, const QLineF &from, const QLineF &to,
                    QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    void apply(const QLineF &line);

    QPointer<PlanModel> m_model;
    PlanId m_id;
    QLineF m_from;
    QLineF m_to;
};

#endif // MOVELINECOMMAND_H
