// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageTable.h"
#include "PlanModel.h"
#include "ThermalCameraRecord.h"
#include "ThermalGraphicsScene.h"
#include "ThermalGraphicsView.h"
#include "ipcCoverageItem.h"
#include "ipcGraphicsItem.h"
#include "ipcInfo.h"
#include "lineGraphicsItem.h"
#include "ObstacleDragFollower.h"
#include "polygonGraphicsItem.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

#include <memory>

// The view repaints the plan from a picture it keeps. Whatever changes on
// the plan, what the user sees must be what drawing the whole scene afresh
// gives: these tests change the plan in every way the user can and compare
// the repaint with such a fresh drawing.
namespace {

QSharedPointer<ipcInfo> camera(int number, int mode, qreal angle)
{
    auto c = thermalCameraRecord(false);
    c->pitchAngle = 8;
    c->installHeight = 6;
    c->horizontalAngle = angle;
    c->mode = mode;
    c->number = number;
    c->name = QStringLiteral("Gate %1").arg(number);
    return c;
}

QImage site(const QSize &size, const QColor &ground)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(ground);
    QPainter p(&image);
    p.fillRect(QRect(0, size.height() / 2 - 30, size.width(), 60), QColor(100, 100, 104));
    p.fillRect(QRect(size.width() / 4, size.height() / 6, 200, 140), QColor(160, 96, 80));
    return image;
}

void click(QWidget *viewport, const QPoint &at)
{
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
}

