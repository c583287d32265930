// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseLabel.h"
#include "KXClientIconPushBtn.h"
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "PlanModel.h"
#include "PlanUnits.h"
#include "ThermalGraphicsScene.h"
#include "ThermalCameraRecord.h"
#include "ThermalGraphicsView.h"
#include "ObstacleDragFollower.h"
#include "ShapeMarksPanel.h"
#include "PerimeterOverlay.h"
#include "CoverageTexts.h"
#include "KXClientBaseComboBox.h"
#include "toolWidget.h"
#include <QGraphicsPathItem>
#include <QToolTip>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include "colorSettingWidget.h"
#include "customEllipseItem.h"
#include "customPixmapItem.h"
#include "ipcCoverageItem.h"
#include "ipcGraphicsItem.h"
#include "ipcInfo.h"
#include "lineGraphicsItem.h"
#include "polygonAssistedDrawingItem.h"
#include "polygonGraphicsItem.h"
#include "polylineGraphicsItem.h"
#include "ViewDrag.h"
#include "scaleBarItem.h"
#include "scaleSettingWidget.h"
#include "toolWidget.h"

#include <QDir>
#include <QToolButton>
#include <QUndoStack>
#include <QFile>
#include <QStandardPaths>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsSimpleTextItem>
#include <QImageWriter>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <memory>

#include "ViewDrag.h"

namespace {

// The view with the two dialogs replaced by answers the test sets.
class PlanView : public ThermalGraphicsView
{
public:
    using ThermalGraphicsView::ThermalGraphicsView;
    // What choosePicturePath() answers in place of the file dialog. Set it before
    // operationSlot(OpLoadPicture), which asks for it. While it is empty it stands for a cancelled
    // dialog, and the picture on the plan stays.
    QString picturePath;
    // The name given for a camera marker. It is read when OpCameraMarker is chosen, not at the
    // click on the plan, so it has to be set before operationSlot(). Left empty, the tool does not
    // get armed at all, as the "marker, no name" row of placingIcons() shows.
    QString markerAnswer;

protected:
    // Both dialogs are virtual methods of the view, so these two overrides are enough to run the
    // picture and marker tools from start to end without a modal window waiting for a person.
    QString choosePicturePath() override { return picturePath; }
    QString chooseMarkerName() override { return markerAnswer; }
};

// Sends one move event straight to the viewport, and its effects are there when the call returns.
// The default is a drag with the left button held. For the hover between two separate clicks pass
// Qt::NoButton, or the view is told that a button is down. The event's own button is NoButton
// because a move is not caused by a button; only the held buttons are given.
void moveMouse(QWidget *viewport, const QPoint &to, Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// The part of the scene on screen, from two opposite corners of the viewport. The second corner is
// (width, height), one past the last pixel, so the last row and column are counted in full.
QRectF visibleRect(const QGraphicsView &v)
{
    return QRectF(v.mapToScene(QPoint(0, 0)), v.mapToScene(QPoint(v.viewport()->width(), v.viewport()->height())))
        .normalized();
}

// Press and release on one spot with no move before or between. Where a tool follows the pointer,
// as the rubber band of a line does, the test calls moveMouse() first to bring the pointer there.
void click(QWidget *viewport, const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(viewport, button, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, button, Qt::NoModifier, at);
}

// One wheel event at a point. The delta is in eighths of a degree, as Qt gives it, so 120 is one
// notch of a usual mouse: positive zooms in, negative zooms out. The pixel delta is left null, and
// only the angle carries the movement.
void wheel(QWidget *viewport, const QPoint &at, int delta)
{
    QWheelEvent event(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// A camera record with the optics of the catalogue's narrow lens.
QSharedPointer<ipcInfo> camera(const QString &name, int mode = 1)
{
    // The fields set here are the ones the tests rely on; the rest come from
    // thermalCameraRecord(). The horizontal angle is among those left alone, which is why
    // draggedObstacleClipsBandsLive() checks that it is 0 before it counts on where the cameras
    // look. Each call gives a record of its own, so two cameras of one name are still different
    // records.
    auto c = thermalCameraRecord(true);
    c->pitchAngle = 10;
    c->installHeight = 5;
    c->mode = mode;
    c->name = name;
    return c;
}

// A cheap picture with something on it: flat ground, a grey strip 40 pixels high across the middle
// and a brown block. At 640 x 480 the strip starts at y = 220, and the block is 160 x 120 at (128,
// 60).
QImage sitePicture(const QSize &size, const QColor &ground = QColor(196, 206, 176))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(ground);
    QPainter p(&image);
    p.fillRect(QRect(0, size.height() / 2 - 20, size.width(), 40), QColor(110, 110, 110));
    p.fillRect(QRect(size.width() / 5, size.height() / 8, size.width() / 4, size.height() / 4),
               QColor(150, 90, 70));
    return image;
}

// A site as a user would load it: fields, a fenced compound with
// buildings and a car park, roads, trees and a pond, at 4 px per metre.
QImage drawnSite(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(176, 192, 146));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width(), h = size.height();

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(164, 182, 134));
    p.drawEllipse(QRect(w / 10, h * 6 / 10, w / 3, h / 4));
    p.drawEllipse(QRect(w * 7 / 10, h / 20, w / 4, h / 5));

    // Roads with dashed centre lines.
    p.setBrush(QColor(96, 98, 102));
    p.drawRect(QRect(0, h * 3 / 4, w, 60));
    p.drawRect(QRect(w * 3 / 5, 0, 50, h * 3 / 4));
    // A dash pattern counts in pen widths, not pixels: with a pen 3 wide, { 6, 6 } gives 18 pixels
    // of line and 18 of gap.
    QPen dash(QColor(240, 240, 240), 3, Qt::CustomDashLine);
    dash.setDashPattern({ 6, 6 });
    p.setPen(dash);
    p.drawLine(0, h * 3 / 4 + 30, w, h * 3 / 4 + 30);
    p.drawLine(w * 3 / 5 + 25, 0, w * 3 / 5 + 25, h * 3 / 4);

    // The compound: concrete yard, buildings with shadows, car park.
    const QRect yard(w / 8, h / 8, w * 9 / 20, h * 11 / 20);
    // The layout hangs on the yard. For a picture of 2400 x 1500 it is 1080 x 825 at (300, 187),
    // and the fence drawn 10 pixels outside it starts at (290, 177). screenshots() lays its
    // measured line along that fence, so a change of the yard's fractions moves the fence away
    // from the line there.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(206, 204, 196));
    p.drawRect(yard);
    // The buildings and the car park sit at fixed pixel offsets from the yard's corner, while the
    // yard itself grows with the picture. They reach 700 pixels to the right, so the picture must
    // be wide enough for that: at 1600 wide the yard is 720, which just holds them.
    const QRect buildings[] = { QRect(yard.left() + 40, yard.top() + 40, 360, 220),
                                QRect(yard.left() + 460, yard.top() + 60, 220, 320),
                                QRect(yard.left() + 60, yard.top() + 330, 260, 160) };
    const QColor roofs[] = { QColor(150, 96, 78), QColor(186, 180, 170), QColor(120, 132, 150) };
    for (int i = 0; i < 3; ++i) {
        // The shadow is the building's own rectangle moved by 12 pixels and painted half
        // transparent before the roof. The roof then covers most of it and leaves an edge on the
        // right and below. Painted after the roof, it would darken the roof instead.
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRect(buildings[i].translated(12, 12));
        p.setBrush(roofs[i]);
        p.setPen(QPen(roofs[i].darker(140), 3));
        p.drawRect(buildings[i]);
        p.setPen(QPen(roofs[i].darker(120), 2));
        p.drawLine(buildings[i].left(), buildings[i].center().y(), buildings[i].right(),
                   buildings[i].center().y());
        // The pen is dropped again for the next round, or the next shadow would get the outline of
        // this building's ridge line. The car park after the loop needs it off too.
        p.setPen(Qt::NoPen);
    }
    const QRect park(yard.left() + 380, yard.bottom() - 200, 320, 170);
    p.setBrush(QColor(140, 142, 146));
    p.drawRect(park);
    p.setPen(QPen(QColor(250, 250, 250), 2));
    // Two rows of parking bays. The park is 320 wide and the lines start 10 in, 32 apart, so x
    // runs from 10 to 298 and ten lines are drawn in each row.
    for (int x = park.left() + 10; x < park.right(); x += 32) {
        p.drawLine(x, park.top() + 5, x, park.top() + 60);
        p.drawLine(x, park.bottom() - 60, x, park.bottom() - 5);
    }
    // The gate road from the yard to the main road.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 98, 102));
    // The road reaches from the yard's lower edge to the upper edge of the main road at three
    // quarters of the height. At 1500 pixels high that is from 1011 to 1125, a piece 114 long.
    p.drawRect(QRect(park.center().x() - 25, yard.bottom(), 50, h * 3 / 4 - yard.bottom()));

    // Fence around the yard.
    QPen fence(QColor(60, 72, 60), 4, Qt::DashDotLine);
    p.setPen(fence);
    p.setBrush(Qt::NoBrush);
    p.drawRect(yard.adjusted(-10, -10, 10, 10));

    // Trees and a pond.
    p.setPen(QPen(QColor(46, 92, 40), 2));
    for (int i = 0; i < 26; ++i) {
        // The places are scattered by multiplying and taking the remainder, not by random numbers,
        // so the picture comes out the same in each run. The remainder is taken by h / 4 - 100, so
        // the picture must be at least 404 pixels high for it to stay above zero. At 1500 high the
        // centres lie between 1215 and 1489, below the main road.
        const int x = (i * 397) % w;
        const int y = h * 3 / 4 + 90 + (i * 53) % (h / 4 - 100);
        p.setBrush(QColor(70 + (i * 7) % 30, 130 + (i * 11) % 30, 60));
        p.drawEllipse(QPoint(x, y), 22, 22);
    }
    p.setBrush(QColor(120, 170, 200));
    p.setPen(QPen(QColor(80, 120, 150), 3));
    p.drawEllipse(QRect(w * 7 / 10, h * 3 / 10, w / 6, h / 6));
    return image;
}

QString writePicture(const QString &path, const QImage &image)
{
    // The writer picks the format from the file's suffix, so the same helper makes PNG and JPEG
    // files. A failed write gives an empty string, which callers check with isEmpty() before they
    // use the path.
    QImageWriter writer(path);
    return writer.write(image) ? path : QString();
}

// The viewport point showing the centre of an item's scene rectangle.
QPoint viewPointOf(const QGraphicsView &view, const QGraphicsItem *item)
{
    // For the floating controls this is where a click has to go. Their proxies live in the scene,
    // so their place on screen follows from the view's transform and cannot be taken from the
    // widget's own geometry.
    return view.mapFromScene(item->sceneBoundingRect().center());
}

} // namespace

// Drives a real, visible view with mouse, wheel and key events and checks the plan, its model and
// the messages to the user. Each test, and each row of a test with data, starts on a new view made
// in init(). Only the language table, the message popup and the override cursor outlive a view,
// and cleanup() puts the first two back and checks the third.
class tst_ThermalGraphicsView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these three by their names: the first once before all tests, the other two
    // around each test function and each of its data rows. A slot ending in _data fills the table
    // for the test of the same name, and its column names must match the QFETCH names there.
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void gridFollowsThePicture();
    void calibrationEndToEnd();
    void calibrationLineBackOnItsStart();
    void calibrationGestures_data();
    void calibrationGestures();
    void calibrationNeedsSomethingToMeasure();
    void scaleChangeRefusesUnusableValues_data();
    void scaleChangeRefusesUnusableValues();
    void lineClicks_data();
    void lineClicks();
    void polygonClosesOnlyAfterThreePoints();
    void placingIcons_data();
    void placingIcons();
    void iconsNeedAScale();
    void wheelZoomLimits_data();
    void wheelZoomLimits();
    void doubleClickZoomsIn();
    void overlaysKeepScreenSizeAndPlace();
    void screenFactorReachesTheControls();
    void panOnlyWithPicture();
    void toolBarCancelsArmedTool_data();
    void toolBarCancelsArmedTool();
    void controlClicksPlaceNoPoint_data();
    void controlClicksPlaceNoPoint();
    void toolBarButtonActsWhileDrawing();
    void doubleClickFinishesPolygon_data();
    void doubleClickFinishesPolygon();
    void polylineDrawnWithItsTool_data();
    void polylineDrawnWithItsTool();
    void doubleClickOnLineAddsNoTinyLine();
    void drawingGuideAboveEverything();
    void rightClickDeleteButton_data();
    void rightClickDeleteButton();
    void rightClickMarksObstacle();
    void draggedObstacleClipsBandsLive();
    void uncoveredGroundAndProbe();
    void crossingAreaIsNamedWhenMarked();
    void deleteButtonRemovesItem();
    void cameraBandsActForTheirCamera();
    void visibleCameraDrawnByFootprint();
    void currentCamera();
    void deletingCurrentCameraSelectsNextFirst();
    void pictureDialogOpensInUserFolder();
    void badPicturesKeepThePlan_data();
    void badPicturesKeepThePlan();
    void damagedPictureIsShownAndTold();
    void largePictureIsReduced();
    void secondPictureKeepsScale_data();
    void secondPictureKeepsScale();
    void hugePictureIsRefused();
    void renderPlan();
    void renderPlanShowsThePlanOnly();
    void renderPlanReachesItemsOffThePicture_data();
    void renderPlanReachesItemsOffThePicture();
    void renderPlanPrintsLegibly_data();
    void renderPlanPrintsLegibly();
    void wheelKeepsPointUnderMouse_data();
    void wheelKeepsPointUnderMouse();
    void fitPlanShowsTheWholePlan();
    void loadedPictureIsFittedWhole_data();
    void loadedPictureIsFittedWhole();
    void resizeKeepsWhatWasInView();
    void armedToolLooksArmed_data();
    void armedToolLooksArmed();
    void gateLabelsKeepApart_data();
    void gateLabelsKeepApart();
    void languageSwitchRelabels();
    void labelScreenshots();
    void screenshots();

private:
    // Made by init() and destroyed by cleanup(). The two screenshot tests drop or replace it to
    // get another size or factor, which is fine as cleanup() only resets the pointer.
    std::unique_ptr<PlanView> m_view;
    // Holds the pictures the tests write and is removed with the test object. Some file names are
    // used by more than one test or row, such as white.png, and are simply written over.
    QTemporaryDir m_dir;
    // A 640 x 480 PNG known to load. It is written in initTestCase(), because data functions such
    // as badPicturesKeepThePlan_data() already read it before their test runs.
    QString m_goodPicture;
};

void tst_ThermalGraphicsView::initTestCase()
{
    // The table is shared by the whole process and is released before each load. Many checks
    // compare with LanguageTable::text(), but some compare with literals such as "12.9 m" or
    // "calibrate again", so English must be in force at the start of each test.
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    // The signals of the view carry shared camera records. currentCamera() reads them back out of
    // a QSignalSpy, which keeps its arguments as QVariants and so needs their types known to the
    // meta-type system.
    ipcInfo::registerMetaTypes();
    QVERIFY(m_dir.isValid());
    m_goodPicture = writePicture(m_dir.filePath(QStringLiteral("site.png")), sitePicture(QSize(640, 480)));
    QVERIFY(!m_goodPicture.isEmpty());
}

void tst_ThermalGraphicsView::init()
{
    // The points the tests click are viewport pixels chosen for this window of 800 x 600. The wait
    // for exposure makes sure the window is laid out and its viewport has its size before the
    // first point is mapped to the scene.
    m_view = std::make_unique<PlanView>();
    m_view->resize(800, 600);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void tst_ThermalGraphicsView::cleanup()
{
    // The view goes first, so that it is not alive while the language under its labels is
    // replaced.
    m_view.reset();
    // A test that switched the language and failed half-way leaves English.
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    // The popup is one object for the whole process. Left open, it would let the next test's
    // isVisible() check pass on a message of this one.
    KXClientMsgPopup::Instance()->ClosePopup();
    // The crosshair of an armed icon tool is set for the whole application. A test that ends with
    // it still in force fails here, in its own row, and not in some later one.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_ThermalGraphicsView::startState()
{
    PlanView &v = *m_view;
    // The start zoom is three steps of 1.25 below 1: 1 / 1.25 / 1.25 / 1.25 = 0.512. Many checks
    // below divide viewport pixels by it to get scene units. The zoom the view reports and the
    // scale in its transform are kept equal.
    QCOMPARE(m_view->zoom(), 0.512);
    QCOMPARE(v.transform().m11(), 0.512);
    QCOMPARE(v.operation(), int(ThermalGraphicsView::OpNone));
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIdle));
    QVERIFY(v.planScene()->gridVisible());
    QCOMPARE(v.planScene()->backgroundBrush().color(), QColor(255, 255, 255));
    QVERIFY(!v.backgroundItem()->isVisible());
    QVERIFY(!v.scaleInputProxy()->isVisible());
    QVERIFY(!v.deleteButtonProxy()->isVisible());
    QVERIFY(v.toolBarProxy()->isVisible());
    QVERIFY(v.colorPanelProxy()->isVisible());
    // Other tests rely on the controls' shared z value: drawingGuideAboveEverything() checks that
    // the rubber band stays under it, and clicks on a control must find the control before
    // anything of the plan.
    for (QGraphicsProxyWidget *proxy : { v.toolBarProxy(), v.colorPanelProxy(), v.scaleInputProxy(),
                                         v.deleteButtonProxy() })
        QCOMPARE(proxy->zValue(), 5.0);
    QCOMPARE(v.deleteButton()->text(), LanguageTable::text(100));
    QCOMPARE(v.deleteButton()->size(), QSize(70, 35));
    // items() lists the plan's own items only. The controls, the picture and the helper lines are
    // in the scene as well but do not count here, so tests can compare its size with what they
    // have drawn.
    QVERIFY(v.items().isEmpty());
}

void tst_ThermalGraphicsView::gridFollowsThePicture()
{
    // The grid is drawn in grey on white while no picture is loaded.
    QImage before(m_view->viewport()->size(), QImage::Format_RGB32);
    QPainter painter(&before);
    // The image has the size of the viewport, so the view is rendered one to one, and a point from
    // mapFromScene() can be used directly as a pixel of the image.
    m_view->render(&painter);
    painter.end();
    // Lines every 40 units: grey on x = 40, white halfway to the next.
    const QPoint onLine = m_view->mapFromScene(QPointF(40, 60));
    // Scene point (60, 60) lies midway between the grid lines at 40 and 80 in both directions, and
    // (40, 60) lies on one vertical line only, clear of the horizontal ones.
    const QPoint between = m_view->mapFromScene(QPointF(60, 60));
    QVERIFY(qGray(before.pixel(between)) > 250);
    bool greyFound = false;
    // At zoom 0.512 the lines are 40 * 0.512 = 20.48 pixels apart, so a line can fall on either
    // side of the rounded pixel. One pixel to the left and right is searched too.
    for (int dx = -1; dx <= 1 && !greyFound; ++dx)
        greyFound = qGray(before.pixel(onLine + QPoint(dx, 0))) < 230;
    QVERIFY(greyFound);

    m_view->picturePath = m_goodPicture;
    m_view->operationSlot(ThermalGraphicsView::OpLoadPicture);
    QVERIFY(m_view->backgroundItem()->isVisible());
    QVERIFY(!m_view->planScene()->gridVisible());
    QCOMPARE(m_view->operation(), int(ThermalGraphicsView::OpNone));
    // Centred on the viewport centre, with whole-number halves.
    const QPointF centre = m_view->mapToScene(m_view->viewport()->rect().center());
    // Half of the 640 x 480 picture is 320 x 240. Its position is its top-left corner, so taking
    // the half off the centre puts its middle there.
    QCOMPARE(m_view->backgroundItem()->pos(), centre - QPointF(320, 240));

    // A cancelled dialog changes nothing.
    const qint64 key = m_view->backgroundItem()->pixmap().cacheKey();
    // The cache key names the pixmap's content, so an equal key afterwards means the picture was
    // not loaded again or replaced, which a comparison of sizes would not show.
    m_view->picturePath.clear();
    m_view->operationSlot(ThermalGraphicsView::OpLoadPicture);
    QCOMPARE(m_view->backgroundItem()->pixmap().cacheKey(), key);
}

