// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusyPlan.h"
#include "PlanData.h"
#include "PlanDocument.h"
#include "PlanSchema.h"
#include "PlanWriter.h"
#include "ThermalCameraRecord.h"
#include "Widget.h"
#include "thermalIPCinstallWidget.h"
#include "ViewDrag.h"
#include "GraphicsItemBase.h"
#include "LanguageTable.h"
#include "PlanModel.h"
#include "ThermalGraphicsView.h"
#include "ipcGraphicsItem.h"
#include "ipcInfo.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
qint64 statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void report(const char *what, QVector<qint64> steps)
{
    std::sort(steps.begin(), steps.end());
    qInfo("%s: %d steps, median %.2f ms, 95th percentile %.2f ms, worst %.2f ms", what, int(steps.size()),
          steps[steps.size() / 2] / 1e6, steps[steps.size() * 95 / 100] / 1e6, steps.last() / 1e6);
}

} // namespace

// A busy site plan: 500 cameras in all three modes, 200 measured lines and
// 50 polygons over a calibrated site picture, in a full-HD view. What the
// user feels is one wheel step (the view's zoom plus every item resizing
// its handles and labels) and the repaint that follows; both have to fit in
// a frame. Rendering the plan for the report is measured for reference.
class bench_SitePlan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void zoomStep();
    void zoomStepAndRepaint();
    void labelPass();
    void viewportRepaint();
    void viewportRepaintZoomedIn();
    void viewportRepaintTenthOfThePlan();
    void viewportRepaintUncached();
    void viewportRepaintCold();
    void zoomStepSharpFrame();
    void panStepAndRepaint();
    void zoomStepSharpFrameInBackground();
    void dragCamera();
    void renderPlan();
    void memory();
    void openPlanAtTheLimits();

private:
    void click(const QPoint &at);
    void wheel(int delta);

    std::unique_ptr<ThermalGraphicsView> m_view;
    QTemporaryDir m_dir;
    QImage m_frame;
};

