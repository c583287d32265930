#include "XlsxReport.h"

#include "LanguageTable.h"
#include "ReportFile.h"
#include "VisibleReportData.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace {

// Writes into one worksheet with the three formats of the report. Cells
// are given in spreadsheet notation ("B3"), as the layout is thought of.
class SheetWriter
{
public:
    SheetWriter(lxw_workbook *workbook, lxw_worksheet *sheet)
        : m_sheet(sheet)
    {
        m_title = workbook_add_format(workbook);
        format_set_align(m_title, LXW_ALIGN_CENTER);

        m_caption = workbook_add_format(workbook);
        format_set_align(m_caption, LXW_ALIGN_LEFT);
        format_set_pattern(m_caption, LXW_PATTERN_SOLID);
        format_set_bg_color(m_caption, XlsxReport::captionColor().rgb() & 0xFFFFFF);
        format_set_border(m_caption, LXW_BORDER_THIN);

        m_value = workbook_add_format(workbook);
        format_set_align(m_value, LXW_ALIGN_LEFT);
        format_set_border(m_value, LXW_BORDER_THIN);
    }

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
        const lxw_row_t row = lxw_name_to_row(cell);
        const lxw_col_t col = lxw_name_to_col(cell);
        writeString(row, col, caption, m_caption);
        writeString(row, col + 1, value, m_value);
    }

    // A caption and its value as a number.
    void pair(const char *cell, const QString &caption, double value)
    {
        const lxw_row_t row = lxw_name_to_row(cell);
        const lxw_col_t col = lxw_name_to_col(cell);
        writeString(row, col, caption, m_caption);
        check(worksheet_write_number(m_sheet, row, col + 1, value, m_value));
    }

    void insertPng(lxw_row_t row, lxw_col_t col, const QByteArray &png)
    {
        check(worksheet_insert_image_buffer(m_sheet, row, col,
                                            reinterpret_cast<const unsigned char *>(png.constData()),
                                            static_cast<size_t>(png.size())));
    }

    bool ok() const { return m_ok; }

private:
    void writeString(lxw_row_t row, lxw_col_t col, const QString &text, lxw_format *format)
    {
        const QByteArray utf8 = text.toUtf8();
        check(worksheet_write_string(m_sheet, row, col, utf8.constData(), format));
    }

    void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            m_ok = false;
    }

    lxw_worksheet *m_sheet;
    lxw_format *m_title = nullptr;
    lxw_format *m_caption = nullptr;
    lxw_format *m_value = nullptr;
    bool m_ok = true;
};

QString entry(int n)
{
    return LanguageTable::text(n);
}

QString text(double v)
{
    return VisibleReportData::formatValue(v);
}

QString text(int v)
{
    return VisibleReportData::formatValue(v);
}

