// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontSet.h"
#include "SceneDiagram.h"

#include "CoverageEngine.h"
#include "LanguageTable.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Licence-plate capture whose recommended range fits in the view.
sceneParam plateExample()
{
    sceneParam p;
    p.modelType = 2;
    p.plateType = 1;
    p.minPixels = 60;
    p.maxPixels = 150;
    p.resolutionWidth = 1920;
    p.resolutionHeight = 1080;
    p.pitchAngle = 10;
    p.focalLength = 10;
    p.sensorWidth = 5.568;
    p.sensorHeight = 3.132;
    p.poleHeight = 3.5;
    p.laneCount = 2;
    p.laneWidth = 3.75;
    return p;
}

sceneParam sideExample()
{
    sceneParam p = plateExample();
    p.sideMount = true;
    p.horizontalAngle = 10;
    p.laneCount = 3;
    return p;
}

// Plate capture looking so steeply down that the view ends after 9 m and
// the range lies beyond it: nothing is drawn on the far part of the road.
sceneParam steepPlate()
{
    sceneParam p = plateExample();
    p.pitchAngle = 30;
    return p;
}

sceneParam faceExample()
{
    sceneParam p = plateExample();
    p.modelType = 1;
    p.targetHeight = 1.6;
    p.pitchAngle = 15;
    p.focalLength = 12;
    p.minPixels = 80;
    p.maxPixels = 320;
    return p;
}

// General camera assessed at 40 m.
sceneParam generalExample()
{
    sceneParam p = plateExample();
    p.modelType = 3;
    p.minPixels = 120;
    p.maxPixels = 320;
    p.focalLength = 12;
    p.sensorWidth = 5.088;
    p.sensorHeight = 2.862;
    p.poleHeight = 2.5;
    p.targetHeight = 1.6;
    p.captureDistance = 40;
    p.laneCount = 1;
    return p;
}

template<typename Change>
sceneParam with(sceneParam p, Change change)
{
    change(p);
    return p;
}

// One repaint as the widget does it: compute, then draw on a white widget.
struct Render
{
    QImage image;
    CoverageResult result;
};

Render render(SceneDiagram &diagram, CoverageEngine &engine, const sceneParam &p,
              const QSize &size = QSize(1280, 720), double scale = 1.0,
              const QString &language = QStringLiteral("ENU"))
{
    Render r;
    r.result = engine.compute(p);
    r.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    r.image.fill(Qt::white);
    QPainter painter(&r.image);
    diagram.paint(painter, size, scale, p, r.result, language);
    return r;
}

Render render(const sceneParam &p, const QSize &size = QSize(1280, 720), double scale = 1.0,
              const QString &language = QStringLiteral("ENU"))
{
    SceneDiagram diagram;
    CoverageEngine engine;
    return render(diagram, engine, p, size, scale, language);
}

QColor over(const QColor &top, const QColor &below)
{
    const double a = top.alphaF();
    return QColor(int(top.red() * a + below.red() * (1 - a) + 0.5),
                  int(top.green() * a + below.green() * (1 - a) + 0.5),
                  int(top.blue() * a + below.blue() * (1 - a) + 0.5));
}

bool near(const QColor &a, const QColor &b, int tolerance = 4)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Share of the pixels of a 15 x 15 patch around at that show the colour. A
// patch rather than one pixel, so that a label or line crossing the spot
// does not decide the outcome.
double share(const QImage &image, const QPointF &at, const QColor &color)
{
    int hits = 0, total = 0;
    for (int dy = -7; dy <= 7; dy += 2) {
        for (int dx = -7; dx <= 7; dx += 2) {
            const QPoint p = at.toPoint() + QPoint(dx, dy);
            if (!image.rect().contains(p))
                continue;
            ++total;
            if (near(image.pixelColor(p), color))
                ++hits;
        }
    }
    return total ? double(hits) / total : 0;
}

// The range and dimension colours, also where antialiasing mixes them with
// the dark ground.
bool cyanish(const QColor &c)
{
    return c.blue() - c.red() > 80 && c.green() - c.red() > 60;
}

bool cyanishAround(const QImage &image, const QPointF &at)
{
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            if (cyanish(image.pixelColor(at.toPoint() + QPoint(dx, dy))))
                return true;
        }
    }
    return false;
}

const QColor ground(75, 88, 99);
const QColor road(39, 49, 58);
const QColor boxOuter(146, 160, 170);

// A point on the ground lateral metres to the right of the axis from origin
// (negative: to the left), distance metres along the road.
QPointF groundPoint(const GroundLayout &g, const QPointF &origin, double distance, double lateral)
{
    const GroundLine line = g.mapToGround(origin, 2 * std::fabs(lateral), distance);
    return QPointF(lateral < 0 ? line.left : line.right);
}

// The point where the side-mounted camera stands.
QPointF sideCamera(const GroundLayout &g, const sceneParam &p)
{
    return QPointF(g.mapToGround(g.cameraPoint, p.laneCount * p.laneWidth, 0, true).right);
}

int iconHeight(double poleHeight, double scale)
{
    return int(120 * SceneDiagram::poleFactor(poleHeight) * scale);
}

} // namespace

