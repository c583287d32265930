// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COVERAGETEXTS_H
#define COVERAGETEXTS_H

#include "VisibilityLevel.h"

// String-table entries of the coverage texts: obstacle and area marks, the
// uncovered-ground chooser, the probe, the coverage table of the reports.
namespace CoverageTexts {
constexpr int Obstacle = 450;          // check box: the shape blocks the view
constexpr int Height = 451;            // "Height:"
constexpr int FullHeight = 452;        // check box
constexpr int AreaToCover = 453;       // check box (polygons)
constexpr int Name = 454;              // "Name:"
constexpr int ObstacleHint = 455;      // tool tip of the obstacle marks
constexpr int Uncovered = 456;         // tool bar: "Uncovered:" level chooser
constexpr int UncoveredNone = 457;     // chooser item: hatch nothing
constexpr int LevelFire = 458;         // the five levels, in VisibilityLevel order
constexpr int ProbeSees = 463;         // "%1: sees it (%2)": camera, levels
constexpr int ProbeDoesNotSee = 464;   // "%1: does not see it, %2": camera, reason
constexpr int ReasonOutOfRange = 465;
constexpr int ReasonBehind = 466;      // "behind %1": obstacle name
constexpr int ReasonBlindZone = 467;
constexpr int ReasonOutsideField = 468;
constexpr int ProbeInside = 469;       // "Inside %1: not open ground"
constexpr int ProbeNoCamera = 470;
constexpr int Coverage = 471;          // sheet name, section title
constexpr int ColumnArea = 472;
constexpr int ColumnLevel = 473;
constexpr int ColumnGround = 474;
constexpr int ColumnCovered = 475;
constexpr int ColumnPercent = 476;
constexpr int ColumnMultiple = 477;
constexpr int ColumnUncovered = 478;
constexpr int DefaultAreaName = 479;     // "Area %1"
constexpr int DefaultObstacleName = 480; // "Obstacle %1"
constexpr int AreaCrossesItself = 481;   // %1: area name
constexpr int AreaHasNoGround = 482;
constexpr int ObstacleCrossesItself = 483;
constexpr int TableNote = 484;           // what the columns mean
constexpr int NoAreaMarked = 485;
constexpr int SectionTitle = 486;        // "Coverage of the areas"
constexpr int OpenExample = 487;         // File menu
constexpr int LevelUnused = 488;
constexpr int Shape = 489;
constexpr int MarkObstacleStep = 490;    // undo step names
constexpr int ObstacleHeightStep = 491;
constexpr int MarkAreaStep = 492;
constexpr int RenameShapeStep = 493;
constexpr int ExampleNotOpened = 494;    // %1: why

inline int levelText(VisibilityLevel level)
{
    return LevelFire + levelIndex(level);
}
} // namespace CoverageTexts

#endif // COVERAGETEXTS_H
