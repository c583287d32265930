// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterCheck.h"
#include "PerimeterReference.h"
#include "VisibilityScene.h"

#include <QtTest>

#include <cmath>

// The perimeter check against a reference written here: every centimetre
// of the line is tried on its own, camera by camera (field, blind
// distance, reach with the head's far edge, and the sight line to the
// feet tested against every obstacle edge). Gap ends must agree within a
// centimetre, and so must covered lengths wherever the reference's own
// resolution (half a sample at each end of a stretch) allows it.
using PerimeterReference::refSees;

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Step = 0.01;

struct Case
{
    std::vector<PerimeterCamera> cameras;
    std::vector<VisibilityObstacle> obstacles;
    PerimeterLine line;
};

PerimeterCamera cam(double x, double y, double heading, double fov, double height, double blind, double far,
                    double pitch = 0.0, double vfov = 0.0)
{
    PerimeterCamera c;
    c.view.position = QPointF(x, y);
    c.view.heading = heading;
    c.view.fieldOfView = fov;
    c.view.height = height;
    c.view.blindDistance = blind;
    c.view.level(VisibilityLevel::Detection) = {far, 1.8};
    c.view.level(VisibilityLevel::Recognition) = {far / 4.0, 1.8};
    c.pitch = pitch;
    c.verticalFov = vfov;
    return c;
}

VisibilityObstacle wall(std::initializer_list<QPointF> points, double height = 0.0, bool closed = false)
{
    static int nextId = 1;
    VisibilityObstacle o;
    o.id = nextId++;
    o.points = QPolygonF(QVector<QPointF>(points));
    o.fullHeight = height <= 0.0;
    o.height = height;
    o.closed = closed;
    return o;
}

PerimeterLine line(std::initializer_list<QPointF> points, bool closed = false)
{
    PerimeterLine l;
    l.id = 7;
    l.points = QPolygonF(QVector<QPointF>(points));
    l.closed = closed;
    return l;
}

struct Reference
{
    double covered = 0.0;
    std::vector<std::pair<double, double>> gaps;
};

