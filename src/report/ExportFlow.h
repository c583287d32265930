// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef EXPORTFLOW_H
#define EXPORTFLOW_H

#include "PaperChoice.h"

#include <QString>

#include <functional>

class QWidget;
struct ThermalReportData;
struct VisibleReportData;

// What the export button does once the main window has its inputs: which
// file types to offer, which writer a chosen name goes to, and the result
// message. The data sources are asked only when their writer runs, so an
// export to an unknown suffix reads nothing.
class ExportFlow
{
public:
    enum Target { NoTarget, Workbook, VisiblePdf, ThermalPdf };
    enum Outcome {
        NotExported, // cancelled, or no data (already told)
        Saved,       // written; the success message is up
        Failed       // not written (also a suffix no writer takes); the failure
                     // message is up
    };

    // Modes 4, 5 and 6 plan thermal cameras.
    static bool isThermalMode(int panelMode);
    // Save-dialog filter in the language in use: "PDF report (*.pdf)" for
    // the thermal modes, else the workbook first and then the PDF.
    static QString fileFilter(int panelMode);
    // Decided by the file's suffix in any case: "xlsx" (visible modes only)
    // and "pdf".
    static Target targetFor(const QString &path, int panelMode);
    // path, or, when it has no suffix at all, path with the suffix of the
    // dialog's selected filter ("(*.pdf)" gives ".pdf"); without one, the
    // first suffix fileFilter offers for the mode.
    static QString withDefaultSuffix(const QString &path, int panelMode,
                                     const QString &selectedFilter = QString());
    // "pdf" for "(*.pdf)"; empty when the filter names no suffix.
    static QString filterSuffix(const QString &filter);

    // The save dialog: string-table entry 37 as caption, opening in folder
    // (where the user keeps plans; the program's own folder is often not
    // writable). Empty when cancelled; selectedFilter, when given, receives
    // the filter the user chose.
    // With paper (thermal reports), the dialog also offers the paper,
    // preselecting *paper, and *paper receives the choice.
    static QString askPath(QWidget *parent, const QString &folder, const QString &translatedFilter,
                           QString *selectedFilter = nullptr, PaperChoice::Paper *paper = nullptr);

    // Fills the report data from the main window.
    using VisibleSource = std::function<VisibleReportData()>;
    // Fills the thermal data; false when there is nothing to export (the
    // thermal page has said so itself).
    using ThermalSource = std::function<bool(ThermalReportData &)>;

    // Writes path with the writer its suffix chooses and shows the result.
    // The caller marks its export popup as shown unless NotExported comes
    // back.
    // A thermal report goes on paper (Automatic: the smallest readable).
    static Outcome run(const QString &path, int panelMode, const VisibleSource &visible,
                       const ThermalSource &thermal, PaperChoice::Paper paper = PaperChoice::Automatic);
    // The popup for a finished export: success icon, entry 38 and a link to
    // the file (the popup shows it in the file manager), or failure icon
    // and entry 39. Closes itself after 5 seconds.
    static void showExportResult(bool ok, const QString &path);
    static QString resultMessage(bool ok, const QString &path);
    static QString resultIcon(bool ok);

    static constexpr int ResultSeconds = 5;
};

#endif // EXPORTFLOW_H
