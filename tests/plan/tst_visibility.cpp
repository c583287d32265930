// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageReference.h"
#include "GeosContext.h"
#include "CoverageWorkPool.h"
#include "GeosGeometry.h"
#include "ObstacleDragSight.h"
#include "VisibilityCalculator.h"
#include "VisibilityScene.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

// One camera's visible region, level by level, against the brute-force
// reference: a table of scenes with the cases where a sweep goes wrong
// (cameras in, on and at the corner of buildings, walls through the camera,
// collinear and zero-length walls, fields of 180 to 360 degrees, low walls
// before high cameras), plus a few areas worked out by hand.
namespace {

struct Scene
{
    VisibilityCamera camera;
    std::vector<VisibilityObstacle> obstacles;
    VisibilityLevel level = VisibilityLevel::Detection;
};

VisibilityCamera camera(QPointF at, double heading, double fov, double height, double blind,
                        double far, double target = 1.8)
{
    VisibilityCamera c;
    c.position = at;
    c.heading = heading;
    c.fieldOfView = fov;
    c.height = height;
    c.blindDistance = blind;
    c.level(VisibilityLevel::Detection) = {far, target};
    return c;
}

VisibilityObstacle wall(std::initializer_list<QPointF> points, double height = 0.0, bool full = true)
{
    static int nextId = 1;
    VisibilityObstacle o;
    o.id = nextId++;
    o.points = QPolygonF(QVector<QPointF>(points));
    o.fullHeight = full;
    o.height = height;
    return o;
}

VisibilityObstacle building(std::initializer_list<QPointF> points, double height = 0.0, bool full = true)
{
    VisibilityObstacle o = wall(points, height, full);
    o.closed = true;
    return o;
}

double exactArea(const Scene &s)
{
    GeosContext context;
    VisibilityScene scene(s.obstacles);
    VisibilityCalculator calculator(context);
    const GeosGeometry g = calculator.computeLevel(scene, s.camera, s.level);
    QString reason;
    if (!g.isEmpty() && !g.isValid(&reason))
        qWarning("region not valid: %s", qPrintable(reason));
    return g.area();
}

QRectF boxAround(const VisibilityCamera &c)
{
    const double r = c.level(VisibilityLevel::Detection).farDistance;
    return QRectF(c.position.x() - r, c.position.y() - r, 2 * r, 2 * r);
}

} // namespace

Q_DECLARE_METATYPE(Scene)
Q_DECLARE_METATYPE(VisibilityCamera)

class tst_Visibility : public QObject
{
    Q_OBJECT

private slots:
    void againstReference_data();
    void againstReference();
    void byHand_data();
    void byHand();
    void regionIsValidPolygon();
    void nonFiniteCameraSeesNothing();
    void obstacleTouchesCamera_data();
    void obstacleTouchesCamera();
    void draggedObstacleKeepsEveryCameraCurrent();
};