void tst_ThermalGraphicsView::calibrationEndToEnd()
{
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    // The same two viewport points serve the measured line and the calibration line. At the start
    // zoom they are 300 / 0.512 = 585.94 scene units apart, and since the view does not move
    // between, both lines have the same length in the scene.
    const QPoint a(200, 300), b(500, 300);

    // A line drawn before any calibration reads with the default scale.
    v.operationSlot(ThermalGraphicsView::OpLine);
    click(vp, a);
    moveMouse(vp, b, Qt::NoButton);
    click(vp, b);
    QCOMPARE(v.items().size(), 1);
    auto *line = dynamic_cast<lineGraphicsItem *>(dynamic_cast<QGraphicsItem *>(v.items().first()));
    QVERIFY(line);
    // With the default of 0.15 metres a unit the line reads 585.94 * 0.15, about 87.9 m, until the
    // calibration gives it another figure.
    const qreal lineLength = line->sceneLine().length();
    QCOMPARE(line->lengthLabel()->text(), PlanUnits::metres(lineLength * 0.15));

    // Calibrate over the same two points: press and release start the line,
    // the mouse drags its end, the next release opens the metres input.
    v.operationSlot(ThermalGraphicsView::OpScale);
    QCOMPARE(v.operation(), int(ThermalGraphicsView::OpScale));
    // The tool bar is locked from here until the distance has been accepted or dropped, so no
    // other tool can be chosen half-way through. Each way out has to unlock it again, and the
    // tests check that for OK, Esc, a click elsewhere and a cancelled tool.
    QVERIFY(!v.toolBarProxy()->isEnabled());
    click(vp, a);
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateScaleDragging));
    QVERIFY(v.scaleLine()->isVisible());
    // The calibration line shows no figure: its length in metres is just what the user is about to
    // type.
    QVERIFY(!v.scaleLine()->lengthLabel()->isVisible());
    moveMouse(vp, b, Qt::NoButton);
    click(vp, b);
    QVERIFY(v.scaleInputProxy()->isVisible());
    // The tool is already over and the mouse idle while the input is open. Only the locked tool
    // bar shows that the calibration is not finished.
    QCOMPARE(v.operation(), int(ThermalGraphicsView::OpNone));
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIdle));
    QVERIFY(!v.toolBarProxy()->isEnabled());
    // Fully on screen even when opened near the right edge.
    QVERIFY(v.mapToScene(vp->rect()).boundingRect().contains(v.scaleInputProxy()->sceneBoundingRect()));

    // 12.9 m over the line: the line itself reads the calibrated length.
    auto *edit = v.scaleInput()->findChild<QLineEdit *>();
    auto *ok = v.scaleInput()->findChild<QPushButton *>(QStringLiteral("m_btnOk"));
    QVERIFY(edit && ok);
    QVERIFY(edit->text().isEmpty());
    edit->setText(QStringLiteral("12.9"));
    ok->click();

    // 12.9 m over 585.94 units gives about 0.022 metres a unit. The line drawn earlier spans the
    // same points, so its label must change from about 87.9 m to exactly the 12.9 m typed:
    // existing labels follow the new scale.
    const qreal calibrated = QLineF(v.mapToScene(a), v.mapToScene(b)).length();
    QVERIFY(m_view->planModel()->scale().set);
    QVERIFY(qAbs(m_view->planModel()->metresPerPixel() - 12.9 / calibrated) < 1e-9);
    QCOMPARE(line->lengthLabel()->text(), QStringLiteral("12.9 m"));
    QVERIFY(line->lengthLabel()->isVisible());
    QVERIFY(!v.scaleInputProxy()->isVisible());
    QVERIFY(v.toolBarProxy()->isEnabled());
    QVERIFY(!v.scaleLine()->isVisible());
}

void tst_ThermalGraphicsView::calibrationLineBackOnItsStart()
{
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    v.operationSlot(ThermalGraphicsView::OpScale);
    const QPoint a(300, 300);
    click(vp, a);
    moveMouse(vp, QPoint(400, 350), Qt::NoButton);
    moveMouse(vp, a, Qt::NoButton);
    // With the pointer back on the first point the line does not shrink to nothing but keeps a
    // length of the square root of 2. The scale is the metres divided by this length, so it stays
    // finite: 2 m over 1.414 units gives 1.414 metres a unit.
    QCOMPARE(v.scaleLine()->sceneLine().p1(), v.mapToScene(a));
    QCOMPARE(v.scaleLine()->sceneLine().length(), std::sqrt(2.0));
    click(vp, a);
    // The slot is called directly with the metres, past the text box, as only the arithmetic
    // matters here. calibrationGestures() covers the typing.
    v.scaleChangeSlot(2.0);
    QCOMPARE(m_view->planModel()->metresPerPixel(), 2.0 / std::sqrt(2.0));

    // Clicking elsewhere while the input is open abandons the calibration.
    v.operationSlot(ThermalGraphicsView::OpScale);
    click(vp, a);
    click(vp, QPoint(350, 300));
    QVERIFY(v.scaleInputProxy()->isVisible());
    click(vp, QPoint(600, 100));
    QVERIFY(!v.scaleInputProxy()->isVisible());
    QVERIFY(!v.scaleLine()->isVisible());
    QVERIFY(v.toolBarProxy()->isEnabled());
    QCOMPARE(m_view->planModel()->metresPerPixel(), 2.0 / std::sqrt(2.0));
}

void tst_ThermalGraphicsView::calibrationGestures_data()
{
    // "dragged" picks one of two gestures for the same line: hold and pull, or two separate
    // clicks. "typed" goes in key by key, "key" ends the input, and "inputStays" tells whether the
    // box is still open after that key.
    QTest::addColumn<bool>("dragged");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    // The metres the plan is calibrated to; 0 when it is not.
    QTest::addColumn<double>("metres");
    QTest::addColumn<bool>("inputStays");

    QTest::newRow("click, move, click; Enter") << false << "20.5" << int(Qt::Key_Return) << 20.5 << false;
    QTest::newRow("press, drag, release; Enter") << true << "20.5" << int(Qt::Key_Enter) << 20.5 << false;
    // A comma is taken as the decimal mark, the same as a point.
    QTest::newRow("decimal comma") << true << "20,5" << int(Qt::Key_Return) << 20.5 << false;
    QTest::newRow("Esc cancels") << true << "20" << int(Qt::Key_Escape) << 0.0 << false;
    // With a comma and a point in one text it is not clear which one is the decimal mark, so the
    // text is refused, not read as 1000.5 or as 1.
    QTest::newRow("two separators refused") << true << "1,000.5" << int(Qt::Key_Return) << 0.0 << true;
}

void tst_ThermalGraphicsView::calibrationGestures()
{
    QFETCH(bool, dragged);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(double, metres);
    QFETCH(bool, inputStays);
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    v.activateWindow();
    // Keyboard focus goes only to the active window. Without this wait the focus check further
    // down could fail through no fault of the input box.
    QVERIFY(QTest::qWaitForWindowActive(&v));
    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    const QPoint a(200, 300), b(520, 300);

    v.operationSlot(ThermalGraphicsView::OpScale);
    if (dragged) {
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, a);
        // A stop half-way, at (360, 300), to see the line grow with the mouse before the release.
        // The call leaves the left button held by its default argument.
        moveMouse(vp, (a + b) / 2);
        // The line is drawn while the mouse drags.
        QVERIFY(v.scaleLine()->isVisible());
        QVERIFY(std::fabs(v.scaleLine()->sceneLine().length() - QLineF(v.mapToScene(a), v.mapToScene((a + b) / 2)).length()) < 1e-6);
        moveMouse(vp, b);
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, b);
    } else {
        // Here the button is up between the two clicks, so the move must say so; otherwise both
        // gestures would be the same to the view.
        click(vp, a);
        moveMouse(vp, b, Qt::NoButton);
        click(vp, b);
    }
    QVERIFY(v.scaleInputProxy()->isVisible());
    QVERIFY(!v.toolBarProxy()->isEnabled());
    // The length is kept now, while the line is on show. The expected scale at the end is the
    // typed metres divided by it.
    const qreal length = v.scaleLine()->sceneLine().length();
    QVERIFY(std::fabs(length - QLineF(v.mapToScene(a), v.mapToScene(b)).length()) < 1e-6);

    // The keyboard goes to the distance box at once.
    auto *edit = v.scaleInput()->findChild<QLineEdit *>();
    QVERIFY(edit);
    // Focus may arrive only after some events have run, so the check is repeated for a while
    // before it fails.
    QTRY_VERIFY(edit->hasFocus());
    // The keys are sent to the widget the application says has the focus and not straight to the
    // line edit. That way the path from the keyboard through the view to the embedded box is
    // tested as well.
    QWidget *keyboard = QApplication::focusWidget();
    QVERIFY(keyboard);
    QTest::keyClicks(keyboard, typed);
    QCOMPARE(edit->text(), typed);
    QTest::keyClick(keyboard, Qt::Key(key));

    QCOMPARE(v.scaleInputProxy()->isVisible(), inputStays);
    // In the rows with 0 metres nothing may have been stored: the plan keeps the default of 0.15
    // and is still marked as not calibrated. Both are checked, since a scale of 0.15 could also
    // have been set on purpose.
    if (metres > 0) {
        QVERIFY(m_view->planModel()->scale().set);
        QVERIFY(std::fabs(m_view->planModel()->metresPerPixel() - metres / length) < 1e-9);
    } else {
        QVERIFY(!m_view->planModel()->scale().set);
        QCOMPARE(m_view->planModel()->metresPerPixel(), 0.15);
    }
    if (inputStays) {
        // Refused with the reason, and the text stays for correction.
        QVERIFY(KXClientMsgPopup::Instance()->isVisible());
        QCOMPARE(KXClientMsgPopup::Instance()->Msg(), LanguageTable::text(104));
        QCOMPARE(edit->text(), typed);
    } else {
        QVERIFY(v.toolBarProxy()->isEnabled());
        QVERIFY(!v.scaleLine()->isVisible());
    }
}

void tst_ThermalGraphicsView::calibrationNeedsSomethingToMeasure()
{
    // On a plan with no picture and no items there is nothing to measure, so the tool is refused
    // before it locks the tool bar. The user gets the reason in a popup with the failure icon.
    m_view->operationSlot(ThermalGraphicsView::OpScale);
    QCOMPARE(m_view->operation(), int(ThermalGraphicsView::OpNone));
    QVERIFY(m_view->toolBarProxy()->isEnabled());
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), LanguageTable::text(98));
    QVERIFY(popup->ImageLabel()->ImagePath().contains(QStringLiteral("common/CustomDialog/failed")));
}

void tst_ThermalGraphicsView::scaleChangeRefusesUnusableValues_data()
{
    // When false, the slot is called with a usable distance but without any line to divide it by.
    QTest::addColumn<bool>("drawLine");
    QTest::addColumn<qreal>("metres");
    QTest::newRow("nothing drawn") << false << 10.0;
    QTest::newRow("zero metres") << true << 0.0;
    QTest::newRow("negative metres") << true << -5.0;
    // A comparison with not-a-number is false whichever way it is put, so a check for "zero or
    // less" alone would let it through. Infinity passes such a check as well. Both have rows of
    // their own for that reason.
    QTest::newRow("not a number") << true << qQNaN();
    QTest::newRow("infinite") << true << qInf();
}

void tst_ThermalGraphicsView::scaleChangeRefusesUnusableValues()
{
    QFETCH(bool, drawLine);
    QFETCH(qreal, metres);
    PlanView &v = *m_view;
    if (drawLine) {
        v.picturePath = m_goodPicture;
        v.operationSlot(ThermalGraphicsView::OpLoadPicture);
        v.operationSlot(ThermalGraphicsView::OpScale);
        click(v.viewport(), QPoint(100, 100));
        click(v.viewport(), QPoint(300, 100));
    }
    // Each row must leave the default scale as it was and the plan not calibrated. The value goes
    // straight to the slot, so the refusal is the view's own and does not rest on the text box.
    v.scaleChangeSlot(metres);
    QCOMPARE(m_view->planModel()->metresPerPixel(), 0.15);
    QVERIFY(!m_view->planModel()->scale().set);
}

void tst_ThermalGraphicsView::lineClicks_data()
{
    QTest::addColumn<QPoint>("second");
    // In the first row both clicks fall on (250, 250), which would make a line of no length. No
    // item may come of it, yet the tool still ends as it does after a good line.
    QTest::addColumn<int>("created");
    QTest::newRow("same point") << QPoint(250, 250) << 0;
    QTest::newRow("apart") << QPoint(400, 330) << 1;
}

void tst_ThermalGraphicsView::lineClicks()
{
    QFETCH(QPoint, second);
    QFETCH(int, created);
    PlanView &v = *m_view;
    const QPoint first(250, 250);
    v.operationSlot(ThermalGraphicsView::OpLine);
    // The tool goes through two states: armed, with no point yet, and drawing once the first click
    // has set the start. The guide is already visible in the first.
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateShapeArmed));
    QVERIFY(v.drawingGuide()->isVisible());
    click(v.viewport(), first);
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateLineDrawing));
    moveMouse(v.viewport(), second, Qt::NoButton);
    click(v.viewport(), second);

    QCOMPARE(v.items().size(), created);
    QCOMPARE(v.operation(), int(ThermalGraphicsView::OpNone));
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIdle));
    QVERIFY(!v.drawingGuide()->isVisible());
    if (created) {
        auto *line = dynamic_cast<lineGraphicsItem *>(dynamic_cast<QGraphicsItem *>(v.items().first()));
        QVERIFY(line);
        // The line's ends are the clicked pixels mapped to the scene. The test can map them after
        // the fact because neither the zoom nor the view's place changed while drawing.
        QCOMPARE(line->sceneLine(), QLineF(v.mapToScene(first), v.mapToScene(second)));
        QCOMPARE(line->scene(), v.scene());
    }
}

void tst_ThermalGraphicsView::polygonClosesOnlyAfterThreePoints()
{
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    const QPoint a(200, 200), b(400, 200), c(300, 380);
    // Within the 10-pixel snap of the first point.
    const QPoint nearA = a + QPoint(6, -5);

    v.operationSlot(ThermalGraphicsView::OpPolygon);
    click(vp, a);
    moveMouse(vp, b, Qt::NoButton);
    click(vp, b);
    // Two points only: a click near the first adds a third point.
    moveMouse(vp, nearA, Qt::NoButton);
    // Closing needs three corners. With two there is no area to enclose, so the snap does not act,
    // and the click becomes an ordinary third point that the guide lists.
    click(vp, nearA);
    QVERIFY(v.items().isEmpty());
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StatePolygonDrawing));
    QCOMPARE(v.drawingGuide()->points().size(), 3);

    // Start again and draw a triangle, closed by a click near its start.
    v.operationSlot(ThermalGraphicsView::OpPolygon);
    QVERIFY(v.drawingGuide()->points().isEmpty());
    click(vp, a);
    for (const QPoint &p : { b, c }) {
        moveMouse(vp, p, Qt::NoButton);
        click(vp, p);
    }
    QVERIFY(v.items().isEmpty());
    moveMouse(vp, nearA, Qt::NoButton);
    click(vp, nearA);

    QCOMPARE(v.items().size(), 1);
    auto *polygon = dynamic_cast<polygonGraphicsItem *>(dynamic_cast<QGraphicsItem *>(v.items().first()));
    QVERIFY(polygon);
    // The closing click adds no corner: the outline holds the three clicked points and not nearA,
    // nor the first point a second time.
    const QPolygonF outline = polygon->scenePolygon();
    QCOMPARE(outline.size(), 3);
    QCOMPARE(outline.at(0), v.mapToScene(a));
    QCOMPARE(outline.at(1), v.mapToScene(b));
    QCOMPARE(outline.at(2), v.mapToScene(c));
    QCOMPARE(v.operation(), int(ThermalGraphicsView::OpNone));
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIdle));
    QVERIFY(!v.drawingGuide()->isVisible());
}

void tst_ThermalGraphicsView::placingIcons_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("answer");
    // A kind of 0 marks a row in which the tool is not expected to be armed, and the test ends
    // early there.
    QTest::addColumn<int>("kind");
    QTest::newRow("car") << int(ThermalGraphicsView::OpCar) << QString() << int(customPixmapItem::Car);
    QTest::newRow("person") << int(ThermalGraphicsView::OpPerson) << QString() << int(customPixmapItem::Person);
    QTest::newRow("marker") << int(ThermalGraphicsView::OpCameraMarker) << QStringLiteral("Gate 2")
                            << int(customPixmapItem::CameraMarker);
    QTest::newRow("marker, no name") << int(ThermalGraphicsView::OpCameraMarker) << QString() << 0;
}

void tst_ThermalGraphicsView::placingIcons()
{
    QFETCH(int, operation);
    QFETCH(QString, answer);
    QFETCH(int, kind);
    PlanView &v = *m_view;
    // The name is asked for as the tool is chosen, so the answer has to be in place before
    // operationSlot() is called.
    v.markerAnswer = answer;
    v.operationSlot(operation);
    // Without a name there is no marker to place. The operation falls back to none, and no
    // crosshair may stay behind on the application.
    if (kind == 0) {
        QCOMPARE(v.operation(), int(ThermalGraphicsView::OpNone));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        return;
    }
    QCOMPARE(v.operation(), operation);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);

    const QPoint at(320, 260);
    // Press and release are sent apart so that the state between them can be seen. The icon
    // belongs to the release: a press alone has only put the view into StateIconPressed.
    QTest::mousePress(v.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIconPressed));
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, Qt::NoModifier, at);

    QCOMPARE(v.items().size(), 1);
    auto *icon = dynamic_cast<customPixmapItem *>(dynamic_cast<QGraphicsItem *>(v.items().first()));
    QVERIFY(icon);
    QCOMPARE(icon->kind(), kind);
    QCOMPARE(icon->pos(), v.mapToScene(at));
    // Cars and persons keep their label hidden; only a camera marker shows the name that was given
    // for it.
    QCOMPARE(icon->label()->isVisible(), kind == customPixmapItem::CameraMarker);
    if (kind == customPixmapItem::CameraMarker)
        QCOMPARE(icon->label()->text(), answer);
    QCOMPARE(v.operation(), int(ThermalGraphicsView::OpNone));
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIdle));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_ThermalGraphicsView::iconsNeedAScale()
{
    // A plan that was not calibrated still has the default scale, and icons can be placed on it,
    // as placingIcons() does. It takes a scale of zero to leave the tool without anything to size
    // the icon by, and then it is refused with a message.
    m_view->applyPlanScale(0.0, true);
    m_view->operationSlot(ThermalGraphicsView::OpCar);
    QCOMPARE(m_view->operation(), int(ThermalGraphicsView::OpNone));
    QVERIFY(KXClientMsgPopup::Instance()->isVisible());
    QCOMPARE(KXClientMsgPopup::Instance()->Msg(), LanguageTable::text(97));
}

