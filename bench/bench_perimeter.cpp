// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageTable.h"
#include "PerimeterCheck.h"
#include "PerimeterLayout.h"
#include "PerimeterOverlay.h"
#include "PerimeterPlanInput.h"
#include "PlanModel.h"
#include "ThermalCatalogue.h"
#include "ThermalRangeCalculator.h"
#include "VisibilityScene.h"
#include "ipcInfo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// A 10 km perimeter with 300 cameras on it and 2,000 obstacle pieces near
// it: the whole check (obstacles prepared, every level of every camera on
// the line, gaps, blind zones, corners), exact; then the layout help for
// the same fence with the 7 mm model, proposed and checked; then the same
// site as a plan, and one step of the plan's drawing of the fence while a
// camera on it is dragged (the plan read, checked and drawn again).
namespace {

constexpr double Pi = 3.141592653589793;

struct Site
{
    PerimeterLine fence;
    std::vector<VisibilityObstacle> obstacles;
    std::vector<PerimeterCamera> cameras;
    std::vector<ipcInfo> records; // the cameras' records, one for one
    int segments = 0;
};

ipcInfo record(const char *name, int mode, double height, double pitch)
{
    ipcInfo info;
    if (const ThermalModel *m = ThermalCatalogue::builtInModel(QString::fromLatin1(name)))
        m->applyTo(info);
    info.pixelSize = 12;
    info.installHeight = height;
    info.pitchAngle = pitch;
    info.mode = mode;
    info.firePointWidth = info.firePointHeight = 1.0;
    info.targetWidth = 0.5;
    info.targetHeight = 1.8;
    ThermalRangeCalculator::calculate(info);
    return info;
}

PerimeterCamera model(const char *name, int mode, double height, double pitch)
{
    return PerimeterPlanInput::camera(record(name, mode, height, pitch), QPointF());
}

// A closed fence round a site of 3 km by 2 km, its sides bent at 48
// corners (10 km in all), buildings and low walls within 80 m inside it,
// and a camera every 33 m looking along it.
Site makeSite()
{
    QRandomGenerator rng(2027);
    Site site;
    QPolygonF ring;
    const double W = 3000.0, H = 2000.0;
    auto side = [&](QPointF from, QPointF to, int bends) {
        const QPointF d = to - from;
        const QPointF n(-d.y() / std::hypot(d.x(), d.y()), d.x() / std::hypot(d.x(), d.y()));
        for (int k = 0; k < bends; ++k) {
            const double t = double(k) / bends;
            ring.append(from + t * d + ((k % 2) ? 1.0 : 0.0) * (20.0 + rng.bounded(30.0)) * n);
        }
    };
    side({0, 0}, {W, 0}, 14);
    side({W, 0}, {W, H}, 10);
    side({W, H}, {0, H}, 14);
    side({0, H}, {0, 0}, 10);
    site.fence.id = 1;
    site.fence.points = ring;
    site.fence.closed = true;
    PerimeterPath path(site.fence);
    std::printf("fence: %.0f m, %d corners\n", path.length(), int(path.vertices().size()));

    int id = 1;
    auto add = [&](QPolygonF pts, bool closed, bool full, double height) {
        VisibilityObstacle o;
        o.id = id++;
        o.points = std::move(pts);
        o.closed = closed;
        o.fullHeight = full;
        o.height = height;
        site.segments += closed ? o.points.size() : o.points.size() - 1;
        site.obstacles.push_back(std::move(o));
    };
    // Walls across the fence, every 2 km: a camera sees no further than them.
    for (int k = 0; k < 5; ++k) {
        const double s = 1000.0 + 2000.0 * k;
        const QPointF p = path.pointAt(s);
        const QPointF n(-path.directionAt(s).y(), path.directionAt(s).x());
        add(QPolygonF(QVector<QPointF>{p - 5.0 * n, p + 30.0 * n}), false, true, 0.0);
    }
    // Nothing else on the fence's line: it runs clear of every building.
    auto clear = [&](const QPolygonF &pts, bool closed) {
        const int n = pts.size();
        for (int i = 0; i < (closed ? n : n - 1); ++i) {
            const QPointF a = pts[i], b = pts[(i + 1) % n];
            for (const PerimeterPath::Edge &e : path.edges()) {
                auto side = [](QPointF o, QPointF d, QPointF p) { return d.x() * (p.y() - o.y()) - d.y() * (p.x() - o.x()); };
                const QPointF d = b - a;
                if (side(e.a, e.b - e.a, a) * side(e.a, e.b - e.a, b) <= 0.0 && side(a, d, e.a) * side(a, d, e.b) <= 0.0)
                    return false;
            }
        }
        return true;
    };
    // Inside of a counter-clockwise ring is to the left of each edge.
    while (site.segments < 2000) {
        const double s = rng.bounded(path.length());
        const QPointF p = path.pointAt(s);
        const QPointF d = path.directionAt(s);
        const QPointF n(-d.y(), d.x());
        const double off = 8.0 + rng.bounded(70.0);
        const QPointF c = p + off * n;
        if (rng.bounded(3) == 0) {
            // A low wall or a row of containers across the view.
            const double len = 4.0 + rng.bounded(16.0);
            const QPolygonF pts(QVector<QPointF>{c, c + len * QPointF(d.x() * 0.6 + n.x() * 0.8, d.y() * 0.6 + n.y() * 0.8)});
            if (clear(pts, false))
                add(pts, false, false, 1.0 + rng.bounded(2.0));
        } else {
            const double w = 6.0 + rng.bounded(25.0), h = 5.0 + rng.bounded(20.0);
            const QPolygonF pts(QVector<QPointF>{c, c + w * d, c + w * d + h * n, c + h * n});
            if (clear(pts, true))
                add(pts, true, rng.bounded(4) != 0, 4.0);
        }
    }
    const ipcInfo wideRecord = record("256*192@3.2mm", 1, 6.0, 10.0);
    const ipcInfo teleRecord = record("256*192@7mm", 1, 8.0, 5.0);
    const PerimeterCamera wide = PerimeterPlanInput::camera(wideRecord, QPointF());
    const PerimeterCamera tele = PerimeterPlanInput::camera(teleRecord, QPointF());
    for (int k = 0; k < 300; ++k) {
        const double s = path.length() * k / 300.0;
        site.records.push_back((k % 3 == 0) ? wideRecord : teleRecord);
        PerimeterCamera c = (k % 3 == 0) ? wide : tele;
        c.view.id = k + 1;
        c.view.position = path.pointAt(s) + 1.0 * QPointF(-path.directionAt(s).y(), path.directionAt(s).x());
        const QPointF d = path.directionAt(s);
        c.view.heading = std::atan2(d.y(), d.x()) * 180.0 / Pi + (k % 5 == 0 ? 4.0 : 0.0);
        site.cameras.push_back(c);
    }
    return site;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The site on a plan at 10 cm a scene unit (y down the plan, directions
// clockwise on screen), as the plan's model holds it.
void fillPlan(const Site &site, PlanModel &plan)
{
    constexpr double MetresPerUnit = 0.1;
    PlanScale scale;
    scale.metresPerPixel = MetresPerUnit;
    scale.set = true;
    plan.setScale(scale);
    auto toScene = [](const QPolygonF &metres) {
        QPolygonF scene;
        for (const QPointF &m : metres)
            scene.append(QPointF(m.x(), -m.y()) / MetresPerUnit);
        return scene;
    };
    PlanShape fence = PlanShape::makePolygon(toScene(site.fence.points));
    fence.marks.perimeter = true;
    plan.addShape(fence);
    for (const VisibilityObstacle &o : site.obstacles) {
        const QPolygonF points = toScene(o.points);
        PlanShape s = o.closed ? PlanShape::makePolygon(points)
                               : points.size() == 2 ? PlanShape::makeLine(QLineF(points[0], points[1]))
                                                    : PlanShape::makePolyline(points);
        s.marks.obstacle = true;
        s.marks.fullHeight = o.fullHeight;
        s.marks.height = o.fullHeight ? CoverageMarks::DefaultHeight : o.height;
        plan.addShape(s);
    }
    for (size_t k = 0; k < site.cameras.size(); ++k) {
        PlanCamera c;
        c.info = site.records[k];
        c.info.horizontalAngle = PerimeterPlanInput::directionOf(site.cameras[k].view.heading);
        c.position = toScene(QPolygonF(QVector<QPointF>{site.cameras[k].view.position})).first();
        plan.addCamera(c);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const Site site = makeSite();
    std::printf("%d cameras, %d obstacles with %d pieces\n", int(site.cameras.size()), int(site.obstacles.size()),
                site.segments);

    std::vector<double> times;
    PerimeterCheck check;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer timer;
        timer.start();
        const VisibilityScene scene(site.obstacles);
        check.run(scene, site.cameras, {site.fence});
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("perimeter check, 10 km: %.0f ms\n", median(times));
    const PerimeterCheck::LineResult &line = check.lines().front();
    for (VisibilityLevel l : {VisibilityLevel::Detection, VisibilityLevel::Recognition, VisibilityLevel::Identification}) {
        const PerimeterCheck::LevelResult &r = line.level(l);
        std::printf("  level %d: %.1f m of %.1f m covered (%.2f %%), %d gaps\n", levelIndex(l), r.covered, line.length,
                    r.percent, int(r.gaps.size()));
    }
    int flagged = 0;
    for (const PerimeterCheck::Corner &k : line.corners)
        flagged += k.flagged() ? 1 : 0;
    std::printf("  %d blind zones on the fence, %d unwatched; %d of %d corners seen round by no camera\n",
                int(check.blindZones().size()), int(check.unwatchedCameras().size()), flagged,
                int(line.corners.size()));

    const VisibilityScene scene(site.obstacles);
    for (VisibilityLevel l : {VisibilityLevel::Detection, VisibilityLevel::Recognition}) {
        PerimeterLayout::Options options;
        options.level = l;
        options.overlap = 2.0;
        const PerimeterCamera m = model("256*192@7mm", 1, 6.0, 10.0);
        times.clear();
        PerimeterLayout::Proposal p;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            p = PerimeterLayout::propose(scene, site.fence, m, options);
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        const PerimeterCheck::LineResult &r = p.check.lines().front();
        int corners = 0;
        for (const PerimeterCheck::Corner &k : r.corners)
            corners += k.flagged() ? 1 : 0;
        std::printf("perimeter layout, 10 km, level %d: %.0f ms, %d cameras (spacing %.1f m), %.2f %% covered, "
                    "%.1f m unreached, %d blind zones unwatched, %d corners seen round by no camera\n",
                    levelIndex(l), median(times), int(p.poles.size()), p.spacing, r.level(l).percent,
                    p.unreached.length(), int(p.check.unwatchedCameras().size()), corners);
    }

    // A camera dragged along the fence: each step the plan is read with the
    // camera where the mouse has it, checked and its fence drawn anew.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The chainages are spelt as the program spells them.
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    PlanModel plan;
    fillPlan(site, plan);
    QGraphicsScene drawing;
    PerimeterOverlay overlay(&plan, &drawing);
    overlay.refresh();
    const PlanId dragged = plan.cameraIds().at(10);
    const PlanCamera start = plan.camera(dragged);
    times.clear();
    for (int step = 0; step < 15; ++step) {
        PerimeterOverlay::Moving moving;
        moving.id = dragged;
        moving.camera = true;
        moving.position = start.position + QPointF(20.0 * step, 5.0 * step);
        moving.direction = start.info.horizontalAngle;
        overlay.follow(moving);
        QElapsedTimer timer;
        timer.start();
        overlay.refresh();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    overlay.stopFollowing();
    std::printf("perimeter drawing following a drag, 10 km: %.0f ms a step (a step at most every %d ms), "
                "%d stretches and %d chainages drawn\n",
                median(times), PerimeterOverlay::FollowIntervalMs, int(overlay.stretches().size()),
                overlay.labelCount());
    return 0;
}