class tst_SceneDiagram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void groundLayout();
    void mapping();
    void zoneColours_data();
    void zoneColours();
    void captureLine_data();
    void captureLine();
    void laneMarkings_data();
    void laneMarkings();
    void labelTexts_data();
    void labelTexts();
    void earlyError();
    void earlySideMountError();
    void infoBoxWidth_data();
    void infoBoxWidth();
    void poleFactor_data();
    void poleFactor();
    void tooltips();
    void degenerateInputs_data();
    void degenerateInputs();
    void labelsClear_data();
    void labelsClear();
    void linesStopShortOfLabels();
    void figuresFollowFactor_data();
    void figuresFollowFactor();
};

void tst_SceneDiagram::initTestCase()
{
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    QVERIFY(LanguageTable::count() >= 161);
}

void tst_SceneDiagram::cleanupTestCase()
{
    LanguageTable::release();
}

void tst_SceneDiagram::groundLayout()
{
    const GroundLayout g = GroundLayout::forSize(800, 600);
    QCOMPARE(g.groundLeft, QPoint(50, 240));
    QCOMPARE(g.groundTop, QPoint(320, 25));
    QCOMPARE(g.groundRight, QPoint(750, 360));
    QCOMPARE(g.groundBottom, QPoint(480, 575));
    QCOMPARE(g.cameraPoint, QPoint(615, 467));
    QCOMPARE(g.farPoint, QPoint(185, 132));
    QVERIFY(std::fabs(g.depthAxisPx - 545.09) < 0.005);
    QVERIFY(std::fabs(g.widthAxisPx - 345.14) < 0.005);
    QVERIFY(std::fabs(g.depthAngle - std::atan(335.0 / 430.0)) < 1e-12);
    QVERIFY(std::fabs(g.widthAngle - std::atan(215.0 / 270.0)) < 1e-12);
    QCOMPARE(g.polygon(), QPolygon({g.groundLeft, g.groundBottom, g.groundRight, g.groundTop}));
}

void tst_SceneDiagram::mapping()
{
    GroundLayout g = GroundLayout::forSize(800, 600);
    g.depthExtent = 50;
    g.widthExtent = 30;
    g.sensorWidth = 5.568;
    g.focalLength = 10;

    auto close = [](const QPoint &a, const QPoint &b) { return (a - b).manhattanLength() <= 2; };

    // The full width at the foot of the pole is the near edge of the ground,
    // the full depth reaches the far end of the road axis.
    const GroundLine nearEdge = g.mapToGround(g.cameraPoint, 30, 0);
    QVERIFY(close(nearEdge.left, g.groundBottom));
    QVERIFY(close(nearEdge.right, g.groundRight));
    QCOMPARE(nearEdge.centre, g.cameraPoint);
    QVERIFY(close(g.mapToGround(g.cameraPoint, 0, 50).centre, g.farPoint));

    // Clamped: beyond the depth extent the line is the view at the extent.
    const GroundLine clamped = g.corners(3, 80);
    const GroundLine atExtent = g.mapToGround(g.cameraPoint, 50 * 5.568 / 10, 50);
    QCOMPARE(clamped.left, atExtent.left);
    QCOMPARE(clamped.right, atExtent.right);
    const GroundLine unclamped = g.mapToGround(g.cameraPoint, 3, 80);
    QVERIFY(unclamped.centre.x() < g.groundLeft.x());

    // The lateral scale narrows widths, not depths.
    g.lateralScale = 0.5;
    const GroundLine narrowed = g.mapToGround(g.cameraPoint, 30, 0);
    QVERIFY(close(narrowed.right, (g.cameraPoint + g.groundRight) / 2));

    // Nothing to map to: every point stays at the origin.
    GroundLayout empty = GroundLayout::forSize(800, 600);
    const GroundLine none = empty.mapToGround(empty.cameraPoint, 10, 10, true);
    QCOMPARE(none.left, empty.cameraPoint);
    QCOMPARE(none.right, empty.cameraPoint);
    QCOMPARE(none.centre, empty.cameraPoint);

    // A pan close to 90 degrees asks for an absurd width; the ends stay
    // finite and still run along the width axis.
    const GroundLine wide = g.mapToGround(g.cameraPoint, 1e300, 10);
    QVERIFY(std::abs(wide.left.x()) < 10'000'000 && std::abs(wide.right.y()) < 10'000'000);
    QVERIFY(wide.left.x() < wide.right.x() && wide.left.y() > wide.right.y());
    const GroundLine notANumber =
        g.mapToGround(g.cameraPoint, std::numeric_limits<double>::quiet_NaN(), 10);
    QCOMPARE(notANumber.left, notANumber.centre);
}

