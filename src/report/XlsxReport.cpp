// SPDX-License-Identifier: GPL-3.0-or-later
#include "XlsxReport.h"
#include "ProgramInfo.h"

#include "CoverageTexts.h"
#include "PerimeterTexts.h"

#include "LanguageTable.h"
#include "ReportFile.h"
#include "ReportText.h"
#include "VisiblePlanTexts.h"
#include "ThermalReportData.h"
#include "VisibleReportData.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryFile>

#include <algorithm>
#include <functional>

#include <xlsxwriter.h>

namespace {

// Writes into one worksheet with the three formats of the report. Cells
// are given in spreadsheet notation ("B3"), as the layout is thought of.
class SheetWriter
{
public:
    // The formats belong to the workbook, which frees them when it is closed, so a writer must not
    // be used after workbook_close(). Each writer adds a set of its own; a workbook with three
    // sheets holds three sets.
    SheetWriter(lxw_workbook *workbook, lxw_worksheet *sheet)
        : m_sheet(sheet)
    {
        m_title = workbook_add_format(workbook);
        format_set_align(m_title, LXW_ALIGN_CENTER);
        format_set_bold(m_title);
        format_set_font_size(m_title, 14);

        m_caption = workbook_add_format(workbook);
        format_set_align(m_caption, LXW_ALIGN_LEFT);
        format_set_pattern(m_caption, LXW_PATTERN_SOLID);
        // rgb() returns 0xAARRGGBB while the library expects 0xRRGGBB, so the mask removes the
        // alpha byte: 0xFF102030 becomes 0x102030.
        format_set_bg_color(m_caption, XlsxReport::captionColor().rgb() & 0xFFFFFF);
        format_set_border(m_caption, LXW_BORDER_THIN);

        m_value = workbook_add_format(workbook);
        format_set_align(m_value, LXW_ALIGN_LEFT);
        format_set_border(m_value, LXW_BORDER_THIN);

        m_heading = workbook_add_format(workbook);
        format_set_bold(m_heading);
        format_set_text_wrap(m_heading);
        format_set_align(m_heading, LXW_ALIGN_LEFT);
        // Horizontal and vertical alignment are separate properties behind one function, so this
        // call adds to the one before instead of replacing it.
        format_set_align(m_heading, LXW_ALIGN_VERTICAL_TOP);
        format_set_pattern(m_heading, LXW_PATTERN_SOLID);
        format_set_bg_color(m_heading, XlsxReport::captionColor().rgb() & 0xFFFFFF);
        format_set_border(m_heading, LXW_BORDER_THIN);

        m_note = workbook_add_format(workbook);
        format_set_text_wrap(m_note);
        format_set_align(m_note, LXW_ALIGN_VERTICAL_TOP);
        format_set_italic(m_note);

        // Every number is shown with the decimals it is given in: without a
        // format a spreadsheet shows 15 of them for 0.1.
        static const char *const patterns[] = {"0", "0.0", "0.00", "0.000"};
        // The index in m_numbers is the number of decimals, which number() relies on. A pattern
        // affects the display alone; the cell keeps the full value for further calculation.
        for (int d = 0; d < 4; ++d) {
            m_numbers[d] = workbook_add_format(workbook);
            format_set_align(m_numbers[d], LXW_ALIGN_LEFT);
            format_set_border(m_numbers[d], LXW_BORDER_THIN);
            format_set_num_format(m_numbers[d], patterns[d]);
        }
        // Shares the two-decimal format, so a blank cell for an open far edge has the same border
        // as the filled cells around it.
        m_metres = m_numbers[2];
    }

    // For settings the class does not wrap, such as column widths, row heights and frozen panes.
    // Errors from calls made this way count towards ok() only if they are handed to check().
    lxw_worksheet *sheet() const { return m_sheet; }

    // Only the column of mergeEnd matters, as the title stays in the first row: "H1" gives column
    // 7 and merges A1 to H1. Null means no merge and a plain cell, since the library refuses a
    // merged range of a single cell.
    void title(const QString &text, const char *mergeEnd)
    {
        const QByteArray utf8 = text.toUtf8();
        if (mergeEnd) {
            const lxw_col_t last = lxw_name_to_col(mergeEnd);
            check(worksheet_merge_range(m_sheet, 0, 0, 0, last, utf8.constData(), m_title));
        } else {
            check(worksheet_write_string(m_sheet, 0, 0, utf8.constData(), m_title));
        }
    }

    // A caption and its value as text in the cell to its right.
    void pair(const char *cell, const QString &caption, const QString &value)
    {
        // The cell name is split into zero-based indexes: "C3" gives row 2 and column 2, so the
        // caption goes to C3 and the value to D3. A pair therefore takes two columns, and the next
        // one in that row can start at E at the earliest.
        const lxw_row_t row = lxw_name_to_row(cell);
        const lxw_col_t col = lxw_name_to_col(cell);
        writeString(row, col, caption, m_caption);
        writeString(row, col + 1, value, m_value);
    }

    // A caption and its value as a number shown with decimals places.
    void pair(const char *cell, const QString &caption, double value, int decimals)
    {
        const lxw_row_t row = lxw_name_to_row(cell);
        const lxw_col_t col = lxw_name_to_col(cell);
        writeString(row, col, caption, m_caption);
        number(row, col + 1, value, decimals);
    }

    // A caption and a distance in metres, two decimals shown. The open far
    // edge (-1) is no number: the cell stays empty, with a comment that
    // says why.
    void metresPair(const char *cell, const QString &caption, double metres)
    {
        const lxw_row_t row = lxw_name_to_row(cell);
        const lxw_col_t col = lxw_name_to_col(cell);
        writeString(row, col, caption, m_caption);
        // The explanation goes into a cell comment because this layout has no column free for it.
        // writeResults() has a note column and calls metresCell() directly instead.
        if (metresCell(row, col + 1, metres)) {
            const QByteArray note = ReportText::text(ReportText::OpenFarEdge).toUtf8();
            check(worksheet_write_comment(m_sheet, row, col + 1, note.constData()));
        }
    }

