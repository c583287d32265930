// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageAnalysis.h"
#include "CoverageWorkPool.h"
#include "GeosContext.h"
#include "ObstacleDragSight.h"
#include "VisibilityCalculator.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

// The coverage of a large site: 500 cameras, 2,000 obstacle pieces and 20
// areas, analysed from nothing (the headline); one camera's bands while it
// is dragged, and those of the cameras a dragged wall touches; the figures
// again after a camera is let go; and how the full
// analysis grows from 50 to 5,000 cameras on the same site.
namespace {

constexpr double SiteWidth = 1600.0;
constexpr double SiteHeight = 1000.0;

struct Site
{
    std::vector<VisibilityObstacle> obstacles;
    std::vector<VisibilityCamera> cameras;
    std::vector<CoverageArea> areas;
    int segments = 0;
};

QPolygonF rect(double x, double y, double w, double h)
{
    return QPolygonF(QVector<QPointF>{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

// The catalogue's two lenses on a person (D/R/I), a fire of 1 m and a
// person-sized target, as the range calculator gives them for a 12 µm pitch.
void setLevels(VisibilityCamera &c, int mode, bool tele)
{
    const double f = tele ? 7.0 : 3.2;
    const double v = std::sqrt(0.9) * f / 12.0 * 1000.0;
    if (mode == 0) {
        c.level(VisibilityLevel::Fire) = {f / 12.0 / (tele ? 1.5 : 2.0) * 1000.0, 1.0};
    } else if (mode == 1) {
        c.level(VisibilityLevel::Detection) = {v / 2.0, 1.8};
        c.level(VisibilityLevel::Recognition) = {v / 7.5, 1.8};
        c.level(VisibilityLevel::Identification) = {v / 15.0, 1.8};
    } else {
        c.level(VisibilityLevel::SizedTarget) = {1.8 * f / 12.0 / (tele ? 7.5 : 22.0) * 1000.0, 1.8};
    }
}

Site makeSite(int cameraCount)
{
    QRandomGenerator rng(2026);
    Site site;
    int id = 1;
    auto add = [&](QPolygonF points, bool closed, bool full, double height) {
        VisibilityObstacle o;
        o.id = id++;
        o.points = std::move(points);
        o.closed = closed;
        o.fullHeight = full;
        o.height = height;
        site.segments += closed ? o.points.size() : o.points.size() - 1;
        site.obstacles.push_back(std::move(o));
    };
    // Blocks of buildings between roads, and rows of containers.
    std::vector<QRectF> buildings;
    for (double bx = 40; bx < SiteWidth - 80 && site.segments < 1520; bx += 110) {
        for (double by = 40; by < SiteHeight - 80 && site.segments < 1520; by += 95) {
            const int inBlock = 1 + int(rng.bounded(3));
            for (int k = 0; k < inBlock && site.segments < 1520; ++k) {
                const double w = 15 + rng.bounded(45.0), h = 12 + rng.bounded(35.0);
                const double x = bx + rng.bounded(std::max(1.0, 90.0 - w)), y = by + rng.bounded(std::max(1.0, 75.0 - h));
                const bool container = rng.bounded(5) == 0;
                add(rect(x, y, container ? 12.2 : w, container ? 2.4 : h), true, !container, 2.6);
                buildings.push_back(QRectF(x, y, w, h));
            }
        }
    }
    // The perimeter fence, 2.5 m, in 10 m panels.
    const QPointF corners[] = {{0, 0}, {SiteWidth, 0}, {SiteWidth, SiteHeight}, {0, SiteHeight}};
    for (int side = 0; side < 4 && site.segments < 1800; ++side) {
        const QPointF a = corners[side], b = corners[(side + 1) % 4];
        const int panels = 50;
        for (int k = 0; k < panels && site.segments < 1800; ++k)
            add(QPolygonF(QVector<QPointF>{a + (b - a) * (double(k) / panels), a + (b - a) * (double(k + 1) / panels)}),
                false, false, 2.5);
    }
    // Inner walls and low fences up to 2,000 pieces.
    while (site.segments < 2000) {
        const QPointF a(rng.bounded(SiteWidth), rng.bounded(SiteHeight));
        const double ang = rng.bounded(2 * M_PI), len = 8 + rng.bounded(40.0);
        add(QPolygonF(QVector<QPointF>{a, a + len * QPointF(std::cos(ang), std::sin(ang))}), false,
            rng.bounded(4) == 0, 1.2 + rng.bounded(2.0));
    }
    // Cameras on the buildings' corners and on poles along the fence.
    for (int i = 0; i < cameraCount; ++i) {
        VisibilityCamera c;
        c.id = i + 1;
        const bool tele = rng.bounded(3) == 0;
        if (i % 3 != 2 && !buildings.empty()) {
            const QRectF &b = buildings[size_t(rng.bounded(int(buildings.size())))];
            const int corner = int(rng.bounded(4));
            const QPointF at[] = {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()};
            c.position = at[corner];
            c.heading = 225 + 90 * corner + rng.bounded(60.0) - 30.0;
            c.height = 6 + rng.bounded(6.0);
        } else {
            c.position = QPointF(5 + rng.bounded(SiteWidth - 10), rng.bounded(2) ? 5.0 : SiteHeight - 5.0);
            c.heading = c.position.y() < 10 ? 90 + rng.bounded(120.0) - 60.0 : 270 + rng.bounded(120.0) - 60.0;
            c.height = 6 + rng.bounded(4.0);
        }
        c.fieldOfView = tele ? 24.8 : 56.0;
        const double lowerEdge = ((tele ? 18.7 : 42.2) / 2.0 + 10.0) * M_PI / 180.0;
        c.blindDistance = c.height / std::tan(lowerEdge);
        const int pick = int(rng.bounded(20));
        setLevels(c, pick < 12 ? 1 : (pick < 17 ? 0 : 2), tele);
        site.cameras.push_back(c);
    }
    // The whole site, yards, gates and two strips along the fence.
    int areaId = 1;
    auto area = [&](QPolygonF p) {
        CoverageArea a;
        a.id = areaId++;
        a.polygon = std::move(p);
        site.areas.push_back(std::move(a));
    };
    area(rect(0, 0, SiteWidth, SiteHeight));
    for (int k = 0; k < 12; ++k)
        area(rect(rng.bounded(SiteWidth - 300), rng.bounded(SiteHeight - 300), 100 + rng.bounded(200.0),
                  100 + rng.bounded(200.0)));
    for (int k = 0; k < 5; ++k)
        area(rect(100 + k * 300, k % 2 ? 0 : SiteHeight - 20, 30, 20));
    area(rect(0, 0, SiteWidth, 10));
    area(rect(0, SiteHeight - 10, SiteWidth, 10));
    return site;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double fullAnalysisMs(const Site &site, int runs, CoverageAnalysis *keep = nullptr)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        CoverageAnalysis analysis;
        analysis.setObstacles(site.obstacles);
        analysis.setCameras(site.cameras);
        analysis.setAreas(site.areas);
        analysis.run();
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (keep && r == runs - 1) {
            keep->setObstacles(site.obstacles);
            keep->setCameras(site.cameras);
            keep->setAreas(site.areas);
            keep->run();
        }
    }
    return median(times);
}

} // namespace

int main()
{
    const Site site = makeSite(500);
    std::printf("site: %.0f x %.0f m, %d obstacles with %d pieces, %d cameras, %d areas, %d threads\n",
                SiteWidth, SiteHeight, int(site.obstacles.size()), site.segments, int(site.cameras.size()),
                int(site.areas.size()), CoverageWorkPool().threadCount());

    fullAnalysisMs(site, 1); // warm up
    CoverageAnalysis analysis;
    const double full = fullAnalysisMs(site, 7, &analysis);
    std::printf("full analysis, 500 cameras: %.0f ms\n", full);
    {
        QElapsedTimer timer;
        timer.start();
        VisibilityScene scene(site.obstacles);
        const double sceneMs = timer.nsecsElapsed() / 1e6;
        CoverageAnalysis again;
        again.setObstacles(site.obstacles);
        again.setCameras(site.cameras);
        again.setAreas(site.areas);
        again.run();
        std::printf("of which: obstacles %.1f ms, areas %.1f ms, camera regions %.1f ms, tile merges and figures "
                    "%.1f ms (%d merges)\n",
                    sceneMs, again.lastWork().areasMs, again.lastWork().camerasMs, again.lastWork().tilesMs,
                    again.lastWork().tiles);
    }

    const CoverageFigures &whole = analysis.figures(0, VisibilityLevel::Detection);
    std::printf("whole site, detection: %.0f m² of ground, %.1f %% covered, %.0f m² by two or more\n",
                whole.ground, whole.percent(), whole.multiple);

    // A drag: one camera walks across the site in 1 m steps; each step
    // recomputes its regions at every level and turns them into rings to draw.
    {
        GeosContext context;
        VisibilityCalculator calculator(context);
        VisibilityCamera moving = site.cameras[10];
        std::vector<double> steps;
        for (int k = 0; k < 300; ++k) {
            moving.position += QPointF(1.0, 0.6);
            QElapsedTimer timer;
            timer.start();
            VisibilityCalculator::Regions regions = calculator.compute(analysis.scene(), moving);
            int rings = 0;
            for (const GeosGeometry &g : regions)
                rings += g.polygons().size();
            steps.push_back(timer.nsecsElapsed() / 1e6);
            (void)rings;
        }
        std::sort(steps.begin(), steps.end());
        std::printf("drag step, one camera's bands: median %.2f ms, worst %.2f ms\n", median(steps), steps.back());
    }

    // A drag of an obstacle: a 30 m wall walks across the middle of the
    // site in 1 m steps; each step takes the wall's new place and works out
    // again, side by side, the cameras it touched before or touches now.
    {
        std::vector<VisibilityObstacle> obstacles = site.obstacles;
        VisibilityObstacle wall;
        wall.id = int(obstacles.size());
        wall.points = QPolygonF(QVector<QPointF>{{500, 480}, {500, 510}});
        wall.fullHeight = true;
        obstacles.push_back(wall);
        ObstacleDragSight sight;
        sight.begin(obstacles, site.cameras, wall.id);
        QPolygonF at = wall.points;
        std::vector<double> steps;
        std::vector<int> redone;
        for (int k = 0; k < 300; ++k) {
            at.translate(1.0, 0.3);
            QElapsedTimer timer;
            timer.start();
            redone.push_back(int(sight.moveTo(at).size()));
            steps.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::sort(steps.begin(), steps.end());
        std::sort(redone.begin(), redone.end());
        std::printf("obstacle drag step, the bands of the cameras it touches: median %.2f ms, worst %.2f ms "
                    "(%d cameras a step, at most %d)\n",
                    median(steps), steps.back(), redone[redone.size() / 2], redone.back());
    }

    // The figures after letting go of a moved camera.
    {
        std::vector<double> releases;
        QRandomGenerator rng(4);
        for (int k = 0; k < 30; ++k) {
            const int i = int(rng.bounded(int(site.cameras.size())));
            VisibilityCamera c = site.cameras[size_t(i)];
            c.position += QPointF(rng.bounded(40.0) - 20.0, rng.bounded(40.0) - 20.0);
            QElapsedTimer timer;
            timer.start();
            analysis.setCamera(i, c);
            analysis.run();
            releases.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::sort(releases.begin(), releases.end());
        std::printf("figures after a camera is let go: median %.1f ms, worst %.1f ms\n", median(releases),
                    releases.back());
    }

    // Scaling on the same site and obstacles.
    for (int n : {50, 500, 5000}) {
        const Site s = makeSite(n);
        std::printf("scaling: %d cameras: %.0f ms\n", n, fullAnalysisMs(s, n > 1000 ? 3 : 5));
    }
    // And on one thread, for comparison.
    {
        QElapsedTimer timer;
        timer.start();
        CoverageAnalysis single(1);
        single.setObstacles(site.obstacles);
        single.setCameras(site.cameras);
        single.setAreas(site.areas);
        single.run();
        std::printf("full analysis, 500 cameras, one thread: %.0f ms\n", timer.nsecsElapsed() / 1e6);
    }
    return 0;
}