void tst_Visibility::againstReference_data()
{
    QTest::addColumn<Scene>("scene");
    const QPointF o(0, 0);
    auto row = [](const char *name, VisibilityCamera c, std::vector<VisibilityObstacle> obs) {
        Scene s;
        s.camera = c;
        s.obstacles = std::move(obs);
        QTest::newRow(name) << s;
    };

    row("open sector", camera(o, 30, 56, 6, 3, 40), {});
    row("one wall across the field", camera(o, 0, 90, 6, 2, 40),
        {wall({{15, -10}, {15, 12}})});
    row("wall crossing the blind circle", camera(o, 0, 120, 6, 8, 40),
        {wall({{5, -10}, {12, 10}})});
    row("wall crossing the far circle", camera(o, 0, 120, 6, 2, 30),
        {wall({{20, -40}, {40, 30}})});
    row("crossing walls", camera(o, 45, 180, 6, 1, 40),
        {wall({{5, 20}, {25, 5}}), wall({{8, 6}, {24, 26}}), wall({{-10, 30}, {30, 30}})});
    row("collinear overlapping walls", camera(o, 90, 100, 6, 1, 40),
        {wall({{-10, 15}, {5, 15}}), wall({{0, 15}, {12, 15}}), wall({{2, 15}, {3, 15}}),
         wall({{-5, 25}, {20, 25}}), wall({{-5, 25}, {20, 25}})});
    row("zero-length walls", camera(o, 0, 90, 6, 1, 30),
        {wall({{10, 0}, {10, 0}}), wall({{12, 3}, {12, 3}, {12, 3}}), wall({{15, -4}, {15, -4}, {18, -4}})});
    row("wall through the camera", camera(o, 0, 360, 6, 0, 30),
        {wall({{-20, 0}, {20, 0}}), wall({{10, 5}, {10, 15}})});
    row("wall through the camera, blind zone", camera(o, 0, 360, 6, 4, 30),
        {wall({{0, -20}, {0, 20}}), wall({{-10, 5}, {-15, 15}})});
    row("camera inside a building", camera(o, 0, 360, 6, 0, 40),
        {building({{-8, -5}, {10, -5}, {10, 7}, {-8, 7}})});
    row("camera on a building's edge", camera(QPointF(0, -5), 270, 360, 6, 0, 40),
        {building({{-8, -5}, {10, -5}, {10, 7}, {-8, 7}})});
    row("camera on a building's corner", camera(QPointF(10, 7), 45, 270, 6, 0, 40),
        {building({{-8, -5}, {10, -5}, {10, 7}, {-8, 7}})});
    row("U-shaped building round the camera", camera(o, 90, 360, 6, 1, 50),
        {building({{-10, -10}, {10, -10}, {10, 12}, {6, 12}, {6, -6}, {-6, -6}, {-6, 12}, {-10, 12}})});
    row("camera in the mouth of a U", camera(QPointF(0, 8), 270, 200, 6, 1, 50),
        {building({{-10, -10}, {10, -10}, {10, 12}, {6, 12}, {6, -6}, {-6, -6}, {-6, 12}, {-10, 12}})});
    row("field of 180 degrees", camera(o, 90, 180, 6, 2, 35),
        {wall({{-20, 10}, {-5, 10}}), wall({{5, 5}, {5, 20}})});
    row("field of 270 degrees", camera(o, 90, 270, 6, 2, 35),
        {wall({{-20, 10}, {-5, 10}}), wall({{5, -5}, {15, -20}})});
    row("all round with blind zone", camera(o, 0, 360, 6, 5, 35),
        {wall({{-20, 10}, {-5, 10}}), wall({{5, -5}, {15, -20}}), wall({{3, -6}, {3, 6}})});
    row("all round, wall just beside the camera", camera(o, 0, 360, 6, 0, 25),
        {wall({{0.001, -10}, {0.001, 10}})});
    row("field wider than all round", camera(o, 0, 400, 6, 0, 20), {wall({{5, -5}, {5, 5}})});

    // Heights.
    row("low fence before a high camera", camera(o, 0, 120, 10, 2, 60, 0.5),
        {wall({{12, -20}, {12, 20}}, 2.0, false)});
    row("fence lower than the target", camera(o, 0, 120, 10, 2, 60, 1.8),
        {wall({{12, -20}, {12, 20}}, 1.2, false)});
    row("wall as tall as the camera", camera(o, 0, 120, 4, 2, 60, 1.8),
        {wall({{12, -20}, {12, 20}}, 4.0, false)});
    row("low wall behind a full one", camera(o, 0, 120, 8, 2, 60, 0.5),
        {wall({{12, -5}, {12, 5}}), wall({{20, -20}, {20, 20}}, 3.0, false)});
    row("low building on the roof of which the camera stands", camera(o, 0, 360, 9, 0, 50, 1.0),
        {building({{-6, -6}, {6, -6}, {6, 6}, {-6, 6}}, 4.0, false)});
    row("low walls and a crossing", camera(o, 20, 160, 7, 1.5, 45, 0.8),
        {wall({{8, -10}, {14, 14}}, 2.5, false), wall({{6, 10}, {30, 2}}, 1.5, false),
         wall({{20, -15}, {25, 20}}, 3.0, false)});

    // Many random walls of random heights.
    QRandomGenerator rng(19);
    std::vector<VisibilityObstacle> many;
    for (int i = 0; i < 40; ++i) {
        const QPointF a(rng.bounded(80.0) - 40.0, rng.bounded(80.0) - 40.0);
        const double ang = rng.bounded(2 * M_PI), len = 2.0 + rng.bounded(10.0);
        const bool full = i % 3 == 0;
        many.push_back(wall({a, a + len * QPointF(std::cos(ang), std::sin(ang))},
                            1.0 + rng.bounded(5.0), full));
    }
    row("forty random walls", camera(o, 10, 300, 5, 1.5, 40, 1.0), many);
}

