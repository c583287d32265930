// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterLayout.h"
#include "PerimeterReference.h"
#include "VisibilityScene.h"

#include <QtTest>

#include <cmath>

// The layout help: the poles it proposes bring the whole line to the
// level, every blind zone is watched and every corner seen round, as the
// check says and as the sampled reference confirms; with no more cameras
// than the spacing asks for; and plain refusals where no layout can work.
namespace {

// The 7 mm model at 6 m with a 10 degree tilt, as the range calculator
// gives it: blind distance 17.0 m, a person detected to 276.7 m,
// recognised to 73.8 m, identified to 36.9 m.
PerimeterCamera tele()
{
    PerimeterCamera c;
    c.view.fieldOfView = 24.8;
    c.view.height = 6.0;
    c.view.blindDistance = 6.0 / std::tan((9.35 + 10.0) * 3.141592653589793 / 180.0);
    c.view.level(VisibilityLevel::Detection) = {276.7, 1.8};
    c.view.level(VisibilityLevel::Recognition) = {73.8, 1.8};
    c.view.level(VisibilityLevel::Identification) = {36.9, 1.8};
    c.pitch = 10.0;
    c.verticalFov = 18.7;
    return c;
}

PerimeterLine line(std::initializer_list<QPointF> points, bool closed = false)
{
    PerimeterLine l;
    l.id = 3;
    l.points = QPolygonF(QVector<QPointF>(points));
    l.closed = closed;
    return l;
}

VisibilityObstacle wall(QPointF a, QPointF b, double height = 0.0)
{
    VisibilityObstacle o;
    o.id = 90;
    o.points = QPolygonF(QVector<QPointF>{a, b});
    o.fullHeight = height <= 0.0;
    o.height = height;
    return o;
}

} // namespace

Q_DECLARE_METATYPE(PerimeterLine)

class tst_PerimeterLayout : public QObject
{
    Q_OBJECT

private slots:
    void coversTheLine_data();
    void coversTheLine();
    void refusals();
};

void tst_PerimeterLayout::coversTheLine_data()
{
    QTest::addColumn<PerimeterLine>("fence");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("withWall");
    const PerimeterLine straight = line({{0, 0}, {1000, 0}});
    const PerimeterLine bent = line({{0, 0}, {400, 0}, {400, 300}, {650, 450}});
    const PerimeterLine square = line({{0, 0}, {500, 0}, {500, 500}, {0, 500}}, true);
    const PerimeterLine concave = line({{0, 0}, {400, 0}, {400, 400}, {200, 200}, {0, 400}}, true);
    for (int level : {int(VisibilityLevel::Detection), int(VisibilityLevel::Recognition)}) {
        const char *l = level == int(VisibilityLevel::Detection) ? "D" : "R";
        QTest::newRow(qPrintable(QString("straight, %1").arg(l))) << straight << level << false;
        QTest::newRow(qPrintable(QString("wall across, %1").arg(l))) << straight << level << true;
        QTest::newRow(qPrintable(QString("corners, %1").arg(l))) << bent << level << false;
        QTest::newRow(qPrintable(QString("square, %1").arg(l))) << square << level << false;
        QTest::newRow(qPrintable(QString("square, wall across, %1").arg(l))) << square << level << true;
        QTest::newRow(qPrintable(QString("concave, %1").arg(l))) << concave << level << false;
    }
    QTest::newRow("straight, I") << straight << int(VisibilityLevel::Identification) << false;
}

