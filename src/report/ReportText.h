// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef REPORTTEXT_H
#define REPORTTEXT_H

#include <QString>

// String-table entries of the reports and the small formatting rules every
// report shares: a figure and its unit are written apart ("2.98 m"), and a
// caption taken from a panel label loses the colon that ends it there.
class ReportText
{
public:
    enum Entry {
        Project = 260,
        Customer = 261,
        Site = 262,
        Installer = 263,
        Author = 264,
        RevisionDate = 265,
        PageOf = 266,            // "Page %1 of %2"
        FigureHeader = 267,
        DistanceHeader = 268,
        WidthHeader = 269,
        NearEdgeRow = 270,       // "... (%1, %2)" with the diagram's names
        RangeStartRow = 271,
        RangeEndRow = 272,
        FarEdgeRow = 273,
        CaptureRow = 274,
        InputHeader = 275,
        ValueHeader = 276,
        PixelRangeHeader = 277,
        PlanPosition = 278,      // "Position on the plan (m): %1, %2"
        PlanX = 279,
        PlanY = 280,
        ThermalSheet = 281,
        ScaleFigure = 282,       // "Scale: %1 per plan pixel"
        LegendTitle = 283,
        NumberHeader = 284,
        DistanceMetresHeader = 285,
        WidthMetresHeader = 286,
        FarPixelsHeader = 287,
        NearPixelsHeader = 288,
        Metres = 289,            // "%1 m"
        Pixels = 290,            // "%1 px"

        CameraSummary = 863,
        ModelHeader = 864,
        CountHeader = 865,
        TotalRow = 866,
        Contents = 867,
        PlanSection = 868,
        CamerasSection = 869,
        NotesSection = 870,      // "Notes and assumptions"
        ThermalNote = 871,
        FireCriteria = 872,
        DriCriteria = 873,
        TargetCriteria = 874,
        ScaleFromLine = 875,     // %1: metres per picture pixel
        ScaleFromDrawing = 876,  // %1: N of 1:N, %2: metres per picture pixel
        ScaleNotCalibrated = 877,
        MetresCaption = 878,     // "%1 (m)": a caption over figures in metres
        OpenFarEdge = 879,       // what an empty far-edge figure means
        NoteHeader = 880,
        DiagramSection = 881,
        FiguresSection = 882,
        JobNotes = 202,          // "Notes"

        // Shared with the window.
        Note = 1,
        Infinite = 41,
        Title = 42,
        ProgramName = 48,
    };

    static QString text(int entry);
    // A label's text as a table caption: surrounding white space and a
    // closing colon (also the full-width one) removed, inner runs of white
    // space folded.
    static QString caption(const QString &labelText);
    // value with two decimals and the unit "m"; "∞" for the engine's -1.
    static QString metres(double value);
    // A distance as a bare number with two decimals, or "∞".
    static QString distance(double value);
    static QString pixels(const QString &value);
};

#endif // REPORTTEXT_H