void tst_SceneDiagram::zoneColours_data()
{
    QTest::addColumn<sceneParam>("param");
    // Metres along the road and across it (from the camera) of a spot in the
    // view but not in the range, and of a spot in the range (depth 0: none).
    QTest::addColumn<QPointF>("viewSpot");
    QTest::addColumn<QColor>("viewBelow");
    QTest::addColumn<QPointF>("rangeSpot");
    QTest::addColumn<QColor>("rangeBelow");
    QTest::addColumn<QColor>("viewColor");
    QTest::addColumn<QColor>("rangeColor");

    const QColor faceView(140, 152, 161, 200), faceRange(54, 205, 225, 200);
    const QColor plateView(186, 197, 204, 150), plateRange(1, 185, 209, 180);

    QTest::newRow("face") << faceExample() << QPointF(12.5, 1.5) << ground << QPointF(7.5, 1)
                          << ground << faceView << faceRange;
    QTest::newRow("plate") << plateExample() << QPointF(40, 6) << ground << QPointF(20, 2.5)
                           << road << plateView << plateRange;
    // Beside the road and panned 10 degrees to the left: the optical axis
    // runs tan(10 deg) metres left per metre along the road.
    const double pan = std::tan(10 * 3.141592653589793 / 180);
    QTest::newRow("side mount") << sideExample() << QPointF(40, -40 * pan + 2.5) << road
                                << QPointF(20, -20 * pan + 1.5) << road << plateView << plateRange;
    QTest::newRow("general") << generalExample() << QPointF(15, 2.8) << ground << QPointF()
                             << QColor() << faceView << faceRange;
}

void tst_SceneDiagram::zoneColours()
{
    QFETCH(sceneParam, param);
    QFETCH(QPointF, viewSpot);
    QFETCH(QColor, viewBelow);
    QFETCH(QPointF, rangeSpot);
    QFETCH(QColor, rangeBelow);
    QFETCH(QColor, viewColor);
    QFETCH(QColor, rangeColor);

    // The same diagram and engine as in the widget: a plate plan painted
    // before must not leave its colours behind.
    SceneDiagram diagram;
    CoverageEngine engine;
    render(diagram, engine, plateExample());
    const Render r = render(diagram, engine, param);
    const GroundLayout &g = diagram.layout();
    const QPointF camera = r.result.angledMount ? sideCamera(g, param) : QPointF(g.cameraPoint);

    const QPointF view = groundPoint(g, camera, viewSpot.x(), viewSpot.y());
    const QColor expectedView = over(viewColor, viewBelow);
    QVERIFY2(share(r.image, view, expectedView) > 0.7,
             qPrintable(QStringLiteral("view at %1,%2 is %3")
                            .arg(view.x()).arg(view.y()).arg(r.image.pixelColor(view.toPoint()).name())));
    if (rangeSpot.isNull())
        return;
    const QPointF range = groundPoint(g, camera, rangeSpot.x(), rangeSpot.y());
    const QColor expectedRange = over(rangeColor, over(viewColor, rangeBelow));
    QVERIFY2(share(r.image, range, expectedRange) > 0.7,
             qPrintable(QStringLiteral("range at %1,%2 is %3")
                            .arg(range.x()).arg(range.y()).arg(r.image.pixelColor(range.toPoint()).name())));
    // And the range lies inside the view, not beside it.
    QVERIFY(share(r.image, groundPoint(g, camera, rangeSpot.x(), -40), expectedRange) < 0.1);
}

void tst_SceneDiagram::captureLine_data()
{
    QTest::addColumn<double>("capture");
    QTest::addColumn<double>("shownAt");
    // The general camera's view is drawn from L1 to 2.2 L1; the capture
    // distance keeps its place between L1 (8.28 m) and L4 (44.72 m).
    QTest::newRow("40 m") << 40.0 << 16.929;
    QTest::newRow("30 m") << 30.0 << 14.202;
    QTest::newRow("20 m") << 20.0 << 11.476;
}

void tst_SceneDiagram::captureLine()
{
    QFETCH(double, capture);
    QFETCH(double, shownAt);

    SceneDiagram diagram;
    CoverageEngine engine;
    const sceneParam p = with(generalExample(), [capture](sceneParam &q) { q.captureDistance = capture; });
    const Render r = render(diagram, engine, p);
    const GroundLayout &g = diagram.layout();

    // Walk down the road beside the axis and average where the dotted line
    // in the range colour is crossed.
    double sum = 0;
    int hits = 0;
    for (double d = 9.5; d < 17.9; d += 0.01) {
        const QColor c = r.image.pixelColor(groundPoint(g, QPointF(g.cameraPoint), d, 2.5).toPoint());
        if (cyanish(c)) {
            sum += d;
            ++hits;
        }
    }
    QVERIFY(hits > 0);
    QVERIFY2(std::fabs(sum / hits - shownAt) < 0.3, qPrintable(QString::number(sum / hits)));

    // The near width is measured just before the near edge, across the road:
    // its dimension line crosses the axis there.
    const double nearEdge = r.result.L1 - r.result.depthExtent / 100;
    const QPointF onAxis = groundPoint(g, QPointF(g.cameraPoint), nearEdge, 0);
    QVERIFY(cyanishAround(r.image, onAxis));
    QVERIFY(!cyanishAround(r.image, groundPoint(g, QPointF(g.cameraPoint), nearEdge - 0.6, 0)));
}

