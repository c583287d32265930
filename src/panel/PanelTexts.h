// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PANELTEXTS_H
#define PANELTEXTS_H

// String-table entries that name the parameter panel's choices: the camera
// types, the working modes and the items of the selectors whose meaning the
// panel reads by position.
namespace PanelTexts {
// The selector chooses a page: the calculator of one visible-light camera
// or the site plan, which holds thermal and visible-light cameras alike.
constexpr int TypeCaption = 679;          // "Page"
constexpr int TypeVisible = 680;          // "Visible-light calculator"
constexpr int TypeThermal = 661;          // "Site plan"

constexpr int ModeFaceCapture = 12;
constexpr int ModePlateCapture = 13;
constexpr int ModeGeneral = 14;
constexpr int ModeFireDetection = 114;
constexpr int ModeDetectRecogniseIdentify = 137;
constexpr int ModeSizedTarget = 138;

constexpr int InstallAboveLanes = 17;     // installation mode, item 0
constexpr int InstallBesideLanes = 18;    // item 1: side mounting, with a pan

constexpr int PlateEuropean = 29;         // plate types, items 0..2
constexpr int PlateUs = 30;
constexpr int PlateOther = 31;

constexpr int DetectionPerson = 143;      // detection targets, items 0..1
constexpr int DetectionVehicle = 144;
} // namespace PanelTexts

#endif // PANELTEXTS_H