void tst_Visibility::againstReference()
{
    QFETCH(Scene, scene);
    const double exact = exactArea(scene);
    const double reference = CoverageReference::regionArea(scene.camera, scene.level, scene.obstacles,
                                                           boxAround(scene.camera), 2e6);
    QVERIFY2(reference > 0.0, "the scene should see something");
    const double off = std::abs(exact - reference) / reference;
    QVERIFY2(off <= 0.005, qPrintable(QStringLiteral("exact %1 m², reference %2 m² (%3 %)")
                                          .arg(exact, 0, 'f', 2).arg(reference, 0, 'f', 2)
                                          .arg(100 * off, 0, 'f', 3)));
}

void tst_Visibility::byHand_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<double>("expected");
    const QPointF o(0, 0);
    Scene s;
    // A ring sector: 56/360 of the ring between 3 m and 40 m.
    s.camera = camera(o, 30, 56, 6, 3, 40);
    QTest::newRow("ring sector") << s << M_PI * (40 * 40 - 3 * 3) * 56.0 / 360.0;
    // A 10 m wide full wall 10 m ahead hides the trapezoid behind it out to
    // the far circle; with a far distance that does not reach it, nothing.
    s.camera = camera(o, 0, 360, 6, 0, 8);
    s.obstacles = {wall({{10, -5}, {10, 5}})};
    QTest::newRow("wall out of range") << s << M_PI * 64;
    // A fence 5 m high, 10 m away and 10 m wide, before a camera 10 m up:
    // a ground target (t = 0) is hidden out to 10 * 10 / 5 = 20 m, the
    // trapezoid between x = 10 and x = 20: (10 + 20) / 2 * 10 = 150 m².
    s.camera = camera(o, 0, 360, 10, 0, 100, 0.0);
    s.obstacles = {wall({{10, -5}, {10, 5}}, 5.0, false)};
    QTest::newRow("fence shadow") << s << M_PI * 1e4 - 150.0;
    // The same fence hides nothing of a target as tall as itself.
    s.camera = camera(o, 0, 360, 10, 0, 100, 5.0);
    QTest::newRow("target as tall as the fence") << s << M_PI * 1e4;
    // Inside a closed 20 x 10 building, all round: the building's inside.
    s.camera = camera(QPointF(2, 1), 0, 360, 6, 0, 100);
    s.obstacles = {building({{-8, -4}, {12, -4}, {12, 6}, {-8, 6}})};
    QTest::newRow("inside a building") << s << 200.0;
    // On the edge of that building looking out with a field of 180
    // degrees: a half disc.
    s.camera = camera(QPointF(2, -4), 270, 180, 6, 0, 30);
    QTest::newRow("on the building's edge, looking out") << s << M_PI * 900 / 2;
}

void tst_Visibility::byHand()
{
    QFETCH(Scene, scene);
    QFETCH(double, expected);
    const double exact = exactArea(scene);
    // Arcs are chords at most 5 mm inside the circle.
    QVERIFY2(std::abs(exact - expected) <= 2e-4 * expected,
             qPrintable(QStringLiteral("%1 m², expected %2 m²").arg(exact, 0, 'f', 3).arg(expected, 0, 'f', 3)));
}

