// SPDX-License-Identifier: GPL-3.0-or-later
#include "PolygonTool.h"

#include "ThermalGraphicsView.h"
#include "polygonAssistedDrawingItem.h"

#include <QMouseEvent>

// Turns clicks into corners of the view's drawing guide, with the progress kept in the view's
// mouse state: a press takes it from armed to pressed, and the release sets the first corner and
// starts drawing.
PolygonTool::PolygonTool(ThermalGraphicsView *view, bool closed)
    : PlanTool(view)
    , m_closed(closed)
{
}

void PolygonTool::press(QMouseEvent *event, const QPointF &, QGraphicsItem *)
{
    ThermalGraphicsView *v = view();
    // Later presses change no state, because corners are set on release.
    if (v->m_mouseState == ThermalGraphicsView::StateShapeArmed)
        v->m_mouseState = ThermalGraphicsView::StatePolygonPressed;
    event->accept();
}

void PolygonTool::move(QMouseEvent *event, const QPointF &p)
{
    ThermalGraphicsView *v = view();
    // During the first press guideFollows is not called, as || stops at the state test; the base
    // class handles the move.
    if (v->m_mouseState == ThermalGraphicsView::StatePolygonPressed || !v->guideFollows(event, p))
        PlanTool::move(event, p);
}

void PolygonTool::release(QMouseEvent *event, const QPointF &p)
{
    ThermalGraphicsView *v = view();
    polygonAssistedDrawingItem *guide = v->m_drawingGuide;
    const QPointF guidePoint = guide->mapFromScene(p);
    if (v->m_mouseState == ThermalGraphicsView::StatePolygonPressed) {
        guide->addPoint(guidePoint);
        v->m_mouseState = ThermalGraphicsView::StatePolygonDrawing;
    } else if (v->m_mouseState == ThermalGraphicsView::StatePolygonDrawing) {
        guide->moveTo(guidePoint);
        // Closed on its first point: the polygon is done. An open line goes
        // on until it is ended.
        const QPolygonF outline = m_closed ? guide->takePolygon() : QPolygonF();
        // An empty outline means the shape goes on, so the click becomes another corner.
        if (!outline.isEmpty()) {
            v->finishPolygon(outline);
            v->m_toolJustEnded = true;
        } else {
            guide->addPoint(guidePoint);
        }
    }
    event->accept();
}
