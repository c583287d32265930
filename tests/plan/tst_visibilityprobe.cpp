// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeosContext.h"
#include "GeosGeometry.h"
#include "VisibilityCalculator.h"
#include "VisibilityProbe.h"
#include "VisibilityScene.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

// The probe under the mouse: which cameras see a point at which level, and
// why the others do not; and that its answers agree with the regions.
namespace {

using Reason = VisibilityProbe::Reason;

// The tests compare these ids with the obstacle the probe names, so they must stay distinct within
// a scene. A low obstacle has to pass both its height and full = false, as the fence does.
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

// A camera 6 m up at the origin looking along +x with a field of 90
// degrees, blind to 3 m, detecting a person to 50 m and recognising to 25.
VisibilityCamera testCamera()
{
    VisibilityCamera c;
    c.id = 42;
    c.fieldOfView = 90;
    c.height = 6;
    c.blindDistance = 3;
    c.level(VisibilityLevel::Detection) = {50, 1.8};
    c.level(VisibilityLevel::Recognition) = {25, 1.8};
    return c;
}

std::vector<VisibilityObstacle> testObstacles()
{
    return {obstacle(5, {{20, -3}, {20, 3}}, false),             // a full wall ahead
            obstacle(6, {{10, 5}, {10, 15}}, false, 2.0, false),  // a 2 m fence
            obstacle(7, {{30, 20}, {40, 20}, {40, 30}, {30, 30}}, true)}; // a building
}

// Smallest distance from p to an edge of the region, holes included, since the outline of a hole
// bounds the covered area too. An empty region gives the largest double, so no point then counts
// as near an outline.
double distanceToOutline(const CoverageRegion &region, const QPointF &p)
{
    double best = std::numeric_limits<double>::max();
    auto ring = [&](const QPolygonF &r) {
        for (int i = 0; i < r.size(); ++i) {
            // The modulo joins the last vertex to the first. If a ring repeats its first point at
            // the end, that edge has zero length, and the dd > 0 test below avoids dividing by
            // zero.
            const QPointF a = r[i], b = r[(i + 1) % r.size()];
            const QPointF d = b - a;
            const double dd = QPointF::dotProduct(d, d);
            // Projects p on the edge, held to its ends. For a = (0, 0), b = (10, 0) and p = (13,
            // 4), t is 130 / 100 = 1.3, cut to 1, so q is (10, 0) and the distance 5.
            const double t = dd > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / dd, 0.0, 1.0) : 0.0;
            const QPointF q = a + t * d;
            best = std::min(best, std::hypot(p.x() - q.x(), p.y() - q.y()));
        }
    };
    for (const CoveragePolygon &poly : region) {
        ring(poly.outer);
        for (const QPolygonF &h : poly.holes)
            ring(h);
    }
    return best;
}

} // namespace

class tst_VisibilityProbe : public QObject
{
    Q_OBJECT

private slots:
    void reasons_data();
    void reasons();
    void pointInsideBuilding();
    void agreesWithRegions();
};

void tst_VisibilityProbe::reasons_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("detection");
    QTest::addColumn<int>("recognition");
    QTest::addColumn<int>("obstacle");
    QTest::addColumn<bool>("straight");
    // Cells go in the order of the columns above, the reasons as int to match them. An obstacle of
    // -1 makes reasons() skip that comparison.
    auto row = [](const char *name, QPointF p, Reason d, Reason r, int obstacle = -1, bool straight = false) {
        QTest::newRow(name) << p << int(d) << int(r) << obstacle << straight;
    };
    row("in front of the wall", {15, 0}, Reason::Seen, Reason::Seen);
    row("recognised only near", {22, 10}, Reason::Seen, Reason::Seen);
    row("detected, too far to recognise", {40, 10}, Reason::Seen, Reason::OutOfRange);
    row("behind the wall", {24, 0}, Reason::BehindObstacle, Reason::BehindObstacle, 5);
    // At 30 m the point is past the 25 m of recognition but within the 50 m of detection, so range
    // is given ahead of the wall for the one level and the wall for the other.
    row("behind the wall, beyond recognition", {30, 0}, Reason::BehindObstacle, Reason::OutOfRange, 5);
    row("beside the field", {-10, 0}, Reason::OutsideField, Reason::OutsideField);
    row("under the camera", {2, 0.5}, Reason::BlindZone, Reason::BlindZone);
    row("too far", {60, 0}, Reason::OutOfRange, Reason::OutOfRange);
    // The fence hides a person out to 1.05 times its own distance.
    row("just behind the fence", {10.3, 8}, Reason::BehindObstacle, Reason::BehindObstacle, 6);
    // The sight line over the 2 m top drops 4 m by the fence and must drop 4.2 m to meet a 1.8 m
    // person: 4.2 / 4 = 1.05. The point above is at 10.3 / 10 = 1.03 and hidden; this one, at 1.2,
    // is clear.
    row("past the fence's shadow", {12, 9.6}, Reason::Seen, Reason::Seen);
    // Straight edges measure along the axis: 26 m off but 24 m along is
    // recognised; 3.2 m off but 2.5 m along is short of the near edge.
    row("beyond the ring of recognition", {24, 10}, Reason::Seen, Reason::OutOfRange);
    row("within the straight far edge", {24, 10}, Reason::Seen, Reason::Seen, -1, true);
    row("short of the straight near edge", {2.5, 2}, Reason::BlindZone, Reason::BlindZone, -1, true);
    row("beyond the straight far edge", {26, 8}, Reason::Seen, Reason::OutOfRange, -1, true);
}

