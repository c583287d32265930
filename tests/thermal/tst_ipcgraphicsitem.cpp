// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageTable.h"
#include "ThermalRangeCalculator.h"
#include "customEllipseItem.h"
#include "ipcCoverageItem.h"
#include "ipcGraphicsItem.h"
#include "ipcInfo.h"
#include "lineGraphicsItem.h"
#include "planLabelItem.h"

#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

#include "ViewDrag.h"

using namespace ViewDrag;

namespace {

// The plan's scale the items here are drawn at (each item is handed it),
// and the zoom of the plan shown.
double metresPerPixel = 0.15;
double viewZoom = 1.0;

// The tele catalogue lens (7 mm, 12 µm pitch, 24.8° x 18.7°). On a 10 m mast
// tilted 30° its blind distance (12.2 m) is short of the I distance
// (36.9 m); tilted 5° the blind distance passes I (39.1 m), from 30 m it
// passes R too (117 m), from 100 m even D (391 m).
QSharedPointer<ipcInfo> camera(int mode, double height = 10, double pitch = 30)
{
    auto c = QSharedPointer<ipcInfo>::create();
    c->resolutionWidth = 256;
    c->resolutionHeight = 192;
    c->pixelSize = 12;
    c->focalLength = 7.0;
    c->horizontalFov = 24.8;
    c->verticalFov = 18.7;
    c->pitchAngle = pitch;
    c->installHeight = height;
    c->mode = mode;
    c->firePointWidth = 2;
    c->firePointHeight = 2;
    c->targetWidth = 1.8;
    c->targetHeight = 0.5;
    c->number = 3;
    c->name = QStringLiteral("Gate");
    c->fireColor = QColor(250, 0, 0);
    c->targetColor = QColor(0, 0, 250);
    c->identificationColor = QColor(0, 250, 0);
    c->recognitionColor = QColor(250, 250, 0);
    c->detectionColor = QColor(0, 250, 250);
    // As the plan's model has it: the figures follow the settings.
    ThermalRangeCalculator::calculate(*c);
    return c;
}

enum Dist { Zero, Blind, Coverage, Ident, Recog, Detect };

double metres(const ipcInfo &c, Dist d)
{
    switch (d) {
    case Zero: return 0;
    case Blind: return c.blindDistance;
    case Coverage: return c.coverageDistance;
    case Ident: return c.identificationDistance;
    case Recog: return c.recognitionDistance;
    case Detect: return c.detectionDistance;
    }
    return 0;
}

QRectF circle(double r)
{
    return QRectF(-r, -r, 2 * r, 2 * r);
}

bool nearRect(const QRectF &a, const QRectF &b)
{
    const double e = 1e-6;
    return std::fabs(a.left() - b.left()) < e && std::fabs(a.top() - b.top()) < e
        && std::fabs(a.width() - b.width()) < e && std::fabs(a.height() - b.height()) < e;
}

// Rotation of an item as it appears on screen, in [0, 360).
double screenAngle(const QGraphicsItem *item)
{
    const QTransform t = item->sceneTransform();
    double a = std::atan2(t.m12(), t.m11()) * 180.0 / M_PI;
    a = std::fmod(a + 360.0, 360.0);
    return std::fabs(a - 360.0) < 1e-6 ? 0.0 : a;
}



QImage renderScene(QGraphicsScene &scene, const QColor &background)
{
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    scene.setBackgroundBrush(background);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(image.rect()), scene.sceneRect());
    return image;
}

int maxChannelDifference(QRgb a, QRgb b)
{
    return qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                qMax(qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))));
}

} // namespace

class tst_ipcGraphicsItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void bands_data();
    void bands();
    void halfAngleIsTruncated_data();
    void halfAngleIsTruncated();
    void updateDrawsTheRecordsFigures();
    void zoomDoesNotRecompute();
    void scaleChangeRescalesAndZeroScaleStaysFinite();

    void labelsTidyWhenZoomingOut_data();
    void labelsTidyWhenZoomingOut();
    void hiddenBandLabelHidesNothing();

    void constantScreenSize_data();
    void constantScreenSize();

    void rotationDragWritesAngle_data();
    void rotationDragWritesAngle();
    void panelAngleKeepsTextFlip();
    void moveByIconOnly();

    void bandsLieBelowEverythingElse();
    void coverageFollowsTheCamera();
    void labelPicturesMatchTheText_data();
    void labelPicturesMatchTheText();

private:
    struct Plan {
        QGraphicsScene scene;
        QGraphicsView view{ &scene };
    };
    std::unique_ptr<Plan> showPlan(qreal zoom);
};

