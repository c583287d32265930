// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageAnalysis.h"
#include "CoverageReference.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

// Area figures of whole plans: ground, covered, covered twice and
// uncovered m² against the brute-force reference and against figures
// worked out by hand; repaired and refused areas; a moved camera giving the
// same figures as a fresh analysis.
namespace {

// Builds small site plans in code, runs them through CoverageAnalysis and checks the resulting
// figures. The builder functions fill plain structs, a Plan holds them together, and analyse()
// hands the three lists over before it calls run(). Tests then read figures by the area's position
// in the plan and by level. One table-driven test sets them against CoverageReference on the same
// inputs, while the others use sums done by hand or a second analysis of the same plan.
VisibilityCamera camera(int id, QPointF at, double heading, double fov, double height, double blind,
                        double far, double target = 1.8)
{
    VisibilityCamera c;
    c.id = id;
    c.position = at;
    c.heading = heading;
    c.fieldOfView = fov;
    c.height = height;
    c.blindDistance = blind;
    c.level(VisibilityLevel::Detection) = {far, target};
    // Recognition reaches half as far as Detection, so a far of 50 gives 25. No other level is set
    // here, which the check that Fire covers nothing relies on.
    c.level(VisibilityLevel::Recognition) = {far * 0.5, target};
    return c;
}

// The defaults give a full-height obstacle whose height is left at 0. A low fence has to pass both
// its height and full = false.
VisibilityObstacle obstacle(int id, QVector<QPointF> points, bool closed, double height = 0.0, bool full = true)
{
    VisibilityObstacle o;
    o.id = id;
    o.points = QPolygonF(points);
    o.closed = closed;
    o.fullHeight = full;
    o.height = height;
    return o;
}

CoverageArea area(int id, QVector<QPointF> points)
{
    CoverageArea a;
    a.id = id;
    a.polygon = QPolygonF(points);
    return a;
}

// Order in areas matters: figures are looked up by index there, not by id.
struct Plan
{
    std::vector<VisibilityCamera> cameras;
    std::vector<VisibilityObstacle> obstacles;
    std::vector<CoverageArea> areas;
};

// Replaces all three inputs, so one analysis can be used again for a changed plan. Figures are
// read only after run() has followed the setters.
void analyse(CoverageAnalysis &analysis, const Plan &plan)
{
    analysis.setObstacles(plan.obstacles);
    analysis.setCameras(plan.cameras);
    analysis.setAreas(plan.areas);
    analysis.run();
}

// The wording is fixed, whatever is compared: for the hatched region the first number is the
// region's area and the second the uncovered figure.
QString describe(double exact, double reference)
{
    return QStringLiteral("exact %1 m², reference %2 m²").arg(exact, 0, 'f', 2).arg(reference, 0, 'f', 2);
}

} // namespace

// QtTest keeps table values in QVariant, so addColumn and QFETCH need Plan as a metatype. The
// macro specialises a Qt template and so must stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Plan)

class tst_CoverageAnalysis : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs this slot with againstReference() by the _data suffix and runs the test once
    // for each row.
    void againstReference_data();
    void againstReference();
    void squareHalfHiddenByWall();
    void selfCrossingAreaIsRepaired();
    void unusableAreasAreLeftOut();
    void movedCameraMatchesFreshAnalysis();
    void threadsDoNotChangeFigures();
};