    // True when the figure is the open far edge and the cell was left empty.
    bool metresCell(lxw_row_t row, lxw_col_t col, double metres)
    {
        // The exact comparison works because -1 is a marker that a double holds exactly. Any other
        // value, negative or not, is written as a number.
        if (metres == -1.0) {
            // The blank is written with a format so that the cell keeps its border; the library
            // ignores a blank without one.
            check(worksheet_write_blank(m_sheet, row, col, m_metres));
            return true;
        }
        check(worksheet_write_number(m_sheet, row, col, metres, m_metres));
        return false;
    }

    void heading(lxw_row_t row, lxw_col_t col, const QString &text) { writeString(row, col, text, m_heading); }
    void caption(lxw_row_t row, lxw_col_t col, const QString &text) { writeString(row, col, text, m_caption); }
    void value(lxw_row_t row, lxw_col_t col, const QString &text) { writeString(row, col, text, m_value); }
    void number(lxw_row_t row, lxw_col_t col, double v, int decimals)
    {
        // The clamp keeps the index inside the four formats: 5 decimals are shown as 3, and a
        // negative count as 0.
        check(worksheet_write_number(m_sheet, row, col, v, m_numbers[std::clamp(decimals, 0, 3)]));
    }
    // lastCol must lie to the right of firstCol, or the library refuses the merge and the workbook
    // counts as failed. Spreadsheets do not raise a row to fit wrapped text in merged cells, which
    // is why the callers give the standing notes a row height of 45 or 60 points.
    void note(lxw_row_t row, lxw_col_t firstCol, lxw_col_t lastCol, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        check(worksheet_merge_range(m_sheet, row, firstCol, row, lastCol, utf8.constData(), m_note));
    }

    void insertPng(lxw_row_t row, lxw_col_t col, const QByteArray &png)
    {
        check(worksheet_insert_image_buffer(m_sheet, row, col,
                                            reinterpret_cast<const unsigned char *>(png.constData()),
                                            static_cast<size_t>(png.size())));
    }

    bool ok() const { return m_ok; }

private:
    // An empty text becomes a formatted blank, so a field without a value still shows its border.
    // A text beyond the library's limit for one cell is reported as an error and clears m_ok.
    void writeString(lxw_row_t row, lxw_col_t col, const QString &text, lxw_format *format)
    {
        const QByteArray utf8 = text.toUtf8();
        check(worksheet_write_string(m_sheet, row, col, utf8.constData(), format));
    }

public:
    // The first error is remembered and writing goes on, so the functions that fill a sheet need
    // no error handling of their own. buildWorkbook() asks ok() once a sheet is done, and a single
    // failed cell is enough to reject the workbook. Public so that setUpPrinting() and the
    // autofilter calls can report their results too.
    void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            m_ok = false;
    }

private:
    lxw_worksheet *m_sheet;
    lxw_format *m_title = nullptr;
    lxw_format *m_caption = nullptr;
    lxw_format *m_value = nullptr;
    lxw_format *m_heading = nullptr;
    lxw_format *m_note = nullptr;
    lxw_format *m_metres = nullptr;
    lxw_format *m_numbers[4] = {};
    bool m_ok = true;
};

QString entry(int n)
{
    return LanguageTable::text(n);
}

QString caption(const QString &labelText)
{
    return ReportText::caption(labelText);
}

// A label's caption with the unit of the metres figure next to it: the
// cell holds the bare number.
QString metresCaption(const QString &labelText)
{
    // The unit as the language writes it.
    const QString pattern = entry(ReportText::MetresCaption);
    // arg() leaves a pattern without %1 unchanged, so the caption itself would be lost; the
    // fallback pattern prevents that and turns "L1" into "L1 (m)".
    return (pattern.contains(QLatin1String("%1")) ? pattern : QStringLiteral("%1 (m)")).arg(caption(labelText));
}

// Two ends of a range as the window shows them, the unit apart.
QString rangeText(double from, double to)
{
    // The two ends are joined first and then put into the metres pattern as one piece, so the unit
    // appears once for the whole range. The result is text, as a single cell cannot hold two
    // numbers.
    return ReportText::text(ReportText::Metres)
        .arg(QStringLiteral("%1 \u2013 %2").arg(ReportText::distance(from), ReportText::distance(to)));
}

// The same dash and the same far-first order as in VisibleReportData::pixelTable(); change both
// together so that the reports keep reading alike.
QString pixelText(int farValue, int nearValue)
{
    return ReportText::pixels(QStringLiteral("%1 \u2013 %2").arg(farValue).arg(nearValue));
}

