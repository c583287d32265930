// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelectTool.h"

#include "ThermalGraphicsScene.h"
#include "PlanViewPicture.h"
#include "ThermalGraphicsView.h"
#include "lineGraphicsItem.h"
#include "polygonAssistedDrawingItem.h"
#include "scaleBarItem.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

void SelectTool::press(QMouseEvent *event, const QPointF &p, QGraphicsItem *hit)
{
    ThermalGraphicsView *v = view();
    bool pan = false;
    if (v->m_backgroundItem->isVisible()) {
        pan = !hit || hit == v->m_backgroundItem || hit == v->m_scaleBar
            || !hit->mapToScene(hit->shape()).contains(p);
    }
    if (!pan) {
        v->sceneMousePress(event);
        v->beginDrag();
        return;
    }
    v->m_panAnchor = event->pos();
    v->m_mouseState = ThermalGraphicsView::StatePanning;
    v->m_panViewRect = v->visibleSceneRect();
    event->accept();
}

void SelectTool::move(QMouseEvent *event, const QPointF &p)
{
    ThermalGraphicsView *v = view();
    if (v->m_mouseState != ThermalGraphicsView::StatePanning) {
        v->sceneMouseMove(event);
        return;
    }
    const QPointF a = v->mapToScene(v->m_panAnchor);
    v->m_panViewRect.translate(a - p);
    ThermalGraphicsScene *scene = v->m_scene;
    const QRectF sceneArea = scene->sceneRect();
    QRectF &viewRect = v->m_panViewRect;
    if (!sceneArea.contains(viewRect)) {
        // The scene grows a view's size ahead of the pan: each growth
        // makes the scene index its items anew and report all of itself
        // as changed, though nothing in the plan did. It grows by whole
        // views, so the plan keeps its place to the fraction of a pixel
        // and the view's picture stays good.
        const qreal w = viewRect.width();
        const qreal h = viewRect.height();
        QRectF grown = sceneArea;
        if (w > 0 && h > 0) {
            if (viewRect.left() < grown.left())
                grown.setLeft(grown.left() - w * std::ceil((grown.left() - viewRect.left()) / w + 1));
            if (viewRect.right() > grown.right())
                grown.setRight(grown.right() + w * std::ceil((viewRect.right() - grown.right()) / w + 1));
            if (viewRect.top() < grown.top())
                grown.setTop(grown.top() - h * std::ceil((grown.top() - viewRect.top()) / h + 1));
            if (viewRect.bottom() > grown.bottom())
                grown.setBottom(grown.bottom() + h * std::ceil((viewRect.bottom() - grown.bottom()) / h + 1));
        } else {
            grown = sceneArea.united(viewRect);
        }
        scene->setSceneRect(grown);
        v->m_picture->sceneGrew();
    }
    v->centerOn(viewRect.center());
    v->placeOverlays();
    v->m_panAnchor = event->pos();
    event->accept();
}

void SelectTool::release(QMouseEvent *event, const QPointF &p)
{
    ThermalGraphicsView *v = view();
    if (v->m_mouseState == ThermalGraphicsView::StatePanning) {
        v->m_mouseState = ThermalGraphicsView::StateIdle;
        v->m_panAnchor = QPoint(0, 0);
        v->m_panViewRect = QRectF();
        event->accept();
        return;
    }
    v->sceneMouseRelease(event);
    if (!v->m_scene->mouseGrabberItem())
        v->endDrag();
    if (event->button() != Qt::RightButton)
        return;
    // A right click on an item offers to delete it.
    QGraphicsItem *hit = v->topItemAt(p);
    if (!hit || hit == v->m_backgroundItem || hit == v->m_scaleLine || hit == v->m_drawingGuide
        || hit == v->m_scaleBar || v->isFloatingControl(hit))
        return;
    GraphicsItemBase *planItem = v->planItemFor(hit);
    if (!planItem)
        return;
    v->m_focusedItem = planItem;
    ThermalGraphicsView::placeProxy(v->m_deleteButtonProxy, p);
    // A line or polygon also offers its marks (obstacle, area, name).
    v->showMarksPanel(planItem, p);
}