void dragMove(QWidget *viewport, const QPoint &to)
{
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

void wheel(QWidget *viewport, const QPoint &at, int delta)
{
    QWheelEvent event(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

class tst_SitePicture : public QObject
{
    Q_OBJECT

public:
    enum Change {
        MoveCamera,
        TurnCamera,
        RecolourCamera,
        SwitchCameraMode,
        AddCamera,
        RemoveCamera,
        DrawLine,
        MoveLine,
        SelectLine,
        DrawPolygon,
        Rescale,
        NewPicture,
        ZoomIn,
        ZoomOut,
        Pan,
        Resize,
    };
    Q_ENUM(Change)

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void repaintMatchesFreshDrawing_data();
    void repaintMatchesFreshDrawing();
    void gridWithoutPicture();
    void zoomShowsOldPictureScaledUntilSharp();
    void backgroundPictureTakesLaterChanges_data();
    void backgroundPictureTakesLaterChanges();
    void draggedCameraDrawnOverPicture();
    void draggedObstacleRedrawsBands();
    void planMarksFollowScreenFactor();
    void cameraChangeReportsOnlyItsPlace_data();
    void cameraChangeReportsOnlyItsPlace();
    void planPictureMatchesScene();

private:
    void change(Change what);
    // The viewport as the user sees it.
    QImage shown();
    // The viewport as the scene draws it afresh, nothing kept.
    QImage fresh();
    // Sampled pixels that differ noticeably between a and b, the floating
    // controls left out; up to a few of them listed in where.
    int differences(const QImage &a, const QImage &b, QString *where) const;

    std::unique_ptr<ThermalGraphicsView> m_view;
    QList<ipcGraphicsItem *> m_cameras;
    QTemporaryDir m_dir;
    QString m_picture;
    QString m_otherPicture;
};

void tst_SitePicture::initTestCase()
{
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    ipcInfo::registerMetaTypes();
    QVERIFY(m_dir.isValid());
    m_picture = m_dir.filePath(QStringLiteral("site.png"));
    m_otherPicture = m_dir.filePath(QStringLiteral("other.png"));
    QVERIFY(QImageWriter(m_picture).write(site(QSize(1400, 1000), QColor(190, 204, 170))));
    QVERIFY(QImageWriter(m_otherPicture).write(site(QSize(1000, 1400), QColor(120, 150, 200))));
}

void tst_SitePicture::init()
{
    m_view = std::make_unique<ThermalGraphicsView>();
    // These compare the kept picture with a fresh drawing pixel by pixel;
    // a label pass whose delay ran out between the two drawings would move
    // labels under the comparison, on a slow or busy machine.
    m_view->setLabelPassAutomatic(false);
    m_view->resize(800, 600);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QVERIFY(m_view->loadBackground(m_picture));
    m_view->applyPlanScale(0.1, false);

    // Three cameras in the three modes, near the middle of the view, a line
    // and a polygon across them.
    m_cameras.clear();
    const QPointF centre = m_view->mapToScene(m_view->viewport()->rect().center());
    const QPointF places[] = { centre + QPointF(-300, -100), centre + QPointF(100, 150), centre + QPointF(250, -250) };
    for (int i = 0; i < 3; ++i) {
        m_view->addIpcItem(camera(i + 1, i, 30 + 100 * i));
        m_view->currentIpcItem()->setPos(places[i]);
        m_cameras << m_view->currentIpcItem();
    }
    QWidget *vp = m_view->viewport();
    m_view->operationSlot(ThermalGraphicsView::OpLine);
    click(vp, QPoint(150, 450));
    click(vp, QPoint(650, 380));
    m_view->operationSlot(ThermalGraphicsView::OpPolygon);
    for (const QPoint &p : { QPoint(420, 200), QPoint(560, 220), QPoint(520, 330), QPoint(420, 200) })
        click(vp, p);
    QCOMPARE(m_view->items().size(), 5);

    // The kept picture is up to date and complete, margins included.
    shown();
    m_view->finishPicture();
    QCOMPARE(differences(shown(), fresh(), nullptr), 0);
}

void tst_SitePicture::cleanup()
{
    m_view.reset();
}

QImage tst_SitePicture::shown()
{
    // The scene reports its changes from the event loop, as it does before
    // any repaint on screen; twice, for what a timer (the label pass)
    // changed in the first round is reported in the next.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QImage frame(m_view->viewport()->size(), QImage::Format_RGB32);
    frame.fill(Qt::black);
    m_view->viewport()->render(&frame);
    return frame;
}

QImage tst_SitePicture::fresh()
{
    QImage frame(m_view->viewport()->size(), QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter p(&frame);
    p.setRenderHints(m_view->renderHints());
    m_view->render(&p, QRectF(frame.rect()), m_view->viewport()->rect());
    return frame;
}

int tst_SitePicture::differences(const QImage &a, const QImage &b, QString *where) const
{
    QList<QRect> controls;
    for (QGraphicsProxyWidget *control : { m_view->toolBarProxy(), m_view->colorPanelProxy(),
                                           m_view->scaleInputProxy(), m_view->deleteButtonProxy() }) {
        if (control->isVisible())
            controls << m_view->mapFromScene(control->sceneBoundingRect()).boundingRect().adjusted(-3, -3, 3, 3);
    }
    // The site picture is resampled in two slightly different ways; a
    // stale band or line differs by far more.
    const int tolerance = 10;
    int count = 0;
    for (int y = 1; y < a.height() - 1; y += 3) {
        for (int x = 1; x < a.width() - 1; x += 3) {
            if (std::any_of(controls.begin(), controls.end(), [&](const QRect &r) { return r.contains(x, y); }))
                continue;
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance) {
                if (where && count < 5)
                    *where += QStringLiteral(" (%1,%2) %3 vs %4").arg(x).arg(y).arg(p, 0, 16).arg(q, 0, 16);
                ++count;
            }
        }
    }
    return count;
}

void tst_SitePicture::change(Change what)
{
    QWidget *vp = m_view->viewport();
    ipcGraphicsItem *cam = m_cameras.at(1);
    switch (what) {
    case MoveCamera:
        cam->setPos(cam->pos() + QPointF(-120, 70));
        break;
    case TurnCamera:
        cam->info()->horizontalAngle = 250;
        m_view->updateIpcItem(cam->info());
        break;
    case RecolourCamera:
        m_view->setCurrentIpc(cam->info());
        cam->info()->identificationColor = QColor(20, 40, 220);
        cam->info()->recognitionColor = QColor(220, 40, 20);
        m_view->updateCurrentIpcItem();
        break;
    case SwitchCameraMode:
        cam->info()->mode = 0;
        // Through the plan's model, which works the coverage out again.
        m_view->updateIpcItem(cam->info());
        break;
    case AddCamera:
        m_view->addIpcItem(camera(9, 1, 300));
        m_view->currentIpcItem()->setPos(m_view->mapToScene(QPoint(300, 300)));
        break;
    case RemoveCamera:
        m_view->removeIpc(cam->info());
        break;
    case DrawLine:
        m_view->operationSlot(ThermalGraphicsView::OpLine);
        click(vp, QPoint(100, 100));
        click(vp, QPoint(700, 520));
        break;
    case MoveLine: {
        auto *line = dynamic_cast<lineGraphicsItem *>(m_view->items().at(3));
        QVERIFY(line);
        line->setLine(QLineF(m_view->mapToScene(QPoint(80, 500)), m_view->mapToScene(QPoint(500, 90))));
        break;
    }
    case SelectLine: {
        // Taken hold of, the line turns red: a change of the view's, not
        // of the plan.
        auto *line = dynamic_cast<lineGraphicsItem *>(m_view->items().at(3));
        QVERIFY(line);
        m_view->operationSlot(ThermalGraphicsView::OpNone);
        click(vp, m_view->mapFromScene(line->parentLine().pointAt(0.2)));
        QVERIFY(line->focused);
        break;
    }
    case DrawPolygon:
        m_view->operationSlot(ThermalGraphicsView::OpPolygon);
        for (const QPoint &p : { QPoint(120, 150), QPoint(330, 120), QPoint(300, 260), QPoint(120, 150) })
            click(vp, p);
        break;
    case Rescale:
        m_view->applyPlanScale(0.05, !m_view->planModel()->scale().set, m_view->scaleSource());
        break;
    case NewPicture:
        QVERIFY(m_view->loadBackground(m_otherPicture));
        break;
    case ZoomIn:
        wheel(vp, QPoint(500, 250), 120);
        break;
    case ZoomOut:
        wheel(vp, QPoint(300, 400), -120);
        break;
    case Pan: {
        // From an empty part of the site, across the screen, in steps.
        const QPoint from(40, 560);
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
        QCOMPARE(m_view->mouseState(), int(ThermalGraphicsView::StatePanning));
        for (int i = 1; i <= 10; ++i) {
            dragMove(vp, from + QPoint(23 * i, -17 * i));
            shown();
        }
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, from + QPoint(230, -170));
        break;
    }
    case Resize:
        m_view->resize(1000, 700);
        break;
    }
}

void tst_SitePicture::repaintMatchesFreshDrawing_data()
{
    QTest::addColumn<Change>("what");
    // Zooming shows the old picture scaled for a moment; the rows that
    // zoom compare once the view has drawn the sharp one.
    QTest::addColumn<bool>("afterPause");
    // With the picture switched off, what the plan's items drew is still
    // kept (their display list) and must follow every change as well.
    QTest::addColumn<bool>("picture");
    const QMetaEnum changes = QMetaEnum::fromType<Change>();
    for (int i = 0; i < changes.keyCount(); ++i) {
        const auto what = Change(changes.value(i));
        // A new picture larger than the view opens zoomed out to show it
        // whole: a zoom as well.
        const bool zooms = what == ZoomIn || what == ZoomOut || what == NewPicture;
        QTest::newRow(changes.key(i)) << what << zooms << true;
        QTest::addRow("%s, no picture kept", changes.key(i)) << what << false << false;
    }
}

void tst_SitePicture::repaintMatchesFreshDrawing()
{
    QFETCH(Change, what);
    QFETCH(bool, afterPause);
    QFETCH(bool, picture);
    m_view->setPictureCacheEnabled(picture);
    const QImage before = shown();
    change(what);
    if (QTest::currentTestFailed())
        return;
    if (afterPause) {
        shown();
        m_view->finishPicture();
    }
    const QImage after = shown();
    QString where;
    const int stale = differences(after, fresh(), &where);
    QVERIFY2(stale == 0, qPrintable(QString::number(stale) + where));
    // The change is on screen at all (else the comparison says little).
    QVERIFY2(differences(before, after, nullptr) > 20, qPrintable(where));
}

void tst_SitePicture::gridWithoutPicture()
{
    // A plan without a site picture shows the grid, also once a camera is
    // placed on it and the grid goes.
    m_view = std::make_unique<ThermalGraphicsView>();
    // These compare the kept picture with a fresh drawing pixel by pixel;
    // a label pass whose delay ran out between the two drawings would move
    // labels under the comparison, on a slow or busy machine.
    m_view->setLabelPassAutomatic(false);
    m_view->resize(800, 600);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    shown();
    m_view->finishPicture();
    QString where;
    QCOMPARE(differences(shown(), fresh(), &where), 0);
    m_view->addIpcItem(camera(1, 1, 45));
    const QImage withGrid = shown();
    QCOMPARE(differences(withGrid, fresh(), &where), 0);
    m_view->planScene()->setGridVisible(false);
    const QImage plain = shown();
    QCOMPARE(differences(plain, fresh(), &where), 0);
    QVERIFY(differences(withGrid, plain, nullptr) > 20);
}

void tst_SitePicture::zoomShowsOldPictureScaledUntilSharp()
{
    // Right after a wheel step the old picture stands in, scaled: it shows
    // the plan at the new size everywhere, texts and icons blurred but the
    // bands where they belong.
    QWidget *vp = m_view->viewport();
    wheel(vp, QPoint(400, 300), 120);
    const QImage coarse = shown();
    const QImage sharp = fresh();
    int far = 0;
    for (int y = 2; y < coarse.height() - 2; y += 5) {
        for (int x = 2; x < coarse.width() - 2; x += 5) {
            const QRgb p = coarse.pixel(x, y);
            const QRgb q = sharp.pixel(x, y);
            if (std::abs(qGreen(p) - qGreen(q)) + std::abs(qRed(p) - qRed(q)) + std::abs(qBlue(p) - qBlue(q)) > 120)
                ++far;
        }
    }
    // Edges one pixel off and the blurred texts; nothing missing or black.
    QVERIFY2(far < coarse.width() * coarse.height() / 25 / 20, qPrintable(QString::number(far)));
    m_view->finishPicture();
    QCOMPARE(differences(shown(), fresh(), nullptr), 0);

    // A change during the scaled moment is drawn at once.
    wheel(vp, QPoint(400, 300), -120);
    shown();
    m_cameras.at(0)->setPos(m_cameras.at(0)->pos() + QPointF(200, 0));
    m_view->finishPicture();
    QCOMPARE(differences(shown(), fresh(), nullptr), 0);
}

void tst_SitePicture::backgroundPictureTakesLaterChanges_data()
{
    QTest::addColumn<Change>("what");
    for (Change what : { MoveCamera, TurnCamera, RecolourCamera, RemoveCamera, AddCamera, DrawLine, MoveLine,
                         DrawPolygon, Rescale, NewPicture, Pan, Resize })
        QTest::newRow(QMetaEnum::fromType<Change>().valueToKey(what)) << what;
}

void tst_SitePicture::backgroundPictureTakesLaterChanges()
{
    // The sharp picture after a zoom is drawn on the pool's threads. Held
    // back here until the plan has changed under it, it must give way to
    // the change where the two meet, and fill in the rest.
    QFETCH(Change, what);
    // Every thread of the pool kept busy until release.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    QSemaphore held;
    QSemaphore busy;
    for (int i = 0; i < threads; ++i) {
        pool->start([&held, &busy]() {
            busy.release();
            held.acquire();
        });
    }
    busy.acquire(threads);
    auto release = [&held, threads]() { held.release(threads); };

    wheel(m_view->viewport(), QPoint(400, 300), 120);
    shown();
    QTRY_VERIFY_WITH_TIMEOUT(m_view->pictureInProgress(), 2000);
    if (QTest::currentTestFailed()) {
        release();
        return;
    }
    change(what);
    release();
    if (QTest::currentTestFailed())
        return;
    // Drawn in the background: the screen becomes right by itself.
    QString where;
    QTRY_COMPARE_WITH_TIMEOUT(differences(shown(), fresh(), &where), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->pictureInProgress(), 5000);
    QCOMPARE(differences(shown(), fresh(), &where), 0);
    // And so is what it keeps beyond the screen for a pan: a short pan
    // shows it as kept.
    QWidget *vp = m_view->viewport();
    const QPoint from(40, 560);
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
    QCOMPARE(m_view->mouseState(), int(ThermalGraphicsView::StatePanning));
    dragMove(vp, from + QPoint(60, -50));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, -50));
    const int panned = differences(shown(), fresh(), &where);
    QVERIFY2(panned == 0, qPrintable(QString::number(panned) + where));
}

