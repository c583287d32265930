// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusyPlan.h"
#include "ColourChangeCommand.h"
#include "DeleteLineCommand.h"
#include "EditCameraFieldCommand.h"
#include "GraphicsItemBase.h"
#include "LanguageTable.h"
#include "PlanModel.h"
#include "ThermalGraphicsView.h"
#include "ipcGraphicsItem.h"
#include "ipcInfo.h"
#include "lineGraphicsItem.h"
#include "polygonGraphicsItem.h"

#include <QGraphicsPixmapItem>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

// Undo and redo of one step on a busy plan: 500 cameras in all three modes,
// 200 measured lines and 50 polygons over a large calibrated site picture,
// in a full-HD view. Each round undoes the step and redoes it; the figure
// per step is half a round. A step has to be done within a frame (16 ms);
// the rows "with the frame" add the repaint after each step, as the user
// sees it.
class bench_Undo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void undoRedo_data();
    void undoRedo();

private:
    void click(const QPoint &at);
    // The edit under test, made as the user makes it; it leaves one step
    // on top of the stack.
    void makeEdit(const QString &edit);
    ipcGraphicsItem *camera(int index) const;

    std::unique_ptr<ThermalGraphicsView> m_view;
    QTemporaryDir m_dir;
    QString m_secondPicture;
};

void bench_Undo::click(const QPoint &at)
{
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

ipcGraphicsItem *bench_Undo::camera(int index) const
{
    int seen = 0;
    for (GraphicsItemBase *item : m_view->items()) {
        if (item->isIpc && seen++ == index)
            return static_cast<ipcGraphicsItem *>(item);
    }
    return nullptr;
}

void bench_Undo::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    QVERIFY(m_dir.isValid());

    // The largest picture the plan shows unreduced, 8192 pixels wide.
    QImage site(8192, 7800, QImage::Format_RGB32);
    site.fill(QColor(190, 204, 170));
    {
        QPainter p(&site);
        for (int x = 100; x < site.width(); x += 500)
            p.fillRect(x, 0, 40, site.height(), QColor(120, 120, 120));
        for (int y = 150; y < site.height(); y += 450)
            p.fillRect(0, y, site.width(), 40, QColor(120, 120, 120));
    }
    const QString path = m_dir.filePath(QStringLiteral("site.png"));
    QVERIFY(QImageWriter(path).write(site));
    m_secondPicture = m_dir.filePath(QStringLiteral("second.png"));
    QVERIFY(QImageWriter(m_secondPicture).write(site.scaled(4096, 3900)));

    m_view = std::make_unique<ThermalGraphicsView>();
    m_view->resize(1920, 1080);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QVERIFY(m_view->loadBackground(path));
    m_view->scaleLine()->setLine(QPointF(0, 0), QPointF(500, 0));
    m_view->scaleChangeSlot(250.0);
    QVERIFY(m_view->planModel()->scale().set);

    addBusyPlan(m_view.get());
    QCOMPARE(m_view->items().size(), 750);
    qInfo("plan: %d items in the scene, picture %dx%d, %d steps on the stack",
          int(m_view->scene()->items().size()), m_view->backgroundItem()->pixmap().width(),
          m_view->backgroundItem()->pixmap().height(), m_view->undoStack()->count());
}

void bench_Undo::cleanupTestCase()
{
    m_view.reset();
}

void bench_Undo::makeEdit(const QString &edit)
{
    ThermalGraphicsView *v = m_view.get();
    ipcGraphicsItem *cam = camera(250);
    if (edit == QLatin1String("move camera")) {
        QTest::mousePress(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->mapFromScene(cam->pos()));
        const QPoint to = v->mapFromScene(cam->pos()) + QPoint(60, 40);
        QMouseEvent move(QEvent::MouseMove, to, v->viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &move);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    } else if (edit == QLatin1String("delete camera")) {
        v->removeIpc(cam->info());
    } else if (edit == QLatin1String("add camera")) {
        auto copy = QSharedPointer<ipcInfo>::create(*cam->info());
        v->addIpcItem(copy);
    } else if (edit == QLatin1String("edit camera field")) {
        ipcInfo after = *cam->info();
        after.installHeight += 1;
        v->undoStack()->push(new EditCameraFieldCommand(v->planModel(), cam->planId, EditCameraFieldCommand::InstallHeight, after));
    } else if (edit == QLatin1String("change colour")) {
        v->undoStack()->push(new ColourChangeCommand(v->planModel(), cam->planId, &ipcInfo::fireColor, QColor(1, 2, 3)));
    } else if (edit == QLatin1String("delete line")) {
        for (GraphicsItemBase *item : v->items()) {
            if (auto *line = dynamic_cast<lineGraphicsItem *>(item)) {
                v->undoStack()->push(new DeleteLineCommand(v->planModel(), line->planId));
                break;
            }
        }
    } else if (edit == QLatin1String("add polygon")) {
        v->operationSlot(ThermalGraphicsView::OpPolygon);
        const QPoint c(900, 500);
        for (const QPoint &p : { c, c + QPoint(80, 0), c + QPoint(90, 60), c + QPoint(-10, 70) })
            click(p);
        click(c);
    } else if (edit == QLatin1String("calibrate")) {
        v->scaleLine()->setLine(QPointF(0, 0), QPointF(400, 0));
        v->scaleChangeSlot(250.0);
    } else if (edit == QLatin1String("load picture")) {
        QVERIFY(v->loadBackground(m_secondPicture));
    }
}

void bench_Undo::undoRedo_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("frame");
    for (const char *edit : { "move camera", "delete camera", "add camera", "edit camera field",
                              "change colour", "delete line", "add polygon", "calibrate",
                              "load picture" }) {
        QTest::newRow(edit) << QString::fromLatin1(edit) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, with the frame").arg(QLatin1String(edit))))
            << QString::fromLatin1(edit) << true;
    }
}

void bench_Undo::undoRedo()
{
    QFETCH(QString, edit);
    QFETCH(bool, frame);
    QUndoStack *stack = m_view->undoStack();
    const int before = stack->index();
    makeEdit(edit);
    QCOMPARE(stack->index(), before + 1);

    // With the frame: the scene takes in the change and the view repaints,
    // as the user sees it.
    QCoreApplication::processEvents();
    QBENCHMARK {
        stack->undo();
        if (frame)
            m_view->viewport()->repaint();
        stack->redo();
        if (frame)
            m_view->viewport()->repaint();
    }
    // Left undone, so every row starts from the same plan.
    stack->undo();
}

QTEST_MAIN(bench_Undo)
#include "bench_undo.moc"
