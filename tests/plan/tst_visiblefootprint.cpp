// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageEngine.h"
#include "CoveragePlanInput.h"
#include "PixelDensityTable.h"
#include "PlanModel.h"
#include "VisibleFootprint.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// Builds a camera from the figures the tests vary; the rows below name use 1 face, 2 plate and 3
// general. The pixel height is derived for a 16:9 picture, so 1920 gives 1920 * 9 / 16 = 1080, and
// a width of 0 gives 0.
VisibleCameraSettings settings(int use, const char *format, double focal, int resW, double pole, double pitch,
                               double target = 1.6)
{
    VisibleCameraSettings s;
    s.use = use;
    s.sensorFormat = QLatin1String(format);
    CoverageEngine::sensorFormat(s.sensorFormat, &s.sensorWidth, &s.sensorHeight);
    s.focalLength = focal;
    s.resolutionWidth = resW;
    s.resolutionHeight = resW * 9 / 16;
    s.poleHeight = pole;
    s.pitchAngle = pitch;
    s.targetHeight = target;
    s.plateType = 1;
    s.minPixels = 120;
    s.maxPixels = 320;
    s.captureDistance = 40;
    return s;
}

// Width of a footprint outline across its axis at ground distance d, read
// off the polygon's sides (near left -> far left, near right -> far right).
double outlineWidthAt(const QPolygonF &outline, double d)
{
    // Reads y at x = d on the straight line from a to b. From (10, 3) to (20, 6) with d = 15, t is
    // 0.5 and y is 4.5. The ends must differ in x, or this divides by zero, so the outline needs
    // some depth.
    auto sideAt = [d](const QPointF &a, const QPointF &b) {
        const double t = (d - a.x()) / (b.x() - a.x());
        return a.y() + t * (b.y() - a.y());
    };
    // The corners run near left, far left, far right, near right, and right is +y, so right minus
    // left is a positive width.
    return sideAt(outline.at(3), outline.at(2)) - sideAt(outline.at(0), outline.at(1));
}

} // namespace

// The ground footprint of a visible-light camera on the plan, and its
// pixel-density bands, against the visible-light page's own engine.
class tst_VisibleFootprint : public QObject
{
    Q_OBJECT

private slots:
    void edgesMatchThePage_data();
    void edgesMatchThePage();
    void workedExample();
    void densityIsResolutionOverWidth_data();
    void densityIsResolutionOverWidth();
    void bandsNestByLevel();
    void openFarEdgeStopsAtLowestLevel();
    void noViewNothingDrawn_data();
    void noViewNothingDrawn();
    void placedOnThePlan();
    void levelsTable_data();
    void levelsTable();
    void modelKeepsVisibleCameras();
};

void tst_VisibleFootprint::edgesMatchThePage_data()
{
    QTest::addColumn<VisibleCameraSettings>("s");
    QTest::newRow("plate, 1/2.8, 10 mm, 3.5 m, 10 deg") << settings(2, "1/2.8''", 10, 1920, 3.5, 10);
    QTest::newRow("general, 1/3, 12 mm, 2.5 m, 10 deg") << settings(3, "1/3''", 12, 1920, 2.5, 10);
    QTest::newRow("face, 1/2.7, 8 mm, 3 m, 25 deg") << settings(1, "1/2.7''", 8, 2560, 3, 25, 1.6);
    QTest::newRow("general, 1/1.8, 2.8 mm, 6 m, 35 deg") << settings(3, "1/1.8''", 2.8, 3840, 6, 35);
    // A sensor 3.132 mm high behind 4 mm sees atan(1.566 / 4) = 21.4 degrees to each side of the
    // axis. Pitched only 5 degrees down, the upper ray points above the horizon and never meets
    // the ground.
    QTest::newRow("general, open far edge, 4 mm, 5 m, 5 deg") << settings(3, "1/2.8''", 4, 1920, 5, 5);
    QTest::newRow("general, looking down, 2.8 mm, 8 m, 80 deg") << settings(3, "1/2.8''", 2.8, 1920, 8, 80);
}