void tst_ipcGraphicsItem::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    QVERIFY(LanguageTable::count() > 246);
}

void tst_ipcGraphicsItem::init()
{
    metresPerPixel = 0.15;
    viewZoom = 1.0;
}

std::unique_ptr<tst_ipcGraphicsItem::Plan> tst_ipcGraphicsItem::showPlan(qreal zoom)
{
    auto plan = std::make_unique<Plan>();
    plan->scene.setSceneRect(-2000, -2000, 4000, 4000);
    plan->view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plan->view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plan->view.resize(800, 600);
    viewZoom = zoom;
    plan->view.setTransform(QTransform::fromScale(zoom, zoom));
    plan->view.centerOn(0, 0);
    plan->view.show();
    if (!QTest::qWaitForWindowExposed(&plan->view))
        return nullptr;
    return plan;
}

void tst_ipcGraphicsItem::bands_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<bool>("showD");
    QTest::addColumn<bool>("showR");
    QTest::addColumn<bool>("showI");
    // Each band as "inner,outer" distances; -1 for a hidden band.
    QTest::addColumn<int>("rangeInner");
    QTest::addColumn<int>("rangeOuter");
    QTest::addColumn<int>("recogInner");
    QTest::addColumn<int>("detectInner");
    QTest::addColumn<bool>("edges");

    const int hidden = -1;
    QTest::newRow("fire") << 0 << 10.0 << 30.0 << true << true << true
                          << int(Blind) << int(Coverage) << hidden << hidden << true;
    QTest::newRow("sized target") << 2 << 10.0 << 30.0 << true << true << true
                                  << int(Blind) << int(Coverage) << hidden << hidden << true;
    QTest::newRow("fire ignores D/R/I flags") << 0 << 10.0 << 30.0 << false << false << false
                                              << int(Blind) << int(Coverage) << hidden << hidden << true;
    QTest::newRow("DRI all") << 1 << 10.0 << 30.0 << true << true << true
                             << int(Blind) << int(Ident) << int(Ident) << int(Recog) << false;
    QTest::newRow("DRI without R") << 1 << 10.0 << 30.0 << true << false << true
                                   << int(Blind) << int(Ident) << hidden << int(Ident) << false;
    QTest::newRow("DRI without I") << 1 << 10.0 << 30.0 << true << true << false
                                   << hidden << hidden << int(Blind) << int(Recog) << false;
    QTest::newRow("DRI without I and R") << 1 << 10.0 << 30.0 << true << false << false
                                         << hidden << hidden << hidden << int(Blind) << false;
    QTest::newRow("DRI without D") << 1 << 10.0 << 30.0 << false << true << true
                                   << int(Blind) << int(Ident) << int(Ident) << hidden << false;
    QTest::newRow("DRI blind past I") << 1 << 10.0 << 5.0 << true << true << true
                                      << hidden << hidden << int(Blind) << int(Recog) << false;
    QTest::newRow("DRI blind past R") << 1 << 30.0 << 5.0 << true << true << true
                                      << hidden << hidden << hidden << int(Blind) << false;
    QTest::newRow("DRI blind past D") << 1 << 100.0 << 5.0 << true << true << true
                                      << hidden << hidden << hidden << hidden << false;
}

