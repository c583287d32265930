// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DRAWINGTEXTS_H
#define DRAWINGTEXTS_H

// String-table entries of the site plan drawings: opening PDF and SVG
// plans, the page picker, the drawing scale and the scale bar.
namespace DrawingTexts {
constexpr int FileFilterCaption = 300;
constexpr int FileEmpty = 301;
constexpr int NotPdf = 302;
constexpr int PdfLocked = 303;
constexpr int PdfDamaged = 304;
constexpr int PdfNoPages = 305;
constexpr int SvgUnreadable = 306;
constexpr int PageNotDrawn = 307;
constexpr int FileTooLarge = 308;
constexpr int PickerTitle = 309;
constexpr int PickerPage = 310;          // "Page %1"
constexpr int PickerOpen = 311;
constexpr int PickerCancel = 312;
constexpr int PickerProgress = 313;      // "%1 of %2"
constexpr int RenderProgress = 314;      // page number
constexpr int DrawingScaleCaption = 315;
constexpr int DrawingScaleInvalid = 316;
constexpr int ScaleFromDrawing = 317;    // denominator, metres per pixel
constexpr int ScaleFromLine = 318;       // metres, metres per pixel
constexpr int ScaleBarDrawing = 319;     // denominator
constexpr int ScaleBarLine = 320;
constexpr int ScaleBarMetres = 321;     // "%1 m"
constexpr int SvgTooLarge = 1071;        // a compressed SVG unpacks past the limit
constexpr int ShapeUnusable = 1072;      // too long and narrow to make a plan
constexpr int PictureProgress = 1073;    // reading a site picture
} // namespace DrawingTexts

#endif // DRAWINGTEXTS_H