void tst_Visibility::regionIsValidPolygon()
{
    // Every region of a dense random scene, all round and in sectors, is a
    // valid polygon the overlay can take as it is.
    QRandomGenerator rng(7);
    std::vector<VisibilityObstacle> obs;
    for (int i = 0; i < 200; ++i) {
        const QPointF a(rng.bounded(200.0), rng.bounded(200.0));
        const QPointF b = a + QPointF(rng.bounded(20.0) - 10.0, rng.bounded(20.0) - 10.0);
        obs.push_back(wall({a, b}, 1.0 + rng.bounded(6.0), i % 2 == 0));
    }
    // Walls end on other walls and share corners, as drawn plans do.
    obs.push_back(wall({{50, 50}, {150, 50}, {150, 150}, {50, 150}, {50, 50}}));
    obs.push_back(wall({{100, 50}, {100, 150}}));
    GeosContext context;
    VisibilityScene scene(obs);
    VisibilityCalculator calculator(context);
    int checked = 0;
    for (int i = 0; i < 150; ++i) {
        const QPointF at(rng.bounded(200.0), rng.bounded(200.0));
        const double fov = i % 3 == 0 ? 360.0 : 30.0 + rng.bounded(300.0);
        VisibilityCamera c = camera(at, rng.bounded(360.0), fov, 2.0 + rng.bounded(8.0),
                                    rng.bounded(4.0), 10.0 + rng.bounded(60.0), rng.bounded(2.0));
        const GeosGeometry g = calculator.computeLevel(scene, c, VisibilityLevel::Detection);
        QString reason;
        QVERIFY2(g.isEmpty() || g.isValid(&reason), qPrintable(reason));
        ++checked;
    }
    QCOMPARE(checked, 150);
}

void tst_Visibility::nonFiniteCameraSeesNothing()
{
    GeosContext context;
    VisibilityScene scene({wall({{5, -5}, {5, 5}})});
    VisibilityCalculator calculator(context);
    VisibilityCamera c = camera(QPointF(qQNaN(), 0), 0, 90, 6, 1, 30);
    QVERIFY(calculator.computeLevel(scene, c, VisibilityLevel::Detection).isEmpty());
    c = camera(QPointF(0, 0), qInf(), 90, 6, 1, 30);
    QVERIFY(calculator.computeLevel(scene, c, VisibilityLevel::Detection).isEmpty());
    c = camera(QPointF(0, 0), 0, 90, 6, 1, qInf());
    QVERIFY(calculator.computeLevel(scene, c, VisibilityLevel::Detection).isEmpty());
    c = camera(QPointF(0, 0), 0, 90, 6, 1, 30, qQNaN());
    QVERIFY(calculator.computeLevel(scene, c, VisibilityLevel::Detection).area() > 0.0);
}

void tst_Visibility::obstacleTouchesCamera_data()
{
    QTest::addColumn<VisibilityCamera>("cam");
    QTest::addColumn<QPolygonF>("outline");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("touches");
    const VisibilityCamera east = camera(QPointF(0, 0), 0, 60, 6, 3, 40);
    auto line = [](QPointF a, QPointF b) { return QPolygonF(QVector<QPointF>{a, b}); };
    QTest::newRow("in the field") << east << line({20, -5}, {20, 5}) << false << true;
    QTest::newRow("beyond the farthest band") << east << line({41, -5}, {41, 5}) << false << false;
    QTest::newRow("behind the camera") << east << line({-10, -5}, {-10, 5}) << false << false;
    QTest::newRow("beside the field") << east << line({5, 20}, {15, 25}) << false << false;
    // Both ends outside the field, across it.
    QTest::newRow("across the field") << east << line({10, -30}, {10, 30}) << false << true;
    // In the blind zone a wall still blocks what lies behind it.
    QTest::newRow("in the blind zone") << east << line({2, -0.5}, {2, 0.5}) << false << true;
    QTest::newRow("a chord of the far circle") << east << line({39, -30}, {39, 30}) << false << true;
    QTest::newRow("zero length, in the field") << east << line({30, 1}, {30, 1}) << false << true;
    QTest::newRow("zero length, out of range") << east << line({50, 1}, {50, 1}) << false << false;
    const QPolygonF around({{-100, -100}, {100, -100}, {100, 100}, {-100, 100}});
    QTest::newRow("camera inside a building") << east << around << true << true;
    QTest::newRow("the same outline as a wall") << east << around << false << false;
    QTest::newRow("all round") << camera(QPointF(0, 0), 0, 360, 6, 1, 40) << line({-10, -5}, {-10, 5}) << false
                               << true;
    // A field wider than a half turn: the piece straight behind the camera
    // is outside it, one behind and to the side is in.
    const VisibilityCamera wide = camera(QPointF(0, 0), 0, 300, 6, 1, 40);
    QTest::newRow("wide field, behind") << wide << line({-20, -1}, {-20, 1}) << false << false;
    QTest::newRow("wide field, to the side") << wide << line({-10, 15}, {-10, 25}) << false << true;
    QTest::newRow("not a finite point") << east << line({qQNaN(), 0}, {20, 0}) << false << false;
}

