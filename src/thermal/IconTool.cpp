// SPDX-License-Identifier: GPL-3.0-or-later
#include "IconTool.h"

#include "AddIconCommand.h"
#include "ThermalGraphicsView.h"

#include <QMouseEvent>
#include <QUndoStack>

// Places one icon per press and release. The press just marks the view's state, moves go to the
// base tool, and the release builds the icon from the view's operation and marker name and pushes
// it as an undoable command. The view then returns to idle.
void IconTool::press(QMouseEvent *event, const QPointF &, QGraphicsItem *)
{
    view()->m_mouseState = ThermalGraphicsView::StateIconPressed;
    event->accept();
}

void IconTool::move(QMouseEvent *event, const QPointF &p)
{
    PlanTool::move(event, p);
}

void IconTool::release(QMouseEvent *event, const QPointF &p)
{
    ThermalGraphicsView *v = view();
    PlanIcon icon;
    // Any operation other than car or person ends up as a camera marker. The kind must be read
    // before m_operation is reset below.
    icon.kind = v->m_operation == ThermalGraphicsView::OpCar      ? PlanIcon::Car
              : v->m_operation == ThermalGraphicsView::OpPerson ? PlanIcon::Person
                                                                : PlanIcon::CameraMarker;
    icon.position = p;
    icon.text = v->m_markerName;
    v->restoreCursor();
    PlanItemCommand::push(v->m_undoStack, new AddIconCommand(v->m_model, icon));
    v->m_operation = ThermalGraphicsView::OpNone;
    v->m_mouseState = ThermalGraphicsView::StateIdle;
    v->m_toolJustEnded = true;
    event->accept();
}