void tst_ipcGraphicsItem::bands()
{
    QFETCH(int, mode);
    QFETCH(double, height);
    QFETCH(double, pitch);
    QFETCH(bool, showD);
    QFETCH(bool, showR);
    QFETCH(bool, showI);
    QFETCH(int, rangeInner);
    QFETCH(int, rangeOuter);
    QFETCH(int, recogInner);
    QFETCH(int, detectInner);
    QFETCH(bool, edges);

    auto info = camera(mode, height, pitch);
    info->showDetection = showD;
    info->showRecognition = showR;
    info->showIdentification = showI;
    ipcGraphicsItem item(info);
    const ipcInfo &c = *info;
    const double s = metresPerPixel;

    QCOMPARE(item.blindSector()->outerRect(), circle(c.blindDistance / s));
    QVERIFY(item.blindSector()->innerRect().isEmpty());

    // Zoom 1 keeps these labels well apart, so a label shows exactly when
    // its band does.
    QCOMPARE(item.rangeSector()->isVisible(), rangeInner != -1);
    QCOMPARE(item.rangeLabel()->isVisible(), rangeInner != -1);
    if (rangeInner != -1) {
        QVERIFY(nearRect(item.rangeSector()->innerRect(), circle(metres(c, Dist(rangeInner)) / s)));
        QVERIFY(nearRect(item.rangeSector()->outerRect(), circle(metres(c, Dist(rangeOuter)) / s)));
    }
    const bool dri = mode == 1;
    QCOMPARE(item.recognitionSector()->isVisible(), recogInner != -1);
    QCOMPARE(item.recognitionLabel()->isVisible(), recogInner != -1);
    if (recogInner != -1) {
        QVERIFY(nearRect(item.recognitionSector()->innerRect(), circle(metres(c, Dist(recogInner)) / s)));
        QVERIFY(nearRect(item.recognitionSector()->outerRect(), circle(c.recognitionDistance / s)));
    }
    QCOMPARE(item.detectionSector()->isVisible(), detectInner != -1);
    QCOMPARE(item.detectionLabel()->isVisible(), detectInner != -1);
    if (detectInner != -1) {
        QVERIFY(nearRect(item.detectionSector()->innerRect(), circle(metres(c, Dist(detectInner)) / s)));
        QVERIFY(nearRect(item.detectionSector()->outerRect(), circle(c.detectionDistance / s)));
    }
    QCOMPARE(item.edgeLineLeft()->isVisible(), edges);
    QCOMPARE(item.edgeLineRight()->isVisible(), edges);
    QVERIFY(item.blindLabel()->isVisible());

    // Band colours are the record's with alpha 150.
    QColor range = mode == 0 ? c.fireColor : dri ? c.identificationColor : c.targetColor;
    range.setAlpha(150);
    QCOMPARE(item.rangeSector()->brush().color(), range);
    QColor recog = c.recognitionColor;
    recog.setAlpha(150);
    QCOMPARE(item.recognitionSector()->brush().color(), recog);

    QCOMPARE(item.nameLabel()->text(), QStringLiteral("No.3:Gate"));
    // Every figure carries its unit.
    QCOMPARE(item.blindLabel()->text(), QString::number(c.blindDistance, 'f', 1) + " m");
    if (dri) {
        QCOMPARE(item.rangeLabel()->text(), "I\n" + QString::number(c.identificationDistance, 'f', 1) + " m");
        QCOMPARE(item.recognitionLabel()->text(), "R\n" + QString::number(c.recognitionDistance, 'f', 1) + " m");
        QCOMPARE(item.detectionLabel()->text(), "D\n" + QString::number(c.detectionDistance, 'f', 1) + " m");
    } else {
        QCOMPARE(item.rangeLabel()->text(), QString::number(c.coverageDistance, 'f', 1) + " m\n"
                                                + QString::number(c.pixelsPerMetre, 'f', 1) + " PPM");
        // The dashed edges run on from the coverage to the working distance.
        const double work = mode == 0 ? c.fireDistance : c.targetDistance;
        QCOMPARE(item.edgeLineLeft()->line(), QLineF(c.coverageDistance / s, 0, work / s, 0));
    }
}

void tst_ipcGraphicsItem::halfAngleIsTruncated_data()
{
    QTest::addColumn<double>("fov");
    QTest::addColumn<int>("half");
    QTest::newRow("24.8") << 24.8 << 12;
    QTest::newRow("56") << 56.0 << 28;
    QTest::newRow("1.9") << 1.9 << 0;
}

void tst_ipcGraphicsItem::halfAngleIsTruncated()
{
    QFETCH(double, fov);
    QFETCH(int, half);
    auto info = camera(0);
    info->horizontalFov = fov;
    ipcGraphicsItem item(info);
    for (customEllipseItem *band : { item.blindSector(), item.rangeSector(),
                                     item.recognitionSector(), item.detectionSector() }) {
        QCOMPARE(band->startAngle(), -half * 16);
        QCOMPARE(band->spanAngle(), half * 32);
    }
    QCOMPARE(item.edgeLineLeft()->rotation(), qreal(-half));
    QCOMPARE(item.edgeLineRight()->rotation(), qreal(half));

    // The band is the pie of ±half around +x: just inside and just outside
    // the edge at half the radius.
    const double r = item.rangeSector()->outerRect().width() / 4;
    const double in = (half - 0.5) * M_PI / 180, out = (half + 0.5) * M_PI / 180;
    if (half > 0)
        QVERIFY(item.rangeSector()->shape().contains(QPointF(r * std::cos(in), r * std::sin(in))));
    QVERIFY(!item.rangeSector()->shape().contains(QPointF(r * std::cos(out), -r * std::sin(out))));
}