void tst_ThermalGraphicsView::wheelZoomLimits_data()
{
    QTest::addColumn<bool>("picture");
    // How many steps of 1.25 the view goes below the start zoom. The empty grid allows one, to
    // 0.512 / 1.25 = 0.4096. With a picture there are nine, to about 0.0687.
    QTest::addColumn<int>("stepsOut");
    QTest::newRow("empty grid") << false << 1;
    QTest::newRow("site picture") << true << 9;
}

void tst_ThermalGraphicsView::wheelZoomLimits()
{
    QFETCH(bool, picture);
    QFETCH(int, stepsOut);
    PlanView &v = *m_view;
    if (picture) {
        v.picturePath = m_goodPicture;
        v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    }
    v.operationSlot(ThermalGraphicsView::OpLine);
    click(v.viewport(), QPoint(100, 100));
    click(v.viewport(), QPoint(300, 100));
    auto *line = dynamic_cast<lineGraphicsItem *>(dynamic_cast<QGraphicsItem *>(v.items().first()));
    QVERIFY(line);

    const QPoint at(400, 300);
    // More notches than there are steps, so the zoom runs into its limit and must stay exactly
    // there. The upper limit is eight steps above the start: 0.512 * 1.25^8, about 3.05.
    for (int i = 0; i < 20; ++i)
        wheel(v.viewport(), at, 120);
    const qreal top = 0.512 * std::pow(1.25, 8);
    QVERIFY(qAbs(m_view->zoom() - top) < 1e-9);
    QVERIFY(qAbs(v.transform().m11() - top) < 1e-9);
    // Every plan item follows the zoom.
    QVERIFY(qAbs(line->line()->pen().widthF() - 2.0 / top) < 1e-9);

    // From the upper limit to the lower one with a picture there are 8 + 9 = 17 steps, so 40
    // notches reach the bottom in both rows.
    for (int i = 0; i < 40; ++i)
        wheel(v.viewport(), at, -120);
    const qreal bottom = 0.512 / std::pow(1.25, stepsOut);
    QVERIFY2(qAbs(m_view->zoom() - bottom) < 1e-9, qPrintable(QString::number(m_view->zoom())));
    QVERIFY(qAbs(v.transform().m11() - bottom) < 1e-9);
    QVERIFY(qAbs(line->line()->pen().widthF() - 2.0 / bottom) < 1e-9);

    // The input for the calibration distance holds the zoom.
    v.operationSlot(ThermalGraphicsView::OpScale);
    click(v.viewport(), QPoint(200, 200));
    click(v.viewport(), QPoint(300, 200));
    QVERIFY(v.scaleInputProxy()->isVisible());
    // While the distance is being typed, the wheel must not change the zoom, not even away from
    // the limit it stands at here.
    wheel(v.viewport(), at, 120);
    QVERIFY(qAbs(m_view->zoom() - bottom) < 1e-9);
}

void tst_ThermalGraphicsView::doubleClickZoomsIn()
{
    PlanView &v = *m_view;
    const QPoint at(600, 150);
    const QPointF target = v.mapToScene(at);
    QTest::mouseDClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // One step in: 0.512 * 1.25 = 0.64.
    QVERIFY(qAbs(m_view->zoom() - 0.64) < 1e-9);
    // The clicked point stays under the mouse, as on a map.
    const QPointF under = v.mapToScene(at);
    // The tolerance is 1.5 pixels on screen, turned into scene units by the zoom. Scrolling works
    // in whole pixels, so the point cannot be held exactly.
    QVERIFY(QLineF(under, target).length() < 1.5 / m_view->zoom());
    // Seven steps are left to the upper limit after the first, so twelve more double clicks also
    // show that the limit holds for them.
    for (int i = 0; i < 12; ++i)
        QTest::mouseDClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(qAbs(m_view->zoom() - 0.512 * std::pow(1.25, 8)) < 1e-9);
}

void tst_ThermalGraphicsView::overlaysKeepScreenSizeAndPlace()
{
    PlanView &v = *m_view;
    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    QWidget *vp = v.viewport();

    // Maps the two controls back to viewport pixels and compares them with where they belong: the
    // colour panel in the top-left corner and the tool bar 36 pixels below it, both in their
    // widgets' own size. One or two pixels are allowed for rounding. A failed check only leaves
    // the lambda, so later steps still run and report under their own name.
    auto check = [&](const char *when) {
        const QRect tool = v.mapFromScene(v.toolBarProxy()->sceneBoundingRect()).boundingRect();
        const QRect colour = v.mapFromScene(v.colorPanelProxy()->sceneBoundingRect()).boundingRect();
        QVERIFY2(qAbs(tool.left()) <= 1 && qAbs(tool.top() - 36) <= 1, when);
        QVERIFY2(qAbs(tool.width() - v.toolBar()->width()) <= 2, when);
        QVERIFY2(qAbs(tool.height() - v.toolBar()->height()) <= 2, when);
        QVERIFY2(qAbs(colour.left()) <= 1 && qAbs(colour.top()) <= 1, when);
        QVERIFY2(qAbs(colour.width() - v.colorPanel()->width()) <= 2, when);
    };
    check("at start");
    // The controls live in the scene, so a zoom would scale them and a pan carry them off unless
    // the view corrects both. The steps below try each kind of change, with the wheel at different
    // points so that the view also scrolls.
    for (int i = 0; i < 3; ++i)
        wheel(vp, QPoint(500, 400), 120);
    check("zoomed in");
    for (int i = 0; i < 7; ++i)
        wheel(vp, QPoint(200, 100), -120);
    check("zoomed out");
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(500, 400));
    moveMouse(vp, QPoint(450, 300));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(450, 300));
    check("panned");
    v.resize(700, 500);
    // The resize reaches the view as events, and the controls are put back in place while these
    // are handled.
    QCoreApplication::processEvents();
    check("resized");
}

void tst_ThermalGraphicsView::screenFactorReachesTheControls()
{
    // The controls float in the scene, outside the page's widget tree: the
    // factor the page hands to the view must reach them.
    PlanView &v = *m_view;
    // The page finds the widgets it has to scale through this interface. The cast works only as
    // long as the class declares it to Qt, so losing the declaration would cut the view off from
    // the factor.
    QVERIFY(qobject_cast<IWidgetBase *>(&v));
    v.SetScale(1.5);
    // The normal size is 70 x 35. Times 1.5 that is 105 x 52.5, and the half pixel is cut off.
    // Both bars are 36 high and become 54.
    QCOMPARE(v.deleteButton()->size(), QSize(105, 52));
    QCOMPARE(v.colorPanel()->height(), 54);
    QCOMPARE(v.toolBar()->height(), 54);
    const QRect tool = v.mapFromScene(v.toolBarProxy()->sceneBoundingRect()).boundingRect();
    // The tool bar must move down with the taller colour panel above it, from 36 to 54 pixels, or
    // the two would overlap.
    QVERIFY2(qAbs(tool.top() - 54) <= 1, qPrintable(QString::number(tool.top())));
}

void tst_ThermalGraphicsView::panOnlyWithPicture()
{
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    const QPoint from(500, 400), to(420, 330);
    // Zoomed in first, so there is more plan than fits the window and a pan would have somewhere
    // to go. If the grid stays put, that is the rule and not a lack of room.
    for (int i = 0; i < 4; ++i)
        wheel(vp, from, 120);
    const QPointF before = v.mapToScene(vp->rect().center());

    // The empty grid does not pan.
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIdle));
    moveMouse(vp, to);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(v.mapToScene(vp->rect().center()), before);

    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    const QPointF start = v.mapToScene(vp->rect().center());
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StatePanning));
    QCOMPARE(v.panAnchor(), from);
    moveMouse(vp, to);
    // The plan follows the mouse: the scene point under the press is now
    // under the pointer.
    const QPointF moved = v.mapToScene(vp->rect().center());
    // The mouse goes 80 pixels left and 70 up, so the view's centre moves 80 right and 70 down
    // over the plan. Dividing by the zoom turns these pixels into scene units.
    const QPointF expected = start + (QPointF(from - to) / m_view->zoom());
    QVERIFY2(QLineF(moved, expected).length() < 2.0 / m_view->zoom(),
             qPrintable(QStringLiteral("%1,%2").arg(moved.x()).arg(moved.y())));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIdle));
    // After the release nothing is left of the pan. A stale anchor or rectangle could make the
    // next move continue from the old place.
    QCOMPARE(v.panAnchor(), QPoint(0, 0));
    QVERIFY(v.panViewRect().isNull());

    // Far beyond the first plan area: the scene grows to follow.
    for (int i = 0; i < 30; ++i) {
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(700, 500));
        moveMouse(vp, QPoint(100, 100));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    }
    QVERIFY(v.sceneRect().contains(v.mapToScene(vp->rect()).boundingRect()));
    QVERIFY(v.mapToScene(vp->rect().center()).x() > 1000);
}

void tst_ThermalGraphicsView::toolBarCancelsArmedTool_data()
{
    QTest::addColumn<int>("operation");
    // Clicks made on the plan before the press on the bar. With none the tool is only armed, and
    // the press cancels it. With some a drawing is under way, and the press must not lose it.
    QTest::addColumn<int>("pointsBefore");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("line armed") << int(ThermalGraphicsView::OpLine) << 0 << true;
    QTest::newRow("polygon armed") << int(ThermalGraphicsView::OpPolygon) << 0 << true;
    QTest::newRow("car armed") << int(ThermalGraphicsView::OpCar) << 0 << true;
    QTest::newRow("scale armed") << int(ThermalGraphicsView::OpScale) << 0 << true;
    QTest::newRow("line started") << int(ThermalGraphicsView::OpLine) << 1 << false;
    QTest::newRow("polygon started") << int(ThermalGraphicsView::OpPolygon) << 2 << false;
}

void tst_ThermalGraphicsView::toolBarCancelsArmedTool()
{
    QFETCH(int, operation);
    QFETCH(int, pointsBefore);
    QFETCH(bool, cancelled);
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    // A car to drag once the tool is cancelled.
    v.operationSlot(ThermalGraphicsView::OpCar);
    // Placed while no other tool is armed, since choosing another tool would end this one. Its
    // click point is clear of the points the started drawings use.
    click(vp, QPoint(500, 420));
    QCOMPARE(v.items().size(), 1);
    auto *car = dynamic_cast<QGraphicsItem *>(v.items().first());
    QVERIFY(car);
    v.operationSlot(operation);
    for (int i = 0; i < pointsBefore; ++i)
        click(vp, QPoint(300 + 60 * i, 300 - 40 * i));
    // The state differs between a line and a polygon under way, so it is remembered here and not
    // written into the table.
    const int state = v.mouseState();

    // The tool bar's own right border: no button lies under it.
    const QRect bar = v.mapFromScene(v.toolBarProxy()->sceneBoundingRect()).boundingRect();
    const QPoint onBar(bar.right() - 1, bar.center().y());
    // Makes sure the point really hits the bar itself. On a button the press would choose a tool,
    // which is another case, covered in toolBarButtonActsWhileDrawing().
    QCOMPARE(v.planScene()->itemAt(v.mapToScene(onBar), QTransform()), static_cast<QGraphicsItem *>(v.toolBarProxy()));
    // Only the press is sent here, and the checks below are made before the release: the
    // cancelling happens on the press.
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, onBar);
    if (cancelled) {
        QCOMPARE(v.operation(), int(ThermalGraphicsView::OpNone));
        QVERIFY(!v.drawingGuide()->isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // A cancelled calibration must not leave the tools locked.
        QVERIFY(v.toolBarProxy()->isEnabled());
        // Idle again: moves reach the plan, and the car can be dragged.
        QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIdle));
    } else {
        QCOMPARE(v.operation(), operation);
        QCOMPARE(v.mouseState(), state);
        QVERIFY(v.drawingGuide()->isVisible());
    }
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, onBar);
    if (cancelled) {
        // A drag is the proof that the view is idle again: were a tool or half a gesture still in
        // force, the car would not follow. The distances are in scene units, and 3 of them, about
        // 1.5 pixels at zoom 0.512, are allowed for rounding.
        const QPointF before = car->scenePos();
        ViewDrag::drag(&v, before, before + QPointF(60, 40));
        QVERIFY(QLineF(car->scenePos(), before + QPointF(60, 40)).length() < 3);
        // The release over the bar and the drag must not have placed a second icon.
        QCOMPARE(v.items().size(), 1);
    }
}

// The real order of a double click: press, release, double click (standing
// for the second press), release.
void doubleClick(QWidget *viewport, const QPoint &at)
{
    // The first press already acts as a normal click, so a tool sees one full click before it
    // learns that a double click is meant. The tests that finish a shape this way depend on that
    // order.
    click(viewport, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
}

void tst_ThermalGraphicsView::controlClicksPlaceNoPoint_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("pointsBefore");
    QTest::addColumn<QString>("control");
    // Five rows for each of the two controls. Three points matter for the polygon, as a double
    // click could finish it there if the control let the click through to the plan.
    for (const char *control : { "tool bar", "colour panel" }) {
        const QByteArray c(control);
        QTest::newRow(c + ", line armed") << int(ThermalGraphicsView::OpLine) << 0 << QString(control);
        QTest::newRow(c + ", line started") << int(ThermalGraphicsView::OpLine) << 1 << QString(control);
        QTest::newRow(c + ", polygon started") << int(ThermalGraphicsView::OpPolygon) << 1 << QString(control);
        QTest::newRow(c + ", polygon, three points") << int(ThermalGraphicsView::OpPolygon) << 3 << QString(control);
        QTest::newRow(c + ", car armed") << int(ThermalGraphicsView::OpCar) << 0 << QString(control);
    }
}

void tst_ThermalGraphicsView::controlClicksPlaceNoPoint()
{
    QFETCH(int, operation);
    QFETCH(int, pointsBefore);
    QFETCH(QString, control);
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    v.operationSlot(operation);
    for (int i = 0; i < pointsBefore; ++i) {
        // The points go in a zigzag, (300, 320), (380, 260), (460, 320), so three of them make a
        // real triangle and none is near the first one.
        const QPoint at(300 + 80 * i, 320 - 60 * (i % 2));
        moveMouse(vp, at, Qt::NoButton);
        click(vp, at);
    }
    const int state = v.mouseState();
    // The corners as they are before the control is clicked. Comparing the whole list afterwards
    // finds a point that was added as well as one that was moved.
    const QPolygonF points = v.drawingGuide()->points();

    // The tool bar's right border, where none of its buttons lies (a button
    // chooses its tool); the colour panel's middle.
    const bool bar = control == QLatin1String("tool bar");
    QGraphicsProxyWidget *proxy = bar ? v.toolBarProxy() : v.colorPanelProxy();
    const QRect box = v.mapFromScene(proxy->sceneBoundingRect()).boundingRect();
    const QPoint on = bar ? QPoint(box.right() - 1, box.center().y()) : box.center();
    // The item found may be a part inside the control, so its top-level item is compared with the
    // proxy.
    QCOMPARE(v.planScene()->itemAt(v.mapToScene(on), QTransform())->topLevelItem(),
             static_cast<QGraphicsItem *>(proxy));
    moveMouse(vp, on, Qt::NoButton);
    // A single and a double click in turn. Let through to the plan, they could add a point, end
    // the line, finish the polygon or zoom in; none of these may happen.
    click(vp, on);
    doubleClick(vp, on);

    QVERIFY(v.items().isEmpty());
    if (pointsBefore > 0) {
        QCOMPARE(v.mouseState(), state);
        QCOMPARE(v.drawingGuide()->points(), points);
        QVERIFY(v.drawingGuide()->isVisible());
    }
    QCOMPARE(m_view->zoom(), 0.512);

    // The plan takes the next click as before.
    if (operation == ThermalGraphicsView::OpCar && control != QLatin1String("tool bar")) {
        click(vp, QPoint(500, 420));
        QCOMPARE(v.items().size(), 1);
    } else if (pointsBefore > 0) {
        const QPoint next(420, 450);
        moveMouse(vp, next, Qt::NoButton);
        click(vp, next);
        if (operation == ThermalGraphicsView::OpLine) {
            QCOMPARE(v.items().size(), 1);
        } else {
            // Just one point more than before: the clicks on the control left nothing behind that
            // would come in with this one.
            QCOMPARE(v.drawingGuide()->points().size(), pointsBefore + 1);
            QCOMPARE(v.drawingGuide()->points().last(), v.mapToScene(next));
        }
    }
}

void tst_ThermalGraphicsView::toolBarButtonActsWhileDrawing()
{
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    QSignalSpy chosen(v.toolBar(), &toolWidget::operationSig);
    v.operationSlot(ThermalGraphicsView::OpPolygon);
    for (const QPoint &at : { QPoint(300, 300), QPoint(450, 320) }) {
        moveMouse(vp, at, Qt::NoButton);
        click(vp, at);
    }
    // The button is looked up among all buttons by its object name. A missing one leaves the
    // pointer null, which is caught before it is used.
    QAbstractButton *lineButton = nullptr;
    for (QAbstractButton *button : v.toolBar()->findChildren<QAbstractButton *>()) {
        if (button->objectName() == QLatin1String("m_btnAddLine"))
            lineButton = button;
    }
    QVERIFY(lineButton);
    // Three steps to a point for the mouse: from the button to the tool bar widget, from there
    // through the proxy to the scene, and from the scene to the viewport.
    const QPointF inBar = lineButton->mapTo(v.toolBar(), lineButton->rect().center());
    const QPoint on = v.mapFromScene(v.toolBarProxy()->mapToScene(inBar));
    moveMouse(vp, on, Qt::NoButton);
    click(vp, on);
    // Exactly one signal: the click must reach the button once, not once through the view and once
    // through the proxy.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toInt(), int(ThermalGraphicsView::OpLine));
    // The line tool is armed afresh: the half-drawn polygon is gone.
    QCOMPARE(v.operation(), int(ThermalGraphicsView::OpLine));
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateShapeArmed));
    QVERIFY(v.drawingGuide()->points().isEmpty());
    QVERIFY(v.items().isEmpty());
}

void tst_ThermalGraphicsView::polylineDrawnWithItsTool_data()
{
    // The key that ends the drawing. Qt::Key_unknown is not sent to the view; it marks the row
    // that ends with a double click.
    QTest::addColumn<int>("finish");
    QTest::newRow("double click on the last corner") << int(Qt::Key_unknown);
    QTest::newRow("Enter after the last corner") << int(Qt::Key_Return);
    QTest::newRow("Enter of the number pad") << int(Qt::Key_Enter);
}