namespace {

// The image with everything inside (or outside) area painted black.
QImage masked(QImage image, const QRect &area, bool keepInside)
{
    QPainter p(&image);
    if (keepInside) {
        p.setClipRegion(QRegion(image.rect()) - area);
        p.fillRect(image.rect(), Qt::black);
    } else {
        p.fillRect(area, Qt::black);
    }
    return image;
}

} // namespace

void tst_SitePicture::draggedCameraDrawnOverPicture()
{
    // While a camera is dragged, the kept picture is drawn without it and
    // the camera over it: away from the camera the screen is the plan as
    // ever, the camera's icon is where the mouse took it, and once it is
    // let go the camera is back in the picture, in its place among the rest.
    QWidget *vp = m_view->viewport();
    ipcGraphicsItem *cam = m_cameras.at(1);
    QPoint at = m_view->mapFromScene(cam->cameraIcon()->sceneBoundingRect().center());
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(m_view->editInProgress());
    // The press alone shows the camera taken (its handle), before it moves.
    shown();
    const QPointF start = cam->pos();
    const QRectF startBox = m_view->mapFromScene(cam->cameraIcon()->sceneBoundingRect()).boundingRect();
    const QRect startIcon =
        QRectF(startBox.center() - QPointF(startBox.width() / 4, startBox.height() / 4), startBox.size() / 2)
            .toAlignedRect();
    QString where;
    for (int step = 1; step <= 6; ++step) {
        at += QPoint(-14, 9);
        dragMove(vp, at);
        const QImage screen = shown();
        const QImage plan = fresh();
        const QRect camera = m_view->mapFromScene(cam->sceneBoundingRect() | cam->childrenBoundingRect()
                                                  | cam->coverageItem()->mapRectToScene(
                                                      cam->coverageItem()->childrenBoundingRect()))
                                 .boundingRect()
                                 .adjusted(-3, -3, 3, 3);
        // The middle of the icon: texts of the plan may reach its edges.
        const QRectF box = m_view->mapFromScene(cam->cameraIcon()->sceneBoundingRect()).boundingRect();
        const QRect icon = QRectF(box.center() - QPointF(box.width() / 4, box.height() / 4), box.size() / 2)
                               .toAlignedRect();
        QVERIFY2(differences(masked(screen, camera, false), masked(plan, camera, false), &where) == 0,
                 qPrintable(QStringLiteral("away from the camera, step %1:%2").arg(step).arg(where)));
        QVERIFY2(differences(masked(screen, icon, true), masked(plan, icon, true), &where) == 0,
                 qPrintable(QStringLiteral("the camera's icon, step %1:%2").arg(step).arg(where)));
        // Nothing of it left behind where it was.
        if (!startIcon.intersects(icon)) {
            QVERIFY2(differences(masked(screen, startIcon, true), masked(plan, startIcon, true), &where) == 0,
                     qPrintable(QStringLiteral("where the icon was, step %1:%2").arg(step).arg(where)));
        }
    }
    QVERIFY(cam->pos() != start);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(!m_view->editInProgress());
    QCOMPARE(differences(shown(), fresh(), &where), 0);
    // And it stays in the picture: a pan puts back what is kept.
    const QPoint from(40, 560);
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
    QCOMPARE(m_view->mouseState(), int(ThermalGraphicsView::StatePanning));
    dragMove(vp, from + QPoint(30, -20));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, from + QPoint(30, -20));
    QCOMPARE(differences(shown(), fresh(), &where), 0);
}

