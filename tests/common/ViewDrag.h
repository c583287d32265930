// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VIEWDRAG_H
#define VIEWDRAG_H

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QtTest>

// Mouse drags through a graphics view's viewport, as a user makes them.
namespace ViewDrag {

// A move with the left button held.
inline void dragMove(QWidget *viewport, const QPoint &to)
{
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// Press at one scene point, drag through the view and release at another.
inline void drag(QGraphicsView *view, const QPointF &from, const QPointF &to)
{
    QWidget *vp = view->viewport();
    const QPoint a = view->mapFromScene(from);
    const QPoint b = view->mapFromScene(to);
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, a);
    dragMove(vp, (a + b) / 2);
    dragMove(vp, b);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, b);
}

} // namespace ViewDrag

#endif // VIEWDRAG_H
