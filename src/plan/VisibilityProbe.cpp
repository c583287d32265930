// SPDX-License-Identifier: GPL-3.0-or-later
#include "VisibilityProbe.h"

#include "VisibilityCalculator.h"
#include "VisibilityScene.h"
#include "PlaneVectors.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

using PlaneVectors::cross;

// Answers for a single point which cameras see it, and why not where they do not, by testing sight
// lines instead of building regions. probe finds the footprint around the point, then asks
// probeLevel about each level a usable camera reaches. probeLevel tests the field, the blind zone,
// the range and last the obstacles, and the first test that fails gives the reason.
constexpr double Pi = 3.141592653589793;

// Index of the nearest obstacle hiding the point from the camera at the
// target height, or -1. Pieces seen edge-on (in line with the sight line) hide
// nothing, as in the sweep.
int hidingObstacle(const VisibilityScene &scene, const VisibilityCamera &camera, double targetHeight,
                   const QPointF &point, std::vector<int> &scratch)
{
    const QPointF c = camera.position;
    const QPointF d = point - c;
    const double D = std::hypot(d.x(), d.y());
    if (D <= 0.0)
        return -1;
    // The box is widened a little because a sight line parallel to an axis would give a rectangle
    // without width or height, which QRectF never reports as intersecting.
    scene.query(QRectF(c, point).normalized().adjusted(-1e-6, -1e-6, 1e-6, 1e-6), scratch);
    const double H = camera.height;
    double nearest = D;
    int found = -1;
    for (int i : scratch) {
        const VisibilitySegment &s = scene.segments()[size_t(i)];
        const QPointF a = s.a - c;
        const QPointF e = s.b - s.a;
        const double den = cross(d, e);
        if (std::abs(den) <= 1e-12 * D * std::hypot(e.x(), e.y()))
            continue; // parallel to the sight line
        // Solves t * d = a + u * e, the point where the sight line meets the line through the
        // piece; crossing both sides with e leaves t, and with d leaves u.
        const double t = cross(a, e) / den; // along the sight line, 0..1
        const double u = cross(a, d) / den; // along the piece, 0..1
        if (u < 0.0 || u > 1.0 || t <= 0.0)
            continue;
        const double dd = t * D;
        // A wall through the camera itself is seen edge-on.
        if (dd <= 1e-9 || dd >= D - 1e-9)
            continue;
        bool hides = s.blocksFully(H);
        // For a camera at 5 m, a target of 1 m and a piece of 3 m standing 10 m away, the limit is
        // 10 * 4 / 2 = 20 m: a point at 18 m is hidden, one at 22 m is not. A piece reaching this
        // division is lower than the camera, so the divisor is positive.
        if (!hides && targetHeight < s.height)
            hides = D < dd * (H - targetHeight) / (H - s.height);
        if (hides && dd < nearest) {
            nearest = dd;
            found = s.obstacle;
        }
    }
    return found;
}

} // namespace

bool VisibilityProbe::CameraAnswer::seen() const
{
    return std::any_of(levels.begin(), levels.end(),
                       [](const LevelAnswer &l) { return l.reason == Reason::Seen; });
}

VisibilityProbe::LevelAnswer VisibilityProbe::probeLevel(const VisibilityScene &scene,
                                                         const VisibilityCamera &camera,
                                                         VisibilityLevel level, const QPointF &point)
{
    LevelAnswer answer;
    answer.level = level;
    const QPointF d = point - camera.position;
    const double D = std::hypot(d.x(), d.y());
    // A point exactly at the camera has no bearing, so it skips the field test.
    if (camera.fieldOfView < 360.0 && D > 0.0) {
        const double bearing = std::atan2(d.y(), d.x()) * 180.0 / Pi;
        // fmod keeps the sign of the difference, so the result can lie up to a full turn either
        // way and is folded into -180..180. A bearing of 10 with a heading of 350 gives -340, then
        // 20.
        double off = std::fmod(bearing - camera.heading, 360.0);
        if (off > 180.0)
            off -= 360.0;
        if (off < -180.0)
            off += 360.0;
        if (std::abs(off) > camera.fieldOfView / 2.0) {
            answer.reason = Reason::OutsideField;
            return answer;
        }
    }
    // Distances along the axis for a straight-edged view, from the camera
    // for a ring sector.
    double along = D;
    if (camera.straightEdges) {
        const double a = camera.heading * Pi / 180.0;
        along = d.x() * std::cos(a) + d.y() * std::sin(a);
    }
    if (along < camera.blindDistance) {
        answer.reason = Reason::BlindZone;
        return answer;
    }
    if (along > camera.level(level).farDistance) {
        answer.reason = Reason::OutOfRange;
        return answer;
    }
    std::vector<int> scratch;
    const int obstacle = hidingObstacle(scene, camera, camera.level(level).targetHeight, point, scratch);
    if (obstacle >= 0) {
        answer.reason = Reason::BehindObstacle;
        // hidingObstacle returns an index into the scene's obstacles; the answer carries the id.
        answer.obstacle = scene.obstacles()[size_t(obstacle)].id;
    }
    return answer;
}

VisibilityProbe::Answer VisibilityProbe::probe(const VisibilityScene &scene,
                                               const std::vector<VisibilityCamera> &cameras,
                                               const QPointF &point)
{
    Answer answer;
    answer.point = point;
    for (const VisibilityScene::Footprint &f : scene.footprints()) {
        for (const CoveragePolygon &p : f.region) {
            // Where footprints overlap, the last one containing the point is reported.
            if (p.contains(point))
                answer.insideObstacle = scene.obstacles()[size_t(f.obstacle)].id;
        }
    }
    for (int i = 0; i < int(cameras.size()); ++i) {
        const VisibilityCamera &camera = cameras[size_t(i)];
        // Skipped cameras get no entry, so the stored index, not the position in the answer,
        // identifies a camera.
        if (!VisibilityCalculator::isUsable(camera))
            continue;
        CameraAnswer ca;
        ca.camera = i;
        ca.distance = std::hypot(point.x() - camera.position.x(), point.y() - camera.position.y());
        for (int l = 0; l < VisibilityLevelCount; ++l) {
            if (camera.reaches(levelAt(l)))
                ca.levels.push_back(probeLevel(scene, camera, levelAt(l), point));
        }
        if (!ca.levels.empty())
            answer.cameras.push_back(std::move(ca));
    }
    return answer;
}