void tst_VisibleFootprint::edgesMatchThePage()
{
    QFETCH(VisibleCameraSettings, s);
    // What the page shows for the same camera, looking along the road.
    sceneParam page = s.toSceneParam();
    // The footprint's own frame has x along the camera's axis, so the page's figures can be
    // compared only with no horizontal angle and no side mounting.
    page.horizontalAngle = 0;
    page.sideMount = false;
    CoverageEngine engine;
    const CoverageResult r = engine.compute(page);
    QVERIFY(r.computed);

    const VisibleFootprint fp = VisibleFootprint::compute(s, PixelDensityTable::standardTable());
    QVERIFY(fp.valid());
    QCOMPARE(fp.nearEdge(), r.L1);
    QCOMPARE(fp.nearWidth(), r.W1);
    QCOMPARE(fp.farEdge(), r.L4);
    QCOMPARE(fp.farWidth(), r.W4);
    QCOMPARE(fp.rangeNear(), r.L2);
    QCOMPARE(fp.rangeFar(), r.L3);
    QCOMPARE(fp.openFar(), !r.hasFarEdge);

    // The outline is the trapezoid of those edges and widths.
    const QPolygonF o = fp.outline();
    if (fp.farDrawn() > fp.nearEdge()) {
        QCOMPARE(o.size(), 4);
        QCOMPARE(o.at(0).x(), r.L1);
        QCOMPARE(o.at(3).y() - o.at(0).y(), r.W1);
        QCOMPARE(o.at(1).x(), fp.farDrawn());
        // With an open far edge there is no true edge to compare: farDrawn() is then a limit taken
        // from the density table, which the page's engine is not given.
        if (r.hasFarEdge) {
            QCOMPARE(o.at(1).x(), r.L4);
            QCOMPARE(o.at(2).y() - o.at(1).y(), r.W4);
        }
        // Symmetric about the axis.
        QCOMPARE(o.at(0).y(), -o.at(3).y());
    }
}

void tst_VisibleFootprint::workedExample()
{
    // The plate camera worked by hand: 10 mm on 1/2.8'' (5.568 x 3.132 mm),
    // 3.5 m pole, 10 degrees down.
    const VisibleFootprint fp = VisibleFootprint::compute(settings(2, "1/2.8''", 10, 1920, 3.5, 10),
                                                          PixelDensityTable::standardTable());
    // The lower ray runs 10 + atan(1.566 / 10) = 18.9 degrees down and meets the ground at 3.5 /
    // tan(18.9) = 10.22 m; the upper one, at 10 - 8.9 = 1.1 degrees, at 182.3 m. The width is
    // 5.568 / 10 of the distance: 0.5568 * 10.2225 = 5.692 m.
    QVERIFY(std::abs(fp.nearEdge() - 10.2225) < 1e-3);
    QVERIFY(std::abs(fp.nearWidth() - 5.6919) < 1e-3);
    QVERIFY(std::abs(fp.farEdge() - 182.3211) < 1e-3);
    QVERIFY(std::abs(fp.farWidth() - 101.5164) < 1e-3);
    QVERIFY(!fp.openFar());
    // 1920 px over 5.6919 m at the near edge: 337.3 px/m.
    QVERIFY(std::abs(fp.pixelsPerMetreAt(fp.nearEdge()) - 1920 / 5.6919) < 0.1);
    // HFOV = 2 atan(2.784 / 10) = 31.114 degrees.
    QVERIFY(std::abs(fp.horizontalFov() - 31.1144) < 1e-3);
}

void tst_VisibleFootprint::densityIsResolutionOverWidth_data()
{
    QTest::addColumn<VisibleCameraSettings>("s");
    QTest::addColumn<double>("fraction");
    const VisibleCameraSettings a = settings(2, "1/2.8''", 10, 1920, 3.5, 10);
    const VisibleCameraSettings b = settings(3, "1/1.8''", 2.8, 3840, 6, 35);
    QTest::newRow("plate, near edge") << a << 0.0;
    QTest::newRow("plate, a third out") << a << 1.0 / 3;
    QTest::newRow("plate, far edge") << a << 1.0;
    QTest::newRow("wide 4K, halfway") << b << 0.5;
    QTest::newRow("wide 4K, far edge") << b << 1.0;
}