void tst_SceneDiagram::laneMarkings_data()
{
    QTest::addColumn<int>("lanes");
    QTest::addColumn<int>("markings");
    QTest::newRow("1 lane") << 1 << 0;
    QTest::newRow("2 lanes") << 2 << 1;
    QTest::newRow("3 lanes") << 3 << 2;
    QTest::newRow("4 lanes") << 4 << 3;
}

void tst_SceneDiagram::laneMarkings()
{
    QFETCH(int, lanes);
    QFETCH(int, markings);

    const sceneParam p = with(steepPlate(), [lanes](sceneParam &q) { q.laneCount = lanes; });
    SceneDiagram diagram;
    CoverageEngine engine;
    const Render r = render(diagram, engine, p);
    const GroundLayout &g = diagram.layout();

    // Walk across the band 35 m down the road, beyond the view's far edge.
    const double roadWidth = lanes * p.laneWidth;
    const GroundLine across = g.mapToGround(g.cameraPoint, roadWidth * 0.96, 35);
    const QPointF from(across.left);
    const QPointF to(across.right);
    int runs = 0;
    bool inMarking = false;
    int roadPixels = 0;
    const int steps = int(std::hypot(to.x() - from.x(), to.y() - from.y()) * 2);
    for (int i = 0; i <= steps; ++i) {
        const QColor c = r.image.pixelColor((from + (to - from) * (double(i) / steps)).toPoint());
        const bool bright = c.lightness() > 150;
        if (bright && !inMarking)
            ++runs;
        inMarking = bright;
        if (near(c, road))
            ++roadPixels;
    }
    QCOMPARE(runs, markings);
    QVERIFY(roadPixels > steps * 0.8);

    // Where the markings are: the outer pair of four lanes lies a whole lane
    // from the axis, the pair of three lanes half a lane.
    auto bright = [&](double lateral) {
        const QPointF at = groundPoint(g, QPointF(g.cameraPoint), 35, lateral);
        for (int dx = -2; dx <= 2; ++dx) {
            if (r.image.pixelColor(at.toPoint() + QPoint(dx, 0)).lightness() > 150)
                return true;
        }
        return false;
    };
    if (lanes == 4) {
        QVERIFY(bright(p.laneWidth) && bright(-p.laneWidth) && bright(0));
    } else if (lanes == 3) {
        QVERIFY(bright(p.laneWidth / 2) && bright(-p.laneWidth / 2));
        QVERIFY(!bright(0));
    }
}

void tst_SceneDiagram::labelTexts_data()
{
    QTest::addColumn<sceneParam>("param");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("plate") << plateExample()
                           << QStringList({"L1: 10.22 m", "L2: 11.52 m", "L3: 29.73 m", "L4: 182.32 m",
                                           "W2: 6.66 m", "W3: 16.64 m", "Target px: 150*150",
                                           "Target px: 60*60", "H1", "Pitch (°): 10.0",
                                           "Camera field of view", "Recommended range"})
                           << QStringList({"Pan (°): 10.0"});
    QTest::newRow("plate without far edge")
        << with(plateExample(), [](sceneParam &p) { p.pitchAngle = 8; })
        << QStringList({QStringLiteral("L4: %1").arg(LanguageTable::text(41))}) << QStringList();
    QTest::newRow("side mount") << sideExample()
                                << QStringList({"L1: 10.07 m", "L2: 11.16 m", "L3: 28.82 m",
                                                "L4: 179.55 m", "W2: 6.66 m", "W3: 16.64 m",
                                                "Pan (°): 10.0"})
                                << QStringList({"L1", "L2", "W2"});
    // The general camera names its far edge L2 and the capture line L3.
    QTest::newRow("general")
        << generalExample()
        << QStringList({"L1: 8.28 m", "L3: 40.00 m", "L2: 44.72 m", "W1: 3.51 m", "W2: 18.96 m",
                        "W3: 16.89 m", "Target px: 20*20 Person px: 50*160",
                        "Plate px: 52*52 Vehicle px: 180*180", "Target px: 22*22 Person px: 55*176",
                        "Plate px: 59*59 Vehicle px: 204*204",
                        "Target px: 108*108 Person px: 270*864",
                        "Plate px: 274*274 Vehicle px: 948*948"})
        << QStringList({"Recommended range"});
    QTest::newRow("general without far edge")
        << with(generalExample(), [](sceneParam &p) { p.pitchAngle = 5; })
        << QStringList({QStringLiteral("L2: %1").arg(LanguageTable::text(41)),
                        QStringLiteral("W2: %1").arg(LanguageTable::text(41)),
                        "Target px: 0*0 Person px: 0*0"})
        << QStringList({"W2: -1.00 m"});
    // No capture line when the capture distance lies outside the view.
    QTest::newRow("general, capture outside")
        << with(generalExample(), [](sceneParam &p) { p.captureDistance = 60; })
        << QStringList({"L1: 8.28 m", "L2: 44.72 m"})
        << QStringList({"L3: 60.00 m", "L3: 0.00 m", "W3: 0.00 m"});
    QTest::newRow("face range outside view")
        << with(faceExample(), [](sceneParam &p) {
               p.pitchAngle = 45;
               p.minPixels = 80;
               p.maxPixels = 100;
           })
        << QStringList({"L1: 1.46 m", "L4: 2.47 m", "H1"})
        << QStringList({"L2: 0.00 m", "W2: 0.00 m", "Target px: 100*100", "Target px: 80*80"});
}