// Fills the fixed block in rows 2 to 5, with captions in columns A, C, E and G and each value to
// the right of its caption. The six common pairs leave gaps that the cells of the camera type
// fill. Within one type an address may be used once only, because a second write to a cell
// replaces the first. The picture follows below at XlsxReport::PictureRow.
void writeCells(SheetWriter &sheet, const VisibleReportData &d)
{
    const QString title = entry(42);
    switch (d.modelType) {
    case 1:
    case 3:
        sheet.title(title, "H1");
        break;
    // The merge reaches into column J, where writeJob() puts its captions. They do not collide,
    // because the title takes the first row and the job starts in the second.
    case 2:
        // Plate capture rows are the widest; the title spans past them.
        sheet.title(title, "J1");
        break;
    // An unknown type still gets a title and the common pairs, with the title unmerged in A1.
    default:
        sheet.title(title, nullptr);
        break;
    }

    sheet.pair("A2", caption(d.labModel), d.comboModel);
    sheet.pair("C2", caption(d.labSensorSize), d.comboSensorSize);
    sheet.pair("G2", entry(43), d.ipcHeight, 2);
    sheet.pair("A3", entry(44), d.focalLength, 2);
    sheet.pair("C3", entry(45), d.pitchAngle, 1);
    sheet.pair("A4", caption(d.labResolution), d.comboResolution);

    switch (d.modelType) {
    case 1:
        sheet.pair("E2", entry(46), d.targetHeight, 2);
        sheet.pair("E3", caption(entry(32)), double(d.minPixels), 0);
        sheet.pair("G3", caption(entry(33)), double(d.maxPixels), 0);
        // The figures come from d.result, which the diagram was drawn from, and not from the size
        // labels that the record also carries as finished text.
        sheet.pair("A5", caption(d.labW23), rangeText(d.result.W2, d.result.W3));
        sheet.pair("C5", caption(d.labL23), rangeText(d.result.L2, d.result.L3));
        sheet.metresPair("E5", metresCaption(d.labL1), d.result.L1);
        break;
    case 2:
        sheet.pair("E2", caption(d.labInstallModel), d.comboInstallModel);
        sheet.pair("E3", entry(61), d.horizontalAngle, 1);
        sheet.pair("G3", caption(entry(34)), double(d.minPixels), 0);
        sheet.pair("C4", caption(d.labLanesNum), double(d.lanesNum), 0);
        sheet.pair("E4", caption(d.labLanesWidth), d.lanesWidth, 2);
        sheet.pair("G4", caption(entry(35)), double(d.maxPixels), 0);
        sheet.pair("A5", caption(d.labW23), rangeText(d.result.W2, d.result.W3));
        sheet.pair("C5", caption(d.labL23), rangeText(d.result.L2, d.result.L3));
        sheet.metresPair("E5", metresCaption(d.labL1), d.result.L1);
        sheet.pair("G5", caption(d.labLicensePlateType), d.comboLicensePlateType);
        break;
    case 3:
        sheet.pair("E2", entry(46), d.targetHeight, 2);
        sheet.pair("E3", caption(d.labIpcScreenWidth), rangeText(d.result.W1, d.result.W4));
        sheet.pair("G3", caption(entry(23)), d.captureDistance, 2);
        sheet.pair("C4", caption(d.labLicensePlate), pixelText(d.result.plateFar, d.result.plateNear));
        // The label L2 goes with result.L4 on purpose: for this type the diagram calls the far
        // edge L2, while the result stores it as L4. VisibleReportData::figures() makes the same
        // exchange.
        sheet.metresPair("E4", metresCaption(d.labL2), d.result.L4);
        sheet.pair("G4", caption(d.labVehicle), pixelText(d.result.vehicleFar, d.result.vehicleNear));
        sheet.pair("A5", caption(d.labLicensePlateType), d.comboLicensePlateType);
        sheet.pair("C5", caption(d.labHumanFace), pixelText(d.result.faceFar, d.result.faceNear));
        sheet.metresPair("E5", metresCaption(d.labL1), d.result.L1);
        sheet.pair("G5", caption(d.labHuman), pixelText(d.result.humanFar, d.result.humanNear));
        break;
    default:
        break;
    }
}