Reference reference(const Case &c, VisibilityLevel level)
{
    PerimeterPath path(c.line);
    Reference r;
    const int samples = int(std::llround(path.length() / Step));
    bool inGap = false;
    for (int i = 0; i < samples; ++i) {
        const double s = (i + 0.5) * Step;
        const QPointF p = path.pointAt(s);
        bool seen = false;
        for (const PerimeterCamera &cam : c.cameras)
            seen = seen || refSees(cam, level, p, c.obstacles);
        if (seen) {
            r.covered += Step;
            inGap = false;
        } else if (!inGap) {
            r.gaps.emplace_back(i * Step, (i + 1) * Step);
            inGap = true;
        } else {
            r.gaps.back().second = (i + 1) * Step;
        }
    }
    if (path.closed() && r.gaps.size() >= 2 && r.gaps.front().first == 0.0
        && std::abs(r.gaps.back().second - path.length()) < Step) {
        r.gaps.back().second = r.gaps.front().second;
        r.gaps.erase(r.gaps.begin());
    }
    return r;
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    // 0: a straight fence, two cameras in a row along it.
    all.push_back({{cam(0, 0, 0, 24.8, 6, 17.0, 276.7), cam(250, 0, 0, 24.8, 6, 17.0, 276.7)}, {},
                   line({{0, 0}, {300, 0}})});
    // 1: a right-angle corner, one camera along the first leg, one inside the corner looking at it.
    all.push_back({{cam(0, 0, 0, 24.8, 6, 17.0, 126.5), cam(80, 20, -45, 56, 6, 5.0, 40.0)}, {},
                   line({{0, 0}, {100, 0}, {100, 100}})});
    // 2: a camera beside the fence looking along it: its field meets the fence 11.3 m on.
    all.push_back({{cam(0, 2, 0, 20, 6, 5.0, 100.0)}, {}, line({{0, 0}, {300, 0}})});
    // 3: gaps behind obstacles: a wall, and a 1.5 m wall the head shows over but the feet do not.
    all.push_back({{cam(75, 40, -90, 120, 6, 3.0, 120.0)},
                   {wall({{60, 20}, {80, 20}}), wall({{100, 5}, {110, 5}}, 1.5)},
                   line({{0, 0}, {150, 0}})});
    // 4: a blind zone left unwatched: the second camera stands beyond the first one's reach.
    all.push_back({{cam(0, 0, 0, 24.8, 6, 17.0, 126.5), cam(150, 0, 0, 24.8, 6, 17.0, 126.5)}, {},
                   line({{0, 0}, {300, 0}})});
    // 5: a closed fence, a camera at each corner looking along the next side; the
    // last side's gap runs through the first corner.
    all.push_back({{cam(0, 0, 0, 24.8, 6, 10.0, 80.0), cam(100, 0, 90, 24.8, 6, 10.0, 80.0),
                    cam(100, 100, 180, 24.8, 6, 10.0, 80.0), cam(0, 100, 270, 24.8, 6, 10.0, 80.0)},
                   {},
                   line({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true)});
    // 6: a field wider than a half turn, and a camera tilted so far that a
    // standing person's head leaves the picture at 22.3 m.
    all.push_back({{cam(50, 50, 0, 270, 6, 4.0, 80.0), cam(0, 0, 45, 24.8, 6, 6.0, 80.0, 20.0, 18.7)},
                   {wall({{60, 30}, {70, 20}}), wall({{20, 60}, {30, 70}, {20, 80}}, 4.0, true)},
                   line({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true)});
    // 7: a 2.5 m fence that is an obstacle itself, with a wall lying along part of it.
    all.push_back({{cam(50, 20, -90, 90, 6, 2.0, 60.0), cam(0, 0, 0, 24.8, 6, 10.0, 90.0)},
                   {wall({{0, 0}, {100, 0}}, 2.5), wall({{30, 0}, {40, 0}}), wall({{55, 10}, {60, 12}}, 3.0)},
                   line({{0, 0}, {100, 0}})});
    // 8: an open fence of five corners turning both ways: the first camera
    // looks round the first corner, the second stands at the second corner
    // looking away from it, the third looks up the last leg and round the
    // third corner; a low wall hides a stretch of the third leg's feet.
    all.push_back({{cam(0, 0, 0, 24.8, 6, 17.0, 140.0), cam(125, 75, 0, 24.8, 6, 10.0, 120.0),
                    cam(220, -40, 90, 56, 6, 5.0, 130.0)},
                   {wall({{180, 74}, {190, 76}}, 1.0)},
                   line({{0, 0}, {120, 0}, {120, 80}, {220, 80}, {220, -40}})});
    // 9: a visible-light camera looking across a bent fence at a slant: its
    // straight near and far edges, not circles, cut the fence; a low wall
    // on the way hides the feet behind it.
    // The far edge, 29 m along the axis, meets the first leg at x = 0.1 m,
    // where the fence is 30 m from the camera.
    PerimeterCamera visible = cam(0, -10, 75, 60, 5, 6.0, 29.0);
    visible.view.straightEdges = true;
    all.push_back({{visible}, {wall({{-3, 8}, {0, 8.5}}, 1.2)}, line({{-40, 20}, {10, 20}, {40, 5}})});
    return all;
}

} // namespace

class tst_PerimeterCheck : public QObject
{
    Q_OBJECT

private slots:
    void againstReference_data();
    void againstReference();
    void reasons();
    void blindZones();
    void corners();
    void badLines();
};

void tst_PerimeterCheck::againstReference_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("level");
    const char *names[] = {"straight fence",  "right-angle corner", "camera along the fence", "behind obstacles",
                           "unwatched blind zone", "closed fence",   "wide field, head far edge",
                           "fence is an obstacle", "open fence of five corners", "straight-edged view"};
    for (int i = 0; i < int(cases().size()); ++i) {
        QTest::newRow(qPrintable(QString("%1, D").arg(names[i]))) << i << int(VisibilityLevel::Detection);
        QTest::newRow(qPrintable(QString("%1, R").arg(names[i]))) << i << int(VisibilityLevel::Recognition);
    }
}