void bench_SitePlan::click(const QPoint &at)
{
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void bench_SitePlan::wheel(int delta)
{
    QWidget *vp = m_view->viewport();
    const QPointF at = vp->rect().center();
    QWheelEvent event(at, QPointF(vp->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &event);
}

void bench_SitePlan::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    QVERIFY(m_dir.isValid());

    // A 3000 x 2000 site: fields, a road grid and building blocks.
    QImage site(3000, 2000, QImage::Format_RGB32);
    site.fill(QColor(190, 204, 170));
    {
        QPainter p(&site);
        for (int x = 100; x < 3000; x += 500)
            p.fillRect(x, 0, 40, 2000, QColor(120, 120, 120));
        for (int y = 150; y < 2000; y += 450)
            p.fillRect(0, y, 3000, 40, QColor(120, 120, 120));
        for (int x = 180; x < 2900; x += 500)
            for (int y = 230; y < 1900; y += 450)
                p.fillRect(x, y, 300, 250, QColor(170, 110, 90));
    }
    const QString path = m_dir.filePath(QStringLiteral("site.png"));
    QVERIFY(QImageWriter(path).write(site));

    m_view = std::make_unique<ThermalGraphicsView>();
    m_view->resize(1920, 1080);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QVERIFY(m_view->loadBackground(path));

    // Calibrate: 500 scene units between two road centres are 250 m.
    QWidget *vp = m_view->viewport();
    const QPointF a = m_view->backgroundItem()->mapToScene(QPointF(120, 1000));
    const QPointF b = m_view->backgroundItem()->mapToScene(QPointF(620, 1000));
    m_view->operationSlot(ThermalGraphicsView::OpScale);
    click(m_view->mapFromScene(a));
    QMouseEvent move(QEvent::MouseMove, m_view->mapFromScene(b), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    click(m_view->mapFromScene(b));
    m_view->scaleChangeSlot(250.0);
    QVERIFY(m_view->planModel()->scale().set);

    addBusyPlan(m_view.get());
    QCOMPARE(m_view->items().size(), 750);
    m_frame = QImage(m_view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    qInfo("plan: %d items in the scene, zoom %.3f, %.3f m per scene unit",
          m_view->scene()->items().size(), m_view->zoom(), m_view->planModel()->metresPerPixel());
}

void bench_SitePlan::cleanupTestCase()
{
    m_view.reset();
}

void bench_SitePlan::zoomStep()
{
    // In and out in turn, so every step stays within the zoom limits.
    int delta = 120;
    QBENCHMARK {
        wheel(delta);
        delta = -delta;
    }
}

void bench_SitePlan::zoomStepAndRepaint()
{
    // The frame the user waits for after a wheel step: the step itself, the
    // scene taking in the items' new sizes, and the repaint on screen, which
    // the event loop does. The view shows its old picture scaled; the sharp
    // one follows when the user pauses (zoomStepSharpFrame).
    int delta = 120;
    QBENCHMARK {
        wheel(delta);
        delta = -delta;
        QCoreApplication::processEvents();
    }
}

void bench_SitePlan::labelPass()
{
    // The pass that keeps the plan's texts apart, which follows each wheel
    // step, pan or edit once the event loop is free: part of the frame
    // zoomStepAndRepaint measures, here on its own. Zoomed out, with the
    // whole busy plan in view, and zoomed in on a crowd of cameras.
    QBENCHMARK {
        m_view->arrangeLabels();
    }
}

void bench_SitePlan::viewportRepaint()
{
    QImage frame(m_view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QBENCHMARK {
        m_view->viewport()->render(&frame);
    }
}

void bench_SitePlan::viewportRepaintZoomedIn()
{
    for (int i = 0; i < 6; ++i)
        wheel(120);
    QImage frame(m_view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QBENCHMARK {
        m_view->viewport()->render(&frame);
    }
    for (int i = 0; i < 6; ++i)
        wheel(-120);
}

void bench_SitePlan::viewportRepaintTenthOfThePlan()
{
    // A plan of an ordinary size for comparison: 50 cameras, 20 lines and
    // 5 polygons, the rest hidden.
    QList<QGraphicsItem *> hidden;
    int cameras = 0, shapes = 0;
    for (GraphicsItemBase *item : m_view->items()) {
        const bool keep = item->isIpc ? cameras++ % 10 == 0 : shapes++ % 10 == 0;
        if (!keep) {
            auto *graphics = dynamic_cast<QGraphicsItem *>(item);
            graphics->setVisible(false);
            hidden << graphics;
        }
    }
    QImage frame(m_view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QBENCHMARK {
        m_view->viewport()->render(&frame);
    }
    for (QGraphicsItem *graphics : qAsConst(hidden))
        graphics->setVisible(true);
}

void bench_SitePlan::viewportRepaintUncached()
{
    // Every repaint drawing the whole scene, as without the view's picture:
    // the figure the picture is measured against.
    m_view->setPictureCacheEnabled(false);
    QImage frame(m_view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QBENCHMARK {
        m_view->viewport()->render(&frame);
    }
    m_view->setPictureCacheEnabled(true);
}

void bench_SitePlan::viewportRepaintCold()
{
    // A repaint with nothing kept: what the first frame of a new view, or
    // the sharp frame after a zoom, costs.
    QImage frame(m_view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QBENCHMARK {
        m_view->setPictureCacheEnabled(false);
        m_view->setPictureCacheEnabled(true);
        m_view->viewport()->render(&frame);
    }
}

void bench_SitePlan::zoomStepSharpFrame()
{
    // A wheel step, the scaled frame, then the sharp one the view draws when
    // the user pauses, with the margin kept for a pan.
    QImage frame(m_view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int delta = 120;
    QBENCHMARK {
        wheel(delta);
        delta = -delta;
        QCoreApplication::processEvents();
        m_view->viewport()->render(&frame);
        m_view->finishPicture();
        m_view->viewport()->render(&frame);
    }
}

void bench_SitePlan::panStepAndRepaint()
{
    // Dragging the plan across the screen, 6 pixels a step, as the mouse
    // sends it; the view draws what comes into sight as it goes.
    m_view->viewport()->render(&m_frame);
    m_view->finishPicture();
    QWidget *vp = m_view->viewport();
    // A press on the site away from any icon or line starts the pan.
    QPoint at;
    for (int y = 300; y < 800 && m_view->mouseState() != ThermalGraphicsView::StatePanning; y += 23) {
        at = QPoint(1200, y);
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, at);
        if (m_view->mouseState() != ThermalGraphicsView::StatePanning)
            QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, at);
    }
    QCOMPARE(m_view->mouseState(), int(ThermalGraphicsView::StatePanning));
    // Timed step by step rather than in a benchmark block, which would run
    // this function, press and all, again.
    QVector<qint64> steps;
    QElapsedTimer timer;
    for (int step = 0; step < 400; ++step) {
        timer.start();
        // Back and forth over 600 pixels.
        at += QPoint((step / 100) % 2 ? 6 : -6, 0);
        QMouseEvent move(QEvent::MouseMove, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        // The repaint on screen, and whatever else falls due meanwhile (the
        // picture's margins drawn while the user pauses).
        QCoreApplication::processEvents();
        steps << timer.nsecsElapsed();
    }
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, at);
    qint64 total = 0;
    for (qint64 t : qAsConst(steps))
        total += t;
    QTest::setBenchmarkResult(total / 1e6 / steps.size(), QTest::WalltimeMilliseconds);
    report("pan", steps);
}

void bench_SitePlan::zoomStepSharpFrameInBackground()
{
    // What the user waits for after a wheel step and a pause: the sharp
    // picture is drawn on the pool's threads. Measured: the longest time
    // the window does not answer meanwhile (one pass of the event loop),
    // and the time until the sharp picture and its margins are all there.
    m_view->viewport()->render(&m_frame);
    m_view->finishPicture();
    QVector<qint64> blocked;
    QVector<qint64> untilSharp;
    QElapsedTimer step;
    QElapsedTimer whole;
    int delta = 120;
    for (int i = 0; i < 20; ++i) {
        wheel(delta);
        delta = -delta;
        whole.start();
        qint64 longest = 0;
        while (m_view->pictureInProgress() && whole.elapsed() < 5000) {
            step.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            longest = std::max(longest, step.nsecsElapsed());
            QThread::usleep(200);
        }
        QVERIFY(!m_view->pictureInProgress());
        untilSharp << whole.nsecsElapsed();
        blocked << longest;
    }
    report("longest wait for the window while the sharp picture is drawn", blocked);
    report("wheel step to the sharp picture with its margins", untilSharp);
    QTest::setBenchmarkResult(*std::max_element(blocked.begin(), blocked.end()) / 1e6,
                              QTest::WalltimeMilliseconds);
}

void bench_SitePlan::dragCamera()
{
    // Dragging a camera over the plan, 4 pixels a step: its bands are
    // drawn anew where they were and where they go, every step.
    m_view->viewport()->render(&m_frame);
    m_view->finishPicture();
    QWidget *vp = m_view->viewport();
    ipcGraphicsItem *camera = nullptr;
    QPoint at;
    const QRect middle = vp->rect().adjusted(600, 300, -600, -300);
    for (GraphicsItemBase *item : m_view->items()) {
        auto *candidate = dynamic_cast<ipcGraphicsItem *>(item);
        if (!candidate)
            continue;
        at = m_view->mapFromScene(candidate->cameraIcon()->sceneBoundingRect().center());
        if (!middle.contains(at))
            continue;
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, at);
        if (m_view->mouseState() == ThermalGraphicsView::StateIdle && m_view->editInProgress()) {
            camera = candidate;
            break;
        }
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, at);
    }
    QVERIFY2(camera, "no camera to drag in the middle of the view");
    // Back and forth, so the plan ends as it was.
    const QPointF start = camera->scenePos();
    bool moved = false;
    QVector<qint64> steps;
    QElapsedTimer timer;
    for (int step = 0; step < 200; ++step) {
        timer.start();
        at += QPoint((step / 50) % 2 ? 4 : -4, (step / 25) % 2 ? 2 : -2);
        ViewDrag::dragMove(vp, at);
        QCoreApplication::processEvents();
        steps << timer.nsecsElapsed();
        moved = moved || camera->scenePos() != start;
    }
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(moved);
    qint64 total = 0;
    for (qint64 t : qAsConst(steps))
        total += t;
    QTest::setBenchmarkResult(total / 1e6 / steps.size(), QTest::WalltimeMilliseconds);
    report("camera drag", steps);
}

void bench_SitePlan::memory()
{
    m_view->viewport()->render(&m_frame);
    m_view->finishPicture();
    qInfo("memory of the plan in the view: resident %lld kB, peak %lld kB", statusKilobytes("VmRSS"),
          statusKilobytes("VmHWM"));
}

void bench_SitePlan::renderPlan()
{
    QBENCHMARK {
        const QPixmap plan = m_view->renderPlan();
        QVERIFY(!plan.isNull());
    }
}

// A plan with as many items as the program supports, 5,000 cameras, 20,000
// lines, 5,000 polygons and 20,000 icons over a site of 4 km, opened in the
// window from its file: the read, the plan shown, its first repaint and the
// next, and the memory it takes. Runs last: it leaves a large heap.
void bench_SitePlan::openPlanAtTheLimits()
{
    m_view.reset();
    PlanData plan;
    plan.metresPerPixel = 0.5;
    plan.scaleSet = true;
    plan.scaleSource = PlanSchema::SourceLine;
    plan.viewZoom = 0.05;
    plan.panelMode = 6;
    plan.panel.cameraType = 1;
    for (int i = 0; i < PlanSchema::MaxCameras; ++i) {
        PlanCamera camera;
        camera.info = *thermalCameraRecord(i % 2 == 0);
        camera.info.number = i + 1;
        camera.info.name = QStringLiteral("Camera %1").arg(i + 1);
        camera.info.mode = i % 3;
        camera.info.installHeight = 6;
        camera.info.pitchAngle = 10;
        camera.info.horizontalAngle = (i * 37) % 360;
        camera.position = QPointF((i % 100) * 80.0, (i / 100) * 80.0);
        plan.cameras << camera;
    }
    plan.cameraCount = plan.cameras.size();
    for (int i = 0; i < PlanSchema::MaxLines; ++i) {
        PlanLine line;
        const QPointF at((i % 200) * 40.0, (i / 200) * 40.0);
        line.line = QLineF(at, at + QPointF(30, 10));
        plan.lines << line;
    }
    for (int i = 0; i < PlanSchema::MaxPolygons; ++i) {
        const QPointF at((i % 100) * 80.0 + 20, (i / 100) * 80.0 + 20);
        plan.polygons << QPolygonF({at, at + QPointF(30, 0), at + QPointF(15, 25)});
    }
    for (int i = 0; i < PlanSchema::MaxIcons; ++i) {
        PlanIcon icon;
        icon.kind = 1 + i % 3;
        icon.position = QPointF((i % 200) * 40.0 + 20, (i / 200) * 40.0 + 20);
        icon.text = QStringLiteral("M%1").arg(i);
        plan.icons << icon;
    }
    const QString path = m_dir.filePath(QStringLiteral("limits.camplan"));
    QString error;
    QVERIFY2(PlanWriter::write(plan, path, &error), qPrintable(error));

    Widget window;
    window.resize(1920, 1080);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QComboBox *>(QStringLiteral("m_comboType"))->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // The page switch is no change worth asking about.
    window.document()->setOpened(QString(), JobDetails());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(window.openPlan(path));
    const qint64 opened = clock.elapsed();
    QWidget *viewport = window.thermalPage()->view()->viewport();
    viewport->repaint();
    const qint64 firstPaint = clock.elapsed();
    clock.restart();
    viewport->repaint();
    const qint64 secondPaint = clock.elapsed();
    qInfo("plan at the limits (%d cameras, %d lines, %d polygons, %d icons): opened in %lld ms, first repaint "
          "at %lld ms, next repaint %lld ms; resident %lld kB, peak %lld kB",
          PlanSchema::MaxCameras, PlanSchema::MaxLines, PlanSchema::MaxPolygons, PlanSchema::MaxIcons, opened,
          firstPaint, secondPaint, statusKilobytes("VmRSS"), statusKilobytes("VmHWM"));

    // Then the plan under the user's hands: the label pass the first pause
    // runs, wheel steps in and out with the frame each shows, the sharp
    // picture after a pause, and a pan.
    ThermalGraphicsView *view = window.thermalPage()->view();
    clock.restart();
    view->arrangeLabels();
    const qint64 labels = clock.elapsed();
    clock.restart();
    viewport->repaint();
    const qint64 afterLabels = clock.elapsed();
    QVector<qint64> zoomSteps;
    QVector<qint64> sharpFrames;
    const QPointF centre = viewport->rect().center();
    for (int i = 0; i < 8; ++i) {
        QElapsedTimer step;
        step.start();
        QWheelEvent event(centre, QPointF(viewport->mapToGlobal(centre.toPoint())), QPoint(),
                          QPoint(0, i % 2 ? -120 : 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
        viewport->repaint();
        zoomSteps << step.nsecsElapsed();
        step.restart();
        view->finishPicture();
        viewport->repaint();
        sharpFrames << step.nsecsElapsed();
    }
    // The pause gives the scene its index back.
    clock.restart();
    view->restoreSceneIndex();
    viewport->repaint();
    const qint64 pause = clock.elapsed();
    QVector<qint64> panSteps;
    for (int i = 0; i < 40; ++i) {
        QElapsedTimer step;
        step.start();
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + (i < 20 ? 6 : -6));
        viewport->repaint();
        panSteps << step.nsecsElapsed();
    }
    qInfo("plan at the limits: label pass %lld ms, repaint after it %lld ms; the index back after the wheel "
          "steps and a repaint %lld ms", labels, afterLabels, pause);
    report("plan at the limits, wheel step and its frame", zoomSteps);
    report("plan at the limits, sharp frame after a pause", sharpFrames);
    report("plan at the limits, pan step of 6 px and its frame", panSteps);
}

QTEST_MAIN(bench_SitePlan)
#include "bench_siteplan.moc"
