#ifndef PERIMETERTEXTS_H
#define PERIMETERTEXTS_H

#include "PerimeterCheck.h"

// String-table entries of the perimeter texts: the perimeter mark, the
// perimeter and gap tables of the reports.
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
