// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef XLSXREPORT_H
#define XLSXREPORT_H

#include <QColor>
#include <QString>

struct VisibleReportData;

// The visible-light workbook. The first sheet, named after the camera it
// describes, has the title over the first row, caption/value pairs in rows
// 2 to 5 laid out by camera type, the job's details beside them, the
// diagram from A7 down and every figure under it. A second sheet lists the
// thermal plan's cameras when it has any. Numbers are number cells with
// the unit in their caption or column heading. The workbook is built in a temporary file and then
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
    // Zero-based row where the table of every figure starts, under a
    // diagram of that many pixels.
    static int resultsRow(int diagramHeight);
    // text as a valid sheet name.
    static QString sheetName(const QString &text);
};

#endif // XLSXREPORT_H