void tst_VisibilityProbe::reasons()
{
    QFETCH(QPointF, point);
    QFETCH(int, detection);
    QFETCH(int, recognition);
    QFETCH(int, obstacle);
    QFETCH(bool, straight);
    const VisibilityScene scene(testObstacles());
    VisibilityCamera camera = testCamera();
    camera.straightEdges = straight;
    const VisibilityProbe::Answer answer = VisibilityProbe::probe(scene, {camera}, point);
    QCOMPARE(answer.insideObstacle, -1);
    QCOMPARE(int(answer.cameras.size()), 1);
    const VisibilityProbe::CameraAnswer &c = answer.cameras.front();
    QCOMPARE(c.camera, 0);
    QCOMPARE(c.levels.size(), size_t(2)); // the two levels the camera reaches
    QCOMPARE(c.levels[0].level, VisibilityLevel::Detection);
    QCOMPARE(int(c.levels[0].reason), detection);
    QCOMPARE(c.levels[1].level, VisibilityLevel::Recognition);
    QCOMPARE(int(c.levels[1].reason), recognition);
    if (obstacle >= 0)
        QCOMPARE(c.levels[0].obstacle, obstacle);
    QCOMPARE(c.seen(), detection == int(Reason::Seen));
}

void tst_VisibilityProbe::pointInsideBuilding()
{
    const VisibilityScene scene(testObstacles());
    // The middle of the building is 43 m off and 35.5 degrees from the axis, within detection
    // range and field, so only the building can hide it. Recognition ends at 25 m, which is why
    // the first level alone is checked.
    const VisibilityProbe::Answer answer = VisibilityProbe::probe(scene, {testCamera()}, {35, 25});
    QCOMPARE(answer.insideObstacle, 7);
    QCOMPARE(answer.cameras.front().levels[0].reason, Reason::BehindObstacle);
    QCOMPARE(answer.cameras.front().levels[0].obstacle, 7);
}

void tst_VisibilityProbe::agreesWithRegions()
{
    // Away from the outlines (where either answer is right), the probe and
    // the region agree on every point.
    QRandomGenerator rng(23);
    std::vector<VisibilityObstacle> obs = testObstacles();
    for (int i = 0; i < 40; ++i) {
        const QPointF a(rng.bounded(100.0) - 20.0, rng.bounded(100.0) - 50.0);
        // Ids from 100 keep clear of the 5, 6 and 7 already in the scene. Every fifth segment is
        // full height; the others get 1 to 7 m, a span on both sides of the 6 m camera.
        obs.push_back(obstacle(100 + i, {a, a + QPointF(rng.bounded(12.0) - 6.0, rng.bounded(12.0) - 6.0)},
                               false, 1.0 + rng.bounded(6.0), i % 5 == 0));
    }
    const VisibilityScene scene(obs);
    GeosContext context;
    VisibilityCalculator calculator(context);
    for (int k = 0; k < 6; ++k) {
        VisibilityCamera cam = testCamera();
        cam.position = QPointF(rng.bounded(40.0), rng.bounded(40.0) - 20.0);
        cam.heading = rng.bounded(360.0);
        cam.fieldOfView = k == 0 ? 360.0 : 60.0 + rng.bounded(200.0);
        const CoverageRegion region = calculator.computeLevel(scene, cam, VisibilityLevel::Detection).polygons();
        int compared = 0;
        for (int i = 0; i < 3000; ++i) {
            // A square of 55 m to each side takes in points beyond the 50 m reach, so refusals for
            // range are compared as well.
            const QPointF p(cam.position.x() + rng.bounded(110.0) - 55.0, cam.position.y() + rng.bounded(110.0) - 55.0);
            if (distanceToOutline(region, p) < 0.02)
                continue;
            bool inside = false;
            for (const CoveragePolygon &poly : region)
                inside = inside || poly.contains(p);
            const bool seen = VisibilityProbe::probeLevel(scene, cam, VisibilityLevel::Detection, p).reason == Reason::Seen;
            QVERIFY2(inside == seen, qPrintable(QStringLiteral("camera %1 at (%2, %3): point (%4, %5)")
                                                    .arg(k).arg(cam.position.x()).arg(cam.position.y())
                                                    .arg(p.x()).arg(p.y())));
            ++compared;
        }
        // Keeps the test from passing by skipping: at most 499 of the 3000 points may lie within 2
        // cm of an outline.
        QVERIFY(compared > 2500);
    }
}

QTEST_GUILESS_MAIN(tst_VisibilityProbe)
#include "tst_visibilityprobe.moc"
