// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanTool.h"

#include "ThermalGraphicsView.h"

#include <QMouseEvent>

PlanTool::PlanTool(ThermalGraphicsView *view)
    : m_view(view)
{
}

PlanTool::~PlanTool() = default;

// An override replaces this forwarding and must answer the event itself.
void PlanTool::move(QMouseEvent *event, const QPointF &)
{
    m_view->sceneMouseMove(event);
}

// Overriding move alone still leaves releases going to the scene.
void PlanTool::release(QMouseEvent *event, const QPointF &)
{
    m_view->sceneMouseRelease(event);
}