void tst_PerimeterLayout::coversTheLine()
{
    QFETCH(PerimeterLine, fence);
    QFETCH(int, level);
    QFETCH(bool, withWall);
    std::vector<VisibilityObstacle> obstacles;
    if (withWall) {
        obstacles.push_back(wall({600, -10}, {600, 30}));
        obstacles.push_back(wall({300, 2}, {320, 12}, 1.5)); // low, beside the line
    }
    const VisibilityScene scene(obstacles);
    PerimeterLayout::Options options;
    options.level = levelAt(level);
    options.overlap = 2.0;
    const PerimeterCamera model = tele();
    const PerimeterLayout::Proposal p = PerimeterLayout::propose(scene, fence, model, options);
    QCOMPARE(p.problem, PerimeterLayout::Problem::None);
    QVERIFY(p.unreached.isEmpty());
    const PerimeterCheck::LineResult &r = p.check.lines().front();
    for (const PerimeterCheck::Gap &g : r.level(levelAt(level)).gaps)
        QFAIL(qPrintable(QString("gap %1-%2").arg(g.start).arg(g.end)));
    QVERIFY(p.check.unwatchedCameras().empty());
    for (const PerimeterCheck::Corner &k : r.corners) {
        if (k.flagged())
            QFAIL(qPrintable(QString("corner at %1 seen round by no camera").arg(k.chainage)));
    }
    // No more cameras than the spacing asks for, give or take the ends,
    // corners and walls.
    const int corners = int(r.corners.size());
    const int expected = int(std::ceil(r.length / p.spacing));
    QVERIFY2(int(p.poles.size()) <= expected + 3 * corners + (withWall ? 3 : 0) + 2,
             qPrintable(QString("%1 cameras, %2 expected").arg(p.poles.size()).arg(expected)));

    // The reference agrees: every 10 cm of the line is seen by a pole.
    std::vector<PerimeterCamera> cams;
    for (const PerimeterLayout::Pole &pole : p.poles)
        cams.push_back(pole.camera);
    PerimeterPath path(fence);
    double open = 0.0;
    for (double s = 0.05; s < path.length(); s += 0.1) {
        bool seen = false;
        for (const PerimeterCamera &c : cams)
            seen = seen || PerimeterReference::refSees(c, levelAt(level), path.pointAt(s), obstacles);
        open += seen ? 0.0 : 0.1;
    }
    QVERIFY2(open <= 0.1, qPrintable(QString("%1 m open").arg(open)));
}

void tst_PerimeterLayout::refusals()
{
    const VisibilityScene scene;
    const PerimeterLine straight = line({{0, 0}, {1000, 0}});
    PerimeterLayout::Options options;
    options.level = VisibilityLevel::Fire;
    QCOMPARE(PerimeterLayout::propose(scene, straight, tele(), options).problem,
             PerimeterLayout::Problem::LevelNotReached);
    // Identified to 36.9 m, blind to 17 m: an overlap of 20 m leaves no spacing.
    options.level = VisibilityLevel::Identification;
    options.overlap = 20.0;
    QCOMPARE(PerimeterLayout::propose(scene, straight, tele(), options).problem,
             PerimeterLayout::Problem::SpacingTooShort);
    options.overlap = 2.0;
    QCOMPARE(PerimeterLayout::propose(scene, line({{1, 1}, {1, 1}}), tele(), options).problem,
             PerimeterLayout::Problem::LineUnusable);
    options.maxCameras = 5;
    const PerimeterLayout::Proposal capped = PerimeterLayout::propose(scene, straight, tele(), options);
    QCOMPARE(capped.problem, PerimeterLayout::Problem::TooManyCameras);
    QCOMPARE(int(capped.poles.size()), 5);
    // Cameras already there are kept in mind: a line they cover needs none.
    options.maxCameras = 5000;
    options.level = VisibilityLevel::Detection;
    const PerimeterLayout::Proposal first = PerimeterLayout::propose(scene, straight, tele(), options);
    std::vector<PerimeterCamera> there;
    for (const PerimeterLayout::Pole &pole : first.poles)
        there.push_back(pole.camera);
    QVERIFY(PerimeterLayout::propose(scene, straight, tele(), options, there).poles.empty());
}

QTEST_GUILESS_MAIN(tst_PerimeterLayout)
#include "tst_perimeterlayout.moc"