// A polyline is drawn click by click from the tool bar, the last corner
// taken back with Backspace; a click on the first corner does not close it.
// It is then reshaped, moved, deleted, each an undoable step on the model.
void tst_ThermalGraphicsView::polylineDrawnWithItsTool()
{
    QFETCH(int, finish);
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    // 0.5 metres a scene unit, passed with the same flag as the other tests use for a calibrated
    // plan. The length label is checked against it below.
    v.applyPlanScale(0.5, false);
    PlanModel *model = v.planModel();
    const QPoint a(200, 200), b(400, 200), wrong(330, 300), c(400, 380);
    QToolButton *tool = v.toolBar()->findChild<QToolButton *>(QStringLiteral("m_btnAddPolyline"));
    QVERIFY(tool);
    QVERIFY(!tool->toolTip().isEmpty());
    // The tool is chosen by its button and not by operationSlot(), so the link from button to view
    // is part of the test. The bar then reports the tool as armed, and as none once the drawing
    // has ended.
    tool->click();
    QCOMPARE(v.toolBar()->armed(), int(ThermalGraphicsView::OpPolyline));
    click(vp, a);
    moveMouse(vp, b, Qt::NoButton);
    click(vp, b);
    moveMouse(vp, wrong, Qt::NoButton);
    click(vp, wrong);
    // Takes back the corner placed by mistake: three points become two, and the drawing goes on
    // from b.
    QTest::keyClick(&v, Qt::Key_Backspace);
    QCOMPARE(v.drawingGuide()->points().size(), 2);
    moveMouse(vp, c, Qt::NoButton);
    click(vp, c);
    // Back onto the first corner: a corner like any other, no polygon.
    moveMouse(vp, a, Qt::NoButton);
    QVERIFY(!v.drawingGuide()->preview()->isVisible());
    if (finish == Qt::Key_unknown) {
        // The double click is made of a click, which sets the fourth corner, and a second press,
        // which ends the drawing and must not add a fifth.
        doubleClick(vp, a);
    } else {
        click(vp, a);
        // The Enter key of the number pad is another key code and comes with the keypad modifier,
        // so a check for Return or for no modifiers would miss it.
        QTest::keyClick(&v, Qt::Key(finish), finish == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }

    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIdle));
    QVERIFY(!v.drawingGuide()->isVisible());
    QCOMPARE(v.toolBar()->armed(), int(ThermalGraphicsView::OpNone));
    QCOMPARE(model->shapeIds().size(), 1);
    const PlanId id = model->shapeIds().first();
    const PlanShape drawn = model->shape(id);
    QCOMPARE(drawn.kind, PlanShape::Polyline);
    // Four corners with the first one repeated at the end. The shape ends where it began and is
    // still an open polyline, in the model as in its item.
    const QPolygonF corners(QVector<QPointF>{v.mapToScene(a), v.mapToScene(b), v.mapToScene(c), v.mapToScene(a)});
    QCOMPARE(drawn.points, corners);
    auto *item = dynamic_cast<polylineGraphicsItem *>(v.itemFor(id));
    QVERIFY(item);
    QVERIFY(item->isOpen());
    // One label: the whole length, 200 + 180 + 269.1 px at 0.5 m each.
    QCOMPARE(item->edgeLabels().size(), 1);
    const double metres = drawn.pathLength() * 0.5;
    QCOMPARE(item->edgeLabels().first()->text(), PlanUnits::metres(metres));
    // The same length worked out by hand: 200 + 180 + 269.07 = 649.07 viewport pixels. Divided by
    // the zoom of 0.512 that is 1267.7 scene units, and at 0.5 m each about 633.9 m.
    QVERIFY(std::abs(metres - 0.5 * (200 + 180 + std::hypot(200.0, 180.0)) / 0.512) < 1e-6);

    // Undone and redone by its id.
    QUndoStack *undo = v.undoStack();
    // Steps are counted from here, so what was done before does not matter to the checks below.
    const int steps = undo->count();
    undo->undo();
    QVERIFY(!model->contains(id));
    QVERIFY(!v.itemFor(id));
    undo->redo();
    QCOMPARE(model->shape(id).points, corners);
    // After the undo the view had no item for this id, so the pointer from before must not be used
    // any more. The item is asked for again by its id, which is the part that stays the same.
    item = dynamic_cast<polylineGraphicsItem *>(v.itemFor(id));
    QVERIFY(item);

    // Taken hold of on its line, then a corner dragged: one step.
    // Points at whole pixels, as the mouse gives them.
    const QPointF onLine = v.mapToScene((a + b) / 2);
    // The click takes hold of the line and is no change of the plan: the count below grows by the
    // corner's drag alone.
    click(vp, v.mapFromScene(onLine));
    QVERIFY(item->focused);
    const QPointF moved = v.mapToScene(c + QPoint(30, -20));
    // The third corner goes to where the mouse lets go, and the other three keep their places. The
    // whole drag, however many moves it has, is one step to undo.
    ViewDrag::drag(&v, corners.at(2), moved);
    QCOMPARE(undo->count(), steps + 1);
    QPolygonF reshaped = corners;
    reshaped[2] = moved;
    QCOMPARE(model->shape(id).points, reshaped);
    // Away from the line nothing takes it.
    click(vp, a + QPoint(40, 60));
    QVERIFY(!item->focused);
    // Moved whole from the middle of its first leg.
    const QPointF shifted = v.mapToScene((a + b) / 2 + QPoint(15, 25));
    ViewDrag::drag(&v, onLine, shifted);
    QCOMPARE(undo->count(), steps + 2);
    QCOMPARE(model->shape(id).points, reshaped.translated(shifted - onLine));
    undo->undo();
    undo->undo();
    QCOMPARE(model->shape(id).points, corners);

    // Two clicks on one spot and Enter make no polyline of no length.
    v.operationSlot(ThermalGraphicsView::OpPolyline);
    click(vp, QPoint(600, 120));
    click(vp, QPoint(600, 120));
    // Enter with nothing but one place clicked is not taken. The drawing stays open, in the same
    // state a polygon uses, and Esc is then needed to leave it.
    QTest::keyClick(&v, Qt::Key_Return);
    QCOMPARE(model->shapeIds().size(), 1);
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StatePolygonDrawing));
    QTest::keyClick(&v, Qt::Key_Escape);
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIdle));
    QVERIFY(!v.drawingGuide()->isVisible());

    // Deleted with the key, and back under its id.
    click(vp, v.mapFromScene(onLine));
    QTest::keyClick(&v, Qt::Key_Delete);
    QVERIFY(!model->contains(id));
    // The undo must bring back the kind as well as the id, so the view makes a polyline item again
    // and not a line or a polygon.
    undo->undo();
    QCOMPARE(model->shape(id).kind, PlanShape::Polyline);
    QVERIFY(dynamic_cast<polylineGraphicsItem *>(v.itemFor(id)));

    // Its marks beside the delete button: an obstacle with a height and a
    // perimeter, no area (it encloses none).
    click(vp, (a + b) / 2, Qt::RightButton);
    QVERIFY(v.marksPanelProxy()->isVisible());
    ShapeMarksPanel *panel = v.marksPanel();
    QVERIFY(!panel->areaBox()->isVisible());
    // The obstacle box comes first, because the height can be set only for an obstacle.
    panel->obstacleBox()->setChecked(true);
    panel->heightBox()->setValue(2.4);
    panel->perimeterBox()->setChecked(true);
    const CoverageMarks marks = model->shape(id).marks;
    QVERIFY(marks.obstacle && marks.perimeter && !marks.coverArea);
    QCOMPARE(marks.height, 2.4);
    // The overlay takes in the new marks some time after they are set, so this is tried again
    // until it has. Its line must be open: the perimeter may not run from the last corner back to
    // the first of its own accord.
    QTRY_COMPARE(int(v.perimeterOverlay()->input().perimeters.size()), 1);
    QCOMPARE(v.perimeterOverlay()->input().perimeters[0].kind, PlanShape::Polyline);
    QVERIFY(!v.perimeterOverlay()->input().lines[0].closed);
}

void tst_ThermalGraphicsView::doubleClickFinishesPolygon_data()
{
    QTest::addColumn<QPoint>("lastClick");
    QTest::addColumn<int>("corners");
    const QPoint c(300, 380);
    // Double click on the last corner.
    QTest::newRow("double click") << QPoint() << 3;
    // A click on the last corner, then a double click on it.
    QTest::newRow("click, then double click") << c << 3;
    // A hand that moves by one pixel between the clicks must not leave a tiny extra side between
    // two corners almost on top of each other.
    QTest::newRow("click, then double click a pixel off") << c + QPoint(1, 1) << 3;
}

void tst_ThermalGraphicsView::doubleClickFinishesPolygon()
{
    QFETCH(QPoint, lastClick);
    QFETCH(int, corners);
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    // Calibrated at the scale in force.
    m_view->applyPlanScale(m_view->planModel()->metresPerPixel(), false);
    const QPoint a(200, 200), b(400, 200), c(300, 380);
    v.operationSlot(ThermalGraphicsView::OpPolygon);
    click(vp, a);
    moveMouse(vp, b, Qt::NoButton);
    click(vp, b);
    moveMouse(vp, c, Qt::NoButton);
    // The rows differ in how often the last corner is clicked: twice with the double click alone,
    // three times with a click before it. The result must be a triangle either way.
    if (!lastClick.isNull()) {
        click(vp, c);
        moveMouse(vp, lastClick, Qt::NoButton);
        doubleClick(vp, lastClick);
    } else {
        doubleClick(vp, c);
    }

    QCOMPARE(v.items().size(), 1);
    auto *polygon = dynamic_cast<polygonGraphicsItem *>(dynamic_cast<QGraphicsItem *>(v.items().first()));
    QVERIFY(polygon);
    const QPolygonF outline = polygon->scenePolygon();
    QCOMPARE(outline.size(), corners);
    QCOMPARE(outline.at(0), v.mapToScene(a));
    QCOMPARE(outline.at(1), v.mapToScene(b));
    // The third corner stays where it was first clicked. In the row that is a pixel off, the later
    // clicks do not move it.
    QCOMPARE(outline.at(2), v.mapToScene(c));
    // One length label for each side, so a corner too many would show here as well.
    QCOMPARE(polygon->edgeLabels().size(), corners);
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIdle));
    QVERIFY(!v.drawingGuide()->isVisible());
    // Finishing is no zoom.
    QCOMPARE(m_view->zoom(), 0.512);

    // With two points a double click cannot finish: it is one more point.
    v.operationSlot(ThermalGraphicsView::OpPolygon);
    click(vp, a);
    moveMouse(vp, b, Qt::NoButton);
    doubleClick(vp, b);
    QCOMPARE(v.items().size(), 1);
    // The first half of the double click sets b. The second cannot finish with two points and must
    // not add b again, so the list is exactly a and b and the drawing goes on.
    QCOMPARE(v.drawingGuide()->points(), QPolygonF(QVector<QPointF>{ v.mapToScene(a), v.mapToScene(b) }));
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StatePolygonDrawing));
}

void tst_ThermalGraphicsView::doubleClickOnLineAddsNoTinyLine()
{
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    const QPoint a(250, 250), b(420, 330);
    // Double click to start: one point, and the line goes on to the next click.
    v.operationSlot(ThermalGraphicsView::OpLine);
    // The second press falls on the start point while the line is being drawn. Taken as the end
    // point, it would make a line of no length or end the tool without one.
    doubleClick(vp, a);
    QVERIFY(v.items().isEmpty());
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateLineDrawing));
    moveMouse(vp, b, Qt::NoButton);
    click(vp, b);
    QCOMPARE(v.items().size(), 1);
    auto *line = dynamic_cast<lineGraphicsItem *>(dynamic_cast<QGraphicsItem *>(v.items().first()));
    QVERIFY(line);
    QCOMPARE(line->sceneLine(), QLineF(v.mapToScene(a), v.mapToScene(b)));

    // Double click to end: the one line, and no zoom.
    v.operationSlot(ThermalGraphicsView::OpLine);
    click(vp, a);
    moveMouse(vp, b, Qt::NoButton);
    // The first press ends the line and leaves the view idle, so the double click itself arrives
    // with no tool armed. On its own such a double click zooms in, as doubleClickZoomsIn() shows;
    // here it still belongs to the drawing and must not.
    doubleClick(vp, b);
    QCOMPARE(v.items().size(), 2);
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIdle));
    QCOMPARE(m_view->zoom(), 0.512);
}

void tst_ThermalGraphicsView::drawingGuideAboveEverything()
{
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    // Calibrated at the scale in force.
    m_view->applyPlanScale(m_view->planModel()->metresPerPixel(), false);
    v.addIpcItem(camera(QStringLiteral("Gate")));
    v.operationSlot(ThermalGraphicsView::OpPerson);
    const QPoint person(420, 300);
    click(vp, person);

    // A line drawn from the camera over the person: the rubber band and its
    // length label are drawn over both, below only the floating controls.
    v.operationSlot(ThermalGraphicsView::OpLine);
    // The camera was placed in the middle of the view. Its place is read from its item, so the
    // line really starts on the icon and not beside it.
    const QPoint from = v.mapFromScene(v.currentIpcItem()->scenePos());
    click(vp, from);
    moveMouse(vp, person, Qt::NoButton);
    const qreal guide = v.drawingGuide()->zValue();
    for (GraphicsItemBase *item : v.items())
        QVERIFY(guide > dynamic_cast<QGraphicsItem *>(item)->zValue());
    // The controls must stay reachable while a shape is being drawn, so the guide lies above the
    // plan's items but under them.
    QVERIFY(guide < v.toolBarProxy()->zValue());
    // The scene lists the items at a point from the top down, so the first is the one drawn over
    // the others. It may be the guide's line or its label, hence the step to the top-level item.
    QList<QGraphicsItem *> stack = v.planScene()->items(v.mapToScene(person));
    QVERIFY(!stack.isEmpty());
    QCOMPARE(stack.first()->topLevelItem(), static_cast<QGraphicsItem *>(v.drawingGuide()));
}

void tst_ThermalGraphicsView::rightClickDeleteButton_data()
{
    QTest::addColumn<QString>("target");
    // Only things that can be deleted offer the button. The site picture and the controls are in
    // the scene as well but are no items of the plan.
    QTest::addColumn<bool>("shown");
    QTest::newRow("line") << QStringLiteral("line") << true;
    QTest::newRow("car") << QStringLiteral("car") << true;
    QTest::newRow("camera") << QStringLiteral("camera") << true;
    QTest::newRow("site picture") << QStringLiteral("picture") << false;
    QTest::newRow("tool bar") << QStringLiteral("toolbar") << false;
    QTest::newRow("colour panel") << QStringLiteral("colours") << false;
}

void tst_ThermalGraphicsView::rightClickDeleteButton()
{
    QFETCH(QString, target);
    QFETCH(bool, shown);
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);

    v.operationSlot(ThermalGraphicsView::OpLine);
    click(vp, QPoint(150, 450));
    click(vp, QPoint(350, 450));
    v.operationSlot(ThermalGraphicsView::OpCar);
    click(vp, QPoint(600, 450));
    v.addIpcItem(camera(QStringLiteral("North")));
    auto *cam = v.currentIpcItem();
    // Moved out of the middle of the view, so that the three targets lie apart and a click meets
    // one of them only.
    cam->setPos(v.mapToScene(QPoint(600, 200)));

    QPoint at;
    if (target == QLatin1String("line"))
        at = QPoint(250, 450);
    else if (target == QLatin1String("car"))
        at = QPoint(600, 450);
    else if (target == QLatin1String("camera"))
        at = QPoint(600, 200);
    else if (target == QLatin1String("picture"))
        at = QPoint(420, 120);
    else if (target == QLatin1String("toolbar"))
        at = viewPointOf(v, v.toolBarProxy());
    else
        at = viewPointOf(v, v.colorPanelProxy());

    click(vp, at, Qt::RightButton);
    QCOMPARE(v.deleteButtonProxy()->isVisible(), shown);
    if (shown) {
        QVERIFY(v.focusedItem());
        QVERIFY(v.items().contains(v.focusedItem()));
        const QPointF corner = v.deleteButtonProxy()->sceneBoundingRect().topLeft();
        // The button opens with its corner exactly at the click, not centred on it, so nothing of
        // it lies to the left of or above the mouse.
        QVERIFY(QLineF(corner, v.mapToScene(at)).length() < 1e-9);
        // Clicking anywhere else drops it.
        click(vp, QPoint(400, 80));
        QVERIFY(!v.deleteButtonProxy()->isVisible());
        QVERIFY(!v.focusedItem());
    } else {
        QVERIFY(!v.focusedItem());
    }
}

void tst_ThermalGraphicsView::draggedObstacleClipsBandsLive()
{
    // A building dragged in front of one camera: that camera's bands follow
    // it while the mouse is still down, a camera looking the other way is
    // not worked out again, and the plan takes the new place on release,
    // with the bands as they were shown.
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    v.applyPlanScale(0.1, false);
    v.addIpcItem(camera(QStringLiteral("Yard")));
    ipcGraphicsItem *yard = v.currentIpcItem();
    yard->setPos(v.mapToScene(QPoint(250, 400)));
    v.addIpcItem(camera(QStringLiteral("Gate")));
    ipcGraphicsItem *gate = v.currentIpcItem();
    gate->setPos(v.mapToScene(QPoint(700, 150)));
    // At angle 0 both cameras look to the right. The building at x = 400 to 440 is then in front
    // of the one at x = 250 and behind the one at x = 700. The rest of the test depends on this,
    // so it is checked and not taken for granted.
    QVERIFY(yard->info()->horizontalAngle == 0 && gate->info()->horizontalAngle == 0);

    QPolygonF square;
    for (const QPoint &p : { QPoint(400, 380), QPoint(440, 380), QPoint(440, 420), QPoint(400, 420) })
        square << v.mapToScene(p);
    // The building goes into the model directly, already marked as an obstacle of full height, so
    // the clipping starts with the shape and needs no panel.
    PlanShape building = PlanShape::makePolygon(square);
    building.marks.obstacle = true;
    building.marks.fullHeight = true;
    const PlanId id = v.planModel()->addShape(building);
    QVERIFY(yard->detectionSector()->isClipped());
    // The areas are copied before the drag. The first must change and come back with the undo; the
    // second must stay the same throughout.
    const QPainterPath before = yard->detectionSector()->visibleArea();
    const QPainterPath gateBefore = gate->detectionSector()->visibleArea();

    v.operationSlot(ThermalGraphicsView::OpNone);
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(420, 400));
    // The press on the building is enough to start following it. The release ends that.
    QVERIFY(v.obstacleDrag()->following());
    // Down by 70 pixels in two moves with the button held. Nothing has been let go yet, so what
    // changes now is on show only.
    ViewDrag::dragMove(vp, QPoint(420, 430));
    ViewDrag::dragMove(vp, QPoint(420, 470));
    // The bands are worked out a little after the move and not within it, so the check waits for
    // them.
    QTRY_VERIFY(yard->detectionSector()->visibleArea() != before);
    // One camera counted: only the one the building stands in front of was worked out again. A
    // larger number would mean that a drag slows down with cameras it does not concern.
    QCOMPARE(v.obstacleDrag()->lastCameraCount(), 1);
    QCOMPARE(gate->detectionSector()->visibleArea(), gateBefore);
    // During the drag the model still has the old corners. A plan saved or printed from the model
    // at this moment would show the building in its old place.
    QCOMPARE(v.planModel()->shape(id).points, square);

    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(420, 470));
    QVERIFY(!v.obstacleDrag()->following());
    // The move in scene units: 70 pixels down at zoom 0.512 are about 136.7 units.
    const QPointF moved = v.mapToScene(QPoint(420, 470)) - v.mapToScene(QPoint(420, 400));
    QCOMPARE(v.planModel()->shape(id).points, square.translated(moved));
    const QPainterPath released = yard->detectionSector()->visibleArea();
    QVERIFY(released != before);
    // What the plan works out for the new place is what the drag showed.
    yard->refreshSightClip();
    QCOMPARE(yard->detectionSector()->visibleArea(), released);

    // One undo brings back the corners and, through them, the camera's area as it was before the
    // drag.
    v.undoStack()->undo();
    QCOMPARE(v.planModel()->shape(id).points, square);
    QCOMPARE(yard->detectionSector()->visibleArea(), before);
}