// The diagram as PNG, marked 96 dpi so that the spreadsheet shows it one
// image pixel per screen pixel, at the size it had in the window.
QByteArray diagramPng(const QPixmap &diagram)
{
    // An empty array stands for "no picture", here and when encoding fails. buildWorkbook() then
    // leaves the picture out and still writes the cells.
    if (diagram.isNull())
        return QByteArray();
    QImage image = diagram.toImage();
    // On a scaled screen the grabbed pixmap carries a ratio above 1, which toImage() takes over.
    // Resetting it changes how the image is interpreted and leaves its pixels alone.
    image.setDevicePixelRatio(1.0);
    // PNG stores its resolution in whole dots per metre: 96 / 0.0254 is 3779.53, rounded to 3780.
    // The library scales a picture by this value, so another resolution would change its size on
    // the sheet and upset the row that resultsRow() works out.
    const int dotsPerMetre = qRound(96 / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named because a buffer has no file suffix to derive it from.
    if (!image.save(&buffer, "PNG"))
        return QByteArray();
    return png;
}

// The coverage of the areas to cover: one row per area and level, the
// square metres as numbers.
void writeCoverage(SheetWriter &writer, const ThermalReportData &t)
{
    // The widths belong to the headings by position and the loop runs over the headings, so there
    // must not be more headings than widths. A new column needs a heading, a width and a cell in
    // the row loop below.
    const QStringList headings = ThermalReportData::coverageHeaderTexts();
    const double widths[] = {24, 18, 14, 14, 12, 18, 14};
    for (int j = 0; j < headings.size(); ++j) {
        worksheet_set_column(writer.sheet(), lxw_col_t(j), lxw_col_t(j), widths[j], nullptr);
        writer.heading(0, lxw_col_t(j), headings.at(j));
    }
    // 45 points is three times the usual row height of 15, which gives wrapped headings room for
    // about three lines.
    worksheet_set_row(writer.sheet(), 0, 45, nullptr);
    // Zero-based like the library's rows: 0 holds the headings, and row is the next free one from
    // here on.
    lxw_row_t row = 1;
    for (const ThermalReportData::CoverageRow &r : t.coverage) {
        writer.value(row, 0, r.area);
        writer.value(row, 1, entry(CoverageTexts::levelText(r.level)));
        writer.number(row, 2, r.ground, 0);
        writer.number(row, 3, r.covered, 0);
        writer.number(row, 4, r.percent, 1);
        writer.number(row, 5, r.multiple, 0);
        writer.number(row, 6, r.uncovered, 0);
        ++row;
    }
    // Leaves one empty row between table and note. With two rows of coverage, rows 1 and 2 are
    // filled, row 3 stays empty and the note goes to row 4.
    ++row;
    worksheet_set_row(writer.sheet(), row, 45, nullptr);
    writer.note(row, 0, lxw_col_t(headings.size() - 1), entry(CoverageTexts::TableNote));
    for (const QString &note : t.coverageNotes) {
        ++row;
        writer.note(row, 0, lxw_col_t(headings.size() - 1), note);
    }
    // Keeps the heading row in view while scrolling; the 0 means that no column is frozen.
    worksheet_freeze_panes(writer.sheet(), 1, 0);
}

// The perimeters: one row per perimeter and level, then one per gap, the
// lengths and chainages as numbers.
void writePerimeters(SheetWriter &writer, const ThermalReportData &t)
{
    const QStringList headings = ThermalReportData::perimeterHeaderTexts();
    // Matched to the headings by position, so the heading list must not outgrow it. The gap list
    // further down shares these columns and has to make do with the same widths.
    const double widths[] = {24, 18, 14, 14, 12, 10};
    for (int j = 0; j < headings.size(); ++j) {
        worksheet_set_column(writer.sheet(), lxw_col_t(j), lxw_col_t(j), widths[j], nullptr);
        writer.heading(0, lxw_col_t(j), headings.at(j));
    }
    worksheet_set_row(writer.sheet(), 0, 45, nullptr);
    lxw_row_t row = 1;
    for (const ThermalReportData::PerimeterRow &r : t.perimeters) {
        writer.value(row, 0, r.perimeter);
        writer.value(row, 1, entry(CoverageTexts::levelText(r.level)));
        writer.number(row, 2, r.length, 1);
        writer.number(row, 3, r.covered, 1);
        writer.number(row, 4, r.percent, 1);
        writer.number(row, 5, r.gaps, 0);
        ++row;
    }
    // The gap list has its own title and headings below the summary, after one empty row. With a
    // single perimeter in row 1, the title goes to row 3, the headings to row 4 and the first gap
    // to row 5. Without gaps the whole block is left out.
    if (!t.perimeterGaps.isEmpty()) {
        row += 1;
        writer.note(row, 0, lxw_col_t(headings.size() - 1), entry(PerimeterTexts::GapListTitle));
        ++row;
        const QStringList gapHeadings = ThermalReportData::gapHeaderTexts();
        for (int j = 0; j < gapHeadings.size(); ++j)
            writer.heading(row, lxw_col_t(j), gapHeadings.at(j));
        worksheet_set_row(writer.sheet(), row, 45, nullptr);
        ++row;
        for (const ThermalReportData::GapRow &g : t.perimeterGaps) {
            writer.value(row, 0, g.perimeter);
            writer.value(row, 1, entry(CoverageTexts::levelText(g.level)));
            writer.number(row, 2, g.from, 1);
            writer.number(row, 3, g.to, 1);
            writer.number(row, 4, g.length, 1);
            // reasonText is the number of an entry in the string table, not the text itself.
            writer.value(row, 5, entry(g.reasonText));
            ++row;
        }
    }
    // Another empty row, whether or not a gap list was written. The note under it gets a taller
    // row than the headings have.
    ++row;
    worksheet_set_row(writer.sheet(), row, 60, nullptr);
    writer.note(row, 0, lxw_col_t(headings.size() - 1), entry(PerimeterTexts::TableNote));
    for (const QString &note : t.perimeterNotes) {
        ++row;
        writer.note(row, 0, lxw_col_t(headings.size() - 1), note);
    }
    worksheet_freeze_panes(writer.sheet(), 1, 0);
}

// Builds the workbook into the file at scratch; true when it is complete.
// Header and footer texts of a printed sheet: "&" starts a code there.
QByteArray headerText(const QString &text)
{
    // simplified() turns line breaks and runs of spaces into single spaces, so the text stays on
    // one header line. Doubling "&" makes it print as itself: "R&D" would otherwise show an R
    // followed by the current date, since &D is the code for that.
    QString escaped = text.simplified();
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return escaped.toUtf8();
}

// Landscape, one page wide, the heading rows on every page, the job in the
// page header and "page N of M" in the footer.
void setUpPrinting(SheetWriter &writer, const JobDetails &job, lxw_row_t repeatedRow)
{
    lxw_worksheet *sheet = writer.sheet();
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, 9); // A4
    // One page across; the 0 leaves the number of pages down open, so a long table is not squeezed
    // onto a single sheet of paper.
    worksheet_fit_to_pages(sheet, 1, 0);
    writer.check(worksheet_repeat_rows(sheet, 0, repeatedRow));

    // The file format allows 255 characters per header; a long project
    // name is cut rather than making the whole workbook fail.
    QByteArray left = headerText(job.projectName);
    QByteArray right = headerText(ReportText::text(ReportText::ProgramName));
    // Cuts a UTF-8 text to at most room bytes. The limit of the file format counts characters, and
    // a character takes at least one byte, so counting bytes stays on the strict side.
    const auto fit = [](QByteArray text, int room) {
        if (text.size() <= room)
            return text;
        // The cut can split a multi-byte character, which then decodes to a replacement character
        // of three bytes and may make the text too long again. With room for 150 bytes and a
        // two-byte character across the cut, 149 good bytes plus 3 give 152, so the loop drops
        // that last character and 149 remain.
        QString cut = QString::fromUtf8(text.left(room));
        while (!cut.isEmpty() && cut.toUtf8().size() > room)
            cut.chop(1);
        if (cut.endsWith(QLatin1Char('&')))
            cut.chop(1);
        return cut.toUtf8();
    };
    // The two limits and the codes belong together: 150 + 80 bytes plus four characters for "&L"
    // and "&R" make 234, below the 255 allowed. Raising one limit means checking the sum again.
    left = fit(left, 150);
    right = fit(right, 80);
    writer.check(worksheet_set_header(sheet, QByteArray("&L" + left + "&R" + right).constData()));

    QString page = ReportText::text(ReportText::PageOf);
    // The order matters. An "&" in the translated text is doubled before the codes go in; doubling
    // afterwards would turn &P into &&P and print the letters instead of the page number. For the
    // same reason the finished text must not go through headerText().
    page.replace(QLatin1Char('&'), QStringLiteral("&&"));
    page = page.arg(QStringLiteral("&P"), QStringLiteral("&N"));
    // Without a valid revision date the right part of the footer stays empty.
    const QByteArray date = job.revisionDate.isValid() ? job.revisionDate.toString(Qt::ISODate).toUtf8()
                                                       : QByteArray();
    // The version that wrote the workbook at the left of the printed footer.
    const QByteArray program = fit(headerText(ReportText::text(ReportText::ProgramName) + QLatin1Char(' ')
                                              + ProgramInfo::version()), 80);
    // The footer has the same limit of 255: 80 and 120 bytes, a date of ten characters and six
    // characters of codes come to 216.
    writer.check(worksheet_set_footer(
        sheet, QByteArray("&L" + program + "&C" + fit(page.toUtf8(), 120) + "&R" + date).constData()));
}

