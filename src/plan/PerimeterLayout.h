// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERLAYOUT_H
#define PERIMETERLAYOUT_H

#include "PerimeterCamera.h"
#include "PerimeterCheck.h"
#include "PerimeterIntervals.h"
#include "PerimeterLine.h"

#include <vector>

class VisibilityScene;

// Proposes poles along a perimeter line for one camera model so that the
// whole line reaches a level and every blind zone is watched by a
// neighbour, and checks the proposal with PerimeterCheck.
//
// The cameras stand on the line and look along it. Working from the
// first stretch not yet covered, at chainage g, the next camera stands
// its blind distance B and the overlap o before g, so its first seen metre
// overlaps what is covered and its blind zone lies in what the cameras
// before it cover: a spacing of reach - B - o on a straight run. Where
// that would put it before a corner, a camera inside the corner looking
// at it sees both legs and the blind zone of a camera standing at the
// corner; failing that, the camera stands on the new leg's line, B + o
// before the corner. The start of an open line, and a stretch behind an
// obstacle across the line, get two cameras back to back: one looking
// back at the start, one looking on, each watching the other's blind zone.
// Each placement is measured exactly (PerimeterSight) before it is kept,
// so obstacles are taken into account; a stretch no placement reaches is
// reported. A stretch too short for a pair (between an obstacle and a
// corner) gets a camera standing off the line, inside, facing it.
// Corners still seen round by no single camera get a corner camera of
// their own.
class PerimeterLayout
{
public:
    struct Options
    {
        VisibilityLevel level = VisibilityLevel::Detection;
        double overlap = 2.0;      // m, between neighbouring cameras' stretches
        double cornerReach = 5.0;  // as in PerimeterCheck::Options
        double cornerTurn = 10.0;
        int maxCameras = 5000;
    };
    enum class Problem {
        None,
        LineUnusable,    // the line has no length or a coordinate is not a number
        LevelNotReached, // the model does not reach the level beyond its blind distance
        SpacingTooShort, // reach - blind distance - overlap leaves less than a metre
        TooManyCameras,  // the proposal stopped at maxCameras
    };
    enum class Role {
        Along,     // on the line, looking along it
        Back,      // on the line, looking back at the start of a run
        Corner,    // inside a corner, looking at it
        Extension, // on a leg's line before its corner, looking along the leg
        Facing,    // off the line, looking across at a short stretch
    };
    struct Pole
    {
        PerimeterCamera camera;
        double chainage = 0.0; // where it stands or faces on the line
        Role role = Role::Along;
    };
    struct Proposal
    {
        Problem problem = Problem::None;
        double spacing = 0.0; // reach - blind distance - overlap on a straight run, m
        std::vector<Pole> poles;
        PerimeterIntervals unreached; // stretches no placement brought to the level
        // The check of the line with the cameras given and the proposed ones
        // (in that order), watch level the proposal's level's detection.
        PerimeterCheck check;
    };

    static Proposal propose(const VisibilityScene &scene, const PerimeterLine &line, const PerimeterCamera &model,
                            const Options &options, const std::vector<PerimeterCamera> &existing = {});
};

#endif // PERIMETERLAYOUT_H