void tst_ThermalGraphicsView::rightClickMarksObstacle()
{
    // A right click on a line offers its marks beside the delete button;
    // ticking "obstacle" and setting a height are undoable steps of the
    // plan, and a camera behind the wall stops drawing its bands there.
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    PlanScale scale;
    scale.metresPerPixel = 0.1;
    scale.set = true;
    v.planModel()->setScale(scale);
    v.operationSlot(ThermalGraphicsView::OpLine);
    // An upright wall, 300 pixels long, at x = 400. The camera is set 100 pixels to its left at
    // half its height. Before the line is marked it is only a drawing and clips nothing.
    click(vp, QPoint(400, 250));
    click(vp, QPoint(400, 550));
    v.addIpcItem(camera(QStringLiteral("Yard")));
    ipcGraphicsItem *cam = v.currentIpcItem();
    cam->setPos(v.mapToScene(QPoint(300, 400)));
    QVERIFY(!cam->rangeSector()->isClipped());

    click(vp, QPoint(400, 400), Qt::RightButton);
    QVERIFY(v.deleteButtonProxy()->isVisible());
    QVERIFY(v.marksPanelProxy()->isVisible());
    ShapeMarksPanel *panel = v.marksPanel();
    QVERIFY(!panel->areaBox()->isVisible()); // a line encloses no area
    // The height means something for an obstacle only, so its box is locked until the obstacle box
    // is ticked.
    QVERIFY(!panel->heightBox()->isEnabled());
    // The id is kept, not the item: undo and redo below work on the model, where the id stays the
    // same.
    const PlanId line = v.focusedItem()->planId;
    panel->obstacleBox()->setChecked(true);
    QVERIFY(v.planModel()->shape(line).marks.obstacle);
    QVERIFY(panel->heightBox()->isEnabled());
    // Two changes in a row, as the arrows of the box would give. The last value counts, and
    // neither adds a step of its own.
    panel->heightBox()->setValue(2.5);
    panel->heightBox()->setValue(3.0);
    QCOMPARE(v.planModel()->shape(line).marks.height, 3.0);
    // The two height steps are one undo step with the marking.
    QCOMPARE(v.undoStack()->count(), 3); // line, camera, marks
    QVERIFY(cam->rangeSector()->isClipped() || cam->detectionSector()->isClipped());
    // One undo takes back the tick and both heights together, and the camera sees past the line
    // again without any further call.
    v.undoStack()->undo();
    QVERIFY(!v.planModel()->shape(line).marks.obstacle);
    QVERIFY(!cam->detectionSector()->isClipped());
    v.undoStack()->redo();
    QCOMPARE(v.planModel()->shape(line).marks.height, 3.0);
    QVERIFY(cam->detectionSector()->isClipped());
    // The wall is also a perimeter; an edit of its other marks keeps that.
    // Edits of one shape that follow each other are one step.
    panel->perimeterBox()->setChecked(true);
    QVERIFY(v.planModel()->shape(line).marks.perimeter && v.planModel()->shape(line).marks.obstacle);
    panel->fullHeightBox()->setChecked(true);
    QVERIFY(v.planModel()->shape(line).marks.perimeter && v.planModel()->shape(line).marks.fullHeight);
    QCOMPARE(v.undoStack()->count(), 3);
    // Undoing the joined step takes all marks of the line back at once, the perimeter among them,
    // and the redo sets them all again.
    v.undoStack()->undo();
    QVERIFY(!v.planModel()->shape(line).marks.perimeter);
    v.undoStack()->redo();
    QVERIFY(v.planModel()->shape(line).marks.perimeter);
    // A click on the panel itself is the panel's: it stays open.
    QCheckBox *box = panel->perimeterBox();
    // On its tick box: the rest of its row is no part of it.
    const QPointF onBox = v.marksPanelProxy()->mapToScene(QPointF(box->mapTo(panel, QPoint(7, box->height() / 2))));
    click(vp, v.mapFromScene(onBox));
    QVERIFY(v.marksPanelProxy()->isVisible());
    // The click went to the box and turned it off, so it reached the panel and did not fall
    // through to the plan below.
    QVERIFY(!v.planModel()->shape(line).marks.perimeter);
    // Clicking elsewhere drops the panel with the button.
    click(vp, QPoint(700, 80));
    QVERIFY(!v.marksPanelProxy()->isVisible());
}

void tst_ThermalGraphicsView::uncoveredGroundAndProbe()
{
    // A 40 m square marked as an area to cover, a camera in its middle
    // looking all round and a full wall across it: with detection chosen in
    // the tool bar, the ground behind the wall is hatched, and the probe
    // names the wall there and the camera where it sees.
    PlanView &v = *m_view;
    PlanScale scale;
    // At 0.1 metres a scene unit the 400-unit square is 40 m wide.
    scale.metresPerPixel = 0.1;
    scale.set = true;
    v.planModel()->setScale(scale);
    PlanShape square = PlanShape::makePolygon(QPolygonF(QRectF(0, 0, 400, 400)));
    square.marks.coverArea = true;
    square.marks.name = QStringLiteral("Yard");
    v.planModel()->addShape(square);
    // The wall at x = 250 runs 50 units past the square above and below, so the camera cannot look
    // round its ends into the square.
    PlanShape wall = PlanShape::makeLine(QLineF(250, -50, 250, 450));
    wall.marks.obstacle = true;
    wall.marks.fullHeight = true;
    wall.marks.name = QStringLiteral("Store wall");
    v.planModel()->addShape(wall);
    ipcInfo info = *camera(QStringLiteral("Yard"));
    info.horizontalFov = 360;
    // The mode is set again although camera() gives 1 by default: the bands this test needs should
    // not depend on that default.
    info.mode = 1;
    info.pitchAngle = 30; // blind to about 5 m at 4.5 m up
    PlanCamera c;
    c.info = info;
    c.position = QPointF(200, 200);
    // Camera and shapes go straight into the model. The view has to follow from the model's
    // changes alone.
    v.planModel()->addCamera(c);
    QVERIFY(!v.uncoveredItem()->isVisible());

    auto *combo = v.toolBar()->uncoveredBox();
    // Entry 0 of the list switches the hatching off, so each level stands one place further down
    // than its own number.
    combo->setCurrentIndex(1 + int(VisibilityLevel::Detection));
    QCOMPARE(v.uncoveredLevel(), int(VisibilityLevel::Detection));
    QVERIFY(v.uncoveredItem()->isVisible());
    // The hatching lies east of the wall (and in the blind zone round the camera).
    const QRectF hatched = v.uncoveredItem()->path().boundingRect();
    // The hatching ends at the right edge of the square at 400, with half a unit allowed. Ground
    // outside the marked area is not of interest, covered or not.
    QVERIFY2(hatched.right() <= 400.5 && hatched.left() < 400, qPrintable(QString::number(hatched.left())));
    QVERIFY(v.uncoveredItem()->path().contains(QPointF(320, 100)));
    // This point is about 141 units, or 14 m, from the camera with nothing between them: clear of
    // the blind zone and on the near side of the wall.
    QVERIFY(!v.uncoveredItem()->path().contains(QPointF(100, 100)));

    const QString behind = v.probeText(QPointF(320, 100));
    // The probe gives the reason and not just "not seen": the name of the obstacle in the way. On
    // the near side it gives the level reached and the camera's name.
    QVERIFY2(behind.contains(QStringLiteral("Store wall")), qPrintable(behind));
    const QString seen = v.probeText(QPointF(100, 100));
    QVERIFY2(seen.contains(LanguageTable::text(CoverageTexts::levelText(VisibilityLevel::Detection))), qPrintable(seen));
    QVERIFY2(seen.contains(QStringLiteral("Yard")), qPrintable(seen));
    // The same under the mouse, as a tool tip.
    QTest::mouseMove(v.viewport(), v.mapFromScene(QPointF(320, 100)));
    QTRY_VERIFY2(QToolTip::text().contains(QStringLiteral("Store wall")), qPrintable(QToolTip::text()));

    // Moving the wall off the square uncovers nothing any more (but the blind zone).
    PlanShape moved = v.planModel()->shape(v.planModel()->shapeIds().last());
    moved.points = QPolygonF(QVector<QPointF>{QPointF(450, -50), QPointF(450, 450)});
    v.planModel()->setShapePoints(moved.id, moved.points);
    // Called directly, so the check that follows need not wait for the view to do it in its own
    // time.
    v.updateCoverage();
    QVERIFY(!v.uncoveredItem()->path().contains(QPointF(320, 100)));
    combo->setCurrentIndex(0);
    QVERIFY(!v.uncoveredItem()->isVisible());
}

void tst_ThermalGraphicsView::crossingAreaIsNamedWhenMarked()
{
    // A polygon drawn as a bow tie and then marked as an area to cover is
    // counted by the parts it encloses; the user is told, by its name, and
    // the outline stays as drawn.
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    PlanScale scale;
    scale.metresPerPixel = 0.1;
    scale.set = true;
    v.planModel()->setScale(scale);
    // The corners are in an order that makes two sides cross at (400, 400). What is enclosed are
    // two triangles, one on the left and one on the right, with nothing above and below the
    // crossing.
    PlanShape tie = PlanShape::makePolygon(
        QPolygonF(QVector<QPointF>{v.mapToScene(QPoint(300, 300)), v.mapToScene(QPoint(500, 500)),
                                   v.mapToScene(QPoint(500, 300)), v.mapToScene(QPoint(300, 500))}));
    tie.marks.name = QStringLiteral("Loading bay");
    const PlanId id = v.planModel()->addShape(tie);
    // The point (320, 400) lies in the left triangle. Above or below the crossing the click would
    // miss the shape.
    click(vp, QPoint(320, 400), Qt::RightButton);
    QVERIFY(v.marksPanelProxy()->isVisible());
    // The message belongs to the marking: the same crossing shape was added before without a word,
    // since for a plain drawing it does no harm.
    v.marksPanel()->areaBox()->setChecked(true);
    QVERIFY(v.planModel()->shape(id).marks.coverArea);
    QVERIFY(KXClientMsgPopup::Instance()->isVisible());
    QCOMPARE(KXClientMsgPopup::Instance()->Msg(),
             LanguageTable::text(CoverageTexts::AreaCrossesItself).arg(QStringLiteral("Loading bay")).toHtmlEscaped());
    // The warning changes nothing of the user's outline: the corners keep their order and places.
    QCOMPARE(v.planModel()->shape(id).points, tie.points);
}

void tst_ThermalGraphicsView::deleteButtonRemovesItem()
{
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    v.operationSlot(ThermalGraphicsView::OpPerson);
    click(vp, QPoint(300, 300));
    QCOMPARE(v.items().size(), 1);
    // The id is kept because the item will be gone after the deletion, and the undo is checked by
    // it.
    const PlanId person = v.items().first()->planId;

    click(vp, QPoint(300, 300), Qt::RightButton);
    QVERIFY(v.deleteButtonProxy()->isVisible());
    // The button itself is the click target, so the press keeps it.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, viewPointOf(v, v.deleteButtonProxy()));
    QVERIFY(v.items().isEmpty());
    // Off the plan, kept by the undo step, which brings it back as it was.
    QVERIFY(!v.planModel()->contains(person));
    // The item brought back is found under the same id and is listed among the plan's items again,
    // not just kept in the model.
    v.undoStack()->undo();
    QVERIFY(v.itemFor(person) && v.items().contains(v.itemFor(person)));
    v.undoStack()->redo();
    QVERIFY(v.items().isEmpty());
    // With the stack empty nothing can bring the person back, and the view must not hold on to it
    // as focused either.
    v.undoStack()->clear();
    QVERIFY(!v.deleteButtonProxy()->isVisible());
    QVERIFY(!v.focusedItem());
    // Nothing focused: the button does nothing.
    v.deleteItem();
    QVERIFY(v.items().isEmpty());
}

void tst_ThermalGraphicsView::cameraBandsActForTheirCamera()
{
    // The bands lie on a layer of their own below everything else, but a
    // press on them is still one on their camera, outside its icon: so the
    // plan pans. Deleting the camera takes its bands off the plan.
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    v.addIpcItem(camera(QStringLiteral("East"), 0));
    ipcGraphicsItem *cam = v.currentIpcItem();
    cam->setPos(v.mapToScene(QPoint(200, 400)));
    const customEllipseItem *band = cam->rangeSector();
    // 20 screen pixels into the band, clear of the camera's texts.
    const qreal middle = band->innerRect().right() + 20 / m_view->zoom();
    // Checks first that the band is wide enough: at least 20 more pixels beyond the chosen point.
    // On a thinner band the press would miss it and the test would prove nothing.
    QVERIFY(band->outerRect().right() > middle + 20 / m_view->zoom());
    const QPoint onBand = v.mapFromScene(band->mapToScene(QPointF(middle, 0)));
    // The camera stands at x = 200, so the point must be more than 40 pixels away from it to be
    // clear of the icon. A press on the icon would take hold of the camera and not pan.
    QVERIFY2(vp->rect().contains(onBand) && onBand.x() > 240,
             qPrintable(QStringLiteral("%1,%2").arg(onBand.x()).arg(onBand.y())));

    const QPointF before = v.mapToScene(vp->rect().center());
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, onBand);
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StatePanning));
    moveMouse(vp, onBand + QPoint(-40, 30));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, onBand + QPoint(-40, 30));
    QVERIFY(v.mapToScene(vp->rect().center()) != before);

    // The plan was panned, so the camera's place on screen is worked out again before the right
    // click.
    click(vp, v.mapFromScene(cam->pos()), Qt::RightButton);
    QVERIFY(v.deleteButtonProxy()->isVisible());
    QCOMPARE(v.focusedItem(), static_cast<GraphicsItemBase *>(cam));
    v.deleteItem();
    QVERIFY(v.items().isEmpty());
    // The bands are separate items in the scene and are not removed just because the camera's icon
    // is. Each remaining item is asked for its type to make sure none was left behind.
    for (QGraphicsItem *left : v.planScene()->items())
        QVERIFY(left->type() != ipcCoverageItem::Type);
}

void tst_ThermalGraphicsView::visibleCameraDrawnByFootprint()
{
    // A visible-light camera at a gate, looking down the screen (90
    // degrees), on a plan of 0.1 m a unit: its footprint to scale and turned,
    // a band per density level, and the density under the mouse.
    PlanView &v = *m_view;
    PlanModel *plan = v.planModel();
    PlanScale scale;
    scale.metresPerPixel = 0.1;
    scale.set = true;
    scale.source = PlanScale::ScaleFromLine;
    plan->setScale(scale);
    PlanCamera gate;
    gate.kind = PlanCamera::Visible;
    gate.info.name = QStringLiteral("Gate");
    gate.info.horizontalAngle = 90;
    gate.position = QPointF(50, -100);
    gate.visible.focalLength = 8;
    gate.visible.poleHeight = 4;
    gate.visible.pitchAngle = 15;
    const PlanId id = plan->addCamera(gate);
    auto *cam = static_cast<ipcGraphicsItem *>(v.itemFor(id));
    QVERIFY(cam && cam->isVisibleLight());
    const VisibleFootprint fp = plan->footprint(id);
    QVERIFY(fp.valid() && !fp.openFar());

    // Places the outline, which is in metres from the camera, on the plan: turned by 90 degrees
    // and at 10 scene units a metre, which is 1 / 0.1.
    const QPolygonF expected = VisibleFootprint::place(fp.outline(), gate.position, 90, 10);
    const QPolygonF drawn = cam->footprintOutline()->mapToScene(cam->footprintOutline()->polygon());
    QCOMPARE(drawn.size(), 4);
    // Compared corner by corner, in order, after the drawn shape has been mapped to the scene. The
    // number of the corner is given if one is off.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(QLineF(drawn.at(i), expected.at(i)).length() < 1e-6, qPrintable(QString::number(i)));
    // The near edge lies below the camera on screen, L1 metres away.
    QVERIFY(std::abs(drawn.at(0).y() - (gate.position.y() + fp.nearEdge() * 10)) < 1e-6);
    // The round sectors belong to the thermal kind of camera and stay hidden here. This kind is
    // drawn by its outline and its bands.
    QVERIFY(!cam->rangeSector()->isVisible() && !cam->blindSector()->isVisible());
    QCOMPARE(cam->footprintBands().size(), plan->densityTable().size());

    // Under the mouse, 12 m out on the axis: resolution over width there.
    const QPointF point = gate.position + QPointF(0, 120);
    // The density is the number of pixels across the picture divided by the width seen at that
    // distance: if the view is 10 m wide there, 1920 pixels give 192 a metre.
    const double ppm = 1920 / fp.widthAt(12);
    QVERIFY(std::abs(cam->pixelsPerMetreAt(point) - ppm) < 1e-9 * ppm);
    QVERIFY(v.densityTextAt(point).contains(PlanUnits::pixelsPerMetre(ppm)));
    QVERIFY(v.densityTextAt(point).contains(QStringLiteral("Gate")));
    // The same distance behind the camera: it sees nothing there, so there is no text at all, not
    // one with a zero.
    QVERIFY(v.densityTextAt(gate.position + QPointF(0, -120)).isEmpty());
    // And shown under the mouse, with no button held.
    moveMouse(v.viewport(), v.mapFromScene(point), Qt::NoButton);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(QStringLiteral("Gate")));

    // A building across the left half of the view, 10 to 14 m out: the
    // bands give up the ground behind it (and so does the density under
    // the mouse), the outline stays the whole footprint, and the band
    // texts name the levels reached with their distances.
    auto bandsContain = [cam](const QPointF &scenePoint) {
        for (QGraphicsPathItem *band : cam->footprintBands()) {
            if (band->isVisible() && band->path().contains(band->mapFromScene(scenePoint)))
                return true;
        }
        return false;
    };
    const QPointF behind = gate.position + QPointF(8, 180);  // 18 m out, 0.8 m to the left
    // The mirror of the first point about the axis, at the same distance. Without the building
    // both are seen alike, so a difference later can come only from the building.
    const QPointF beside = gate.position + QPointF(-8, 180);
    QVERIFY(bandsContain(behind) && bandsContain(beside));
    // From x = 0.5 to 60.5 units beside the axis and from 100 to 140 along it. The small gap of
    // half a unit keeps the axis itself and the whole other side free.
    PlanShape store = PlanShape::makePolygon(QPolygonF(QRectF(gate.position + QPointF(0.5, 100), QSizeF(60, 40))));
    store.marks.obstacle = true;
    store.marks.fullHeight = true;
    const PlanId storeId = plan->addShape(store);
    QVERIFY(!bandsContain(behind));
    QVERIFY(bandsContain(beside));
    // Hidden ground gives a density of exactly 0, although the distance alone would give the same
    // figure as beside it.
    QCOMPARE(cam->pixelsPerMetreAt(behind), 0.0);
    QVERIFY(cam->pixelsPerMetreAt(beside) > 0);
    QCOMPARE(cam->footprintOutline()->polygon().size(), 4);
    // Each level that ends inside the footprint is named there; a text is
    // shown once the band has room for it, never reaching back over the
    // near edge's figure.
    auto named = [cam](bool shownOnly) {
        int n = 0;
        for (planLabelItem *label : cam->bandLabels())
            n += !label->text().isEmpty() && (!shownOnly || label->isVisible()) ? 1 : 0;
        return n;
    };
    QVERIFY(named(false) >= 3);
    // Only the camera's item is told about this zoom; the view keeps its own. At 20 the bands are
    // long on screen compared with the texts, so there is room for them. The real zoom is given
    // back further down.
    cam->zoomChanged(20.0);
    QVERIFY(named(true) >= 2);
    // Beside the footprint, not over it: each text ends at its band's far
    // edge and lies wholly off to its side of the axis.
    for (int i = 0; i < cam->bandLabels().size(); ++i) {
        planLabelItem *label = cam->bandLabels().at(i);
        if (!label->isVisible())
            continue;
        // Where the item puts it (before the plan's label pass moves it, and
        // before any turn that keeps it upright, about its own middle).
        const QRectF r(label->homePos(), label->boundingRect().size() * label->scale());
        const double far = fp.bands().at(i).farDistance * 10;
        QVERIFY2(r.left() >= 0 && std::abs(r.right() - far) < 1.5, qPrintable(QStringLiteral("%1 %2 %3").arg(r.left()).arg(r.right()).arg(far)));
        // Half the width seen at the band's far end, times 10 units a metre, is the side edge of
        // the footprint there. The text must lie wholly beyond it.
        QVERIFY(r.bottom() <= -fp.widthAt(fp.bands().at(i).farDistance) / 2 * 10 + 1e-6);
        // Looking down the screen the text is turned to read upright, on
        // the same spot at any zoom.
        const QRectF drawn = cam->mapFromScene(label->homeSceneRect()).boundingRect();
        // The turn that makes the text readable goes about its middle, so the middle must not
        // move, whatever the turn.
        QVERIFY2(QLineF(drawn.center(), r.center()).length() < 1e-6,
                 qPrintable(QStringLiteral("%1,%2").arg(drawn.center().x()).arg(drawn.center().y())));
    }
    cam->zoomChanged(v.zoom());
    // Recognise (125 px/m) ends inside the footprint: named there.
    const VisibleFootprint::Band &recognise = fp.bands().at(3);
    QVERIFY(recognise.reached && recognise.farDistance < fp.farDrawn());
    QCOMPARE(cam->bandLabels().at(3)->text(), QStringLiteral("%1\n%2").arg(PixelDensityTable::nameOf(recognise.level),
                                                                           PlanUnits::metres(recognise.farDistance)));
    // Taking the building away gives the ground back: the clipping is worked out from what stands
    // on the plan now and leaves no trace.
    plan->removeItem(storeId);
    QVERIFY(bandsContain(behind));

    // A table of the user's own redraws its bands.
    PixelDensityTable own;
    // Two levels in place of the standard table. The camera has to drop the bands it no longer
    // needs, not just recolour them.
    QVERIFY(own.setLevels({{PixelDensityLevel::Custom, QStringLiteral("plate"), 200},
                           {PixelDensityLevel::Custom, QStringLiteral("yard"), 40}}));
    plan->setDensityTable(own);
    QCOMPARE(cam->footprintBands().size(), 2);
    QVERIFY(cam->footprintBands().at(1)->isVisible());

    // Made thermal again by the file (a plan read anew): sectors back.
    plan->removeItem(id);
    // Removed from the model, the camera has no item in the view either. Its pointer above must
    // not be used after this.
    QVERIFY(v.itemFor(id) == nullptr);
}