// The job's details beside the layout, in columns J and K.
void writeJob(SheetWriter &writer, const JobDetails &job)
{
    // The array size, the loop bound and the fixed row of the notes depend on each other: six
    // fields fill rows 1 to 6, and the notes take row 7. Another field has to move the notes down
    // as well.
    const struct { int caption; QString value; } fields[6] = {
        {ReportText::Project, job.projectName},      {ReportText::Customer, job.customer},
        {ReportText::Site, job.siteAddress},         {ReportText::Installer, job.installerCompany},
        {ReportText::Author, job.author},
        {ReportText::RevisionDate, job.revisionDate.isValid() ? job.revisionDate.toString(Qt::ISODate) : QString()},
    };
    worksheet_set_column(writer.sheet(), 9, 9, 18, nullptr);
    worksheet_set_column(writer.sheet(), 10, 10, 40, nullptr);
    for (int i = 0; i < 6; ++i) {
        writer.caption(lxw_row_t(1 + i), 9, ReportText::text(fields[i].caption));
        // Fields are reduced to one line, so an address typed over several lines does not bring
        // line breaks into its cell. An empty field still gets its caption and a bordered cell.
        writer.value(lxw_row_t(1 + i), 10, fields[i].value.simplified());
    }
    // The job's own notes under them, as in the PDF reports.
    if (!job.notes.trimmed().isEmpty()) {
        // Blank notes are left out together with their caption. Other notes are merely trimmed at
        // the ends, so they keep their own line breaks, unlike the fields above.
        writer.caption(7, 9, ReportText::caption(ReportText::text(ReportText::JobNotes)));
        writer.value(7, 10, job.notes.trimmed());
    }
}

// Every figure of the calculation below the diagram, numbers in cells of
// their own with the unit in the column heading, then the note.
void writeResults(SheetWriter &writer, const VisibleReportData &d, lxw_row_t row)
{
    // The blocks are stacked by moving row along, each followed by one empty row. Starting at row
    // 30 with four figures and no pixel ranges, the heading is in row 30, the figures in 31 to 34,
    // and the note in row 36. Without figures and ranges the note moves up to the starting row.
    const QVector<VisibleReportData::Figure> figures = d.figures();
    if (!figures.isEmpty()) {
        writer.heading(row, 0, entry(ReportText::FigureHeader));
        writer.heading(row, 1, entry(ReportText::DistanceMetresHeader));
        writer.heading(row, 2, entry(ReportText::WidthMetresHeader));
        writer.heading(row, 3, entry(ReportText::NoteHeader));
        ++row;
        for (const VisibleReportData::Figure &f : figures) {
            writer.caption(row, 0, entry(f.entry).arg(f.distanceName, f.widthName));
            // The columns hold numbers only: an open far edge leaves its
            // cells empty and says so beside them.
            const bool open = writer.metresCell(row, 1, f.distance) | writer.metresCell(row, 2, f.width);
            // The single | above makes both metresCell() calls run. With || an open distance would
            // end the expression early, and the width cell would be left unwritten and without a
            // border.
            writer.value(row, 3, open ? entry(ReportText::OpenFarEdge) : QString());
            ++row;
        }
        ++row;
    }
    // Here the far and near counts get a cell each and can be calculated with, whereas
    // writeCells() joins them into one text. The list is empty unless the type is the general
    // camera.
    const QVector<VisibleReportData::PixelRange> pixels = d.pixelRanges();
    if (!pixels.isEmpty()) {
        writer.heading(row, 0, entry(ReportText::FigureHeader));
        writer.heading(row, 1, entry(ReportText::FarPixelsHeader));
        writer.heading(row, 2, entry(ReportText::NearPixelsHeader));
        ++row;
        for (const VisibleReportData::PixelRange &p : pixels) {
            writer.caption(row, 0, p.caption);
            writer.number(row, 1, p.farPixels, 0);
            writer.number(row, 2, p.nearPixels, 0);
            ++row;
        }
        ++row;
    }
    // Zero means that the engine has no message. Any other value is a string table entry, whose
    // text is printed above the standing note.
    if (d.result.errorEntry != 0) {
        worksheet_set_row(writer.sheet(), row, 45, nullptr);
        writer.note(row, 0, XlsxReport::ColumnCount - 1, entry(d.result.errorEntry));
        ++row;
    }
    worksheet_set_row(writer.sheet(), row, 45, nullptr);
    writer.note(row, 0, XlsxReport::ColumnCount - 1, entry(ReportText::Note));
}