void tst_SitePicture::draggedObstacleRedrawsBands()
{
    // The polygon, made a building, dragged across the cameras: the bands
    // it clips anew as it goes are redrawn in the kept picture at once,
    // wherever they lie, with the mouse still down.
    auto *polygon = dynamic_cast<polygonGraphicsItem *>(m_view->items().at(4));
    QVERIFY(polygon);
    CoverageMarks marks;
    marks.obstacle = true;
    marks.fullHeight = true;
    QVERIFY(m_view->planModel()->setShapeMarks(polygon->planId, marks));
    shown();
    m_view->finishPicture();
    QWidget *vp = m_view->viewport();
    QPoint at = m_view->mapFromScene(polygon->scenePolygon().boundingRect().center());
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(m_view->obstacleDrag()->following());
    int redrawn = 0;
    QString where;
    for (int step = 1; step <= 6; ++step) {
        at += QPoint(-20, 12);
        dragMove(vp, at);
        m_view->obstacleDrag()->step();
        redrawn += m_view->obstacleDrag()->lastCameraCount();
        // The building itself, its side labels included, is drawn over
        // the picture while it moves.
        const QRect building = m_view->mapFromScene(polygon->sceneBoundingRect()
                                                    | polygon->mapRectToScene(polygon->childrenBoundingRect()))
                                   .boundingRect()
                                   .adjusted(-3, -3, 3, 3);
        QVERIFY2(differences(masked(shown(), building, false), masked(fresh(), building, false), &where) == 0,
                 qPrintable(QStringLiteral("step %1:%2").arg(step).arg(where)));
    }
    QVERIFY(redrawn > 0);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(differences(shown(), fresh(), &where), 0);
}