void tst_ThermalGraphicsView::currentCamera()
{
    PlanView &v = *m_view;
    QSignalSpy selected(&v, &ThermalGraphicsView::selectedIpcSig);
    auto north = camera(QStringLiteral("North"));
    auto south = camera(QStringLiteral("South"), 0);
    v.addIpcItem(north);
    ipcGraphicsItem *first = v.currentIpcItem();
    QVERIFY(first);
    // The first new camera goes to the middle of what the view shows, not to the middle of the
    // plan.
    QCOMPARE(first->pos(), v.mapToScene(v.viewport()->rect().center()));
    QVERIFY(first->rotationHandle()->isVisible());
    v.addIpcItem(south);
    ipcGraphicsItem *second = v.currentIpcItem();
    // Beside the first, not on it: their names would garble.
    const qreal clearance = ThermalGraphicsView::NewCameraClearance / v.zoom();
    QVERIFY(QLineF(second->pos(), first->pos()).length() >= clearance - 1e-6);
    QVERIFY(QLineF(second->pos(), first->pos()).length() <= 1.5 * clearance);
    // Only one camera shows its rotation handle. Making the second one current takes it from the
    // first.
    QVERIFY(!first->rotationHandle()->isVisible());
    QCOMPARE(selected.size(), 2);
    QCOMPARE(selected.last().at(0).value<QSharedPointer<ipcInfo>>(), south);

    v.setCurrentIpc(north);
    QCOMPARE(v.currentIpcItem(), first);
    QCOMPARE(selected.last().at(0).value<QSharedPointer<ipcInfo>>(), north);
    // A record that is not on the plan changes nothing.
    v.setCurrentIpc(camera(QStringLiteral("Elsewhere")));
    QCOMPARE(v.currentIpcItem(), first);

    // Taking hold of another camera's icon makes it current.
    second->setPos(v.mapToScene(QPoint(650, 450)));
    QTest::mousePress(v.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(650, 450));
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(650, 450));
    QCOMPARE(v.currentIpcItem(), second);
    QCOMPARE(selected.last().at(0).value<QSharedPointer<ipcInfo>>(), south);

    // The record changed on the plan is reported again.
    const int before = selected.size();
    // Stands for a change made on the plan, such as a turn by the handle. The same record is sent
    // again, so whoever shows its figures can take in the new ones.
    emit second->itemChanged();
    QCOMPARE(selected.size(), before + 1);
    QCOMPARE(selected.last().at(0).value<QSharedPointer<ipcInfo>>(), south);

    // A colour picked in the panel redraws the current camera.
    south->mode = 1;
    v.updateCurrentIpcItem();
    QVERIFY(second->recognitionSector()->isVisible());
}

void tst_ThermalGraphicsView::deletingCurrentCameraSelectsNextFirst()
{
    PlanView &v = *m_view;
    // One list for two signals, as their order matters: two separate spies would show how often
    // each came but not which came first.
    QStringList events;
    connect(&v, &ThermalGraphicsView::selectedIpcSig, &v, [&events](QSharedPointer<ipcInfo> info) {
        events << QStringLiteral("selected ") + (info ? info->name : QStringLiteral("none"));
    });
    connect(&v, &ThermalGraphicsView::deleteIpcSig, &v, [&events](QSharedPointer<ipcInfo> info) {
        events << QStringLiteral("deleted ") + info->name;
    });
    auto a = camera(QStringLiteral("A"));
    auto b = camera(QStringLiteral("B"));
    auto c = camera(QStringLiteral("C"));
    v.addIpcItem(a);
    // A car between the cameras. The next current camera is looked for among items of mixed kinds,
    // and the car must not be mistaken for one.
    v.operationSlot(ThermalGraphicsView::OpCar);
    click(v.viewport(), QPoint(100, 500));
    v.addIpcItem(b);
    v.addIpcItem(c);
    events.clear();

    // Not the current one: only the deletion is reported.
    v.removeIpc(b);
    QCOMPARE(events, QStringList{ QStringLiteral("deleted B") });
    QCOMPARE(v.currentIpcItem()->info(), c);

    events.clear();
    v.removeIpc(c);
    // The new choice is reported before the deletion. A listener that still shows camera C has
    // then already been given camera A when C goes away.
    QCOMPARE(events, (QStringList{ QStringLiteral("selected A"), QStringLiteral("deleted C") }));
    QCOMPARE(v.currentIpcItem()->info(), a);
    QVERIFY(v.currentIpcItem()->rotationHandle()->isVisible());

    // The last camera goes through the delete button.
    events.clear();
    ipcGraphicsItem *last = v.currentIpcItem();
    // Becomes null by itself if the item is destroyed. The check below covers both cases: the item
    // is gone, or it is kept without its record.
    QPointer<QObject> lastObject = static_cast<GraphicsItemBase *>(last);
    last->setPos(v.mapToScene(QPoint(500, 300)));
    click(v.viewport(), QPoint(500, 300), Qt::RightButton);
    QCOMPARE(v.focusedItem(), static_cast<GraphicsItemBase *>(last));
    v.deleteButton()->click();
    // With no camera left the selection is reported with an empty record, still ahead of the
    // deletion. Listeners must be ready for that null.
    QCOMPARE(events, (QStringList{ QStringLiteral("selected none"), QStringLiteral("deleted A") }));
    QVERIFY(!v.currentIpcItem());
    QCOMPARE(v.items().size(), 1); // the car stays
    // Off the plan its item holds no share of the record; the undo step
    // keeps the record until the stack lets go.
    if (auto *off = qobject_cast<GraphicsItemBase *>(lastObject.data()))
        QVERIFY(!static_cast<ipcGraphicsItem *>(off)->info());
    const QWeakPointer<ipcInfo> record = a.toWeakRef();
    // Gives up the test's own share, so whatever keeps the record alive after this line is the
    // undo step. Once the stack is cleared, the weak pointer must find it gone.
    a.reset();
    QVERIFY(!record.isNull());
    v.undoStack()->clear();
    QVERIFY(record.isNull());
    // A new record of the same name that is not on the plan. Records are told apart by themselves,
    // not by name, so nothing is removed and nothing reported.
    a = camera(QStringLiteral("A"));

    events.clear();
    v.removeIpc(a);
    QVERIFY(events.isEmpty());
}

void tst_ThermalGraphicsView::pictureDialogOpensInUserFolder()
{
    // Nothing chosen yet, or the folder has gone: the pictures folder, else
    // home; never a fixed system path.
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The same fallback as expected of the view, worked out here from the system's answer, since a
    // build machine may have no pictures folder.
    if (pictures.isEmpty() || !QDir(pictures).exists())
        pictures = QDir::homePath();
    QCOMPARE(ThermalGraphicsView::pictureDialogFolder(QString()), pictures);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("site a")));
    const QString picture = dir.filePath(QStringLiteral("site a/yard.png"));
    // Only the folder exists; the picture itself was not written. The dialog opens where the last
    // picture was, even if that file has gone.
    QCOMPARE(ThermalGraphicsView::pictureDialogFolder(picture), QDir(dir.filePath(QStringLiteral("site a"))).absolutePath());
    QVERIFY(QDir(dir.filePath(QStringLiteral("site a"))).removeRecursively());
    QCOMPARE(ThermalGraphicsView::pictureDialogFolder(picture), pictures);
}

void tst_ThermalGraphicsView::badPicturesKeepThePlan_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("goodFirst");
    QFile good(m_goodPicture);
    QVERIFY(good.open(QIODevice::ReadOnly));
    // Reads the good picture's bytes so that a broken one can be cut from them: a third of the
    // file still has a valid PNG header and fails only during decoding, unlike the row with plain
    // words.
    const QByteArray png = good.readAll();
    QTest::newRow("not a picture") << QByteArray("just some words, not a picture\n") << true;
    QTest::newRow("truncated png") << png.left(png.size() / 3) << true;
    QTest::newRow("zero bytes") << QByteArray() << true;
    QTest::newRow("truncated png, nothing loaded before") << png.left(png.size() / 3) << false;
}

void tst_ThermalGraphicsView::badPicturesKeepThePlan()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, goodFirst);
    PlanView &v = *m_view;
    // The angle brackets in the name are there to check that it is escaped for the popup, which
    // shows rich text.
    const QString path = m_dir.filePath(QStringLiteral("bad <site>.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    qint64 key = 0;
    if (goodFirst) {
        QVERIFY(v.loadBackground(m_goodPicture));
        key = v.backgroundItem()->pixmap().cacheKey();
        // Closed here, so that a popup found open later can only come from the broken file.
        KXClientMsgPopup::Instance()->ClosePopup();
    }

    v.picturePath = path;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);

    // With a good picture before, that one stays on show; without one, the grid stays. A failed
    // load must not leave the plan with neither of the two.
    QCOMPARE(v.backgroundItem()->isVisible(), goodFirst);
    QCOMPARE(v.planScene()->gridVisible(), !goodFirst);
    if (goodFirst)
        QCOMPARE(v.backgroundItem()->pixmap().cacheKey(), key);
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QVERIFY(popup->ImageLabel()->ImagePath().contains(QStringLiteral("common/CustomDialog/failed")));
    // The file is named, escaped for the rich-text popup.
    QVERIFY2(popup->Msg().contains(QStringLiteral("bad &lt;site&gt;.png")), qPrintable(popup->Msg()));
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void tst_ThermalGraphicsView::damagedPictureIsShownAndTold()
{
    PlanView &v = *m_view;
    const QString path = m_dir.filePath(QStringLiteral("cut.jpg"));
    QVERIFY(!writePicture(path, sitePicture(QSize(640, 480))).isEmpty());
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The file is cut to a third. For a JPEG the decoder still gives a picture of full size
        // from what is there, so it is shown, but with a warning. The block closes the file before
        // it is loaded.
        QVERIFY(file.resize(file.size() / 3));
    }
    QVERIFY(v.loadBackground(path));
    QVERIFY(v.backgroundItem()->isVisible());
    QCOMPARE(v.backgroundItem()->pixmap().size(), QSize(640, 480));
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QVERIFY(popup->ImageLabel()->ImagePath().contains(QStringLiteral("common/CustomDialog/failed")));
    // Only the first 30 characters of the message are compared, as the rest also carries the
    // file's name, which is checked on its own.
    QVERIFY2(popup->Msg().contains(LanguageTable::text(330).left(30).toHtmlEscaped()), qPrintable(popup->Msg()));
    QVERIFY2(popup->Msg().contains(QStringLiteral("cut.jpg")), qPrintable(popup->Msg()));
}

void tst_ThermalGraphicsView::largePictureIsReduced()
{
    PlanView &v = *m_view;
    const QString path = m_dir.filePath(QStringLiteral("large.png"));
    {
        // One bit a pixel keeps this small: about 10 MB for 9000 x 9000, where 32 bits would need
        // 324 MB. The block frees it before the picture is loaded.
        QImage large(9000, 9000, QImage::Format_Mono);
        large.fill(1);
        QVERIFY(!writePicture(path, large).isEmpty());
    }
    QVERIFY(v.loadBackground(path));
    QCOMPARE(v.backgroundItem()->pixmap().size(), QSize(8000, 8000));
    QVERIFY(v.backgroundItem()->isVisible());
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    // The picture was taken, only smaller, so the popup has the information icon and not the
    // failure one. It names the file and the new size.
    QVERIFY(popup->ImageLabel()->ImagePath().contains(QStringLiteral("common/CustomDialog/info")));
    QVERIFY2(popup->Msg().contains(QStringLiteral("large.png")), qPrintable(popup->Msg()));
    QVERIFY2(popup->Msg().contains(QStringLiteral("8000")), qPrintable(popup->Msg()));

    // The scale is measured on the picture as shown.
    v.operationSlot(ThermalGraphicsView::OpScale);
    click(v.viewport(), QPoint(200, 300));
    moveMouse(v.viewport(), QPoint(400, 300), Qt::NoButton);
    click(v.viewport(), QPoint(400, 300));
    v.scaleChangeSlot(100.0);
    // The scale belongs to the 8000 pixels on show and not to the 9000 in the file: the line is
    // measured in the scene, where a unit is a pixel of the reduced picture.
    QVERIFY(qAbs(m_view->planModel()->metresPerPixel() - 100.0 / v.scaleLine()->sceneLine().length()) < 1e-12);
}

void tst_ThermalGraphicsView::secondPictureKeepsScale_data()
{
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<int>("pictures");
    // The note the user gets; -1 for none.
    QTest::addColumn<int>("note");
    QTest::newRow("first picture") << false << 1 << -1;
    QTest::newRow("first picture over lines calibrated on the grid") << true << 1 << 248;
    QTest::newRow("second picture, no scale yet") << false << 2 << -1;
    QTest::newRow("second picture over a calibrated plan") << true << 2 << 247;
}

void tst_ThermalGraphicsView::secondPictureKeepsScale()
{
    QFETCH(bool, calibrated);
    QFETCH(int, pictures);
    QFETCH(int, note);
    PlanView &v = *m_view;
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    if (pictures == 2)
        QVERIFY(v.loadBackground(m_goodPicture));
    if (calibrated) {
        // On an empty plan a line gives the calibration something to measure.
        v.operationSlot(ThermalGraphicsView::OpLine);
        click(v.viewport(), QPoint(200, 300));
        moveMouse(v.viewport(), QPoint(400, 300), Qt::NoButton);
        click(v.viewport(), QPoint(400, 300));
        v.operationSlot(ThermalGraphicsView::OpScale);
        click(v.viewport(), QPoint(200, 300));
        moveMouse(v.viewport(), QPoint(400, 300), Qt::NoButton);
        click(v.viewport(), QPoint(400, 300));
        v.scaleChangeSlot(25.0);
        QVERIFY(m_view->planModel()->scale().set);
    }
    const double scale = m_view->planModel()->metresPerPixel();
    // Loading the first picture or calibrating may have opened a message. It is closed, so that
    // the popup's state below tells about the second picture only.
    popup->ClosePopup();
    QVERIFY(!popup->isVisible());

    const QString second = writePicture(m_dir.filePath(QStringLiteral("second.png")), sitePicture(QSize(800, 500)));
    QVERIFY(v.loadBackground(second));
    QCOMPARE(v.backgroundItem()->pixmap().size(), QSize(800, 500));
    // The scale carries over either way; the user is told when it did.
    QCOMPARE(m_view->planModel()->metresPerPixel(), scale);
    QCOMPARE(popup->isVisible(), note != -1);
    if (note != -1) {
        QVERIFY(popup->ImageLabel()->ImagePath().contains(QStringLiteral("common/CustomDialog/info")));
        QCOMPARE(popup->Msg(), LanguageTable::text(note).toHtmlEscaped());
        QVERIFY(popup->Msg().contains(QStringLiteral("calibrate again")));
    }
}