void tst_CoverageAnalysis::againstReference_data()
{
    QTest::addColumn<Plan>("plan");
    const QVector<QPointF> yard{{0, 0}, {60, 0}, {60, 40}, {0, 40}};

    Plan overlap;
    overlap.areas = {area(1, yard)};
    // Cameras 1 and 2 mirror each other about x = 30, in position (5 and 55) and in heading (30
    // and 150), so their views cross in the yard.
    overlap.cameras = {camera(1, {5, 5}, 30, 90, 6, 2, 50), camera(2, {55, 5}, 150, 90, 6, 2, 50),
                       camera(3, {30, 38}, 270, 120, 6, 1, 25)};
    QTest::newRow("three overlapping cameras") << overlap;

    Plan buildings = overlap;
    // The first obstacle is a closed ring; the second is open, so its last point is not joined
    // back to its first.
    buildings.obstacles = {obstacle(10, {{20, 10}, {32, 10}, {32, 22}, {20, 22}}, true),
                           obstacle(11, {{40, 25}, {52, 25}, {52, 30}}, false)};
    QTest::newRow("buildings and a wall") << buildings;

    Plan fence = overlap;
    // The 0.5 m target is lower than both fences, and both cameras are higher. By straight sight
    // lines, a 2 m fence 10 m away hides such a target as far as 11.5 m from the 12 m camera, but
    // as far as 25 m from the 3 m one.
    fence.cameras = {camera(1, {5, 5}, 30, 90, 12, 2, 70, 0.5), camera(2, {55, 5}, 150, 90, 3, 1, 70, 0.5)};
    fence.obstacles = {obstacle(20, {{10, 20}, {50, 20}}, false, 2.0, false),
                       obstacle(21, {{30, 5}, {30, 35}}, false, 1.0, false)};
    QTest::newRow("low fences, a high and a low camera") << fence;

    Plan inside;
    // The second area lies wholly inside the first. Each area has its own figures, so the shared
    // ground counts in both.
    inside.areas = {area(1, yard), area(2, {{20, 10}, {40, 10}, {40, 30}, {20, 30}})};
    inside.obstacles = {obstacle(30, {{25, 15}, {35, 15}, {35, 25}, {25, 25}}, true)};
    inside.cameras = {camera(1, {30, 20}, 0, 360, 6, 0, 40), // inside the building
                      camera(2, {25, 20}, 180, 180, 6, 0, 40), // on its west wall, looking out
                      camera(3, {35, 25}, 45, 360, 6, 1, 40)}; // on its corner
    QTest::newRow("cameras in, on and at a corner of a building") << inside;

    Plan u;
    u.areas = {area(1, {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}})};
    // The U is open at y = 12, with camera 1 in its court. Wall 42 lies along half of wall 41, and
    // wall 43 has two equal end points.
    u.obstacles = {obstacle(40, {{-10, -10}, {10, -10}, {10, 12}, {6, 12}, {6, -6}, {-6, -6}, {-6, 12}, {-10, 12}}, true),
                   obstacle(41, {{-20, 20}, {20, 20}}, false), obstacle(42, {{-20, 20}, {0, 20}}, false),
                   obstacle(43, {{15, -25}, {15, -25}}, false)};
    u.cameras = {camera(1, {0, 0}, 90, 360, 6, 1, 60), camera(2, {0, 25}, 270, 200, 8, 2, 60),
                 camera(3, {-25, -25}, 45, 60, 5, 3, 60)};
    QTest::newRow("U-shaped building, collinear and zero-length walls") << u;

    Plan random;
    // The fixed seed lets one build draw the same plan on every run, so a failure can be repeated.
    QRandomGenerator rng(5);
    random.areas = {area(1, {{0, 0}, {100, 0}, {100, 80}, {0, 80}}),
                    area(2, {{10, 10}, {45, 12}, {40, 50}, {8, 40}})};
    for (int i = 0; i < 30; ++i) {
        const QPointF a(rng.bounded(100.0), rng.bounded(80.0));
        // Each end is up to 8 m from the start along either axis. Every fourth wall is full
        // height; the rest are 1 to 5 m high, so some stand above the lowest cameras, which start
        // at 3 m.
        random.obstacles.push_back(obstacle(100 + i, {a, a + QPointF(rng.bounded(16.0) - 8.0, rng.bounded(16.0) - 8.0)},
                                            false, 1.0 + rng.bounded(4.0), i % 4 == 0));
    }
    for (int i = 0; i < 12; ++i)
        random.cameras.push_back(camera(i + 1, {rng.bounded(100.0), rng.bounded(80.0)}, rng.bounded(360.0),
                                        40.0 + rng.bounded(100.0), 3.0 + rng.bounded(6.0), rng.bounded(3.0),
                                        20.0 + rng.bounded(40.0), rng.bounded(2.0)));
    QTest::newRow("twelve cameras, thirty walls") << random;
}

void tst_CoverageAnalysis::againstReference()
{
    QFETCH(Plan, plan);
    CoverageAnalysis analysis;
    analyse(analysis, plan);
    for (int a = 0; a < int(plan.areas.size()); ++a) {
        for (VisibilityLevel level : {VisibilityLevel::Detection, VisibilityLevel::Recognition}) {
            const CoverageFigures &f = analysis.figures(a, level);
            const CoverageReference::Counts ref =
                CoverageReference::areaCounts(plan.areas[size_t(a)].polygon, plan.cameras, level, plan.obstacles);
            // Within 0.5 % of the area's ground.
            const double tolerance = 0.005 * ref.ground;
            // All three figures share an allowance taken from the ground, not from the figure
            // itself: for 2,400 m² of ground that is 12 m², however little is covered.
            QVERIFY2(std::abs(f.ground - ref.ground) <= tolerance, qPrintable(describe(f.ground, ref.ground)));
            QVERIFY2(std::abs(f.covered - ref.covered) <= tolerance, qPrintable(describe(f.covered, ref.covered)));
            QVERIFY2(std::abs(f.multiple - ref.multiple) <= tolerance,
                     qPrintable(describe(f.multiple, ref.multiple)));
            QCOMPARE(f.uncovered, f.ground - f.covered);
            // The uncovered region is a shape of its own, so its area is checked against the
            // figure. The slack is far tighter than for the reference: about 0.0024 m² on 2,400
            // m².
            const double hatched = regionArea(analysis.uncovered(a, level));
            QVERIFY2(std::abs(hatched - f.uncovered) <= 1e-6 * f.ground + 1e-6, qPrintable(describe(hatched, f.uncovered)));
        }
    }
}