void tst_ipcGraphicsItem::updateDrawsTheRecordsFigures()
{
    auto info = camera(1);
    ipcGraphicsItem item(info);
    ipcInfo expected = *info;

    // The figures are the model's to compute; drawing leaves them as they are.
    info->installHeight = 20;
    expected.installHeight = 20;
    ThermalRangeCalculator::calculate(expected);
    *info = expected;
    item.updateItem();

    QCOMPARE(info->blindDistance, expected.blindDistance);
    QCOMPARE(info->identificationDistance, expected.identificationDistance);
    QVERIFY(nearRect(item.blindSector()->outerRect(), circle(expected.blindDistance / metresPerPixel)));
    QVERIFY(nearRect(item.rangeSector()->outerRect(), circle(expected.identificationDistance / metresPerPixel)));
}

void tst_ipcGraphicsItem::zoomDoesNotRecompute()
{
    auto info = camera(0);
    ipcGraphicsItem item(info);
    const QRectF band = item.rangeSector()->outerRect();
    info->blindDistance = 999;
    info->installHeight = 50;
    item.zoomChanged(0.2);
    item.zoomChanged(2.0);
    QCOMPARE(info->blindDistance, 999.0);
    QCOMPARE(item.rangeSector()->outerRect(), band);
}

void tst_ipcGraphicsItem::scaleChangeRescalesAndZeroScaleStaysFinite()
{
    auto info = camera(1);
    ipcGraphicsItem item(info);
    const double w = item.detectionSector()->outerRect().width();
    metresPerPixel = 0.3;
    item.setMetresPerPixel(metresPerPixel);
    item.updateItem();
    QVERIFY(std::fabs(item.detectionSector()->outerRect().width() - w / 2) < 1e-6);

    metresPerPixel = 0;
    item.setMetresPerPixel(metresPerPixel);
    item.updateItem();
    for (customEllipseItem *band : { item.blindSector(), item.rangeSector(),
                                     item.recognitionSector(), item.detectionSector() }) {
        const QRectF r = band->outerRect();
        QVERIFY(std::isfinite(r.x()) && std::isfinite(r.width()));
        QCOMPARE(r.width(), 0.0);
    }
    const QRectF b = item.sceneBoundingRect();
    QVERIFY(std::isfinite(b.x()) && std::isfinite(b.width()));
    for (QGraphicsSimpleTextItem *label : { item.rangeLabel(), item.recognitionLabel(), item.detectionLabel() })
        QVERIFY(std::isfinite(label->pos().x()));
}

void tst_ipcGraphicsItem::labelsTidyWhenZoomingOut_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("fire") << 0;
    QTest::newRow("sized target") << 2;
}

void tst_ipcGraphicsItem::labelsTidyWhenZoomingOut()
{
    QFETCH(int, mode);
    ipcGraphicsItem item(camera(mode));
    QVERIFY(item.blindLabel()->isVisible());
    QVERIFY(item.rangeLabel()->isVisible());
    QVERIFY(!item.blindLabel()->collidesWithItem(item.rangeLabel()));

    // Texts keep their screen size while the coverage shrinks, until the two
    // labels meet: then neither is shown.
    viewZoom = 0.05;
    item.zoomChanged(viewZoom);
    QVERIFY(!item.blindLabel()->isVisible());
    QVERIFY(!item.rangeLabel()->isVisible());

    viewZoom = 1.0;
    item.zoomChanged(viewZoom);
    QVERIFY(item.blindLabel()->isVisible());
    QVERIFY(item.rangeLabel()->isVisible());

    // Each range text keeps its right edge on its band's outer edge.
    const QRectF r = item.rangeLabel()->mapRectToParent(item.rangeLabel()->boundingRect());
    QVERIFY(std::fabs(r.right() - item.rangeSector()->outerRect().right()) < 1.0);
}

void tst_ipcGraphicsItem::hiddenBandLabelHidesNothing()
{
    // Mode 1 at a coarse scale: the I and R labels would overlap and the
    // outer D band is far enough away. The R label gives way to the I label;
    // with the I band hidden, its label must not push the R label (or the
    // blind label) away.
    metresPerPixel = 0.6;
    auto info = camera(1);
    ipcGraphicsItem item(info);
    item.setMetresPerPixel(metresPerPixel);
    item.updateItem();
    viewZoom = 0.5;
    item.zoomChanged(viewZoom);
    QVERIFY(item.rangeLabel()->collidesWithItem(item.recognitionLabel()));
    QVERIFY(item.rangeLabel()->isVisible() != item.blindLabel()->collidesWithItem(item.rangeLabel()));
    QVERIFY(!item.recognitionLabel()->isVisible());
    QVERIFY(item.detectionLabel()->isVisible());

    info->showIdentification = false;
    ThermalRangeCalculator::calculate(*info);
    item.updateItem();
    item.zoomChanged(viewZoom);
    QVERIFY(item.rangeLabel()->collidesWithItem(item.recognitionLabel()));
    QVERIFY(!item.rangeLabel()->isVisible());
    QVERIFY(item.recognitionLabel()->isVisible());
    QVERIFY(item.blindLabel()->isVisible());
}