void tst_Visibility::obstacleTouchesCamera()
{
    QFETCH(VisibilityCamera, cam);
    QFETCH(QPolygonF, outline);
    QFETCH(bool, closed);
    QFETCH(bool, touches);
    QCOMPARE(ObstacleDragSight::touches(cam, outline, closed), touches);
}

void tst_Visibility::draggedObstacleKeepsEveryCameraCurrent()
{
    // Cameras all over a yard of walls while one wall and one building
    // are dragged across it: after every step each camera's regions, the
    // ones worked out again and the ones left alone, are what a camera
    // worked out from nothing sees with the obstacles where they are now.
    QRandomGenerator rng(11);
    std::vector<VisibilityObstacle> obs;
    for (int i = 0; i < 60; ++i) {
        const QPointF a(rng.bounded(200.0), rng.bounded(200.0));
        obs.push_back(wall({a, a + QPointF(rng.bounded(30.0) - 15.0, rng.bounded(30.0) - 15.0)},
                           1.0 + rng.bounded(6.0), i % 2 == 0));
    }
    obs.push_back(wall({{20, 20}, {40, 24}}, 2.0, false));
    obs.push_back(building({{150, 150}, {165, 150}, {165, 170}, {150, 170}}));
    std::vector<VisibilityCamera> cams;
    for (int i = 0; i < 40; ++i) {
        const double fov = i % 5 == 0 ? 360.0 : 20.0 + rng.bounded(200.0);
        cams.push_back(camera(QPointF(rng.bounded(200.0), rng.bounded(200.0)), rng.bounded(360.0), fov,
                              3.0 + rng.bounded(8.0), rng.bounded(4.0), 15.0 + rng.bounded(50.0),
                              rng.bounded(2.0)));
    }
    GeosContext context;
    VisibilityCalculator fresh(context);
    const auto areaOf = [](const CoverageRegion &region) { return regionArea(region); };

    for (int dragged : {int(obs.size()) - 2, int(obs.size()) - 1}) {
        CoverageWorkPool pool(4);
        std::vector<ObstacleDragSight::Regions> shown =
            ObstacleDragSight::see(pool, VisibilityScene(obs), cams);
        ObstacleDragSight sight(4);
        QVERIFY(sight.begin(obs, cams, dragged));
        QPolygonF at = obs[size_t(dragged)].points;
        int redone = 0;
        for (int step = 0; step < 12; ++step) {
            at.translate(11.0, 9.0);
            const std::vector<int> &changed = sight.moveTo(at);
            redone += int(changed.size());
            for (int i : changed)
                shown[size_t(i)] = sight.regions(i);
            std::vector<VisibilityObstacle> now = obs;
            now[size_t(dragged)].points = at;
            const VisibilityScene scene(now);
            for (size_t c = 0; c < cams.size(); ++c) {
                const VisibilityCalculator::Regions expected = fresh.compute(scene, cams[c]);
                for (size_t level = 0; level < expected.size(); ++level) {
                    const double want = expected[level].area();
                    const double got = areaOf(shown[c][level]);
                    QVERIFY2(std::fabs(want - got) <= 1e-6 * std::max(1.0, want),
                             qPrintable(QStringLiteral("obstacle %1, step %2, camera %3: %4 m² shown, %5 m² seen")
                                            .arg(dragged).arg(step).arg(c).arg(got).arg(want)));
                }
            }
        }
        // Far fewer than every camera at every step.
        QVERIFY2(redone < 12 * int(cams.size()) / 2, qPrintable(QString::number(redone)));
        QVERIFY(redone > 0);
    }
}

QTEST_GUILESS_MAIN(tst_Visibility)
#include "tst_visibility.moc"