void tst_CoverageAnalysis::squareHalfHiddenByWall()
{
    // A 40 m square, a camera in its middle looking all round, and a full
    // wall from edge to edge 5 m east of the camera: everything east of the
    // wall is hidden, 25 of the 40 m width is seen, 62.5 %.
    Plan plan;
    // Id 7 at index 0 shows that the figures carry the area's id although they are looked up by
    // position.
    plan.areas = {area(7, {{0, 0}, {40, 0}, {40, 40}, {0, 40}})};
    // The wall runs 5 m past the square at both ends, so no sight line gets round it inside the
    // square.
    plan.obstacles = {obstacle(1, {{25, -5}, {25, 45}}, false)};
    // The farthest corner is about 28.3 m away and the blind distance is 0, so neither range nor
    // blind zone cuts the figure.
    plan.cameras = {camera(1, {20, 20}, 0, 360, 6, 0, 100)};
    CoverageAnalysis analysis;
    analyse(analysis, plan);
    const CoverageFigures &f = analysis.figures(0, VisibilityLevel::Detection);
    QCOMPARE(f.area, 7);
    QVERIFY(std::abs(f.ground - 1600.0) < 1e-9);
    QVERIFY2(std::abs(f.covered - 1000.0) < 1e-6, qPrintable(QString::number(f.covered, 'f', 6)));
    QVERIFY(std::abs(f.percent() - 62.5) < 1e-6);
    // QCOMPARE scales its tolerance for doubles by the smaller value, so against 0.0 the figure
    // must be exactly zero.
    QCOMPARE(f.multiple, 0.0);
    // A wall through the camera itself hides nothing: it sees both sides.
    plan.obstacles = {obstacle(1, {{20, -5}, {20, 45}}, false)};
    analyse(analysis, plan);
    QVERIFY(std::abs(analysis.figures(0, VisibilityLevel::Detection).percent() - 100.0) < 1e-6);
    // A second camera beside the first covers the whole square twice.
    plan.cameras.push_back(camera(2, {10, 20}, 0, 360, 6, 0, 100));
    plan.obstacles.clear();
    analyse(analysis, plan);
    QVERIFY(std::abs(analysis.figures(0, VisibilityLevel::Detection).multiple - 1600.0) < 1e-6);
    // A level no camera works at covers nothing.
    QCOMPARE(analysis.figures(0, VisibilityLevel::Fire).covered, 0.0);
    // A level without cameras still has its ground figured, so all 1,600 m² count as uncovered.
    QCOMPARE(analysis.figures(0, VisibilityLevel::Fire).uncovered, 1600.0);
    QVERIFY(!analysis.levelUsed(VisibilityLevel::Fire));
    QVERIFY(analysis.levelUsed(VisibilityLevel::Detection));
}

void tst_CoverageAnalysis::selfCrossingAreaIsRepaired()
{
    // A bow tie: two triangles of 10 x 5 / 2 = 25 m² each, meeting at (5, 5).
    Plan plan;
    // The two triangles run in opposite directions, so a plain signed area of this ring would be 0
    // and not 50.
    plan.areas = {area(3, {{0, 0}, {10, 10}, {10, 0}, {0, 10}})};
    plan.cameras = {camera(1, {5, -20}, 90, 360, 6, 0, 100)};
    CoverageAnalysis analysis;
    analyse(analysis, plan);
    // A repaired area is reported as an issue and still gets figures, unlike the areas refused in
    // the next test.
    QCOMPARE(int(analysis.areaIssues().size()), 1);
    QCOMPARE(analysis.areaIssues()[0].area, 3);
    QCOMPARE(analysis.areaIssues()[0].problem, CoverageAnalysis::AreaProblem::SelfCrossing);
    const CoverageFigures &f = analysis.figures(0, VisibilityLevel::Detection);
    QVERIFY2(std::abs(f.ground - 50.0) < 1e-9, qPrintable(QString::number(f.ground)));
    QVERIFY(std::abs(f.covered - 50.0) < 1e-6);
}