void tst_ipcGraphicsItem::constantScreenSize_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("angle");
    QTest::newRow("0.512") << 0.512 << 0.0;
    QTest::newRow("1, turned 90") << 1.0 << 90.0;
    QTest::newRow("3.05, turned 200") << 3.05 << 200.0;
    QTest::newRow("0.069, turned 45") << 0.069 << 45.0;
}

void tst_ipcGraphicsItem::constantScreenSize()
{
    QFETCH(double, zoom);
    QFETCH(double, angle);
    auto info = camera(0);
    info->horizontalAngle = angle;
    viewZoom = zoom;
    ipcGraphicsItem item(info);
    item.setPos(100, 50);
    item.zoomChanged(zoom);
    item.setFocused(true);
    QCOMPARE(item.rotation(), angle);

    const double k = 1.0 / zoom;
    const QSizeF icon = item.cameraIcon()->pixmap().size();
    const QRectF iconRect = item.cameraIcon()->sceneBoundingRect();
    QVERIFY(std::fabs(iconRect.center().x() - 100) < 1e-6 && std::fabs(iconRect.center().y() - 50) < 1e-6);
    if (int(angle) % 90 == 0)
        QVERIFY(std::fabs(iconRect.width() - icon.width() * k) < 1e-6);

    // The handle stays 40 screen pixels behind the camera.
    const QPointF handle = item.rotationHandle()->sceneBoundingRect().center();
    QVERIFY(std::fabs(QLineF(QPointF(100, 50), handle).length() - 40 * k) < 1e-6);

    // The name label is upright, centred under the icon, 10 pixels below it.
    const QGraphicsSimpleTextItem *name = item.nameLabel();
    QCOMPARE(screenAngle(name), 0.0);
    const QRectF nameRect = name->sceneBoundingRect();
    QVERIFY(std::fabs(nameRect.center().x() - 100) < 1e-6);
    QVERIFY(std::fabs(nameRect.top() - (50 + (int(icon.height()) / 2 + 10) * k)) < 1e-6);
    QVERIFY(std::fabs(nameRect.height() - name->boundingRect().height() * k) < 1e-6);

    // The blind distance starts clear of the icon, which it would otherwise
    // cover when zoomed out.
    const QRectF blindInItem = item.blindLabel()->mapRectToParent(item.blindLabel()->boundingRect());
    const QRectF iconInItem = item.cameraIcon()->mapRectToParent(item.cameraIcon()->boundingRect());
    QVERIFY2(blindInItem.left() >= iconInItem.right(), qPrintable(QString::number(blindInItem.left())));

    // Only icon and handle make up the item's area; the handle counts while
    // hidden too.
    item.setFocused(false);
    QVERIFY(item.contains(QPointF(0, 0)));
    QVERIFY(item.contains(item.mapFromScene(handle)));
    QVERIFY(!item.contains(QPointF(icon.width() / 2 * k + 1, 0)));
    QVERIFY(!item.contains(QPointF(0, icon.height() / 2 * k + 1)));
}

void tst_ipcGraphicsItem::rotationDragWritesAngle_data()
{
    QTest::addColumn<QPointF>("mouse");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("textAngle");
    // The handle follows the mouse; the camera looks away from it. A camera
    // looking left gets its texts turned back the right way up.
    QTest::newRow("mouse right") << QPointF(60, 0) << 180.0 << 0.0;
    // Looking down the band's text would read top to bottom: it is turned
    // over to read bottom to top.
    QTest::newRow("mouse above") << QPointF(0, -60) << 90.0 << 270.0;
    QTest::newRow("mouse left") << QPointF(-60, 0) << 0.0 << 0.0;
    QTest::newRow("mouse below") << QPointF(0, 60) << 270.0 << 270.0;
    QTest::newRow("mouse above right") << QPointF(60, -60) << 135.0 << 315.0;
}