void tst_SceneDiagram::labelTexts()
{
    QFETCH(sceneParam, param);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);

    SceneDiagram diagram;
    CoverageEngine engine;
    render(diagram, engine, param);
    const QStringList &texts = diagram.drawnTexts();
    for (const QString &text : expected)
        QVERIFY2(texts.contains(text), qPrintable(text + QLatin1String(" not in ") + texts.join('|')));
    for (const QString &text : absent)
        QVERIFY2(!texts.contains(text), qPrintable(text));
}

void tst_SceneDiagram::earlyError()
{
    SceneDiagram diagram;
    CoverageEngine engine;
    render(diagram, engine, plateExample());
    // A pole of height 0 stops the computation; the road keeps the extents
    // of the plan before.
    const sceneParam p = with(plateExample(), [](sceneParam &q) { q.poleHeight = 0; });
    const Render r = render(diagram, engine, p);
    QCOMPARE(r.result.errorEntry, 51);
    QCOMPARE(diagram.layout().depthExtent, 50.0);

    const QStringList &texts = diagram.drawnTexts();
    QCOMPARE(texts, QStringList({"H1", "Pitch (°): 10.0", "Camera field of view",
                                 "Recommended range"}));
    QVERIFY(diagram.tipRegions().isEmpty());

    // No zones: where the view was, the plain road and ground show.
    const GroundLayout &g = diagram.layout();
    const QPointF camera(g.cameraPoint);
    QVERIFY(share(r.image, groundPoint(g, camera, 20, 2.5), road) > 0.9);
    QVERIFY(share(r.image, groundPoint(g, camera, 40, 6), ground) > 0.9);
    // The camera still stands at the foot of the pole.
    const int top = g.cameraPoint.y() - iconHeight(0, 1) + 10;
    QVERIFY(near(r.image.pixelColor(g.cameraPoint.x() + 13, top + 3), boxOuter));
}

void tst_SceneDiagram::earlySideMountError()
{
    // A side-mounted camera whose pan is too wide draws the pan line and the
    // two-part info box from the foot of the pole, not from the road's end.
    const sceneParam bad = with(sideExample(), [](sceneParam &p) {
        p.horizontalAngle = 45;
        p.focalLength = 2.7;
    });
    SceneDiagram diagram;
    CoverageEngine engine;
    render(diagram, engine, plateExample());
    const Render r = render(diagram, engine, bad);
    QCOMPARE(r.result.errorEntry, 52);
    QVERIFY(diagram.drawnTexts().contains(QStringLiteral("Pan (°): 45.0")));

    const GroundLayout &g = diagram.layout();
    const int iconH = iconHeight(bad.poleHeight, 1);
    const QPoint boxTop(g.cameraPoint.x() + 13, g.cameraPoint.y() - iconH + 13);
    QVERIFY(near(r.image.pixelColor(boxTop), boxOuter));
    // Two sections: the box reaches down to twice its height less the inset.
    QVERIFY(near(r.image.pixelColor(boxTop + QPoint(0, 2 * 130 - 10 - 6)), boxOuter));

    const QPointF pan = groundPoint(g, QPointF(g.cameraPoint), 5, -5);
    QVERIFY2(share(r.image, pan, QColor(243, 85, 88)) > 0, "no pan line from the foot of the pole");

    // Computed, the camera moves to the road's end.
    const Render fine = render(diagram, engine, sideExample());
    const QPointF side = sideCamera(g, sideExample());
    QVERIFY(near(fine.image.pixelColor(int(side.x()) + 13, int(side.y()) - iconH + 13), boxOuter));
}

void tst_SceneDiagram::infoBoxWidth_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("width");
    QTest::newRow("ENU") << "ENU" << 1.0 << 130;
    QTest::newRow("RUS") << "RUS" << 1.0 << 180;
    QTest::newRow("PLK at 2") << "PLK" << 2.0 << 360;
    QTest::newRow("UKA at 1.5") << "UKA" << 1.5 << 270;
    QTest::newRow("CHS at 2") << "CHS" << 2.0 << 260;
    QTest::newRow("none yet") << "" << 1.0 << 130;
}

void tst_SceneDiagram::infoBoxWidth()
{
    QFETCH(QString, language);
    QFETCH(double, scale);
    QFETCH(int, width);

    QCOMPARE(SceneDiagram::infoBoxWidth(scale, language), width);

    SceneDiagram diagram;
    CoverageEngine engine;
    const Render r = render(diagram, engine, steepPlate(), QSize(1920, 1080), scale, language);
    const QPoint camera = diagram.layout().cameraPoint;
    const int top = camera.y() - iconHeight(3.5, scale) + 10;
    const int left = camera.x() + 10;
    QVERIFY(near(r.image.pixelColor(left + 3, top + 3), boxOuter));
    QVERIFY(near(r.image.pixelColor(left + width - 3, top + 3), boxOuter));
    QVERIFY(!near(r.image.pixelColor(left + width + 3, top + 3), boxOuter));
    const int height = int(130 * scale);
    QVERIFY(near(r.image.pixelColor(left + 3, top + height - 3), boxOuter));
    QVERIFY(!near(r.image.pixelColor(left + 3, top + height + 3), boxOuter));
}