void tst_CoverageAnalysis::unusableAreasAreLeftOut()
{
    Plan plan;
    // In order: a corner that is not a number, three points on one line, a sound square and an
    // empty polygon.
    plan.areas = {area(1, {{0, 0}, {qQNaN(), 0}, {10, 10}}), area(2, {{0, 0}, {5, 5}, {10, 10}}),
                  area(3, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}), area(4, {})};
    plan.cameras = {camera(1, {5, 5}, 0, 360, 6, 0, 100)};
    CoverageAnalysis analysis;
    analyse(analysis, plan);
    // Refused areas keep their places in the figures, so later indexes do not shift. The issues
    // list only the areas with a problem.
    QCOMPARE(int(analysis.figures().size()), 4 * VisibilityLevelCount);
    const auto &issues = analysis.areaIssues();
    QCOMPARE(int(issues.size()), 3);
    QCOMPARE(issues[0].area, 1);
    QCOMPARE(issues[0].problem, CoverageAnalysis::AreaProblem::NotFinite);
    QCOMPARE(issues[1].area, 2);
    QCOMPARE(issues[1].problem, CoverageAnalysis::AreaProblem::NoArea);
    QCOMPARE(issues[2].area, 4);
    QCOMPARE(issues[2].problem, CoverageAnalysis::AreaProblem::NoArea);
    // The usable area beside them is figured as usual.
    QVERIFY(std::abs(analysis.figures(2, VisibilityLevel::Detection).covered - 100.0) < 1e-6);
    // These indexes are the areas with ids 1, 2 and 4. With no ground, percent() must give 0 and
    // not the result of dividing by zero.
    for (int a : {0, 1, 3}) {
        const CoverageFigures &f = analysis.figures(a, VisibilityLevel::Detection);
        QCOMPARE(f.ground, 0.0);
        QCOMPARE(f.percent(), 0.0);
    }
}

void tst_CoverageAnalysis::movedCameraMatchesFreshAnalysis()
{
    Plan plan;
    QRandomGenerator rng(11);
    plan.areas = {area(1, {{0, 0}, {300, 0}, {300, 200}, {0, 200}}), area(2, {{20, 20}, {120, 20}, {70, 150}})};
    for (int i = 0; i < 60; ++i) {
        const QPointF a(rng.bounded(300.0), rng.bounded(200.0));
        plan.obstacles.push_back(obstacle(i, {a, a + QPointF(rng.bounded(30.0) - 15.0, rng.bounded(30.0) - 15.0)},
                                          false, 1.0 + rng.bounded(5.0), i % 3 == 0));
    }
    for (int i = 0; i < 40; ++i)
        plan.cameras.push_back(camera(i, {rng.bounded(300.0), rng.bounded(200.0)}, rng.bounded(360.0), 56, 6, 2, 60));
    CoverageAnalysis analysis;
    analyse(analysis, plan);
    QCOMPARE(analysis.lastWork().cameras, 40);

    // The plan is changed along with the analysis, because the fresh analysis below is built from
    // it.
    plan.cameras[7].position = QPointF(150, 100);
    plan.cameras[7].heading = 200;
    analysis.setCamera(7, plan.cameras[7]);
    analysis.run();
    // The work counts show that only the moved camera was worked out again. Equal figures alone
    // would not, since a full rerun gives them too.
    QCOMPARE(analysis.lastWork().cameras, 1);
    QVERIFY(analysis.lastWork().tiles < 64 * VisibilityLevelCount);

    CoverageAnalysis fresh;
    analyse(fresh, plan);
    QCOMPARE(analysis.figures().size(), fresh.figures().size());
    // Both hold the same areas in the same order, so index i means the same area and level in
    // each.
    for (size_t i = 0; i < fresh.figures().size(); ++i) {
        const CoverageFigures &a = analysis.figures()[i], &b = fresh.figures()[i];
        QVERIFY2(std::abs(a.covered - b.covered) < 1e-6 && std::abs(a.multiple - b.multiple) < 1e-6,
                 qPrintable(describe(a.covered, b.covered)));
    }
}

void tst_CoverageAnalysis::threadsDoNotChangeFigures()
{
    Plan plan;
    QRandomGenerator rng(3);
    plan.areas = {area(1, {{0, 0}, {200, 0}, {200, 200}, {0, 200}})};
    for (int i = 0; i < 30; ++i)
        plan.cameras.push_back(camera(i, {rng.bounded(200.0), rng.bounded(200.0)}, rng.bounded(360.0), 90, 6, 2, 50));
    // The constructor argument is the only difference between the two; both get the same plan.
    CoverageAnalysis one(1), many(4);
    analyse(one, plan);
    analyse(many, plan);
    for (size_t i = 0; i < one.figures().size(); ++i) {
        QVERIFY(std::abs(one.figures()[i].covered - many.figures()[i].covered) < 1e-6);
        QVERIFY(std::abs(one.figures()[i].multiple - many.figures()[i].multiple) < 1e-6);
    }
}

// Makes a main() with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_CoverageAnalysis)
#include "tst_coverageanalysis.moc"
