// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef BUSYPLAN_H
#define BUSYPLAN_H

#include "ThermalCameraRecord.h"
#include "ThermalGraphicsView.h"
#include "ipcGraphicsItem.h"
#include "ipcInfo.h"

#include <QColor>
#include <QRandomGenerator>
#include <QSharedPointer>
#include <QtTest>

// The busy plan the site-plan benchmarks measure: on the view's calibrated
// site picture, 200 measured lines and 50 polygons drawn with the mouse as
// the user draws them, and 500 cameras in all three modes, narrow and wide
// lenses alternating, at random places and turns. The same seed gives the
// same plan in every benchmark.
inline void addBusyPlan(ThermalGraphicsView *view)
{
    QWidget *viewport = view->viewport();
    auto click = [viewport](const QPoint &at) {
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    };
    QRandomGenerator random(20240611);
    auto viewPoint = [&]() { return QPoint(40 + random.bounded(1840), 120 + random.bounded(920)); };

    for (int i = 0; i < 200; ++i) {
        view->operationSlot(ThermalGraphicsView::OpLine);
        click(viewPoint());
        click(viewPoint());
    }
    for (int i = 0; i < 50; ++i) {
        view->operationSlot(ThermalGraphicsView::OpPolygon);
        const QPoint c = viewPoint();
        for (const QPoint &p : { c, c + QPoint(80, 0), c + QPoint(90, 60), c + QPoint(-10, 70) })
            click(p);
        click(c);
    }

    const QRectF area = view->backgroundItem()->sceneBoundingRect();
    for (int i = 0; i < 500; ++i) {
        auto c = thermalCameraRecord(i % 2);
        c->pitchAngle = 5 + i % 20;
        c->installHeight = 4 + i % 8;
        c->horizontalAngle = random.bounded(360);
        c->mode = i % 3;
        c->number = i + 1;
        c->name = QStringLiteral("Camera-%1").arg(i + 1);
        view->addIpcItem(c);
        view->currentIpcItem()->setPos(area.left() + random.bounded(int(area.width())),
                                       area.top() + random.bounded(int(area.height())));
    }
}

#endif // BUSYPLAN_H