void tst_VisibleFootprint::densityIsResolutionOverWidth()
{
    QFETCH(VisibleCameraSettings, s);
    QFETCH(double, fraction);
    const VisibleFootprint fp = VisibleFootprint::compute(s, PixelDensityTable::standardTable());
    // For the plate camera a third out is 10.22 + 172.10 / 3 = 67.59 m, where the outline is 37.63
    // m wide and 1920 / 37.63 gives 51.0 px/m. The width is read off the polygon, so the drawn
    // outline and the density are checked against each other.
    const double d = fp.nearEdge() + fraction * (fp.farDrawn() - fp.nearEdge());
    const double width = outlineWidthAt(fp.outline(), d);
    QVERIFY(width > 0);
    const double expected = s.resolutionWidth / width;
    QVERIFY2(std::abs(fp.pixelsPerMetreAt(d) - expected) <= 1e-9 * expected,
             qPrintable(QStringLiteral("%1 vs %2").arg(fp.pixelsPerMetreAt(d)).arg(expected)));
    // And at a point of the footprint there, on the axis and near a side.
    QVERIFY(std::abs(fp.pixelsPerMetreAtPoint(QPointF(d, 0)) - expected) <= 1e-9 * expected);
    // The side lies at half the width, so 0.49 is just inside and 0.51 just outside, where the
    // density must be 0. For a width of 37.63 m that is 18.44 and 19.19 m against a side at 18.82.
    QVERIFY(std::abs(fp.pixelsPerMetreAtPoint(QPointF(d, width * 0.49)) - expected) <= 1e-9 * expected);
    QCOMPARE(fp.pixelsPerMetreAtPoint(QPointF(d, width * 0.51)), 0.0);
}

void tst_VisibleFootprint::bandsNestByLevel()
{
    // 1920 px, 1/2.8'' at 10 mm: W(d) = 0.5568 d, so a level of q px/m is
    // reached out to 1920 / (0.5568 q) m: 275.9 m for 12.5 (cut to the far
    // edge at 182.3 m), 137.9 for 25, 55.2 for 62.5, 27.6 for 125, 13.8 for
    // 250, and 1000 px/m (3.4 m) is never reached past the near edge.
    const VisibleFootprint fp = VisibleFootprint::compute(settings(2, "1/2.8''", 10, 1920, 3.5, 10),
                                                          PixelDensityTable::standardTable());
    const QVector<VisibleFootprint::Band> &bands = fp.bands();
    QCOMPARE(bands.size(), 6);
    QCOMPARE(bands.at(0).farDistance, fp.farEdge());
    // Entry 0 only fills the place of the lowest level, whose band is cut at the far edge and
    // checked above; the loop starts at 1.
    const double perLevel[] = {0, 25, 62.5, 125, 250};
    for (int i = 1; i < 5; ++i) {
        QVERIFY(bands.at(i).reached);
        // The last factors give the width gained per metre, 0.5568, so 25 px/m ends at 1920 /
        // 13.92 = 137.9 m. The check after it goes the other way, from that distance back to the
        // density.
        const double expected = 1920 / (perLevel[i] * 2 * (5.568 / 2 / 10));
        QVERIFY2(std::abs(bands.at(i).farDistance - expected) < 1e-9 * expected, qPrintable(QString::number(i)));
        QVERIFY(std::abs(fp.pixelsPerMetreAt(bands.at(i).farDistance) - perLevel[i]) < 1e-9 * perLevel[i]);
    }
    QVERIFY(!bands.at(5).reached);
    QVERIFY(fp.bandOutline(5).isEmpty());
    // The ring of "identify" runs from the near edge to 13.8 m (inspect is
    // not reached); that of "recognise" from there to 27.6 m.
    QCOMPARE(fp.bandRing(4).at(0).x(), fp.nearEdge());
    // A ring starts where the next denser band ends, so neighbouring rings meet without
    // overlapping. Points 0 and 1 are the near and far corners of one side, so their x gives the
    // start and end of the ring, here 13.8 and 27.6 m.
    QCOMPARE(fp.bandRing(3).at(0).x(), bands.at(4).farDistance);
    QCOMPARE(fp.bandRing(3).at(1).x(), bands.at(3).farDistance);
}