void tst_PerimeterCheck::againstReference()
{
    QFETCH(int, index);
    QFETCH(int, level);
    const Case c = cases()[size_t(index)];
    const VisibilityLevel l = levelAt(level);
    VisibilityScene scene(c.obstacles);
    PerimeterCheck check;
    check.run(scene, c.cameras, {c.line});
    QCOMPARE(int(check.lines().size()), 1);
    const PerimeterCheck::LevelResult &r = check.lines()[0].level(l);
    const Reference ref = reference(c, l);
    // Each end of a stretch in the reference is good to half a sample.
    const double tolerance = std::max(0.01, Step / 2.0 * 2.0 * double(ref.gaps.size() + 1));
    QVERIFY2(std::abs(r.covered - ref.covered) <= tolerance,
             qPrintable(QString("covered %1 m, reference %2 m").arg(r.covered, 0, 'f', 4).arg(ref.covered, 0, 'f', 4)));
    if (l == VisibilityLevel::Detection)
        QVERIFY(ref.covered > 1.0); // every case covers something
    QCOMPARE(int(r.gaps.size()), int(ref.gaps.size()));
    for (size_t g = 0; g < ref.gaps.size(); ++g) {
        QVERIFY2(std::abs(r.gaps[g].start - ref.gaps[g].first) <= 0.01 && std::abs(r.gaps[g].end - ref.gaps[g].second) <= 0.01,
                 qPrintable(QString("gap %1-%2, reference %3-%4").arg(r.gaps[g].start).arg(r.gaps[g].end)
                                .arg(ref.gaps[g].first).arg(ref.gaps[g].second)));
        double parts = 0.0;
        for (const PerimeterCheck::Stretch &s : r.gaps[g].parts)
            parts += s.end - s.start;
        QVERIFY(std::abs(parts - r.gaps[g].length) <= 1e-6);
    }
}

// Why each stretch is left over.
void tst_PerimeterCheck::reasons()
{
    using Reason = PerimeterCheck::Reason;
    PerimeterCheck check;
    {
        const Case c = cases()[3];
        VisibilityScene scene(c.obstacles);
        check.run(scene, c.cameras, {c.line});
        const auto &gaps = check.lines()[0].level(VisibilityLevel::Detection).gaps;
        // Behind the wall: the shadow of (60,20)-(80,20) from (75,40) on y = 0 is 45..85.
        auto behind = std::find_if(gaps.begin(), gaps.end(), [](const PerimeterCheck::Gap &g) {
            return std::abs(g.start - 45.0) < 1e-6;
        });
        QVERIFY(behind != gaps.end());
        QCOMPARE(behind->reason, Reason::BehindObstacle);
        QVERIFY(std::abs(behind->end - 85.0) < 1e-6);
        // The 1.5 m wall 35 m off hides the feet out to 35 * 6 / 4.5 = 46.7 m, past the fence
        // 40 m off: its shadow on the fence runs from 75 + 25 * 40 / 35 to 115. A person's head
        // shows over it all the way.
        auto low = std::find_if(gaps.begin(), gaps.end(), [](const PerimeterCheck::Gap &g) {
            return std::abs(g.start - (75.0 + 25.0 * 40.0 / 35.0)) < 1e-6;
        });
        QVERIFY(low != gaps.end());
        QCOMPARE(low->reason, Reason::BehindObstacle);
        QVERIFY(std::abs(low->end - 115.0) < 1e-6);
    }
    {
        const Case c = cases()[4];
        VisibilityScene scene(c.obstacles);
        check.run(scene, c.cameras, {c.line});
        const auto &gaps = check.lines()[0].level(VisibilityLevel::Detection).gaps;
        // 0..17 under the first camera; 126.5..167 short of the first camera's reach and then under
        // the second one; nothing is left beyond 276.5.
        QCOMPARE(int(gaps.size()), 3);
        QCOMPARE(gaps[0].reason, Reason::BlindZone);
        QCOMPARE(int(gaps[1].parts.size()), 2);
        QCOMPARE(gaps[1].parts[0].reason, Reason::OutOfRange);
        QCOMPARE(gaps[1].parts[1].reason, Reason::BlindZone);
        QVERIFY(std::abs(gaps[1].parts[1].start - 150.0) < 1e-6);
        QVERIFY(std::abs(gaps[2].start - 276.5) < 1e-6);
    }
    {
        // At a corner the second leg turns out of the camera's field within its reach.
        const Case c = cases()[1];
        VisibilityScene scene(c.obstacles);
        check.run(scene, {c.cameras[0]}, {c.line});
        const auto &gaps = check.lines()[0].level(VisibilityLevel::Detection).gaps;
        QCOMPARE(gaps.back().parts.front().reason, Reason::BetweenFields);
        // A closed fence's gap through its first corner is one gap.
        const Case square = cases()[5];
        check.run(scene, square.cameras, {square.line});
        const auto &sq = check.lines()[0].level(VisibilityLevel::Detection).gaps;
        QCOMPARE(int(sq.size()), 4);
        QVERIFY(sq.back().wraps());
        QVERIFY(std::abs(sq.back().start - 380.0) < 1e-6 && std::abs(sq.back().end - 10.0) < 1e-6);
        QVERIFY(std::abs(sq.back().length - 30.0) < 1e-6);
    }
}

