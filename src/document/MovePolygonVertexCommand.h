// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MOVEPOLYGONVERTEXCOMMAND_H
#define MOVEPOLYGONVERTEXCOMMAND_H

#include "PlanId.h"

#include <QPointF>
#include <QPointer>
#include <QUndoCommand>

class PlanModel;

// One corner of a polygon or polyline dragged to another place (scene coordinates);
// the two edges at it are measured again.
class MovePolygonVertexCommand : public QUndoCommand
{
public:
    MovePolygonVertexCommand(PlanModel *model, PlanId polygon, int vertex, const QPointF &from,
                             const QPointF &to, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    void apply(const QPointF &point);

    QPointer<PlanModel> m_model;
    PlanId m_id;
    int m_vertex;
    QPointF m_from;
    QPointF m_to;
};

#endif // MOVEPOLYGONVERTEXCOMMAND_H
