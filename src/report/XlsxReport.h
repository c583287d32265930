#ifndef XLSXREPORT_H
#define XLSXREPORT_H

#include <QColor>
#include <QString>

struct VisibleReportData;

// The visible-light workbook: one worksheet with the title over the first
// row, caption/value pairs in rows 2 to 5 laid out by camera type, and the
// diagram from A7 down. The workbook is built in a temporary file and then
// written over the target in one step, so a failed export leaves any
// earlier workbook of that name as it was.
class XlsxReport
{
public:
    static bool exportXlsx(const VisibleReportData &data, const QString &path);

    // Fill of the caption cells.
    static QColor captionColor() { return QColor(100, 149, 237); }
    // Width of column (0 = A) in character units.
    static double columnWidth(int column);
    static constexpr int ColumnCount = 8;
    // Zero-based row of the diagram's top-left corner (column A).
    static constexpr int PictureRow = 6;
};

#endif // XLSXREPORT_H