// Which blind zones other cameras watch, measured against the reference.
void tst_PerimeterCheck::blindZones()
{
    Case c = cases()[4];
    c.cameras.insert(c.cameras.begin(), cam(-100, 0, 0, 24.8, 6, 17.0, 126.5)); // watches the first one's foot
    c.cameras.push_back(cam(500, 300, 0, 24.8, 6, 17.0, 126.5));              // far from the fence
    VisibilityScene scene(c.obstacles);
    PerimeterCheck check;
    check.run(scene, c.cameras, {c.line});
    QCOMPARE(check.unwatchedCameras(), std::vector<int>({2}));
    // Every camera whose field meets the fence is listed, the far one is not.
    QCOMPARE(int(check.blindZones().size()), 3);
    for (const PerimeterCheck::BlindZone &z : check.blindZones()) {
        // Reference: points of the fence under the camera that no camera sees.
        PerimeterPath path(c.line);
        double under = 0.0, open = 0.0;
        const PerimeterCamera &me = c.cameras[size_t(z.camera)];
        for (int i = 0; i < int(path.length() / Step); ++i) {
            const QPointF p = path.pointAt((i + 0.5) * Step);
            if (std::hypot(p.x() - me.view.position.x(), p.y() - me.view.position.y()) >= me.view.blindDistance
                || std::abs(std::remainder(std::atan2(p.y() - me.view.position.y(), p.x() - me.view.position.x()) * 180 / Pi
                                               - me.view.heading, 360.0)) > me.view.fieldOfView / 2)
                continue;
            under += Step;
            bool seen = false;
            for (const PerimeterCamera &other : c.cameras)
                seen = seen || refSees(other, VisibilityLevel::Detection, p, c.obstacles);
            if (!seen)
                open += Step;
        }
        QVERIFY2(std::abs(z.stretch.length() - under) <= 0.01, qPrintable(QString::number(z.camera)));
        QVERIFY2(std::abs(z.unwatched.length() - open) <= 0.01, qPrintable(QString::number(z.camera)));
    }
}