void tst_SceneDiagram::poleFactor_data()
{
    QTest::addColumn<double>("pole");
    QTest::addColumn<double>("factor");
    QTest::newRow("0") << 0.0 << 0.5;
    QTest::newRow("1.7") << 1.7 << 0.5;
    QTest::newRow("2.8") << 2.8 << 0.8;
    QTest::newRow("3.5") << 3.5 << 1.0;
    QTest::newRow("6") << 6.0 << 1.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.5;
}

void tst_SceneDiagram::poleFactor()
{
    QFETCH(double, pole);
    QFETCH(double, factor);
    QVERIFY(std::fabs(SceneDiagram::poleFactor(pole) - factor) < 1e-12);
    if (!std::isfinite(pole) || pole <= 0)
        return;

    // The box hangs from the top of the camera icon, whose height follows
    // the factor.
    SceneDiagram diagram;
    CoverageEngine engine;
    const sceneParam p = with(steepPlate(), [pole](sceneParam &q) { q.poleHeight = pole; });
    const Render r = render(diagram, engine, p);
    const QPoint camera = diagram.layout().cameraPoint;
    const int top = camera.y() - int(120 * factor) + 10;
    QVERIFY(near(r.image.pixelColor(camera.x() + 13, top + 2), boxOuter));
    QVERIFY(!near(r.image.pixelColor(camera.x() + 13, top - 2), boxOuter));
}

void tst_SceneDiagram::tooltips()
{
    // Labels move inside the widget where they fit; only in a widget
    // narrower than a label is one cut off, and then it has its tip.
    SceneDiagram diagram;
    CoverageEngine engine;
    const QSize size(180, 640);
    render(diagram, engine, generalExample(), size);
    const QVector<SceneDiagram::TipRegion> tips = diagram.tipRegions();
    QVERIFY(!tips.isEmpty());
    for (int i = 0; i < tips.size(); ++i) {
        const SceneDiagram::TipRegion &tip = tips.at(i);
        QVERIFY2(diagram.drawnTexts().contains(tip.text), qPrintable(tip.text));
        QVERIFY(QRect(QPoint(0, 0), size).contains(tip.rect));
        QCOMPARE(SceneDiagram::tooltipAt(tips, tip.rect.center()), i);
    }
    QCOMPARE(SceneDiagram::tooltipAt(tips, QPoint(size.width() - 1, size.height() + 5)), -1);

    // Wide enough, nothing is cut off, and the list of the last repaint goes.
    render(diagram, engine, generalExample(), QSize(1280, 720));
    QVERIFY(diagram.tipRegions().isEmpty());
    render(diagram, engine, generalExample(), QSize(900, 680));
    QVERIFY(diagram.tipRegions().isEmpty());


    // Overlapping regions: the first one wins.
    const QVector<SceneDiagram::TipRegion> overlapping = {{QRect(0, 0, 50, 20), "a"},
                                                          {QRect(10, 0, 50, 20), "b"}};
    QCOMPARE(SceneDiagram::tooltipAt(overlapping, QPoint(20, 5)), 0);
    QCOMPARE(SceneDiagram::tooltipAt(overlapping, QPoint(55, 5)), 1);
    QCOMPARE(SceneDiagram::tooltipAt({}, QPoint(5, 5)), -1);
}

void tst_SceneDiagram::degenerateInputs_data()
{
    QTest::addColumn<sceneParam>("param");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("empty record") << sceneParam();
    QTest::newRow("no focal length") << with(plateExample(), [](sceneParam &p) { p.focalLength = 0; });
    QTest::newRow("no sensor") << with(generalExample(), [](sceneParam &p) {
        p.sensorWidth = 0;
        p.sensorHeight = 0;
    });
    QTest::newRow("no pixel limits") << with(faceExample(), [](sceneParam &p) {
        p.minPixels = 0;
        p.maxPixels = 0;
    });
    QTest::newRow("level camera") << with(generalExample(), [](sceneParam &p) { p.pitchAngle = 0; });
    QTest::newRow("looking straight down")
        << with(generalExample(), [](sceneParam &p) { p.pitchAngle = 90; });
    QTest::newRow("side mount near 90 degrees") << with(sideExample(), [](sceneParam &p) {
        p.horizontalAngle = 89.9;
        p.focalLength = 200;
    });
    QTest::newRow("not a number") << with(sideExample(), [nan](sceneParam &p) {
        p.laneWidth = nan;
        p.pitchAngle = nan;
        p.horizontalAngle = nan;
    });
}