void tst_VisibleFootprint::openFarEdgeStopsAtLowestLevel()
{
    const VisibleCameraSettings s = settings(3, "1/2.8''", 4, 1920, 5, 5);
    VisibleFootprint fp = VisibleFootprint::compute(s, PixelDensityTable::standardTable());
    QVERIFY(fp.openFar());
    // The -1 marks a far edge that does not exist, so ask openFar() before measuring with
    // farEdge(). The drawing ends instead where the density has fallen to the lowest level of the
    // table, 12.5 px/m.
    QCOMPARE(fp.farEdge(), -1.0);
    QVERIFY(std::abs(fp.pixelsPerMetreAt(fp.farDrawn()) - 12.5) < 1e-9);
    QCOMPARE(fp.outline().at(1).x(), fp.farDrawn());

    // A table of the user's own moves the stated range with it.
    PixelDensityTable own;
    QVERIFY(own.setLevels({{PixelDensityLevel::Custom, QStringLiteral("gate"), 40}}));
    fp = VisibleFootprint::compute(s, own);
    QVERIFY(std::abs(fp.pixelsPerMetreAt(fp.farDrawn()) - 40) < 1e-9);
}

void tst_VisibleFootprint::noViewNothingDrawn_data()
{
    QTest::addColumn<VisibleCameraSettings>("s");
    QTest::addColumn<int>("entry");
    // The 1.5 m pole is lower than the 1.6 m target, so the camera cannot look down on the face.
    QTest::newRow("face above the camera") << settings(1, "1/2.8''", 8, 1920, 1.5, 20, 1.6) << 51;
    QTest::newRow("plate, no pole") << settings(2, "1/2.8''", 8, 1920, 0, 20) << 51;
    VisibleCameraSettings noSensor = settings(3, "1/2.8''", 8, 1920, 4, 20);
    noSensor.sensorWidth = noSensor.sensorHeight = 0;
    QTest::newRow("no sensor") << noSensor << 0;
    VisibleCameraSettings noLens = settings(3, "1/2.8''", 0, 1920, 4, 20);
    QTest::newRow("no lens") << noLens << 0;
    QTest::newRow("no pixels") << settings(3, "1/2.8''", 8, 0, 4, 20) << 0;
    VisibleCameraSettings nan = settings(3, "1/2.8''", 8, 1920, 4, 20);
    // An ordered comparison with NaN is false, so a check written as focal <= 0 would let it
    // through; this row requires it to be refused just like a missing lens.
    nan.focalLength = std::nan("");
    QTest::newRow("lens not a number") << nan << 0;
}

void tst_VisibleFootprint::noViewNothingDrawn()
{
    QFETCH(VisibleCameraSettings, s);
    QFETCH(int, entry);
    const VisibleFootprint fp = VisibleFootprint::compute(s, PixelDensityTable::standardTable());
    QVERIFY(!fp.valid());
    QCOMPARE(fp.errorEntry(), entry);
    QVERIFY(fp.outline().isEmpty());
    for (int i = 0; i < fp.bands().size(); ++i)
        QVERIFY(!fp.bands().at(i).reached);
    ipcInfo record;
    // The record must hold finite numbers even without a view, as a NaN or an infinity would
    // spread into whatever is computed from it.
    fp.fillRecord(record, s);
    QVERIFY(std::isfinite(record.coverageDistance) && std::isfinite(record.pixelsPerMetre));
}