// The thermal plan's cameras: one row each, the same figures as the
// thermal report, numbers as numbers.
void writeCameras(SheetWriter &writer, const ThermalReportData &t)
{
    enum Kind { Text, Number };
    struct Column { QString heading; double width; };
    const auto c = [](int n) { return ReportText::caption(entry(n)); };
    // The order here is the contract for the row loop below, which fills cells by counting and not
    // by name. Each heading needs a matching number(), text() or skip() at the same position;
    // leaving one out shifts the rest of the row under the wrong headings.
    const QVector<Column> columns{
        {entry(ReportText::NumberHeader), 6}, {c(49), 18}, {c(141), 22}, {c(11), 20},
        {entry(ReportText::PlanX), 14}, {entry(ReportText::PlanY), 14},
        {c(123), 12}, {c(122), 10}, {c(124), 12},
        {c(149), 12}, {c(148), 12}, {c(150), 12}, {c(151), 12}, {c(152), 14},
        {c(119), 12}, {c(120), 12}, {c(139), 12}, {c(140), 12}, {c(142), 14},
        {c(156), 14}, {c(157), 14}, {c(158), 14}, {c(159), 14}, {c(160), 14},
    };
    for (int j = 0; j < columns.size(); ++j) {
        worksheet_set_column(writer.sheet(), lxw_col_t(j), lxw_col_t(j), columns.at(j).width, nullptr);
        writer.heading(0, lxw_col_t(j), columns.at(j).heading);
    }
    worksheet_set_row(writer.sheet(), 0, 45, nullptr);

    lxw_row_t row = 1;
    for (int i = 0; i < t.cameras.size(); ++i) {
        // i runs through all the plan's cameras and row through the written ones, so the two drift
        // apart as soon as a camera is passed over. Data that belongs to a camera must be fetched
        // with i; using row would pick another camera's.
        const QSharedPointer<ipcInfo> &camera = t.cameras.at(i);
        // Visible-light cameras have a sheet of their own.
        if (!camera || t.isVisible(i))
            continue;
        const ipcInfo &m = *camera;
        lxw_col_t col = 0;
        auto number = [&](double v, int decimals) { writer.number(row, col++, v, decimals); };
        auto text = [&](const QString &v) { writer.value(row, col++, v); };
        // Steps over a column without writing, so the cell stays empty and the following values
        // keep their places.
        auto skip = [&]() { ++col; };
        number(m.number, 0);
        text(m.name);
        text(m.model);
        text(ThermalReportData::modeText(m.mode));
        // The list of positions may be shorter than that of the cameras. A camera without a
        // position still takes up both columns.
        if (i < t.positions.size()) {
            number(t.positions.at(i).x(), 2);
            number(t.positions.at(i).y(), 2);
        } else {
            skip();
            skip();
        }
        number(m.horizontalAngle, 1);
        number(m.pitchAngle, 1);
        number(m.installHeight, 1);
        number(m.focalLength, 1);
        text(QStringLiteral("%1*%2").arg(m.resolutionWidth).arg(m.resolutionHeight));
        number(m.horizontalFov, 1);
        number(m.verticalFov, 1);
        number(m.specValue, 1);
        // The sizes and ranges a mode does not use stay empty.
        if (m.mode == 0) { number(m.firePointWidth, 1); number(m.firePointHeight, 1); } else { skip(); skip(); }
        if (m.mode == 2) { number(m.targetWidth, 1); number(m.targetHeight, 1); } else { skip(); skip(); }
        // The kind of target applies to mode 1 alone; 0 selects entry 143 and any other value
        // entry 144.
        if (m.mode == 1)
            text(m.detectionTarget == 0 ? entry(143) : entry(144));
        else
            skip();
        number(m.blindDistance, 1);
        if (m.mode == 1) skip(); else number(m.coverageDistance, 1);
        // One column serves all modes and takes the distance that goes with the camera's own. An
        // unknown mode leaves it empty but still moves on, as two more columns follow.
        switch (m.mode) {
        case 0: number(m.fireDistance, 1); break;
        case 1: number(m.detectionDistance, 1); break;
        case 2: number(m.targetDistance, 1); break;
        default: skip(); break;
        }
        // The two last columns need no skip() in the other modes because nothing comes after them.
        // A column added behind them would require one.
        if (m.mode == 1) { number(m.recognitionDistance, 1); number(m.identificationDistance, 1); }
        ++row;
    }
    worksheet_freeze_panes(writer.sheet(), 1, 0);
    // The filter covers the headings and the written rows: after three cameras row is 4 and the
    // range ends at row 3. With no camera written it ends at row 1, so that there is still one row
    // below the headings.
    writer.check(worksheet_autofilter(writer.sheet(), 0, 0, row > 1 ? row - 1 : 1, lxw_col_t(columns.size() - 1)));
}