void tst_ipcGraphicsItem::rotationDragWritesAngle()
{
    QFETCH(QPointF, mouse);
    QFETCH(double, angle);
    QFETCH(double, textAngle);

    auto plan = showPlan(1.0);
    QVERIFY(plan);
    auto info = camera(1);
    info->horizontalAngle = 30;
    auto *item = new ipcGraphicsItem(info);
    plan->scene.addItem(item);
    item->updateItem();
    item->setFocused(true);
    QSignalSpy changed(item, &GraphicsItemBase::itemChanged);

    const QPointF handle = item->rotationHandle()->sceneBoundingRect().center();
    drag(&plan->view, handle, mouse);

    QCOMPARE(changed.count(), 1);
    // The item turns; the record turns with the undo step the view makes of
    // the drag (the view's tests), not behind the plan's back.
    QCOMPARE(info->horizontalAngle, 30.0);
    QCOMPARE(item->rotation(), angle);
    QCOMPARE(item->pos(), QPointF(0, 0));
    for (QGraphicsSimpleTextItem *label : { item->blindLabel(), item->rangeLabel(),
                                            item->recognitionLabel(), item->detectionLabel() })
        QVERIFY2(std::fabs(screenAngle(label) - textAngle) < 1e-6, qPrintable(label->text()));
    QCOMPARE(screenAngle(item->nameLabel()), 0.0);
}

void tst_ipcGraphicsItem::panelAngleKeepsTextFlip()
{
    auto plan = showPlan(1.0);
    QVERIFY(plan);
    auto info = camera(0);
    auto *item = new ipcGraphicsItem(info);
    plan->scene.addItem(item);
    QSignalSpy changed(item, &GraphicsItemBase::itemChanged);

    // Set through the panel, the camera turns and its texts turn over with
    // it, as they do when it is turned by its handle: never upside down.
    for (qreal angle : { 180.0, 135.0, 225.0, 90.0 }) {
        info->horizontalAngle = angle;
        item->updateItem();
        QCOMPARE(item->rotation(), angle);
        const qreal reads = screenAngle(item->rangeLabel());
        QVERIFY2(reads <= 90.0 + 1e-9 || reads >= 270.0 - 1e-9, qPrintable(QString::number(reads)));
    }
    QCOMPARE(changed.count(), 0);

    // Dragged round to 180° and set back to 0° through the panel: the texts
    // read left to right again, no flip is left behind.
    item->setFocused(true);
    drag(&plan->view, item->rotationHandle()->sceneBoundingRect().center(), QPointF(60, 0));
    QCOMPARE(screenAngle(item->rangeLabel()), 0.0);
    info->horizontalAngle = 0;
    item->updateItem();
    QCOMPARE(item->rotation(), 0.0);
    QCOMPARE(screenAngle(item->rangeLabel()), 0.0);
    item->setTextFlip(180);
    QCOMPARE(screenAngle(item->rangeLabel()), 0.0);
    // The flipped text still sits at its band's edge.
    const QRectF r = item->rangeLabel()->mapRectToParent(item->rangeLabel()->boundingRect());
    QVERIFY(std::fabs(r.right() - item->rangeSector()->outerRect().right()) < 1.0);
}

void tst_ipcGraphicsItem::moveByIconOnly()
{
    const qreal zoom = 0.512;
    auto plan = showPlan(zoom);
    QVERIFY(plan);
    auto info = camera(0);
    auto *item = new ipcGraphicsItem(info);
    plan->scene.addItem(item);
    QSignalSpy focus(item, &GraphicsItemBase::focusSig);
    QSignalSpy changed(item, &GraphicsItemBase::itemChanged);

    // A press on a band or a label is not the camera's.
    const QPointF band(item->rangeSector()->outerRect().right() * 0.6, 0);
    drag(&plan->view, band, band + QPointF(100, 100));
    const QPointF label = item->rangeLabel()->sceneBoundingRect().center();
    drag(&plan->view, label, label + QPointF(100, 100));
    QCOMPARE(item->pos(), QPointF(0, 0));
    QCOMPARE(focus.count(), 0);
    QVERIFY(!item->rotationHandle()->isVisible());

    // The hidden handle cannot be grabbed either.
    const QPointF handle = item->rotationHandle()->sceneBoundingRect().center();
    drag(&plan->view, handle, QPointF(300, 0));
    QCOMPARE(item->rotation(), 0.0);

    // The icon moves it, and the handle shows.
    drag(&plan->view, QPointF(0, 0), QPointF(200, 100));
    QCOMPARE(focus.count(), 1);
    QVERIFY(item->rotationHandle()->isVisible());
    QVERIFY(QLineF(item->pos(), QPointF(200, 100)).length() < 2 / zoom);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(info->horizontalAngle, 0.0);
}