// A corner counts as seen round only when one camera sees both legs next to it.
void tst_PerimeterCheck::corners()
{
    const Case c = cases()[1];
    VisibilityScene scene(c.obstacles);
    PerimeterCheck check;
    // Reaching only to the corner, the camera along the first leg does not see the second.
    PerimeterCamera shortOne = c.cameras[0];
    shortOne.view.level(VisibilityLevel::Detection).farDistance = 100.0;
    check.run(scene, {shortOne}, {c.line});
    QCOMPARE(int(check.lines()[0].corners.size()), 1);
    QVERIFY(check.lines()[0].corners[0].flagged());
    QVERIFY(std::abs(check.lines()[0].corners[0].chainage - 100.0) < 1e-9);
    // Reaching past it, it sees a few metres round the corner: enough.
    check.run(scene, {c.cameras[0]}, {c.line});
    QCOMPARE(check.lines()[0].corners[0].camera, 0);
    check.run(scene, {shortOne, c.cameras[1]}, {c.line});
    QCOMPARE(check.lines()[0].corners[0].camera, 1);
    // An open fence of five corners: its three inner corners, the middle
    // one seen round by no camera, the last by the cameras of both its legs.
    const Case zigzag = cases()[8];
    check.run(VisibilityScene(zigzag.obstacles), zigzag.cameras, {zigzag.line});
    const std::vector<PerimeterCheck::Corner> &inner = check.lines()[0].corners;
    QCOMPARE(int(inner.size()), 3);
    QCOMPARE(inner[0].camera, 0);
    QVERIFY(inner[1].flagged());
    QVERIFY(std::abs(inner[1].chainage - 200.0) < 1e-9);
    QCOMPARE(inner[1].point, QPointF(120, 80));
    QVERIFY(!inner[2].flagged());
    QVERIFY(std::abs(inner[2].chainage - 300.0) < 1e-9);
    // A bend of a few degrees is no corner; the ends of an open line are none.
    check.run(scene, c.cameras, {line({{0, 0}, {100, 0}, {200, 5}})});
    QVERIFY(check.lines()[0].corners.empty());
    // The first corner of a closed line has its leg before at the end of the chainage.
    const Case square = cases()[5];
    check.run(scene, square.cameras, {square.line});
    QCOMPARE(int(check.lines()[0].corners.size()), 4);
    for (const PerimeterCheck::Corner &k : check.lines()[0].corners)
        QVERIFY(k.flagged());
    std::vector<PerimeterCamera> withCorner = square.cameras;
    withCorner.push_back(cam(-30, -30, 45, 56, 6, 5.0, 80.0)); // outside the first corner, looking at it
    check.run(scene, withCorner, {square.line});
    QCOMPARE(check.lines()[0].corners[0].camera, 4);
}

// Lines that cannot be measured are reported and do not stop the others.
void tst_PerimeterCheck::badLines()
{
    const Case c = cases()[0];
    VisibilityScene scene;
    PerimeterCheck check;
    PerimeterLine nan = line({{0, 0}, {std::nan(""), 0}});
    PerimeterLine point = line({{5, 5}, {5, 5}, {5, 5}}, true);
    PerimeterLine twice = line({{0, 0}, {0, 0}, {300, 0}, {300, 0}});
    std::vector<PerimeterCamera> cameras = c.cameras;
    PerimeterCamera broken = c.cameras[0];
    broken.view.position.setX(std::numeric_limits<double>::infinity());
    cameras.push_back(broken);
    check.run(scene, cameras, {nan, point, twice});
    QCOMPARE(check.lines()[0].problem, PerimeterPath::Problem::NotFinite);
    QCOMPARE(check.lines()[1].problem, PerimeterPath::Problem::NoLength);
    QCOMPARE(check.lines()[2].problem, PerimeterPath::Problem::None);
    QVERIFY(std::abs(check.lines()[2].length - 300.0) < 1e-9);
    QVERIFY(std::abs(check.lines()[2].level(VisibilityLevel::Detection).covered - 283.0) < 1e-6);
    QVERIFY(!check.lines()[2].level(VisibilityLevel::Fire).used);
    QVERIFY(check.lines()[2].level(VisibilityLevel::Fire).gaps.size() == 1);
}

QTEST_GUILESS_MAIN(tst_PerimeterCheck)
#include "tst_perimetercheck.moc"