void tst_SitePicture::planMarksFollowScreenFactor()
{
    // Icons, texts and handles are design sizes like any other: twice as
    // large on a screen of factor 2, and the picture on screen follows. The
    // plan's picture for the report keeps its paper sizes.
    ipcGraphicsItem *cam = m_cameras.at(1);
    auto iconOnScreen = [this, cam]() {
        return m_view->mapFromScene(cam->cameraIcon()->sceneBoundingRect()).boundingRect().size();
    };
    shown();
    const QSize single = iconOnScreen();
    const QImage printed = m_view->renderPlan().toImage().convertToFormat(QImage::Format_RGB32);
    m_view->SetScale(2.0);
    const QSize twice = iconOnScreen();
    QVERIFY2(std::abs(twice.width() - 2 * single.width()) <= 2 && std::abs(twice.height() - 2 * single.height()) <= 2,
             qPrintable(QStringLiteral("%1x%2 at 1, %3x%4 at 2")
                            .arg(single.width()).arg(single.height()).arg(twice.width()).arg(twice.height())));
    QString where;
    // The floating controls lay themselves out anew for the factor first.
    QTRY_COMPARE(differences(shown(), fresh(), &where), 0);
    const QImage printedAtTwo = m_view->renderPlan().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(printedAtTwo.size(), printed.size());
    QCOMPARE(differences(printedAtTwo, printed, &where), 0);
    m_view->SetScale(1.0);
    QCOMPARE(iconOnScreen(), single);
}