// The plan's visible-light cameras: one row each, their inputs, the edges
// and widths of their footprint as the visible page has them, and how far
// each density level of the plan reaches (empty: not reached).
void writeVisibleCameras(SheetWriter &writer, const ThermalReportData &t)
{
    struct Column { QString heading; double width; };
    const auto c = [](int n) { return ReportText::caption(entry(n)); };
    // As in writeCameras(), position ties heading and cell together. These columns are the fixed
    // part; the density levels add theirs at the end, so a new fixed column belongs before them
    // both here and in the row loop.
    QVector<Column> columns{
        {entry(ReportText::NumberHeader), 6}, {c(49), 18}, {entry(VisiblePlanTexts::WorkingModeHeader), 18},
        {entry(ReportText::PlanX), 14}, {entry(ReportText::PlanY), 14},
        {c(123), 12}, {c(122), 10}, {c(124), 12},
        {entry(VisiblePlanTexts::SensorFormatHeader), 12}, {c(149), 12}, {c(148), 12}, {c(150), 12}, {c(151), 12},
        {c(140), 12},
        {QStringLiteral("L1 (m)"), 10}, {QStringLiteral("W1 (m)"), 10}, {QStringLiteral("L4 (m)"), 10},
        {QStringLiteral("W4 (m)"), 10}, {entry(VisiblePlanTexts::DrawnToHeader), 12},
    };
    // One column per level, headed by its name and its pixels per metre, for example "62.5"
    // without trailing zeros. The bands of a footprint are written below in their own order, so
    // they have to follow the order of densityLevels.
    for (int i = 0; i < t.densityLevels.size(); ++i) {
        columns.append({entry(VisiblePlanTexts::LevelReachedHeader)
                            .arg(t.densityLevels.name(i),
                                 QString::number(t.densityLevels.at(i).pixelsPerMetre, 'g', 6)),
                        16});
    }
    for (int j = 0; j < columns.size(); ++j) {
        worksheet_set_column(writer.sheet(), lxw_col_t(j), lxw_col_t(j), columns.at(j).width, nullptr);
        writer.heading(0, lxw_col_t(j), columns.at(j).heading);
    }
    worksheet_set_row(writer.sheet(), 0, 45, nullptr);

    lxw_row_t row = 1;
    for (int i = 0; i < t.cameras.size(); ++i) {
        const QSharedPointer<ipcInfo> &camera = t.cameras.at(i);
        if (!camera || !t.isVisible(i))
            continue;
        const ipcInfo &m = *camera;
        // Settings and footprints are read without a length check, unlike the positions below.
        // Both lists must therefore have an entry at the index of each visible camera.
        const VisibleCameraSettings &v = t.visibleSettings.at(i);
        const VisibleFootprint &fp = t.footprints.at(i);
        lxw_col_t col = 0;
        auto number = [&](double value, int decimals) { writer.number(row, col++, value, decimals); };
        auto text = [&](const QString &value) { writer.value(row, col++, value); };
        auto skip = [&]() { ++col; };
        number(m.number, 0);
        text(m.name);
        text(ThermalReportData::useText(v.use));
        if (i < t.positions.size()) {
            number(t.positions.at(i).x(), 2);
            number(t.positions.at(i).y(), 2);
        } else {
            skip();
            skip();
        }
        number(m.horizontalAngle, 1);
        number(v.pitchAngle, 1);
        number(v.poleHeight, 2);
        text(v.sensorFormat);
        number(v.focalLength, 1);
        text(QStringLiteral("%1*%2").arg(v.resolutionWidth).arg(v.resolutionHeight));
        number(fp.horizontalFov(), 1);
        number(fp.verticalFov(), 1);
        // The target height is an input of face capture alone; for other uses its column stays
        // empty.
        if (v.use == VisibleCameraSettings::FaceCapture)
            number(v.targetHeight, 2);
        else
            skip();
        // An invalid footprint leaves the edges, the widths and all the level columns empty. No
        // skips are needed, since these are the last columns of the row.
        if (fp.valid()) {
            number(fp.nearEdge(), 2);
            number(fp.nearWidth(), 2);
            // An open far edge has no distance or width to show, so both columns are passed over.
            // The drawn distance after them is written in either case.
            if (fp.openFar()) {
                skip();
                skip();
            } else {
                number(fp.farEdge(), 2);
                number(fp.farWidth(), 2);
            }
            number(fp.farDrawn(), 2);
            // A level that is not reached still uses up its column; otherwise the next level's
            // distance would land under this one's heading.
            for (const VisibleFootprint::Band &b : fp.bands()) {
                if (b.reached)
                    number(b.farDistance, 2);
                else
                    skip();
            }
        }
        ++row;
    }
    worksheet_freeze_panes(writer.sheet(), 1, 0);
    writer.check(worksheet_autofilter(writer.sheet(), 0, 0, row > 1 ? row - 1 : 1, lxw_col_t(columns.size() - 1)));
}