void tst_SceneDiagram::degenerateInputs()
{
    QFETCH(sceneParam, param);
    const Render r = render(param);
    // Nothing may be drawn from the widget's origin, where a point made of
    // NaN or a collapsed mapping would land.
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x)
            QCOMPARE(r.image.pixelColor(x, y), QColor(Qt::white));
    }
    // The ground is still there.
    const GroundLayout g = GroundLayout::forSize(1280, 720);
    QVERIFY(r.image.pixelColor(g.groundRight - QPoint(15, 0)) != QColor(Qt::white));
}

void tst_SceneDiagram::labelsClear_data()
{
    QTest::addColumn<sceneParam>("param");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("scale");

    // The general camera as the panel resets it, capture distance 40 m:
    // the far targets sit close together.
    const sceneParam general = with(generalExample(), [](sceneParam &p) {
        p.resolutionWidth = 3072;
        p.resolutionHeight = 1728;
        p.captureDistance = 40;
    });
    const struct
    {
        const char *name;
        sceneParam param;
    } scenes[] = {
        {"general 40 m", general},
        {"general 10 m", with(general, [](sceneParam &p) { p.captureDistance = 10; })},
        {"general, long focal length", with(general, [](sceneParam &p) { p.focalLength = 30; })},
        {"face", faceExample()},
        {"plate", plateExample()},
        {"plate, 4 lanes", with(plateExample(), [](sceneParam &p) { p.laneCount = 4; })},
        {"plate, side mounted", sideExample()},
        // The ends of the panel's ranges: the targets crowd at the camera
        // or at the far end, over the distance labels.
        {"general, low pole, wide lens", with(general, [](sceneParam &p) {
             p.poleHeight = 0.5;
             p.focalLength = 2.8;
         })},
        {"general, high pole, 400 mm", with(general, [](sceneParam &p) {
             p.poleHeight = 40;
             p.focalLength = 400;
             p.pitchAngle = 20;
             p.captureDistance = 200;
         })},
        {"face, high pole, steep", with(faceExample(), [](sceneParam &p) {
             p.poleHeight = 8;
             p.focalLength = 25;
             p.pitchAngle = 30;
         })},
        {"face, low pole, long lens, no far edge", with(faceExample(), [](sceneParam &p) {
             p.poleHeight = 2;
             p.focalLength = 60;
             p.pitchAngle = 0;
         })},
        {"face, low pole, wide lens", with(faceExample(), [](sceneParam &p) {
             p.poleHeight = 2;
             p.focalLength = 2.8;
             p.pitchAngle = 5;
         })},
        {"plate, high pole, 4 lanes", with(plateExample(), [](sceneParam &p) {
             p.poleHeight = 20;
             p.focalLength = 50;
             p.pitchAngle = 15;
             p.laneCount = 4;
         })},
        {"plate, side mounted, wide pan", with(sideExample(), [](sceneParam &p) {
             p.horizontalAngle = 40;
             p.focalLength = 4;
         })},
    };
    const struct
    {
        const char *name;
        QSize size;
        double scale;
    } screens[] = {
        {"diagram at 1280x720", QSize(930, 560), 1.0},
        // What the page leaves it in a 1280 x 720 window: the tall info box of
        // a side-mounted camera ran off its bottom.
        {"diagram in a 1280x720 window", QSize(904, 515), 1.0},
        {"small diagram", QSize(640, 420), 1.0},
        {"factor 1.5", QSize(1400, 850), 1.5},
        // The window at 1280 x 720 logical pixels on a factor 1.5 screen.
        {"window at factor 1.5", QSize(1353, 775), 1.5},
        {"factor 2", QSize(1860, 1120), 2.0},
    };
    for (const auto &scene : scenes) {
        for (const char *language : {"ENU", "RUS", "CHS"}) {
            for (const auto &screen : screens) {
                QTest::addRow("%s, %s, %s", scene.name, language, screen.name)
                    << scene.param << QString::fromLatin1(language) << screen.size << screen.scale;
            }
        }
    }
}

namespace {

// Whether any point of the line lies inside the rectangle; walked in
// quarter pixels, so that it does not share the drawing's clipping.
bool meets(const QLineF &line, const QRectF &rect)
{
    const int steps = std::max(1, int(line.length() * 4));
    for (int i = 0; i <= steps; ++i) {
        if (rect.contains(line.pointAt(double(i) / steps)))
            return true;
    }
    return false;
}

bool isText(SceneDiagram::LabelKind kind)
{
    return kind == SceneDiagram::TargetLabel || kind == SceneDiagram::DimensionLabel
        || kind == SceneDiagram::PoleLabel;
}

} // namespace

