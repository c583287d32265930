// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MOVEPOLYGONCOMMAND_H
#define MOVEPOLYGONCOMMAND_H

#include "PlanId.h"

#include <QPointer>
#include <QPolygonF>
#include <QUndoCommand>

class PlanModel;

// A polygon or polyline dragged whole to another place: one step per drag, from the
// outline it had to the one it was let go with (scene coordinates).
class MovePolygonCommand : public QUndoCommand
{
public:
    MovePolygonCommand(PlanModel *model, PlanId polygon, const QPolygonF &from, const QPolygonF &to,
                       QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    QPointer<PlanModel> m_model;
    PlanId m_id;
    QPolygonF m_from;
    QPolygonF m_to;
};

#endif // MOVEPOLYGONCOMMAND_H