void writeCells(SheetWriter &sheet, const VisibleReportData &d)
{
    const QString title = entry(42);
    switch (d.modelType) {
    case 1:
    case 3:
        sheet.title(title, "H1");
        break;
    case 2:
        // Plate capture rows are the widest; the title spans past them.
        sheet.title(title, "J1");
        break;
    default:
        sheet.title(title, nullptr);
        break;
    }

    sheet.pair("A2", d.labModel, d.comboModel);
    sheet.pair("C2", d.labSensorSize, d.comboSensorSize);
    sheet.pair("G2", entry(43), d.ipcHeight);
    sheet.pair("A3", entry(44), d.focalLength);
    sheet.pair("C3", entry(45), text(d.pitchAngle));
    sheet.pair("A4", d.labResolution, d.comboResolution);

    switch (d.modelType) {
    case 1:
        sheet.pair("E2", entry(46), d.targetHeight);
        sheet.pair("E3", entry(32), text(d.minPixels));
        sheet.pair("G3", entry(33), text(d.maxPixels));
        sheet.pair("A5", d.labW23, d.labW23Size);
        sheet.pair("C5", d.labL23, d.labL23Size);
        sheet.pair("E5", d.labL1, d.labL1Size);
        break;
    case 2:
        sheet.pair("E2", d.labInstallModel, d.comboInstallModel);
        sheet.pair("E3", d.labHorizontAlangle, text(d.horizontalAngle));
        sheet.pair("G3", entry(34), text(d.minPixels));
        sheet.pair("C4", d.labLanesNum, text(d.lanesNum));
        sheet.pair("E4", d.labLanesWidth, d.lanesWidth);
        sheet.pair("G4", entry(35), text(d.maxPixels));
        sheet.pair("A5", d.labW23, d.labW23Size);
        sheet.pair("C5", d.labL23, d.labL23Size);
        sheet.pair("E5", d.labL1, d.labL1Size);
        sheet.pair("G5", d.labLicensePlateType, d.comboLicensePlateType);
        break;
    case 3:
        sheet.pair("E2", entry(46), d.targetHeight);
        sheet.pair("E3", d.labIpcScreenWidth, d.labIpcScreenWidthValue);
        sheet.pair("G3", entry(23), d.captureDistance);
        sheet.pair("C4", d.labLicensePlate, d.labLicensePlateValue);
        sheet.pair("E4", d.labL2, d.labL2Size);
        sheet.pair("G4", d.labVehicle, d.labVehicleValue);
        sheet.pair("A5", d.labLicensePlateType, d.comboLicensePlateType);
        sheet.pair("C5", d.labHumanFace, d.labHumanFaceValue);
        sheet.pair("E5", d.labL1, d.labL1Size);
        sheet.pair("G5", d.labHuman, d.labHumanValue);
        break;
    default:
        break;
    }
}

// The diagram as PNG, marked 96 dpi so that the spreadsheet shows it one
// image pixel per screen pixel, at the size it had in the window.
QByteArray diagramPng(const QPixmap &diagram)
{
    if (diagram.isNull())
        return QByteArray();
    QImage image = diagram.toImage();
    image.setDevicePixelRatio(1.0);
    const int dotsPerMetre = qRound(96 / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QByteArray();
    return png;
}

// Builds the workbook into the file at scratch; true when it is complete.
bool buildWorkbook(const VisibleReportData &data, const QString &scratch)
{
    const QByteArray png = diagramPng(data.diagram);
    const QByteArray name = QFile::encodeName(scratch);

    lxw_workbook *workbook = workbook_new(name.constData());
    if (!workbook)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    if (!sheet) {
        workbook_close(workbook);
        return false;
    }
    for (int c = 0; c < XlsxReport::ColumnCount; ++c)
        worksheet_set_column(sheet, c, c, XlsxReport::columnWidth(c), nullptr);

    SheetWriter writer(workbook, sheet);
    writeCells(writer, data);
    // An empty grab would make an unreadable picture part; the cells are
    // still worth having.
    if (!png.isEmpty())
        writer.insertPng(XlsxReport::PictureRow, 0, png);

    const lxw_error closed = workbook_close(workbook);
    return writer.ok() && closed == LXW_NO_ERROR;
}

} // namespace

double XlsxReport::columnWidth(int column)
{
    static const double widths[ColumnCount] = {35, 30, 35, 20, 70, 20, 35, 25};
    return (column >= 0 && column < ColumnCount) ? widths[column] : 0.0;
}

bool XlsxReport::exportXlsx(const VisibleReportData &data, const QString &path)
{
    ReportFile target(path);
    if (!target.open())
        return false;

    // The library only writes to a named file of its own, so the workbook
    // is built aside and then copied over the target in one commit.
    QTemporaryFile scratch;
    if (!scratch.open())
        return false;
    scratch.close();
    if (!buildWorkbook(data, scratch.fileName()))
        return false;

    if (!scratch.open())
        return false;
    const QByteArray bytes = scratch.readAll();
    if (bytes.isEmpty() || bytes.size() != scratch.size())
        return false;
    return target.commit(bytes);
}