void tst_VisibleFootprint::placedOnThePlan()
{
    // Turned 90 degrees (straight down the screen) at (100, 50), 10 units a
    // metre: the axis point 20 m out lies at (100, 250); a point to the
    // right of the axis (+y in the frame) lies to the screen's left (-x).
    const QPolygonF local(QVector<QPointF>{QPointF(20, 0), QPointF(20, 2)});
    const QPolygonF placed = VisibleFootprint::place(local, QPointF(100, 50), 90, 10);
    QVERIFY(std::abs(placed.at(0).x() - 100) < 1e-9 && std::abs(placed.at(0).y() - 250) < 1e-9);
    QVERIFY(std::abs(placed.at(1).x() - 80) < 1e-9 && std::abs(placed.at(1).y() - 250) < 1e-9);
    // Given the same origin, angle and scale, toLocal() undoes place(): (250 - 50) / 10 = 20 along
    // the axis and (100 - 80) / 10 = 2 across it.
    const QPointF back = VisibleFootprint::toLocal(placed.at(1), QPointF(100, 50), 90, 10);
    QVERIFY(std::abs(back.x() - 20) < 1e-9 && std::abs(back.y() - 2) < 1e-9);
}

void tst_VisibleFootprint::levelsTable_data()
{
    using L = PixelDensityLevel;
    QTest::addColumn<QVector<PixelDensityLevel>>("levels");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("where");
    // Order is no fault: levels may come unsorted, and levelsTable() then checks that the table
    // holds them in ascending density.
    QTest::newRow("own, out of order") << QVector<L>{{L::Custom, "b", 80}, {L::Custom, "a", 20}}
                                       << int(PixelDensityTable::NoProblem) << -1;
    QTest::newRow("empty") << QVector<L>{} << int(PixelDensityTable::NoLevels) << -1;
    QTest::newRow("zero") << QVector<L>{{L::Custom, "a", 20}, {L::Custom, "b", 0}}
                          << int(PixelDensityTable::BadDensity) << 1;
    QTest::newRow("not a number") << QVector<L>{{L::Custom, "a", std::nan("")}}
                                  << int(PixelDensityTable::BadDensity) << 0;
    QTest::newRow("endless") << QVector<L>{{L::Custom, "a", HUGE_VAL}} << int(PixelDensityTable::BadDensity) << 0;
    QTest::newRow("twice the same") << QVector<L>{{L::Custom, "a", 20}, {L::Custom, "b", 20}}
                                    << int(PixelDensityTable::SameDensity) << 1;
    QTest::newRow("no name") << QVector<L>{{L::Custom, "  ", 20}} << int(PixelDensityTable::NoName) << 0;
    // Names are compared without regard to case or outer blanks, so the third clashes with the
    // first. The index is that of the later one, 2, although another name lies between them.
    QTest::newRow("one name twice") << QVector<L>{{L::Custom, "Gate", 20}, {L::Custom, "x", 50}, {L::Custom, " gate ", 80}}
                                    << int(PixelDensityTable::SameName) << 2;
    QVector<L> many;
    // The <= makes one level more than allowed, and the index expected is the first beyond the
    // limit. They all share one name, so the count has to be judged before the names, or this row
    // would give SameName.
    for (int i = 0; i <= PixelDensityTable::MaxLevels; ++i)
        many.append({L::Custom, "l", 10.0 + i});
    QTest::newRow("too many") << many << int(PixelDensityTable::TooManyLevels) << int(PixelDensityTable::MaxLevels);
}

void tst_VisibleFootprint::levelsTable()
{
    QFETCH(QVector<PixelDensityLevel>, levels);
    QFETCH(int, problem);
    QFETCH(int, where);
    // No row expects -2, so an expected -1 proves that check() wrote the index even when it has no
    // place to report.
    int at = -2;
    QCOMPARE(int(PixelDensityTable::check(levels, &at)), problem);
    QCOMPARE(at, where);
    PixelDensityTable t;
    QCOMPARE(t.setLevels(levels), problem == PixelDensityTable::NoProblem);
    if (problem != PixelDensityTable::NoProblem) {
        // A refused list must leave the table as it was, here the standard one that a new table
        // starts with.
        QVERIFY(t.isStandard());
        return;
    }
    for (int i = 1; i < t.size(); ++i)
        QVERIFY(t.at(i - 1).pixelsPerMetre < t.at(i).pixelsPerMetre);
}

