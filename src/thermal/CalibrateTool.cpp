// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalibrateTool.h"

#include "ThermalGraphicsView.h"
#include "lineGraphicsItem.h"

#include <QApplication>
#include <QMouseEvent>

void CalibrateTool::press(QMouseEvent *event, const QPointF &p, QGraphicsItem *)
{
    ThermalGraphicsView *v = view();
    if (v->m_mouseState == ThermalGraphicsView::StateIdle) {
        v->m_mouseState = ThermalGraphicsView::StateScalePressed;
        v->m_scalePressViewPos = event->pos();
        v->m_scalePressScenePos = p;
    }
    event->accept();
}

void CalibrateTool::move(QMouseEvent *event, const QPointF &p)
{
    ThermalGraphicsView *v = view();
    lineGraphicsItem *line = v->m_scaleLine;
    if (v->m_mouseState == ThermalGraphicsView::StateScalePressed) {
        // Press, drag and release: once the mouse has clearly moved with
        // the button held, the line runs from the press to the mouse, and
        // the release opens the metres input.
        if (!(event->buttons() & Qt::LeftButton)
            || (event->pos() - v->m_scalePressViewPos).manhattanLength() < QApplication::startDragDistance()) {
            PlanTool::move(event, p);
            return;
        }
        const QPointF start = v->m_scalePressScenePos;
        line->setLine(start, ThermalGraphicsView::samePoint(p, start) ? p + QPointF(1, 1) : p);
        line->setLengthVisible(false);
        line->setFocused(true);
        line->setVisible(true);
        v->m_mouseState = ThermalGraphicsView::StateScaleDragging;
    } else {
        // The scale line lies directly in the scene. A line dragged back
        // onto its start keeps a length, so the scale can never divide by 0.
        const QPointF start = line->parentLine().p1();
        line->setLine(start, ThermalGraphicsView::samePoint(p, start) ? p + QPointF(1, 1) : p);
        line->setLengthVisible(false);
    }
    event->accept();
}

void CalibrateTool::release(QMouseEvent *event, const QPointF &p)
{
    ThermalGraphicsView *v = view();
    if (v->m_mouseState == ThermalGraphicsView::StateScalePressed) {
        lineGraphicsItem *line = v->m_scaleLine;
        line->setLine(p, p + QPointF(1, 1));
        line->setLengthVisible(false);
        line->setFocused(true);
        line->setVisible(true);
        v->m_mouseState = ThermalGraphicsView::StateScaleDragging;
    } else {
        v->openScaleInput(p);
        v->m_mouseState = ThermalGraphicsView::StateIdle;
        v->m_operation = ThermalGraphicsView::OpNone;
        v->restoreCursor();
    }
    event->accept();
}