// Builds the workbook into the file at scratch; true when it is complete.
bool buildWorkbook(const VisibleReportData &data, const QString &scratch)
{
    const QByteArray png = diagramPng(data.diagram);
    const QByteArray name = QFile::encodeName(scratch);

    // From here on each way out has to go through workbook_close(), which frees the workbook as
    // well as writing it. On the early exits this may leave an incomplete workbook in the scratch
    // file, but the false result keeps exportXlsx() from copying it.
    lxw_workbook *workbook = workbook_new(name.constData());
    if (!workbook)
        return false;
    const QByteArray firstName = XlsxReport::sheetName(entry(135)).toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, firstName.constData());
    // The library refuses a name it considers invalid. A null name makes it choose its default, so
    // an awkward translation does not cost the user the export.
    if (!sheet)
        sheet = workbook_add_worksheet(workbook, nullptr);
    if (!sheet) {
        workbook_close(workbook);
        return false;
    }
    for (int c = 0; c < XlsxReport::ColumnCount; ++c)
        worksheet_set_column(sheet, c, c, XlsxReport::columnWidth(c), nullptr);

    SheetWriter writer(workbook, sheet);
    writeCells(writer, data);
    writeJob(writer, data.job);
    // An empty grab would make an unreadable picture part; the cells are
    // still worth having.
    if (!png.isEmpty())
        writer.insertPng(XlsxReport::PictureRow, 0, png);
    // Without a diagram the height counts as 0 and the results move up to just below the place of
    // the picture.
    writeResults(writer, data, XlsxReport::resultsRow(data.diagram.isNull() ? 0 : data.diagram.height()));
    setUpPrinting(writer, data.job, 0);
    // Read after the last use of this writer. Anything written through it later would need another
    // look at ok(), or its errors would go unnoticed.
    bool ok = writer.ok();

    // One more sheet under the given title (a title the workbook already
    // has, or cannot take, leaves it the default name), filled by write.
    auto addSheet = [&](int title, const std::function<void(SheetWriter &)> &write) {
        const QByteArray name = XlsxReport::sheetName(entry(title)).toUtf8();
        lxw_worksheet *added = workbook_add_worksheet(workbook, name.constData());
        if (!added)
            added = workbook_add_worksheet(workbook, nullptr);
        if (!added)
            return false;
        SheetWriter sheetWriter(workbook, added);
        write(sheetWriter);
        setUpPrinting(sheetWriter, data.thermal.job, 0);
        // A failed cell clears ok but still returns true, so the remaining sheets are built before
        // the workbook is rejected. False is reserved for a sheet that could not be added at all.
        ok = ok && sheetWriter.ok();
        return true;
    };
    // Each term reads "not needed, or added". With thermal cameras and areas but nothing else, the
    // first and third terms add a sheet, while the second and fourth are true without calling
    // addSheet(). The order of the terms is the order of the sheets, and the first one that fails
    // stops those after it.
    const bool added = (!data.thermal.hasThermal()
                        || addSheet(ReportText::ThermalSheet,
                                    [&](SheetWriter &w) { writeCameras(w, data.thermal); }))
        && (!data.thermal.hasVisible()
            || addSheet(VisiblePlanTexts::VisibleSheet,
                        [&](SheetWriter &w) { writeVisibleCameras(w, data.thermal); }))
        && (!data.thermal.hasAreas
            || addSheet(CoverageTexts::Coverage, [&](SheetWriter &w) { writeCoverage(w, data.thermal); }))
        && (!data.thermal.hasPerimeters
            || addSheet(PerimeterTexts::Perimeter, [&](SheetWriter &w) { writePerimeters(w, data.thermal); }));
    if (!added) {
        workbook_close(workbook);
        return false;
    }

    // The file is put together and written during the close, so a full disk, for example, shows up
    // here and not in the calls before. Both this result and the errors gathered earlier have to
    // be good.
    const lxw_error closed = workbook_close(workbook);
    return ok && closed == LXW_NO_ERROR;
}

} // namespace

// Forbidden characters go before the cut so that they do not use up any of the 31 places: "Plan
// [A/B]" becomes "Plan AB". Two titles can end up the same after this; addSheet() deals with that
// by falling back to a default name.
QString XlsxReport::sheetName(const QString &text)
{
    // A sheet name has at most 31 characters, none of []:*?/\, and
    // does not start or end with an apostrophe.
    QString name = text.simplified();
    for (const QChar c : {QLatin1Char('['), QLatin1Char(']'), QLatin1Char(':'), QLatin1Char('*'),
                          QLatin1Char('?'), QLatin1Char('/'), QLatin1Char('\\')})
        name.remove(c);
    // Trimmed again because removing characters or cutting can leave a space at an end: "Plan /"
    // has become "Plan " by now.
    name = name.left(31).trimmed();
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    // A title made up of forbidden characters alone ends up empty, which is no valid sheet name.
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

// Adding 19 before the division rounds up to whole rows. A diagram 400 pixels high takes 20 rows
// and one of 401 takes 21, so the results start 21 or 22 rows below PictureRow. Zero and negative
// heights give the row after PictureRow. The sum holds as long as the rows under the picture keep
// their default height: 15 points are 20 pixels at 96 dpi.
int XlsxReport::resultsRow(int diagramHeight)
{
    // Rows are 20 pixels high; one empty row under the picture.
    return PictureRow + (std::max(0, diagramHeight) + 19) / 20 + 1;
}

double XlsxReport::columnWidth(int column)
{
    // In the spreadsheet's unit, roughly characters of the default font, not pixels. Odd positions
    // hold the captions and even ones the values when counted from one. An index outside the table
    // gives 0.0.
    static const double widths[ColumnCount] = {35, 30, 35, 20, 70, 20, 35, 25};
    return (column >= 0 && column < ColumnCount) ? widths[column] : 0.0;
}

// Returns true only after the finished bytes have been committed to path. The target is opened
// first, so a path it refuses ends the export before a workbook is built.
bool XlsxReport::exportXlsx(const VisibleReportData &data, const QString &path)
{
    ReportFile target(path);
    if (!target.open())
        return false;

    // The library only writes to a named file of its own, so the workbook
    // is built aside and then copied over the target in one commit.
    QTemporaryFile scratch;
    // Opening creates the file and gives it its unique name. It is closed again so that the
    // library can open that name itself; the object keeps the file until it goes out of scope,
    // which removes it on each of the returns below.
    if (!scratch.open())
        return false;
    scratch.close();
    if (!buildWorkbook(data, scratch.fileName()))
        return false;

    // Reopening the same object gives the same file, now with the library's content.
    if (!scratch.open())
        return false;
    const QByteArray bytes = scratch.readAll();
    // readAll() does not report an error but returns what it could read, so the length is compared
    // with the size of the file. An empty or shortened workbook is thus not committed over the
    // target.
    if (bytes.isEmpty() || bytes.size() != scratch.size())
        return false;
    return target.commit(bytes);
}
