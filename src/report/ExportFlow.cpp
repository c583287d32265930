// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFlow.h"

#include "FileDialog.h"
#include "IiconBase.h"
#include "InterfaceTexts.h"
#include "MessagePopup.h"
#include "LanguageTable.h"
#include "PdfReport.h"
#include "ThermalReportData.h"
#include "VisibleReportData.h"
#include "XlsxReport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Runs the writer for target; attempted tells whether a file was tried at
// all (the thermal page may have nothing to export).
bool writeReport(ExportFlow::Target target, const QString &path,
                 const ExportFlow::VisibleSource &visible, const ExportFlow::ThermalSource &thermal,
                 PaperChoice::Paper paper, bool &attempted)
{
    attempted = false;
    switch (target) {
    case ExportFlow::Workbook:
    case ExportFlow::VisiblePdf: {
        if (!visible)
            return false;
        const VisibleReportData data = visible();
        attempted = true;
        return target == ExportFlow::Workbook ? XlsxReport::exportXlsx(data, path)
                                              : PdfReport::exportVisiblePdf(data, path);
    }
    case ExportFlow::ThermalPdf: {
        ThermalReportData data;
        if (!thermal || !thermal(data))
            return false;
        attempted = true;
        return PdfReport::exportThermalPdf(data, path, paper);
    }
    case ExportFlow::NoTarget:
        break;
    }
    return false;
}

} // namespace

bool ExportFlow::isThermalMode(int panelMode)
{
    return panelMode >= 4 && panelMode <= 6;
}

QString ExportFlow::fileFilter(int panelMode)
{
    // Each type by its name, so the dialog's type list says what is written.
    const auto named = [](int entry, const char *pattern) {
        const QString name = LanguageTable::text(entry).trimmed();
        const QString suffixes = QLatin1String(pattern);
        return name.isEmpty() ? suffixes : name + QLatin1Char(' ') + suffixes;
    };
    const QString pdf = named(InterfaceTexts::PdfReportFiles, "(*.pdf)");
    if (isThermalMode(panelMode))
        return pdf;
    return named(InterfaceTexts::WorkbookFiles, "(*.xlsx)") + QStringLiteral(";;") + pdf;
}

ExportFlow::Target ExportFlow::targetFor(const QString &path, int panelMode)
{
    if (path.isEmpty())
        return NoTarget;
    // "REPORT.PDF" is as much a PDF as "report.pdf".
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The workbook holds the visible-light calculation; a thermal plan has
    // none to give.
    if (suffix == QLatin1String("xlsx"))
        return isThermalMode(panelMode) ? NoTarget : Workbook;
    if (suffix == QLatin1String("pdf"))
        return isThermalMode(panelMode) ? ThermalPdf : VisiblePdf;
    return NoTarget;
}

QString ExportFlow::withDefaultSuffix(const QString &path, int panelMode,
                                     const QString &selectedFilter)
{
    // A name typed without a suffix gets the type chosen in the dialog (the
    // first one offered when none was chosen), instead of silently writing
    // nothing.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    QString suffix = filterSuffix(selectedFilter);
    if (suffix.isEmpty())
        suffix = filterSuffix(fileFilter(panelMode));
    return path + QLatin1Char('.') + suffix;
}

QString ExportFlow::filterSuffix(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

QString ExportFlow::askPath(QWidget *parent, const QString &folder,
                            const QString &translatedFilter, QString *selectedFilter,
                            PaperChoice::Paper *paper)
{
    if (!paper)
        return FileDialog::getSaveFileName(parent, LanguageTable::text(37), folder, translatedFilter,
                                           selectedFilter);
    // The plan's paper is chosen with the file: Automatic first, then every
    // sheet, with the rule Automatic follows as the tip.
    FileDialog::Choice choice;
    choice.caption = LanguageTable::text(PaperChoice::PaperCaption);
    choice.items << PaperChoice::text(PaperChoice::Automatic);
    for (PaperChoice::Paper p : PaperChoice::papers())
        choice.items << PaperChoice::text(p);
    choice.current = int(*paper);
    choice.toolTip = LanguageTable::text(PaperChoice::RuleEntry);
    const QString path = FileDialog::getSaveFileName(parent, LanguageTable::text(37), folder, translatedFilter,
                                                     selectedFilter, &choice);
    if (!path.isEmpty())
        *paper = PaperChoice::Paper(choice.current);
    return path;
}

ExportFlow::Outcome ExportFlow::run(const QString &path, int panelMode,
                                    const VisibleSource &visible, const ThermalSource &thermal,
                                    PaperChoice::Paper paper)
{
    const QString target = withDefaultSuffix(path, panelMode);
    const Target kind = targetFor(target, panelMode);
    if (kind == NoTarget) {
        if (target.isEmpty())
            return NotExported; // cancelled
        // A type the program does not write ("report.txt", "REPORT.PDF"):
        // say so rather than do nothing. Entry 39 asks for another name.
        showExportResult(false, QString());
        return Failed;
    }
    bool attempted = false;
    const bool ok = writeReport(kind, target, visible, thermal, paper, attempted);
    if (!attempted)
        return NotExported;
    showExportResult(ok, target);
    return ok ? Saved : Failed;
}

QString ExportFlow::resultMessage(bool ok, const QString &path)
{
    if (!ok)
        return LanguageTable::text(39);
    // The message is rich text: a path with "&", "<" or a quote must not
    // break the link. The label hands the unescaped href to the popup.
    const QString escaped = path.toHtmlEscaped();
    return QStringLiteral("%1<br><a href=\"%2\">%2</a>").arg(LanguageTable::text(38), escaped);
}

QString ExportFlow::resultIcon(bool ok)
{
    return IiconBase::GetIconPath(ok ? QStringLiteral("common/CustomDialog/success")
                                     : QStringLiteral("common/CustomDialog/failed"));
}

void ExportFlow::showExportResult(bool ok, const QString &path)
{
    if (ok)
        MessagePopup::showSuccess(resultMessage(ok, path), ResultSeconds);
    else
        MessagePopup::showFailure(resultMessage(ok, path), ResultSeconds);
}