void tst_ThermalGraphicsView::hugePictureIsRefused()
{
    PlanView &v = *m_view;
    const QString path = m_dir.filePath(QStringLiteral("huge.png"));
    {
        // One bit a pixel again: 50 MB to write, but 1.6 GB if it were decoded at 32 bits. This
        // one is past what is reduced and is turned down as a whole, with its size in the message.
        QImage huge(20000, 20000, QImage::Format_Mono);
        huge.fill(0);
        QVERIFY(!writePicture(path, huge).isEmpty());
    }
    QVERIFY(v.loadBackground(m_goodPicture));
    const qint64 key = v.backgroundItem()->pixmap().cacheKey();
    QVERIFY(!v.loadBackground(path));
    // The picture loaded before is still the same pixmap, so the refusal came before anything was
    // replaced.
    QCOMPARE(v.backgroundItem()->pixmap().cacheKey(), key);
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QVERIFY(popup->ImageLabel()->ImagePath().contains(QStringLiteral("common/CustomDialog/failed")));
    QVERIFY2(popup->Msg().contains(QStringLiteral("huge.png")), qPrintable(popup->Msg()));
    QVERIFY2(popup->Msg().contains(QStringLiteral("20000")), qPrintable(popup->Msg()));
}

void tst_ThermalGraphicsView::renderPlan()
{
    PlanView &v = *m_view;
    // Without a picture: the part of the plan the view shows, in its
    // proportions, fine enough for the sheet.
    QPixmap plan = v.renderPlan();
    const QSizeF shown = v.viewport()->size();
    QVERIFY(std::fabs(plan.width() / double(plan.height()) - shown.width() / shown.height()) < 0.01);
    // One of the two sides has to reach the resolution of the printed sheet; which one depends on
    // the window's shape. The 1 taken off allows for rounding.
    QVERIFY(plan.width() >= ThermalGraphicsView::PrintPixelsPerMm * ThermalGraphicsView::PrintWidthMm - 1
            || plan.height() >= ThermalGraphicsView::PrintPixelsPerMm * ThermalGraphicsView::PrintHeightMm - 1);

    // A plain red site larger than the view, so the tool bar lies over it.
    const QString path = m_dir.filePath(QStringLiteral("red.png"));
    // One strong colour all over. If a control were drawn into the plan, the pixels at its place
    // would have another colour.
    QImage red(2400, 1800, QImage::Format_RGB32);
    red.fill(QColor(220, 30, 30));
    QVERIFY(!writePicture(path, red).isEmpty());
    QVERIFY(v.loadBackground(path));
    plan = v.renderPlan();
    QCOMPARE(plan.size(), QSize(2400, 1800));
    QVERIFY(v.toolBarProxy()->isVisible());
    QVERIFY(v.colorPanelProxy()->isVisible());

    const QImage image = plan.toImage();
    const QPointF origin = v.backgroundItem()->scenePos();
    for (QGraphicsProxyWidget *proxy : { v.toolBarProxy(), v.colorPanelProxy() }) {
        // The plan is rendered at the picture's own size here, so a scene distance from the
        // picture's corner is a pixel in the image.
        const QPointF c = proxy->sceneBoundingRect().center() - origin;
        QVERIFY(QRectF(image.rect()).contains(c));
        QCOMPARE(QColor(image.pixel(c.toPoint())), QColor(220, 30, 30));
    }
}

void tst_ThermalGraphicsView::renderPlanShowsThePlanOnly()
{
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();
    const QString path = m_dir.filePath(QStringLiteral("white.png"));
    QImage white(900, 700, QImage::Format_RGB32);
    white.fill(Qt::white);
    QVERIFY(!writePicture(path, white).isEmpty());
    QVERIFY(v.loadBackground(path));
    // Calibrated at the scale in force.
    m_view->applyPlanScale(m_view->planModel()->metresPerPixel(), false);
    const QSharedPointer<ipcInfo> gate = camera(QStringLiteral("Gate"));
    v.addIpcItem(gate);
    v.operationSlot(ThermalGraphicsView::OpLine);
    const QPoint a(250, 450), b(550, 450);
    click(vp, a);
    moveMouse(vp, b, Qt::NoButton);
    click(vp, b);
    QCOMPARE(v.items().size(), 2);

    // The plan with nothing selected and nothing open over it.
    auto *cameraItem = v.currentIpcItem();
    // Adding the camera made it current and gave it a handle. The handle is taken off, so that
    // this picture can serve as the one the others are compared with.
    cameraItem->setFocused(false);
    QVERIFY(!cameraItem->rotationHandle()->isVisible());
    const QImage plain = v.renderPlan().toImage();

    // The camera current with its rotation handle, the line taken hold of
    // (red) and offered for deletion.
    v.setCurrentIpc(gate);
    QVERIFY(cameraItem->rotationHandle()->isVisible());
    QTest::mousePress(vp, Qt::RightButton, Qt::NoModifier, (a + b) / 2);
    QTest::mouseRelease(vp, Qt::RightButton, Qt::NoModifier, (a + b) / 2);
    QVERIFY(v.deleteButtonProxy()->isVisible());
    const QPointF deleteAt = v.deleteButtonProxy()->pos();
    QVERIFY(v.items().last()->focused);
    // Compared pixel by pixel with the plain plan: handle, red line and delete button must all be
    // left out of the print.
    QCOMPARE(v.renderPlan().toImage(), plain);
    // All of it is back on screen afterwards, where it was.
    QVERIFY(cameraItem->rotationHandle()->isVisible());
    // Rendering hides these things for a moment, so it has to put them back, in the same place and
    // with the same item still focused. The user should not notice that a report was made.
    QVERIFY(v.deleteButtonProxy()->isVisible());
    QCOMPARE(v.deleteButtonProxy()->pos(), deleteAt);
    QVERIFY(v.items().last()->focused);

    // A calibration in progress: its line and the metres input.
    cameraItem->setFocused(false);
    v.items().last()->setFocused(false);
    v.operationSlot(ThermalGraphicsView::OpScale);
    click(vp, QPoint(300, 200));
    moveMouse(vp, QPoint(500, 250), Qt::NoButton);
    click(vp, QPoint(500, 250));
    QVERIFY(v.scaleInputProxy()->isVisible());
    QVERIFY(v.scaleLine()->isVisible());
    QCOMPARE(v.renderPlan().toImage(), plain);
    QVERIFY(v.scaleInputProxy()->isVisible());
    QVERIFY(v.scaleLine()->isVisible());
}

void tst_ThermalGraphicsView::renderPlanReachesItemsOffThePicture_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<QPointF>("offset");
    // Scene offsets from the picture's (or shown area's) bottom-right corner.
    QTest::newRow("picture, items close by") << true << QPointF(120, 80);
    QTest::newRow("picture, items far off") << true << QPointF(6000, 200);
    QTest::newRow("no picture") << false << QPointF(300, 300);
}

void tst_ThermalGraphicsView::renderPlanReachesItemsOffThePicture()
{
    QFETCH(bool, withPicture);
    QFETCH(QPointF, offset);
    PlanView &v = *m_view;
    // Calibrated at the scale in force.
    m_view->applyPlanScale(m_view->planModel()->metresPerPixel(), false);
    if (withPicture) {
        const QString path = m_dir.filePath(QStringLiteral("white.png"));
        QImage white(900, 700, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(!writePicture(path, white).isEmpty());
        QVERIFY(v.loadBackground(path));
    }
    // Area and size are taken before any item is added. With nothing off the picture the printed
    // area is just the plan's own area.
    const QRectF base = v.planArea();
    const QSize alone = v.renderPlan().size();
    QCOMPARE(v.printedArea(), base);

    // A car past the right edge, a line under the bottom edge and a
    // camera left of the left edge.
    customPixmapItem *car = v.addIcon(customPixmapItem::Car, QString(), base.bottomRight() + offset);
    lineGraphicsItem *line = v.addLine(QLineF(base.bottomLeft() + QPointF(100, offset.y()),
                                              base.bottomLeft() + QPointF(400, offset.y())),
                                       Qt::black, 2);
    const QSharedPointer<ipcInfo> gate = camera(QStringLiteral("Gate"));
    ipcGraphicsItem *cameraItem = v.placeIpcItem(gate, base.topLeft() + QPointF(-offset.x() / 2, 100));
    // And an open fence round the top-right corner.
    const QPointF post = base.topRight() + QPointF(offset.x() / 2, -offset.y());
    polylineGraphicsItem *fence =
        v.addPolyline(QPolygonF(QVector<QPointF>{post, post + QPointF(0, 300), post + QPointF(-250, 300)}));
    QVERIFY(car && line && cameraItem && fence);
    QPointF before;
    // The camera's place as the report's table gives it. It is read again after the larger area
    // has been printed.
    QVERIFY(v.cameraPlanPosition(gate, &before));

    const QImage plan = v.renderPlan().toImage().convertToFormat(QImage::Format_RGB32);
    const QRectF area = v.printedArea();
    QVERIFY(area.contains(base));
    QVERIFY(area.contains(car->scenePos()));
    QVERIFY(area.contains(line->sceneLine().p2()));
    QVERIFY(area.contains(cameraItem->scenePos()));
    QVERIFY(area.contains(post));
    // With a margin: nothing ends at the picture's edge.
    QVERIFY(area.right() > car->scenePos().x() + 10);
    // The line lies below the plan's edge by the offset's y, so its height on the sheet also needs
    // room under it.
    QVERIFY(area.bottom() > line->sceneLine().p1().y() + 10);
    // The proportions of the area, and no more pixels than the site alone
    // would take.
    QVERIFY(std::fabs(plan.width() / double(plan.height()) - area.width() / area.height()) < 0.01);
    // The larger area may not make the image grow without limit: it keeps to the longer side of
    // the plan alone or to 2700 pixels, whichever is more. In the row with items 6000 units off,
    // the plan is therefore drawn smaller.
    QVERIFY(std::max(plan.width(), plan.height()) <= std::max({ alone.width(), alone.height(), 2700 }) + 1);

    // Each item is drawn where it stands in the picture.
    const qreal k = plan.width() / area.width();
    // Looks for something dark within 3 pixels of the place. Thin lines are drawn smoothed and the
    // scale rounds, so a single pixel could miss them. Points outside the image are skipped.
    auto inkNear = [&](const QPointF &scenePoint) {
        const QPoint c = ((scenePoint - area.topLeft()) * k).toPoint();
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const QPoint at = c + QPoint(dx, dy);
                if (plan.rect().contains(at) && qGray(plan.pixel(at)) < 200)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(inkNear(car->scenePos()));
    QVERIFY(inkNear(line->sceneLine().center()));
    QVERIFY(inkNear(cameraItem->scenePos()));
    // The middles of the fence's two legs. They show that each leg was drawn, where the corner
    // alone could come from one of them.
    QVERIFY(inkNear(post + QPointF(0, 150)));
    QVERIFY(inkNear(post + QPointF(-125, 300)));

    // The table still measures from the picture's corner.
    QPointF after;
    QVERIFY(v.cameraPlanPosition(gate, &after));
    // Positions in the table count from the picture's corner. If they counted from the printed
    // area, a car placed far off would change the figures of a camera that did not move.
    QCOMPARE(after, before);
    QCOMPARE(v.planArea(), base);
}

void tst_ThermalGraphicsView::renderPlanPrintsLegibly_data()
{
    QTest::addColumn<QSize>("picture");
    // Wheel steps from the start zoom: up (positive) or down.
    QTest::addColumn<int>("wheelSteps");
    QTest::newRow("small picture") << QSize(300, 200) << 0;
    QTest::newRow("small picture, zoomed in") << QSize(300, 200) << 8;
    QTest::newRow("usual picture, zoomed in") << QSize(2400, 1800) << 8;
    QTest::newRow("wide picture") << QSize(8000, 1000) << 0;
    QTest::newRow("wide picture, zoomed out") << QSize(8000, 1000) << -8;
    QTest::newRow("tall picture, zoomed in") << QSize(1000, 8000) << 8;
}

void tst_ThermalGraphicsView::renderPlanPrintsLegibly()
{
    QFETCH(QSize, picture);
    QFETCH(int, wheelSteps);
    PlanView &v = *m_view;
    QWidget *vp = v.viewport();

    // How many of its nominal 30 pixels a person icon inks, drawn 1:1.
    auto inked = [](const QImage &image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // A pixel counts as ink when one of its colours is clearly below white. Faint
                // edges from smoothing are left out. The result is the smallest box round all of
                // them.
                if (qRed(line[x]) < 235 || qGreen(line[x]) < 235 || qBlue(line[x]) < 235)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    };
    qreal nominalInk = 0;
    {
        // An icon on its own is drawn at zoom 1.
        QGraphicsScene scene;
        auto *icon = new customPixmapItem(customPixmapItem::Person, QString());
        scene.addItem(icon);
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // A piece of 60 x 60 scene units round the icon goes onto 60 x 60 pixels, so the icon
        // comes out at its plain size. Its drawn part is less than its nominal 30 pixels, which is
        // why it is measured.
        scene.render(&painter, QRectF(image.rect()), QRectF(-30, -30, 60, 60));
        painter.end();
        nominalInk = inked(image).height();
        QVERIFY(nominalInk > 10);
    }

    const QString path = m_dir.filePath(QStringLiteral("blank.png"));
    QImage white(picture, QImage::Format_RGB32);
    white.fill(Qt::white);
    QVERIFY(!writePicture(path, white).isEmpty());
    QVERIFY(v.loadBackground(path));
    v.operationSlot(ThermalGraphicsView::OpPerson);
    // One person in the middle of a white picture is then the only thing in the print, so the box
    // of ink is the icon.
    click(vp, vp->rect().center());
    QCOMPARE(v.items().size(), 1);
    for (int i = 0; i < std::abs(wheelSteps); ++i)
        wheel(vp, vp->rect().center(), wheelSteps > 0 ? 120 : -120);

    const QImage plan = v.renderPlan().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!plan.isNull());
    const QRect ink = inked(plan);
    QVERIFY(ink.isValid());
    // The report fits the picture into its room on the sheet.
    const qreal mmPerPixel = std::min(ThermalGraphicsView::PrintWidthMm / plan.width(),
                                      ThermalGraphicsView::PrintHeightMm / plan.height());
    // The icon is 30 px where the smallest text is 15 px.
    const qreal iconMm = ink.height() / nominalInk * 30 * mmPerPixel;
    const qreal textMm = iconMm * ThermalGraphicsView::SmallestTextPixels / 30;
    QVERIFY2(textMm >= 2.0, qPrintable(QStringLiteral("text %1 mm").arg(textMm)));
    // Legible without swamping the plan.
    QVERIFY2(iconMm <= 10.0, qPrintable(QStringLiteral("icon %1 mm").arg(iconMm)));
    // And at least 4 pixels per printed millimetre, so the text is sharp.
    QVERIFY(1.0 / mmPerPixel >= 4.0);
}

void tst_ThermalGraphicsView::screenshots()
{
    // Pictures of the plan for a person to look at, not a check. Run with
    // CAMSITE_PLAN_SCREENSHOTS=<folder> on a real display.
    const QString folder = qEnvironmentVariable("CAMSITE_PLAN_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("set CAMSITE_PLAN_SCREENSHOTS to a folder to take screenshots");
    QVERIFY(QDir().mkpath(folder));

    // The view from init() is given up for a larger one of 1600 x 900. cleanup() later finds an
    // empty pointer, which it can reset without harm.
    m_view.reset();
    auto view = std::make_unique<PlanView>();
    PlanView &v = *view;
    v.resize(1600, 900);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QWidget *vp = v.viewport();
    auto save = [&](const QString &name) {
        // A short wait lets the window paint what was just changed before it is copied.
        QTest::qWait(50);
        QVERIFY(v.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    };
    save(QStringLiteral("01-empty-grid"));

    const QString site = writePicture(m_dir.filePath(QStringLiteral("drawn-site.png")), drawnSite(QSize(2400, 1500)));
    QVERIFY(v.loadBackground(site));
    KXClientMsgPopup::Instance()->ClosePopup();
    QGraphicsPixmapItem *bg = v.backgroundItem();

    // Calibrate on 400 picture pixels, which are 100 m.
    const QPoint a = v.mapFromScene(bg->mapToScene(QPointF(300, 1400)));
    const QPoint b = v.mapFromScene(bg->mapToScene(QPointF(700, 1400)));
    v.operationSlot(ThermalGraphicsView::OpScale);
    click(vp, a);
    moveMouse(vp, b, Qt::NoButton);
    click(vp, b);
    save(QStringLiteral("02-scale-input"));
    auto *edit = v.scaleInput()->findChild<QLineEdit *>();
    edit->setText(QStringLiteral("100"));
    v.scaleInput()->findChild<QPushButton *>(QStringLiteral("m_btnOk"))->click();

    // Turns a point of the picture into a viewport point at the moment of the call. The zoom
    // changes between the pictures below, so points must be asked for anew and not kept.
    auto at = [&](qreal x, qreal y) { return v.mapFromScene(bg->mapToScene(QPointF(x, y))); };
    // Fence line and the yard as a polygon.
    v.operationSlot(ThermalGraphicsView::OpLine);
    click(vp, at(290, 177));
    moveMouse(vp, at(1390, 177), Qt::NoButton);
    click(vp, at(1390, 177));
    v.operationSlot(ThermalGraphicsView::OpPolygon);
    const QPoint corners[] = { at(680, 660), at(1000, 660), at(1000, 830), at(680, 830) };
    for (const QPoint &p : corners) {
        moveMouse(vp, p, Qt::NoButton);
        click(vp, p);
    }
    // A click on the first corner again closes the polygon.
    click(vp, corners[0]);

    v.operationSlot(ThermalGraphicsView::OpCar);
    click(vp, at(760, 700));
    v.operationSlot(ThermalGraphicsView::OpPerson);
    click(vp, at(1200, 1180));
    v.markerAnswer = QStringLiteral("Gate");
    v.operationSlot(ThermalGraphicsView::OpCameraMarker);
    click(vp, at(840, 900));

    struct Placed { int mode; qreal x, y, angle; bool tele; };
    const Placed placed[] = { { 0, 320, 200, 30, true },   { 1, 1380, 200, 150, true },
                              { 2, 320, 1020, 320, false }, { 1, 1460, 1100, 200, false },
                              { 0, 1900, 400, 100, false }, { 2, 2100, 1300, 250, true } };
    int number = 0;
    for (const Placed &c : placed) {
        auto info = camera(QStringLiteral("Camera-%1").arg(++number), c.mode);
        info->number = number;
        info->horizontalAngle = c.angle;
        // The record comes with the narrow lens. The others get a wide one, with a short focal
        // length and larger angles, so both kinds of bands are in the picture.
        if (!c.tele) {
            info->focalLength = 3.2;
            info->horizontalFov = 56.0;
            info->verticalFov = 42.2;
        }
        v.addIpcItem(info);
        // A new camera becomes the current one, so it can be moved and redrawn through
        // currentIpcItem() right after it was added.
        v.currentIpcItem()->setPos(bg->mapToScene(QPointF(c.x, c.y)));
        v.currentIpcItem()->updateItem();
    }
    save(QStringLiteral("03-plan-zoom-0.512"));

    for (int i = 0; i < 3; ++i)
        wheel(vp, at(400, 250), 120);
    save(QStringLiteral("04-plan-zoomed-in"));

    click(vp, at(320, 200), Qt::RightButton);
    save(QStringLiteral("05-delete-button"));
    // A click on free ground closes the delete button before the next picture.
    click(vp, QPoint(800, 500));

    for (int i = 0; i < 9; ++i)
        wheel(vp, vp->rect().center(), -120);
    save(QStringLiteral("06-zoomed-out"));

    QVERIFY(v.renderPlan().save(folder + QStringLiteral("/07-render-plan.png")));

    // The colour popup opened from the strip inside the plan: where does it
    // land on the screen?
    v.move(300, 150);
    QTest::qWait(100);
    QWidget *dropDown = v.colorPanel()->findChild<QWidget *>(QStringLiteral("m_btnVca"));
    QVERIFY(dropDown);
    const QPointF inScene = v.colorPanelProxy()->mapToScene(
        QPointF(dropDown->mapTo(v.colorPanel(), dropDown->rect().center())));
    click(vp, v.mapFromScene(inScene));
    QTest::qWait(200);
    // The popup is a window of its own and would not be in a grab of the view, so the whole screen
    // is taken.
    QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/08-colour-popup-screen.png")));
}

void tst_ThermalGraphicsView::wheelKeepsPointUnderMouse_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("notches");
    // The points lie off the centre on purpose. At the centre a zoom about the middle of the view
    // would pass as well.
    QTest::newRow("five in, left of centre") << QPoint(150, 300) << 120 << 5;
    QTest::newRow("three in, top right") << QPoint(700, 80) << 120 << 3;
    QTest::newRow("four out, bottom left") << QPoint(60, 560) << -120 << 4;
}

void tst_ThermalGraphicsView::wheelKeepsPointUnderMouse()
{
    QFETCH(QPoint, at);
    QFETCH(int, delta);
    QFETCH(int, notches);
    PlanView &v = *m_view;
    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    const qreal zoomBefore = v.zoom();
    const QPointF target = v.mapToScene(at);
    for (int i = 0; i < notches; ++i)
        wheel(v.viewport(), at, delta);
    // Without this, a zoom that did not act at all would pass the test, as the point would not
    // have moved either.
    QVERIFY(v.zoom() != zoomBefore);
    // The point under the mouse stays there, as on a map, within the
    // rounding of a pixel.
    const qreal drift = QLineF(v.mapToScene(at), target).length() * v.zoom();
    QVERIFY2(drift <= 1.5, qPrintable(QString::number(drift)));
}

void tst_ThermalGraphicsView::fitPlanShowsTheWholePlan()
{
    PlanView &v = *m_view;
    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    const QRectF picture = v.backgroundItem()->sceneBoundingRect();
    // A line far off the picture belongs to the plan too.
    v.addLine(QLineF(picture.bottomRight() + QPointF(400, 300), picture.bottomRight() + QPointF(600, 300)),
              Qt::black, 2);
    QRectF plan = picture;
    plan |= dynamic_cast<QGraphicsItem *>(v.items().last())->sceneBoundingRect();
    // Gets the plan out of view: six steps in, with the mouse near the top-left corner, make
    // things 1.25^6, nearly 4 times larger.
    auto lost = [&v] {
        for (int i = 0; i < 6; ++i)
            wheel(v.viewport(), QPoint(40, 40), 120);
    };
    // The plan must be inside the view and also fill at least 60 percent of it in one direction.
    // Otherwise zooming all the way out would count as a fit.
    auto shown = [&v, &plan] {
        const QRectF view = visibleRect(v);
        return view.contains(plan)
            && (plan.width() >= 0.6 * view.width() || plan.height() >= 0.6 * view.height());
    };

    // The key...
    lost();
    QVERIFY(!shown());
    // The key goes to the view only if it has the focus and no text box does.
    v.setFocus();
    QTest::keyClick(&v, Qt::Key_F);
    QVERIFY(shown());

    // ...and the tool bar's button, clicked on the plan.
    lost();
    QVERIFY(!shown());
    auto *button = v.toolBar()->findChild<QWidget *>(QStringLiteral("m_btnFitPlan"));
    QVERIFY(button);
    QVERIFY(button->isVisible());
    // The button must lie wholly within the bar. One pushed past its end would be cut off and out
    // of reach, though still called visible.
    QVERIFY(v.toolBar()->rect().contains(button->geometry()));
    const QPoint at = v.mapFromScene(v.toolBarProxy()->mapToScene(QRectF(button->geometry()).center()));
    click(v.viewport(), at);
    QVERIFY(shown());
}

void tst_ThermalGraphicsView::loadedPictureIsFittedWhole_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<QSize>("size");
    QTest::newRow("small, factor 1") << 1.0 << QSize(200, 150);
    QTest::newRow("small, factor 2") << 2.0 << QSize(200, 150);
    QTest::newRow("large, factor 1") << 1.0 << QSize(3000, 2000);
    QTest::newRow("large, factor 2") << 2.0 << QSize(3000, 2000);
    QTest::newRow("tall, factor 1.5") << 1.5 << QSize(600, 2400);
}

void tst_ThermalGraphicsView::loadedPictureIsFittedWhole()
{
    QFETCH(double, factor);
    QFETCH(QSize, size);
    PlanView &v = *m_view;
    v.SetScale(factor);
    // Window and controls grow by the same factor, as on a screen of higher density, and the
    // change is let through before the picture is loaded.
    v.resize(int(800 * factor), int(600 * factor));
    QCoreApplication::processEvents();
    v.picturePath = writePicture(m_dir.filePath(QStringLiteral("fit-%1x%2.png").arg(size.width()).arg(size.height())),
                                 sitePicture(size));
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    QVERIFY(v.backgroundItem()->isVisible());
    const QRectF picture = v.backgroundItem()->sceneBoundingRect();
    const QRectF view = visibleRect(v);
    // Fitting is a matter of loading only: no key or button was used since.
    QVERIFY2(view.contains(picture), qPrintable(QStringLiteral("zoom %1").arg(v.zoom())));
    // A large one is zoomed out no further than it needs, one wheel step.
    if (v.zoom() < ThermalGraphicsView::InitialZoom)
        QVERIFY(picture.width() * ThermalGraphicsView::ZoomStep > view.width()
                || picture.height() * ThermalGraphicsView::ZoomStep > view.height());
}

void tst_ThermalGraphicsView::resizeKeepsWhatWasInView()
{
    PlanView &v = *m_view;
    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    for (int i = 0; i < 3; ++i)
        wheel(v.viewport(), QPoint(120, 100), 120);
    // After zooming in near a corner the centre lies off the picture's middle, so a resize that
    // simply centred the picture again would be noticed.
    const QPointF centre = v.viewCentre();
    // Larger, smaller, then back to the first size. Each is compared with the same first centre,
    // so a shift that adds up over the resizes is found.
    for (const QSize &size : { QSize(1100, 700), QSize(640, 480), QSize(800, 600) }) {
        v.resize(size);
        QCoreApplication::processEvents();
        QVERIFY2(QLineF(v.viewCentre(), centre).length() * v.zoom() <= 1.5,
                 qPrintable(QStringLiteral("%1,%2").arg(v.viewCentre().x()).arg(v.viewCentre().y())));
    }
}

void tst_ThermalGraphicsView::armedToolLooksArmed_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("operation");
    // These four tools need no answer from a dialog, so the button alone arms them. The object
    // names must match those in the tool bar.
    QTest::newRow("line") << "m_btnAddLine" << int(ThermalGraphicsView::OpLine);
    QTest::newRow("polygon") << "m_btnAddPolygon" << int(ThermalGraphicsView::OpPolygon);
    QTest::newRow("car") << "m_btnAddCar" << int(ThermalGraphicsView::OpCar);
    QTest::newRow("person") << "m_btnAddPerson" << int(ThermalGraphicsView::OpPerson);
}

