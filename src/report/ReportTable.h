// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef REPORTTABLE_H
#define REPORTTABLE_H

#include <QColor>
#include <QStringList>
#include <QVector>

// The content of one report table: a heading row that is repeated on every
// page the table runs onto, the rows, and how the width is shared out.
// Plain data, so each report's tables are checked without painting.
struct ReportTable
{
    QStringList heading;          // empty: the table has no heading row
    QVector<QStringList> rows;
    QVector<int> weights;         // relative column widths; empty: equal
    int rowHeight = 100;          // device pixels
    int headingHeight = 100;
    QColor headingFill = QColor(54, 205, 225, 200);
    QColor captionFill;           // first column; invalid: no fill
    QColor cellFill;              // the other columns; invalid: no fill

    int columnCount() const;
    // Widths in whole pixels that add up to available exactly.
    QVector<int> columnWidths(int available) const;
};

#endif // REPORTTABLE_H