void tst_SceneDiagram::labelsClear()
{
    QFETCH(sceneParam, param);
    QFETCH(QString, language);
    QFETCH(QSize, size);
    QFETCH(double, scale);

    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(language));
    SceneDiagram diagram;
    CoverageEngine engine;
    render(diagram, engine, param, size, scale, language);

    // Rectangles only, so whatever the font: a target or dimension label
    // (or "H1") overlaps no other text, box or icon, stays inside the
    // widget, and no line but its own runs through it. The info box is not
    // cut off either, in any diagram the window can have (the small one of
    // the table is smaller than the window's least size allows).
    const QRectF widget(QPointF(0, 0), QSizeF(size));
    const QVector<SceneDiagram::Label> &labels = diagram.labels();
    const bool windowSized = size.width() >= 900;
    int targets = 0;
    int dimensions = 0;
    for (int i = 0; i < labels.size(); ++i) {
        const SceneDiagram::Label &label = labels.at(i);
        if (label.kind == SceneDiagram::InfoBox && windowSized)
            QVERIFY2(widget.contains(label.rect), "info box cut off");
        if (!isText(label.kind))
            continue;
        if (label.kind == SceneDiagram::TargetLabel)
            ++targets;
        else
            ++dimensions;
        QVERIFY2(widget.contains(label.rect), qPrintable(QStringLiteral("label %1 outside").arg(i)));
        for (int j = 0; j < labels.size(); ++j) {
            // "H1" stands beside the pole, inside the camera picture's box.
            const bool pole = label.kind == SceneDiagram::PoleLabel
                && labels.at(j).kind == SceneDiagram::CameraIcon;
            if (j != i && !pole && labels.at(j).rect.intersects(label.rect)) {
                QFAIL(qPrintable(QStringLiteral("label %1 (kind %2) overlaps label %3 (kind %4)")
                                     .arg(i)
                                     .arg(label.kind)
                                     .arg(j)
                                     .arg(labels.at(j).kind)));
            }
        }
        for (const SceneDiagram::Stroke &stroke : diagram.strokes()) {
            if (stroke.label != i && meets(stroke.line, label.rect)) {
                QFAIL(qPrintable(QStringLiteral("a line of label %1 crosses label %2 (kind %3)")
                                     .arg(stroke.label)
                                     .arg(i)
                                     .arg(label.kind)));
            }
        }
    }
    QVERIFY(targets >= 2);
    QVERIFY(dimensions >= 2);

    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
}

void tst_SceneDiagram::linesStopShortOfLabels()
{
    // The general camera at 40 m: the capture line, the far width line and
    // the extension lines run where the far target labels go.
    const sceneParam param = with(generalExample(), [](sceneParam &p) {
        p.resolutionWidth = 3072;
        p.resolutionHeight = 1728;
    });
    SceneDiagram diagram;
    CoverageEngine engine;
    const Render r = render(diagram, engine, param, QSize(930, 560));

    // Drawn as recorded: inside the target labels' boxes there is none of
    // the cyan of the dimension and capture lines that cross their places.
    const QVector<SceneDiagram::Label> &labels = diagram.labels();
    for (const SceneDiagram::Label &label : labels) {
        if (label.kind != SceneDiagram::TargetLabel)
            continue;
        const QRect box = label.rect.toAlignedRect();
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (!r.image.rect().contains(x, y))
                    continue;
                QVERIFY2(!cyanish(r.image.pixelColor(x, y)),
                         qPrintable(QStringLiteral("cyan at %1,%2 in a target label").arg(x).arg(y)));
            }
        }
    }
}

void tst_SceneDiagram::figuresFollowFactor_data()
{
    QTest::addColumn<sceneParam>("param");
    QTest::newRow("face") << faceExample();
    QTest::newRow("plate") << plateExample();
    QTest::newRow("general") << generalExample();
}

// At factor 2 on a diagram twice the size, the targets, the legend's
// swatches and the lines are twice as large, as the texts are (they kept
// their factor-1 sizes).
void tst_SceneDiagram::figuresFollowFactor()
{
    QFETCH(sceneParam, param);
    SceneDiagram one, two;
    CoverageEngine engine;
    render(one, engine, param, QSize(930, 560), 1.0);
    const Render big = render(two, engine, param, QSize(1860, 1120), 2.0);
    auto sizes = [](const SceneDiagram &d, SceneDiagram::LabelKind kind) {
        QVector<QSizeF> out;
        for (const SceneDiagram::Label &l : d.labels()) {
            if (l.kind == kind)
                out << l.rect.size();
        }
        return out;
    };
    const QVector<QSizeF> small = sizes(one, SceneDiagram::TargetIcon);
    const QVector<QSizeF> large = sizes(two, SceneDiagram::TargetIcon);
    QVERIFY(!small.isEmpty());
    QCOMPARE(large.size(), small.size());
    for (int i = 0; i < small.size(); ++i) {
        QVERIFY2(qAbs(large.at(i).height() - 2 * small.at(i).height()) <= 3,
                 qPrintable(QStringLiteral("%1 -> %2").arg(small.at(i).height()).arg(large.at(i).height())));
    }
    // The legend's swatch: 50 x 25 at factor 1, 100 x 50 at factor 2.
    const int h = big.image.height();
    const int y = param.modelType == 3 ? h - 55 * 2 : h - 115 * 2;
    const QColor view = big.image.pixelColor(30 * 2 + 95, y + 45);
    QVERIFY2(!near(view, Qt::white), qPrintable(view.name()));
    QVERIFY(near(big.image.pixelColor(30 * 2 + 105, y + 25), Qt::white));
}

QTEST_MAIN(tst_SceneDiagram)
#include "tst_scenediagram.moc"