void tst_ThermalGraphicsView::armedToolLooksArmed()
{
    QFETCH(QString, button);
    QFETCH(int, operation);
    PlanView &v = *m_view;
    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    auto *tool = v.toolBar()->findChild<QAbstractButton *>(button);
    QVERIFY(tool);
    // The point is worked out once for all three clicks: the bar keeps its place on screen while
    // tools are armed and dropped.
    const QPoint at = v.mapFromScene(v.toolBarProxy()->mapToScene(QRectF(tool->geometry()).center()));

    click(v.viewport(), at);
    QCOMPARE(v.operation(), operation);
    // The pressed look of the button and the view's operation must agree at each step, whether the
    // tool was ended by the button itself or by Esc.
    QVERIFY(tool->isChecked());
    // A second click disarms it: nothing is drawn by the next drag.
    click(v.viewport(), at);
    QCOMPARE(v.operation(), int(ThermalGraphicsView::OpNone));
    QCOMPARE(v.mouseState(), int(ThermalGraphicsView::StateIdle));
    QVERIFY(!tool->isChecked());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // A third arms it again; using it up releases the button.
    click(v.viewport(), at);
    QVERIFY(tool->isChecked());
    QTest::keyClick(&v, Qt::Key_Escape);
    QCOMPARE(v.operation(), int(ThermalGraphicsView::OpNone));
    QVERIFY(!tool->isChecked());
}

void tst_ThermalGraphicsView::gateLabelsKeepApart_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<int>("mode");
    QTest::newRow("ENU, 0, fire") << "ENU" << 0.0 << 1;
    QTest::newRow("ENU, 45, D/R/I") << "ENU" << 45.0 << 2;
    QTest::newRow("RUS, 180, fire") << "RUS" << 180.0 << 1;
    QTest::newRow("RUS, 45, D/R/I") << "RUS" << 45.0 << 2;
}

void tst_ThermalGraphicsView::gateLabelsKeepApart()
{
    QFETCH(QString, language);
    QFETCH(double, rotation);
    QFETCH(int, mode);
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(language));
    PlanView &v = *m_view;
    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    v.applyPlanScale(0.1, false);
    // Twelve cameras at a gate, a car and a measured line among them, and
    // the scale bar in its corner.
    const QPointF gate = v.viewCentre();
    for (int i = 0; i < 12; ++i) {
        auto c = camera(QStringLiteral("Camera-%1").arg(i + 1), mode);
        c->number = i + 1;
        // Each row turns its cameras by 0, 15 or 30 degrees more than its own angle, so neighbours
        // do not all point their labels the same way.
        c->horizontalAngle = rotation + 15 * (i % 3);
        // Three rows of four, at -90, -30, 30 and 90 across and -50, 0 and 50 down, from the gate.
        // That is far closer than their labels have room for.
        v.placeIpcItem(c, gate + QPointF((i % 4) * 60 - 90, (i / 4) * 50 - 50));
    }
    v.addIcon(customPixmapItem::Car, QString(), gate + QPointF(30, 10));
    v.addLine(QLineF(gate + QPointF(-200, 80), gate + QPointF(-20, 80)), Qt::black, 2);
    // Run directly, so the labels are in their final places when they are read below, with no wait
    // for the view to do it later.
    v.arrangeLabels();

    QVector<QPair<QString, QRectF>> labels;
    QVector<QRectF> marks;
    for (GraphicsItemBase *item : v.items()) {
        if (auto *cam = dynamic_cast<ipcGraphicsItem *>(item)) {
            marks.append(cam->cameraIcon()->sceneBoundingRect());
            for (QGraphicsSimpleTextItem *t : { cam->nameLabel(), cam->blindLabel(), cam->rangeLabel(),
                                                cam->recognitionLabel(), cam->detectionLabel() }) {
                // Left out in the crowd (transparent) is not drawn.
                if (t->isVisible() && t->opacity() > 0)
                    labels.append({ t->text(), t->sceneBoundingRect() });
            }
            // Never upside down.
            const qreal reads = std::fmod(cam->rangeLabel()->sceneTransform().map(QLineF(0, 0, 1, 0)).angle(), 360.0);
            QVERIFY2(reads <= 90.0 + 1e-6 || reads >= 270.0 - 1e-6, qPrintable(QString::number(reads)));
        } else if (auto *line = dynamic_cast<lineGraphicsItem *>(item)) {
            labels.append({ line->lengthLabel()->text(), line->lengthLabel()->sceneBoundingRect() });
        } else if (auto *icon = dynamic_cast<customPixmapItem *>(item)) {
            marks.append(icon->picture()->sceneBoundingRect());
        }
    }
    // Two texts a camera at least: a name keeps near its camera, and a
    // text with no room near its own spot is left out.
    QVERIFY2(labels.size() >= 24, qPrintable(QString::number(labels.size())));
    const QRectF view = visibleRect(v);
    // Each box is made smaller by this much, so two labels that only touch at their edges do not
    // count as overlapping.
    const qreal eps = 0.01;
    int inView = 0;
    for (int i = 0; i < labels.size(); ++i) {
        // Texts far out of view belong to bands reaching past it; those in
        // view are what a reader sees.
        const QRectF a = labels[i].second.adjusted(eps, eps, -eps, -eps);
        // Labels outside the window are not checked themselves, but they stay in the list the
        // others are compared with.
        if (!view.intersects(a))
            continue;
        ++inView;
        QVERIFY2(view.contains(a), qPrintable(labels[i].first));
        for (const QRectF &m : qAsConst(marks))
            QVERIFY2(!a.intersects(m), qPrintable(labels[i].first));
        // The scale bar stays in its corner of the view, and labels have to give way to it as they
        // do to icons.
        QVERIFY2(!a.intersects(v.scaleBar()->sceneBoundingRect()), qPrintable(labels[i].first));
        for (int j = 0; j < labels.size(); ++j)
            QVERIFY2(j == i || !a.intersects(labels[j].second.adjusted(eps, eps, -eps, -eps)),
                     qPrintable(labels[i].first + QStringLiteral(" / ") + labels[j].first
                                + QStringLiteral(" %1,%2 %3x%4 / %5,%6 %7x%8").arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                                .arg(labels[j].second.x()).arg(labels[j].second.y()).arg(labels[j].second.width()).arg(labels[j].second.height())));
    }
    // Makes sure that enough labels were really compared. If most of them had moved out of view,
    // the loop above would have had little to check.
    QVERIFY2(inView >= 16, qPrintable(QString::number(inView)));
}

void tst_ThermalGraphicsView::languageSwitchRelabels()
{
    PlanView &v = *m_view;
    v.picturePath = m_goodPicture;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);
    v.applyPlanScale(0.1, false);
    auto *line = v.addLine(QLineF(0, 0, 205, 0), Qt::black, 2);
    auto *polygon = v.addPolygon(QPolygonF({ { 0, 100 }, { 100, 100 }, { 100, 200 } }));
    QVERIFY(line && polygon);
    // 205 units at 0.1 m each are 20.5 m.
    QCOMPARE(line->lengthLabel()->text(), QStringLiteral("20.5 m"));

    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/RUS.xml"));
    // Loading another language does not reach texts already drawn. This call is what makes the
    // view ask for them again.
    v.retranslateUi();
    // Every label at once, not only the ones drawn from now on.
    QCOMPARE(line->lengthLabel()->text(), QStringLiteral("20.5 \u043c"));
    // The polygon has one label for each side, and each must have the Russian unit, not just the
    // first.
    for (QGraphicsSimpleTextItem *side : polygon->edgeLabels())
        QVERIFY2(side->text().endsWith(QStringLiteral("\u043c")), qPrintable(side->text()));

    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    // The way back as well: the labels take the unit from the table in force and are not fixed by
    // the first switch.
    v.retranslateUi();
    QCOMPARE(line->lengthLabel()->text(), QStringLiteral("20.5 m"));
}

// Pictures of the gate plan's labels, upside-down bands, fit and zoom, in
// English and Russian at factors 1 and 2, for a person to look at. Run with
// CAMSITE_PLAN_SCREENSHOTS=<folder>.
void tst_ThermalGraphicsView::labelScreenshots()
{
    const QString folder = qEnvironmentVariable("CAMSITE_PLAN_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("set CAMSITE_PLAN_SCREENSHOTS to a folder to take screenshots");
    QVERIFY(QDir().mkpath(folder));
    for (const char *language : { "ENU", "RUS" }) {
        for (double factor : { 1.0, 2.0 }) {
            LanguageTable::release();
            LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(QLatin1String(language)));
            // A new view for each language and factor replaces the one from init(), so no size or
            // label is carried over from the picture before.
            m_view = std::make_unique<PlanView>();
            PlanView &v = *m_view;
            v.SetScale(factor);
            v.resize(int(1100 * factor), int(700 * factor));
            v.show();
            QVERIFY(QTest::qWaitForWindowExposed(&v));
            v.retranslateUi();
            v.picturePath = writePicture(m_dir.filePath(QStringLiteral("shot-site.png")), drawnSite(QSize(1600, 1100)));
            v.operationSlot(ThermalGraphicsView::OpLoadPicture);
            // 0.25 m a pixel is the 4 pixels a metre that drawnSite() is drawn for, so the camera
            // bands have a sensible size against the buildings.
            v.applyPlanScale(0.25, false, ThermalGraphicsView::ScaleFromLine);
            const QPointF gate = v.backgroundItem()->sceneBoundingRect().center();
            for (int i = 0; i < 12; ++i) {
                auto c = camera(QStringLiteral("Camera-%1").arg(i + 1), 1 + i % 2);
                c->number = i + 1;
                // The first camera looks backwards and the second at 45 degrees, the cases where
                // labels could stand upside down or at a slant. The others are spread by 30
                // degrees each.
                c->horizontalAngle = i == 0 ? 180 : (i == 1 ? 45 : 30 * i);
                v.placeIpcItem(c, gate + QPointF((i % 4) * 60 - 90, (i / 4) * 50 - 50));
            }
            v.addIcon(customPixmapItem::Car, QString(), gate + QPointF(-60, -25));
            v.addLine(QLineF(gate + QPointF(-300, 120), gate + QPointF(-218, 120)), Qt::black, 2);
            v.addPolygon(QPolygonF({ gate + QPointF(150, -200), gate + QPointF(420, -200), gate + QPointF(420, 60) }));
            // Goes into the file names, for example ENU-x1 or RUS-x2, so the four runs do not
            // write over each other's pictures.
            const QString tag = QStringLiteral("%1-x%2").arg(QLatin1String(language)).arg(factor);
            v.fitPlan();
            // Labels are arranged a set time after the last change. Three times that delay gives
            // the pass time to run before the window is copied.
            QTest::qWait(ThermalGraphicsView::LabelPassDelayMs * 3);
            v.finishPicture();
            QVERIFY(v.grab().save(QStringLiteral("%1/fit-%2.png").arg(folder, tag)));
            for (int i = 0; i < 4; ++i)
                wheel(v.viewport(), v.mapFromScene(gate), 120);
            QTest::qWait(ThermalGraphicsView::LabelPassDelayMs * 3);
            v.finishPicture();
            QVERIFY(v.grab().save(QStringLiteral("%1/gate-%2.png").arg(folder, tag)));
            // Off to the side of the gate this time. The point is scaled by the factor, so it
            // meets the same part of the plan in the larger window.
            for (int i = 0; i < 3; ++i)
                wheel(v.viewport(), QPoint(int(150 * factor), int(200 * factor)), 120);
            QTest::qWait(ThermalGraphicsView::LabelPassDelayMs * 3);
            v.finishPicture();
            QVERIFY(v.grab().save(QStringLiteral("%1/zoom-%2.png").arg(folder, tag)));
        }
    }
}

// Makes the QApplication that widgets need and runs the tests. The class with Q_OBJECT is declared
// in this source file and not in a header, so its generated code has to be included below.
QTEST_MAIN(tst_ThermalGraphicsView)
#include "tst_thermalgraphicsview.moc"
