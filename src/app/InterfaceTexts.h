// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef INTERFACETEXTS_H
#define INTERFACETEXTS_H

// String-table entries of small texts shared by several windows: the camera
// label on the plan and in reports, export file types, form hints.
namespace InterfaceTexts {
constexpr int CameraLabel = 331;        // "No.%1:%2": number, name
constexpr int DateHint = 332;           // how to write a date in a form
constexpr int PdfReportFiles = 333;     // file type name in the export dialog
constexpr int WorkbookFiles = 334;
constexpr int ModelColumn = 335;        // heading of the camera picker's model column
constexpr int ManualNotOpened = 336;    // %1: where the manual is
constexpr int MetresRange = 337;        // "%1 - %2m": a range of distances on the visible page
constexpr int Metres = 338;             // "%1 m": one distance there
// A language file that cannot be used: %1 its path, %2 what is wrong.
constexpr int LanguageFileBroken = 1090;
} // namespace InterfaceTexts

#endif // INTERFACETEXTS_H
