// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANITEMCOMMAND_H
#define PLANITEMCOMMAND_H

#include "PlanCamera.h"
#include "PlanIcon.h"
#include "PlanId.h"
#include "PlanModel.h"
#include "PlanShape.h"

#include <QPointer>
#include <QSharedPointer>
#include <QUndoCommand>

class QUndoStack;

// What adding and deleting a plan item have in common: one step puts the
// item on the plan, the other takes it off again, at the same place in the
// plan's order and under the same id. The step keeps the item as it was
// when it went off the plan (a camera with its record, so the camera list
// and the panels find the same record again).
//
// The model is watched, not held: should it go first, the step does nothing.
class PlanItemCommand : public QUndoCommand
{
public:
    void redo() override;
    void undo() override;

    // What doing command, and every step it is made of, puts on the plan.
    static PlanLimits::Counts additions(const QUndoCommand *command);
    // The way a step that may add to the plan goes onto the stack: when
    // doing it would take the plan past one of its limits, the step is
    // dropped before anything changes (the stack's redo steps too), the
    // plan tells additionRefused, and the answer is false. Takes command.
    static bool push(QUndoStack *stack, QUndoCommand *command);

    PlanId itemId() const { return m_id; }
    PlanModel *model() const { return m_model.data(); }

protected:
    // Adding: redo puts the thing on the plan, under a new id the first time.
    PlanItemCommand(PlanModel *model, const PlanCamera &camera, const QSharedPointer<ipcInfo> &record,
                    QUndoCommand *parent);
    PlanItemCommand(PlanModel *model, const PlanShape &shape, QUndoCommand *parent);
    PlanItemCommand(PlanModel *model, const PlanIcon &icon, QUndoCommand *parent);
    // Deleting: redo takes the item of id off the plan.
    PlanItemCommand(PlanModel *model, PlanId id, QUndoCommand *parent);

private:
    // What redo puts on the plan.
    PlanLimits::Counts adds() const;
    void putOn();
    void takeOff();

    QPointer<PlanModel> m_model;
    PlanModel::ItemType m_type = PlanModel::NoItem;
    PlanId m_id = NoPlanId;
    bool m_adding = false;
    int m_index = -1;
    PlanCamera m_camera;
    QSharedPointer<ipcInfo> m_record;
    PlanShape m_shape;
    PlanIcon m_icon;
};

#endif // PLANITEMCOMMAND_H
