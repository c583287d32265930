// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBLEPLANTEXTS_H
#define VISIBLEPLANTEXTS_H

// String-table entries of visible-light cameras on the site plan.
namespace VisiblePlanTexts {

// Names of the standard pixel-density levels, by PixelDensityLevel::Standard
// (Monitor .. Inspect).
constexpr int LevelMonitor = 650;
constexpr int LevelDetect = 651;
constexpr int LevelObserve = 652;
constexpr int LevelRecognise = 653;
constexpr int LevelIdentify = 654;
constexpr int LevelInspect = 655;
// "px/m"
constexpr int PixelsPerMetreUnit = 656;
// "Visible-light camera", "Thermal camera": the two kinds a camera added to
// the plan can be.
constexpr int KindVisible = 657;
constexpr int KindThermal = 658;
// "%1: %2 px/m" under the mouse: camera label, density.
constexpr int DensityUnderMouse = 659;
// "open, drawn to %1 m": the far edge of a view that has none, as drawn.
constexpr int OpenFarEdge = 660;
// "Site plan": the page of the plan, thermal and visible-light cameras.
constexpr int SitePlanPage = 661;
// "Place on the plan": the visible-light page's camera onto the site plan.
constexpr int PlaceOnPlan = 662;
// Report lines of a visible-light camera's footprint: L1/W1, L4/W4, the far
// edge of an open view as drawn; a level reached to a distance, or not.
constexpr int NearEdgeLine = 663;
constexpr int FarEdgeLine = 664;
constexpr int OpenFarEdgeLine = 665;
constexpr int LevelReached = 666;
constexpr int LevelNotReached = 667;
// "Visible-light cameras": the workbook sheet of them.
constexpr int VisibleSheet = 668;
// The report's paragraph on what the levels rest on, %1 the levels.
constexpr int DensityAssumption = 669;
// Column captions.
constexpr int LevelHeader = 670;
constexpr int ReachedToHeader = 671;
constexpr int WorkingModeHeader = 672;
constexpr int SensorFormatHeader = 673;
constexpr int DrawnToHeader = 674;
constexpr int LevelReachedHeader = 675;
// The page's choice of the kind the Add button places, short enough for
// the camera list's width, and its tooltip.
constexpr int AddKindThermal = 676;
constexpr int AddKindVisible = 677;
constexpr int AddKindTip = 678;
// The type selector's caption and its first page, "Page" and "Visible-light
// calculator" (the second is SitePlanPage).
constexpr int PageCaption = 679;
constexpr int CalculatorPage = 680;
// The dialog of the plan's density levels: title, the tool bar button's
// tip, its buttons, its note, the name column and a new row's name.
constexpr int LevelsTitle = 681;
constexpr int LevelsButtonTip = 682;
constexpr int LevelAdd = 683;
constexpr int LevelRemove = 684;
constexpr int LevelUp = 685;
constexpr int LevelDown = 686;
constexpr int LevelsRestore = 687;
constexpr int LevelsNote = 688;
// What is wrong with the levels: %1 (and %2) the row numbers, or the limit.
constexpr int LevelNoName = 689;
constexpr int LevelBadDensity = 690;
constexpr int LevelSameDensity = 691;
constexpr int LevelSameName = 692;
constexpr int LevelNameTooLong = 693;
constexpr int LevelsNone = 694;
constexpr int LevelsTooMany = 695;
constexpr int LevelNameHeader = 696;
constexpr int LevelNewName = 697;

} // namespace VisiblePlanTexts

#endif // VISIBLEPLANTEXTS_H
