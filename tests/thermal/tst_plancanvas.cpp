// SPDX-License-Identifier: GPL-3.0-or-later
#include "planCanvas.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Checks the arithmetic and bookkeeping of a cached plan picture, without a window. A view
// transform is split into a key (zoom plus the fraction of a pixel) and a whole-pixel shift, so a
// pan by whole pixels can reuse the picture. The canvas holds an image of one area in plan pixels,
// which are scene coordinates times zoom plus fraction, with the shift left out. Reset, markValid,
// invalidate and moveArea decide which part of that area still has to be painted.
class tst_PlanCanvas : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void changeMarksOnlyItsPixels();
    void movingKeepsThePicture();
    void mappingBetweenZooms();
};

void tst_PlanCanvas::split_data()
{
    QTest::addColumn<QTransform>("view");
    QTest::addColumn<bool>("cached");
    QTest::addColumn<QPointF>("fraction");
    QTest::addColumn<QPoint>("shift");

    QTest::newRow("plain") << QTransform() << true << QPointF(0, 0) << QPoint(0, 0);
    // The shift is rounded down, not towards zero, so the fraction stays in 0 to 1: -3.5 becomes
    // -4 and 0.5.
    QTest::newRow("moved by fractions") << QTransform::fromTranslate(10.25, -3.5) << true << QPointF(0.25, 0.5)
                                        << QPoint(10, -4);
    QTest::newRow("zoomed and moved")
        << QTransform(0.512, 0, 0, 0.512, 399.75, 299) << true << QPointF(0.75, 0) << QPoint(399, 299);
    QTest::newRow("turned") << QTransform().rotate(30) << false << QPointF() << QPoint();
    QTest::newRow("mirrored") << QTransform::fromScale(-1, 1) << false << QPointF() << QPoint();
    QTest::newRow("not finite") << QTransform(std::numeric_limits<qreal>::quiet_NaN(), 0, 0, 1, 0, 0) << false
                                << QPointF() << QPoint();
    // Finite, but 1e12 does not fit the int coordinates of a QPoint.
    QTest::newRow("far off") << QTransform::fromTranslate(1e12, 0) << false << QPointF() << QPoint();
}

void tst_PlanCanvas::split()
{
    QFETCH(QTransform, view);
    QFETCH(bool, cached);
    QFETCH(QPointF, fraction);
    QFETCH(QPoint, shift);
    planCanvas::Key key;
    QPoint whole;
    QCOMPARE(planCanvas::split(view, &key, &whole), cached);
    // Rows that cannot be cached carry empty placeholders for fraction and shift, so there is
    // nothing further to compare.
    if (!cached)
        return;
    QCOMPARE(key.fx, fraction.x());
    QCOMPARE(key.fy, fraction.y());
    QCOMPARE(whole, shift);
    // A pan by whole pixels keeps the key.
    planCanvas::Key panned;
    QVERIFY(planCanvas::split(view * QTransform::fromTranslate(-37, 12), &panned, &whole));
    QVERIFY(panned.sameAs(key));
    QCOMPARE(whole, shift + QPoint(-37, 12));
}

void tst_PlanCanvas::changeMarksOnlyItsPixels()
{
    planCanvas canvas;
    planCanvas::Key key;
    QPoint shift;
    QVERIFY(planCanvas::split(QTransform(0.5, 0, 0, 0.5, 0.5, 0), &key, &shift));
    const QRect area(-100, -100, 400, 300);
    canvas.reset(key, area);
    QVERIFY(canvas.missing(area) == QRegion(area));
    canvas.markValid(area);
    QVERIFY(canvas.missing(area).isEmpty());

    // Scene (100, 40)-(140, 60) lies on plan pixels 50.5-70.5 by 20-30.
    canvas.invalidate(QRectF(100, 40, 40, 20));
    const QRect lost = canvas.missing(area).boundingRect();
    // Pixels touched only in part count as lost: 50.5 to 70.5 takes columns 50 to 70, hence a
    // width of 21.
    QVERIFY(lost.contains(QRect(50, 20, 21, 10)));
    // A few pixels of margin around the change are accepted, but not the loss of the whole area.
    QVERIFY(QRect(46, 16, 30, 20).contains(lost));

    // Beyond the area nothing is kept, so nothing is lost; a broken
    // rectangle loses everything rather than anything at random.
    canvas.invalidate(QRectF(5000, 5000, 10, 10));
    QCOMPARE(canvas.missing(area).boundingRect(), lost);
    canvas.invalidate(QRectF(0, 0, std::numeric_limits<qreal>::infinity(), 1));
    QVERIFY(canvas.missing(area) == QRegion(area));
}

void tst_PlanCanvas::movingKeepsThePicture()
{
    planCanvas canvas;
    canvas.reset(planCanvas::Key{ 1, 1, 0, 0 }, QRect(0, 0, 100, 80));
    canvas.image().fill(qRgb(10, 20, 30));
    canvas.image().setPixel(60, 40, qRgb(200, 0, 0));
    // Only what is valid before the move can stay valid after it.
    canvas.markValid(QRect(0, 0, 100, 80));

    canvas.moveArea(QRect(40, 20, 100, 80));
    QCOMPARE(canvas.area(), QRect(40, 20, 100, 80));
    // The same plan pixel, now 40 and 20 pixels further into the image.
    QCOMPARE(canvas.image().pixel(20, 20), qRgb(200, 0, 0));
    QCOMPARE(canvas.image().pixel(59, 59), qRgb(10, 20, 30));
    // Old and new areas share 60 by 60 pixels; the strips to the right and below are left to
    // paint.
    QVERIFY(canvas.missing(canvas.area()) == QRegion(QRect(40, 20, 100, 80)) - QRegion(QRect(40, 20, 60, 60)));
}

void tst_PlanCanvas::mappingBetweenZooms()
{
    planCanvas canvas;
    canvas.reset(planCanvas::Key{ 0.5, 0.5, 0.25, 0 }, QRect(-10, -10, 100, 100));
    const planCanvas::Key next{ 0.625, 0.625, 0.5, 0.75 };
    // A scene point seen through both keys.
    const QPointF scene(37, -11);
    const QPointF here(scene.x() * 0.5 + 0.25, scene.y() * 0.5);
    const QPointF there(scene.x() * 0.625 + 0.5, scene.y() * 0.625 + 0.75);
    // Worked through: (18.75, -5.5) at the old zoom lands on (23.625, -6.125) at the new one.
    const QPointF mapped = canvas.planToPlan(next).map(here);
    QVERIFY(std::fabs(mapped.x() - there.x()) < 1e-9);
    QVERIFY(std::fabs(mapped.y() - there.y()) < 1e-9);
    // And the image's own pixels.
    const QPointF pixel = canvas.sceneToImage().map(scene);
    // The area starts at (-10, -10), so image pixels are plan pixels plus 10.
    QCOMPARE(pixel, here + QPointF(10, 10));
    // toScene takes plan pixels, not image pixels: column 18 begins at scene x 35.5.
    QCOMPARE(canvas.toScene(QRect(QPoint(int(here.x()), 0), QSize(1, 1))).left(),
             (int(here.x()) - 0.25) / 0.5);
}

QTEST_MAIN(tst_PlanCanvas)
#include "tst_plancanvas.moc"