void tst_ipcGraphicsItem::bandsLieBelowEverythingElse()
{
    // Two cameras looking at each other, each standing in the other's range
    // band, and a line across both coverages. The one placed last used to
    // lay its translucent bands over the first one's icon and texts.
    QGraphicsScene scene(-150, -150, 800, 300);
    auto *west = new ipcGraphicsItem(camera(0));
    scene.addItem(west);
    const qreal inner = west->rangeSector()->innerRect().right();
    const qreal outer = west->rangeSector()->outerRect().right();
    const qreal apart = (inner + outer) / 2;
    QVERIFY(apart + 100 < scene.sceneRect().right());
    auto eastInfo = camera(0);
    eastInfo->horizontalAngle = 180;
    auto *east = new ipcGraphicsItem(eastInfo);
    scene.addItem(east);
    east->setPos(apart, 0);
    auto *line = new lineGraphicsItem;
    line->setLine(QPointF(-100, -20), QPointF(apart + 100, 20));
    scene.addItem(line);
    QVERIFY(west->rangeSector()->contains(west->rangeSector()->mapFromScene(east->pos())));
    QVERIFY(east->rangeSector()->contains(east->rangeSector()->mapFromScene(west->pos())));

    const QImage withBands = renderScene(scene, Qt::white);
    for (ipcGraphicsItem *item : { west, east })
        item->coverageItem()->setVisible(false);
    const QImage bare = renderScene(scene, Qt::white);
    const QImage bareOnBlack = renderScene(scene, Qt::black);

    // Wherever icons, texts and the line are opaque, the bands change
    // nothing; the bands do show everywhere else in their area.
    int opaque = 0, banded = 0;
    for (int y = 0; y < bare.height(); ++y) {
        for (int x = 0; x < bare.width(); ++x) {
            const QRgb b = bare.pixel(x, y);
            if (b == bareOnBlack.pixel(x, y)) {
                ++opaque;
                QVERIFY2(withBands.pixel(x, y) == b, qPrintable(QStringLiteral("covered at %1,%2").arg(x).arg(y)));
            } else if (withBands.pixel(x, y) != b) {
                ++banded;
            }
        }
    }
    // Both icons (30 x 30, mostly opaque), the texts and the line.
    QVERIFY2(opaque > 2 * 400, qPrintable(QString::number(opaque)));
    QVERIFY(banded > 10000);
    for (ipcGraphicsItem *item : { west, east }) {
        const QPoint icon = item->cameraIcon()->sceneBoundingRect().center().toPoint()
            - scene.sceneRect().topLeft().toPoint();
        QCOMPARE(bare.pixel(icon), bareOnBlack.pixel(icon));
    }
}

void tst_ipcGraphicsItem::coverageFollowsTheCamera()
{
    QGraphicsScene scene(-2000, -2000, 4000, 4000);
    auto *item = new ipcGraphicsItem(camera(1));
    ipcCoverageItem *coverage = item->coverageItem();
    QCOMPARE(coverage->camera(), item);
    QCOMPARE(item->rangeSector()->parentItem(), static_cast<QGraphicsItem *>(coverage));
    QVERIFY(coverage->scene() == nullptr);

    // Into the scene, moved and turned: the bands go along.
    scene.addItem(item);
    QCOMPARE(coverage->scene(), &scene);
    item->setPos(120, -40);
    item->setRotation(75);
    QCOMPARE(coverage->sceneTransform(), item->sceneTransform());
    const QPointF edge(item->rangeSector()->outerRect().right(), 0);
    QVERIFY(QLineF(item->rangeSector()->mapToScene(edge), item->mapToScene(edge)).length() < 1e-9);
    QVERIFY(coverage->zValue() < item->zValue());

    // A drag on the icon moves them together too.
    auto plan = showPlan(1.0);
    QVERIFY(plan);
    auto *dragged = new ipcGraphicsItem(camera(0));
    plan->scene.addItem(dragged);
    drag(&plan->view, QPointF(0, 0), QPointF(150, 90));
    QVERIFY(dragged->pos() != QPointF(0, 0));
    QCOMPARE(dragged->coverageItem()->pos(), dragged->pos());

    item->setVisible(false);
    QVERIFY(!item->rangeSector()->isVisible());
    item->setVisible(true);
    QVERIFY(item->rangeSector()->isVisible());

    // Out of the scene and deleted: no bands stay behind.
    scene.removeItem(item);
    QVERIFY(coverage->scene() == nullptr);
    scene.addItem(item);
    delete item;
    for (QGraphicsItem *left : scene.items())
        QVERIFY(left->type() != ipcCoverageItem::Type);

    // A scene going down with cameras on it takes everything once.
    auto doomed = std::make_unique<QGraphicsScene>();
    for (int i = 0; i < 3; ++i)
        doomed->addItem(new ipcGraphicsItem(camera(i)));
    doomed.reset();
}

