// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERTEXTS_H
#define PERIMETERTEXTS_H

#include "PerimeterCheck.h"

// String-table entries of the perimeter texts: the perimeter mark, the
// perimeter and gap tables of the reports, the gap list of the thermal
// page and the placing of cameras along a perimeter.
namespace PerimeterTexts {
constexpr int SectionTitle = 550;    // "Perimeters"
constexpr int Perimeter = 551;       // sheet name, column
constexpr int ColumnLength = 552;
constexpr int ColumnCovered = 553;
constexpr int ColumnPercent = 554;
constexpr int ColumnGaps = 555;
constexpr int GapListTitle = 556;
constexpr int ColumnFrom = 557;
constexpr int ColumnTo = 558;
constexpr int ColumnGapLength = 559;
constexpr int ColumnReason = 560;
constexpr int ReasonBehind = 561;    // the four reasons, in the order below
constexpr int ReasonBlindZone = 562;
constexpr int ReasonOutOfRange = 563;
constexpr int ReasonBetweenFields = 564;
constexpr int DefaultName = 565;     // "Perimeter %1"
constexpr int TableNote = 566;       // chainage and the whole-target rule
constexpr int UnwatchedCameras = 567; // %1: camera names
constexpr int OpenCorners = 568;     // %1: chainages
constexpr int MarkPerimeter = 569;   // check box of a line or polygon
constexpr int MarkPerimeterStep = 570; // undo step name
// The gap list of the thermal page.
constexpr int GapListLevel = 571;    // "Level:"
constexpr int GapListNone = 572;
constexpr int GapListCount = 573;    // "Gaps: %1"
constexpr int PlaceButton = 574;
// Placing cameras along a perimeter.
constexpr int PlaceTitle = 575;
constexpr int PlacePerimeter = 576;
constexpr int PlaceModel = 577;
constexpr int PlaceHeight = 578;
constexpr int PlacePitch = 579;
constexpr int PlaceLevel = 580;
constexpr int PlaceOverlap = 581;
constexpr int PlaceOk = 582;
constexpr int PlaceCancel = 583;
constexpr int PlaceStep = 584;       // undo step: %1 count, %2 perimeter
constexpr int PlaceDone = 585;       // %1 count, %2 perimeter
constexpr int PlaceUnreached = 586;  // %1: stretches
constexpr int PlaceLineUnusable = 587; // %1: perimeter
constexpr int PlaceLevelNotReached = 588;
constexpr int PlaceSpacingTooShort = 589;
constexpr int PlaceTooMany = 590;    // %1: the limit
constexpr int PlaceUnwatched = 591;  // %1: camera names
constexpr int PlaceAllCovered = 592;
constexpr int PlaceNoScale = 593;
// The plan's polyline tool (a fence of any number of corners): its tooltip.
constexpr int DrawPolyline = 594;

inline int reasonText(PerimeterCheck::Reason reason)
{
    switch (reason) {
    case PerimeterCheck::Reason::BehindObstacle:
        return ReasonBehind;
    case PerimeterCheck::Reason::BlindZone:
        return ReasonBlindZone;
    case PerimeterCheck::Reason::OutOfRange:
        return ReasonOutOfRange;
    case PerimeterCheck::Reason::BetweenFields:
        return ReasonBetweenFields;
    }
    return ReasonOutOfRange;
}
} // namespace PerimeterTexts

#endif // PERIMETERTEXTS_H