void tst_SitePicture::cameraChangeReportsOnlyItsPlace_data()
{
    QTest::addColumn<int>("what");
    QTest::newRow("move a camera") << 0;
    QTest::newRow("turn a camera") << 1;
    QTest::newRow("mouse over the plan, line tool armed") << 2;
    QTest::newRow("mouse over the plan, polygon being drawn") << 3;
}

void tst_SitePicture::cameraChangeReportsOnlyItsPlace()
{
    // The scene reports what a change touched: a camera that moves or
    // turns touches its own bands and texts, and a drawing tool the rubber
    // band it draws, never the whole plan. (A report of everything would
    // have the whole plan drawn anew on every step of a drag.)
    QFETCH(int, what);
    QWidget *vp = m_view->viewport();
    if (what == 2)
        m_view->operationSlot(ThermalGraphicsView::OpLine);
    if (what == 3) {
        m_view->operationSlot(ThermalGraphicsView::OpPolygon);
        click(vp, QPoint(200, 200));
        click(vp, QPoint(300, 220));
    }
    shown();
    QSignalSpy changes(m_view->planScene(), &QGraphicsScene::changed);
    switch (what) {
    case 0:
        change(MoveCamera);
        break;
    case 1:
        change(TurnCamera);
        break;
    default:
        for (int i = 1; i <= 5; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPoint(350 + 9 * i, 300 + 7 * i), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(vp, &move);
            QCoreApplication::processEvents();
        }
        break;
    }
    QTRY_VERIFY(!changes.isEmpty());
    const QRectF plan = m_view->planScene()->sceneRect();
    for (const QList<QVariant> &report : qAsConst(changes)) {
        for (const QRectF &r : report.at(0).value<QList<QRectF>>())
            QVERIFY2(!r.contains(plan), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y())
                                                       .arg(r.width()).arg(r.height())));
    }
}

void tst_SitePicture::planPictureMatchesScene()
{
    // The report's picture of the plan, drawn in parallel, against the
    // scene drawing it by itself.
    const QImage parallel = m_view->renderPlan().toImage().convertToFormat(QImage::Format_RGB32);
    m_view->setPictureCacheEnabled(false);
    const QImage plain = m_view->renderPlan().toImage().convertToFormat(QImage::Format_RGB32);
    m_view->setPictureCacheEnabled(true);
    QVERIFY(!parallel.isNull());
    QCOMPARE(parallel.size(), plain.size());

    int differing = 0;
    int banded = 0;
    for (int y = 1; y < plain.height(); y += 4) {
        for (int x = 1; x < plain.width(); x += 4) {
            const QRgb p = parallel.pixel(x, y);
            const QRgb q = plain.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 10 || std::abs(qGreen(p) - qGreen(q)) > 10
                || std::abs(qBlue(p) - qBlue(q)) > 10)
                ++differing;
            if (q != parallel.pixel(1, 1))
                ++banded;
        }
    }
    QCOMPARE(differing, 0);
    QVERIFY(banded > 100);
    // Putting everything back for the report leaves the view's own picture
    // as it was.
    QCOMPARE(differences(shown(), fresh(), nullptr), 0);
}

QTEST_MAIN(tst_SitePicture)
#include "tst_sitepicture.moc"