void tst_ipcGraphicsItem::labelPicturesMatchTheText_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("zoom");
    QTest::newRow("upright") << 0.0 << 1.0;
    QTest::newRow("turned, zoomed out") << 33.0 << 0.512;
    QTest::newRow("upside down, zoomed in") << 180.0 << 2.44;
}

void tst_ipcGraphicsItem::labelPicturesMatchTheText()
{
    QFETCH(double, angle);
    QFETCH(double, zoom);
    // A label keeps a picture of what it drew; it must look as the text
    // drawn directly, and follow every change of text, colour and turn.
    QGraphicsScene scene(-150, -150, 300, 300);
    QGraphicsRectItem holder(QRectF(0, 0, 1, 1));
    holder.setPen(Qt::NoPen);
    scene.addItem(&holder);
    holder.setRotation(angle);
    QFont font;
    font.setPixelSize(15);
    planLabelItem *label = new planLabelItem(QStringLiteral("R\n117.3"), &holder);
    QGraphicsSimpleTextItem *plain = new QGraphicsSimpleTextItem(&holder);
    for (QGraphicsSimpleTextItem *text : { static_cast<QGraphicsSimpleTextItem *>(label), plain }) {
        text->setFont(font);
        text->setPos(-20.3, 10.6);
        text->setScale(1 / zoom);
    }
    qreal shownZoom = zoom;

    auto render = [&](QGraphicsSimpleTextItem *shown) {
        label->setVisible(shown == label);
        plain->setVisible(shown == plain);
        QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const qreal half = 150 / shownZoom;
        scene.render(&painter, QRectF(image.rect()), QRectF(-half, -half, 2 * half, 2 * half));
        return image;
    };
    // Ink of an image (how dark it is in all) and where its centre lies.
    struct Ink {
        double amount = 0, x = 0, y = 0;
    };
    auto inkOf = [](const QImage &image) {
        Ink ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const double dark = 255 - qGray(image.pixel(x, y));
                ink.amount += dark;
                ink.x += dark * x;
                ink.y += dark * y;
            }
        }
        if (ink.amount > 0) {
            ink.x /= ink.amount;
            ink.y /= ink.amount;
        }
        return ink;
    };
    // Drawn at the same place, the picture gives the text's own pixels. Put
    // back after a move by a fraction of a pixel, its edges are shaded for
    // the old fraction: then the same text must still sit within half a
    // pixel (each way) of where it belongs.
    auto compare = [&](const char *step, bool moved = false) {
        plain->setText(label->text());
        plain->setBrush(label->brush());
        const QImage direct = render(plain);
        const QImage fromPicture = render(label);
        const QImage again = render(label);
        QVERIFY2(again == fromPicture, step);
        const Ink a = inkOf(direct), b = inkOf(fromPicture);
        QVERIFY2(a.amount > 5000, step);
        if (moved) {
            QVERIFY2(std::fabs(a.amount - b.amount) < 0.03 * a.amount, step);
            // Half a pixel in each direction at most: the picture keeps
            // to the device grid.
            QVERIFY2(QLineF(a.x, a.y, b.x, b.y).length() < 0.75,
                     qPrintable(QStringLiteral("%1: %2").arg(step).arg(QLineF(a.x, a.y, b.x, b.y).length())));
            return;
        }
        int inked = 0, differing = 0;
        for (int y = 0; y < direct.height(); ++y) {
            for (int x = 0; x < direct.width(); ++x) {
                inked += direct.pixel(x, y) != qRgb(255, 255, 255);
                differing += maxChannelDifference(direct.pixel(x, y), fromPicture.pixel(x, y)) > 24;
            }
        }
        QVERIFY2(differing * 50 <= inked, qPrintable(QStringLiteral("%1: %2 of %3").arg(step).arg(differing).arg(inked)));
    };

    compare("first paint");
    label->setText(QStringLiteral("D\n391.0"));
    compare("new text");
    label->setBrush(QColor(200, 30, 30));
    compare("new colour");
    holder.setRotation(angle + 90);
    compare("turned");
    // Moved by a fraction of a pixel and zoomed: the same picture serves.
    holder.setPos(0.4, 0.3);
    shownZoom = zoom * 1.25;
    for (QGraphicsSimpleTextItem *text : { static_cast<QGraphicsSimpleTextItem *>(label), plain })
        text->setScale(1 / (zoom * 1.25));
    compare("moved and zoomed", true);
}

QTEST_MAIN(tst_ipcGraphicsItem)
#include "tst_ipcgraphicsitem.moc"
