// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERCHECK_H
#define PERIMETERCHECK_H

#include "PerimeterCamera.h"
#include "PerimeterIntervals.h"
#include "PerimeterLine.h"
#include "PerimeterPath.h"

#include <QPointF>

#include <array>
#include <vector>

class VisibilityScene;

// The protection of every perimeter line, exactly: for each level the
// stretches where a standing target is wholly in sight of some camera
// (PerimeterSight), their union along the chainage, and every stretch
// left over with the reason it is left over; the blind zone of every
// camera whose field meets a line, and whether other cameras watch it;
// and the corners no single camera sees round.
//
// Chainage is in metres from a line's first corner; a closed line runs
// back to it, so its chainage ends at its full length.
class PerimeterCheck
{
public:
    // Why a stretch is not covered at a level, by the first that applies:
    enum class Reason {
        BehindObstacle, // in a camera's field and reach, but an obstacle hides it
        BlindZone,      // in a camera's field, nearer than its blind distance
        OutOfRange,     // in a camera's field, beyond its reach (less than twice
                        // as far), or no camera near enough at all
        BetweenFields,  // within a camera's reach but beside its field of view
    };
    struct Stretch
    {
        double start = 0.0; // chainage, m
        double end = 0.0;
        Reason reason = Reason::OutOfRange;
    };
    // One uncovered stretch. On a closed line a gap may run through the
    // first corner: its end is then less than its start.
    struct Gap
    {
        double start = 0.0;
        double end = 0.0;
        double length = 0.0;
        Reason reason = Reason::OutOfRange; // the reason of most of its length
        std::vector<Stretch> parts;         // in order along the line, one reason each
        bool wraps() const { return end < start; }
    };
    struct LevelResult
    {
        bool used = false;    // some camera reaches the level at all
        double covered = 0.0; // m
        double percent = 0.0; // of the line's length
        PerimeterIntervals coveredStretches;
        std::vector<Gap> gaps; // in order of chainage; none shorter than a millimetre
    };
    struct Corner
    {
        int vertex = 0;
        double chainage = 0.0;
        QPointF point;
        double turn = 0.0;   // degrees
        int camera = -1;     // a camera that sees both legs near the corner, or -1
        bool flagged() const { return camera < 0; }
    };
    struct LineResult
    {
        int id = 0;
        PerimeterPath::Problem problem = PerimeterPath::Problem::None;
        double length = 0.0;
        bool closed = false;
        std::array<LevelResult, VisibilityLevelCount> levels;
        std::vector<Corner> corners; // every corner turning by at least cornerTurn
        const LevelResult &level(VisibilityLevel l) const { return levels[size_t(levelIndex(l))]; }
    };
    // The stretch under one camera whose field meets a line.
    struct BlindZone
    {
        int camera = 0; // index in the cameras given
        int line = 0;   // index in the lines given
        PerimeterIntervals stretch;
        PerimeterIntervals unwatched; // the part no other camera covers at the watch level
        bool watched(double tolerance = 0.001) const { return unwatched.length() <= tolerance; }
    };
    struct Options
    {
        // The level the blind zones and the corners are checked at.
        VisibilityLevel watchLevel = VisibilityLevel::Detection;
        // How much of each leg (m) a camera must see next to a corner, at
        // most half of each leg.
        double cornerReach = 5.0;
        // Bends by less than this (degrees) are no corners.
        double cornerTurn = 10.0;
    };

    void setOptions(const Options &options) { m_options = options; }
    const Options &options() const { return m_options; }

    void run(const VisibilityScene &scene, const std::vector<PerimeterCamera> &cameras,
             const std::vector<PerimeterLine> &lines);

    const std::vector<PerimeterPath> &paths() const { return m_paths; }
    const std::vector<LineResult> &lines() const { return m_lines; }
    const std::vector<BlindZone> &blindZones() const { return m_blindZones; }
    // Indices of the cameras with a blind zone on some line that no other
    // camera watches, each once, ascending.
    std::vector<int> unwatchedCameras() const;

    // The uncovered stretches of [0, length] given what is covered and why
    // the rest is not; shared with the layout help.
    static std::vector<Gap> gapsOf(const PerimeterIntervals &covered, double length, bool closed,
                                   const PerimeterIntervals &hidden, const PerimeterIntervals &blind,
                                   const PerimeterIntervals &beyond, const PerimeterIntervals &beside);

private:
    Options m_options;
    std::vector<PerimeterPath> m_paths;
    std::vector<LineResult> m_lines;
    std::vector<BlindZone> m_blindZones;
};

#endif // PERIMETERCHECK_H
