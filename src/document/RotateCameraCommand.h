// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ROTATECAMERACOMMAND_H
#define ROTATECAMERACOMMAND_H

#include "PlanId.h"

#include <QPointer>
#include <QUndoCommand>

class PlanModel;

// A camera turned by its handle: its direction (the record's
// horizontalAngle) and the turn of its range texts, before and after. The
// camera becomes current each way, so the panel shows the direction.
class RotateCameraCommand : public QUndoCommand
{
public:
    RotateCameraCommand(PlanModel *model, PlanId camera, qreal fromAngle, qreal fromFlip,
                        qreal toAngle, qreal toFlip, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    void apply(qreal angle, qreal flip);

    QPointer<PlanModel> m_model;
    PlanId m_id;
    qreal m_fromAngle;
    qreal m_fromFlip;
    qreal m_toAngle;
    qreal m_toFlip;
};

#endif // ROTATECAMERACOMMAND_H
