// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineTool.h"

#include "AddLineCommand.h"
#include "ThermalGraphicsView.h"
#include "polygonAssistedDrawingItem.h"

#include <QMouseEvent>
#include <QUndoStack>

// Draws a line in two clicks, with the view's mouse state telling them apart. The first press
// takes the armed state to pressed and its release adds the first point to the guide; the second
// press leaves the state alone, and its release takes the finished line and pushes it as an
// undoable command.
void LineTool::press(QMouseEvent *event, const QPointF &, QGraphicsItem *)
{
    ThermalGraphicsView *v = view();
    if (v->m_mouseState == ThermalGraphicsView::StateShapeArmed)
        v->m_mouseState = ThermalGraphicsView::StateLinePressed;
    event->accept();
}

void LineTool::move(QMouseEvent *event, const QPointF &p)
{
    ThermalGraphicsView *v = view();
    // While the first button press is held the guide is not consulted; after that the base tool
    // gets the moves the guide does not follow.
    if (v->m_mouseState == ThermalGraphicsView::StateLinePressed || !v->guideFollows(event, p))
        PlanTool::move(event, p);
}

void LineTool::release(QMouseEvent *event, const QPointF &p)
{
    ThermalGraphicsView *v = view();
    polygonAssistedDrawingItem *guide = v->m_drawingGuide;
    const QPointF guidePoint = guide->mapFromScene(p);
    if (v->m_mouseState == ThermalGraphicsView::StateLinePressed) {
        guide->addPoint(guidePoint);
        v->m_mouseState = ThermalGraphicsView::StateLineDrawing;
    } else if (v->m_mouseState == ThermalGraphicsView::StateLineDrawing) {
        guide->moveTo(guidePoint);
        const QLineF guideLine = guide->takeLine();
        // A null line has both ends on the same point, so no command is pushed, but the tool still
        // ends below.
        if (!guideLine.isNull()) {
            // The guide works in its own coordinates, so both ends are mapped to the scene before
            // the line becomes a shape.
            const QLineF sceneLine(guide->mapToScene(guideLine.p1()), guide->mapToScene(guideLine.p2()));
            PlanItemCommand::push(v->m_undoStack, new AddLineCommand(v->m_model, PlanShape::makeLine(sceneLine)));
        }
        guide->setVisible(false);
        guide->reset();
        v->m_operation = ThermalGraphicsView::OpNone;
        v->m_mouseState = ThermalGraphicsView::StateIdle;
        v->m_toolJustEnded = true;
    }
    event->accept();
}