void tst_VisibleFootprint::modelKeepsVisibleCameras()
{
    PlanModel model;
    QVERIFY(model.densityTable().isStandard());
    QCOMPARE(model.densityTable().at(0).pixelsPerMetre, 12.5);
    QCOMPARE(model.densityTable().at(5).pixelsPerMetre, 1000.0);

    PlanCamera c;
    c.kind = PlanCamera::Visible;
    c.visible = settings(3, "1/2.8''", 4, 1920, 5, 5);  // open far edge
    c.info.name = QStringLiteral("Gate");
    const PlanId id = model.addCamera(c);
    QCOMPARE(model.cameraKind(id), PlanCamera::Visible);
    QCOMPARE(model.camera(id).visible, c.visible);
    // The record carries the figures any reader of cameras reads.
    const VisibleFootprint fp = model.footprint(id);
    QVERIFY(fp.valid());
    // The near edge becomes the blind distance and the drawn far edge the coverage, so a camera
    // with an open far edge still records a real reach and not the -1 of farEdge().
    QCOMPARE(model.cameraRecord(id)->blindDistance, fp.nearEdge());
    QCOMPARE(model.cameraRecord(id)->coverageDistance, fp.farDrawn());
    QCOMPARE(model.cameraRecord(id)->horizontalFov, fp.horizontalFov());
    QCOMPARE(model.cameraRecord(id)->installHeight, 5.0);

    // The table is a plan setting: a new one works the camera out again.
    QSignalSpy table(&model, &PlanModel::densityTableChanged);
    QSignalSpy changed(&model, &PlanModel::cameraChanged);
    PixelDensityTable own;
    QVERIFY(own.setLevels({{PixelDensityLevel::Custom, QStringLiteral("yard"), 50}}));
    model.setDensityTable(own);
    QCOMPARE(table.count(), 1);
    QCOMPARE(changed.count(), 1);
    QVERIFY(std::abs(model.cameraRecord(id)->pixelsPerMetre - 50) < 1e-9);

    VisibleCameraSettings higher = c.visible;
    higher.poleHeight = 8;
    QVERIFY(model.setVisibleSettings(id, higher));
    QCOMPARE(model.cameraRecord(id)->installHeight, 8.0);
    // This footprint was taken before the change and still has the near edge of the 5 m pole; a
    // higher pole at the same pitch moves that edge outwards.
    QVERIFY(model.cameraRecord(id)->blindDistance > fp.nearEdge());

    // A thermal camera has no settings of this kind.
    PlanCamera t;
    t.info.focalLength = 3.2;
    t.info.horizontalFov = 56;
    t.info.verticalFov = 42;
    const PlanId thermal = model.addCamera(t);
    QVERIFY(!model.setVisibleSettings(thermal, higher));
    QVERIFY(!model.footprint(thermal).valid());

    // The analysis of areas and perimeters reads its detect, recognise and
    // identify levels as detection, recognition and identification.
    model.setDensityTable(PixelDensityTable::standardTable());
    const VisibleFootprint standard = model.footprint(id);
    PlanCamera placed = model.camera(id);
    placed.position = QPointF(0, 0);
    const VisibilityCamera seen = CoveragePlanInput::camera(placed.info, QPointF());
    // (A level not reached past the near edge gives nothing.)
    auto reach = [&standard](int i) {
        return standard.bands().at(i).reached ? standard.bands().at(i).farDistance : 0.0;
    };
    QVERIFY(reach(1) > standard.nearEdge());
    // The indices follow the standard table in ascending density: 1 is 25 px/m, 3 is 125 and 4 is
    // 250. A change in the number or order of the standard levels would shift them.
    QCOMPARE(seen.level(VisibilityLevel::Detection).farDistance, reach(1));
    QCOMPARE(seen.level(VisibilityLevel::Recognition).farDistance, reach(3));
    QCOMPARE(seen.level(VisibilityLevel::Identification).farDistance, reach(4));
    QCOMPARE(seen.blindDistance, standard.nearEdge());
    QCOMPARE(seen.fieldOfView, standard.horizontalFov());
    QCOMPARE(seen.level(VisibilityLevel::Fire).farDistance, 0.0);

    model.clear();
    QVERIFY(model.densityTable().isStandard());
}

QTEST_GUILESS_MAIN(tst_VisibleFootprint)
#include "tst_visiblefootprint.moc"
