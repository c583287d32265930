// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTable.h"

#include <algorithm>

int ReportTable::columnCount() const
{
    int n = std::max<int>(heading.size(), weights.size());
    for (const QStringList &row : rows)
        n = std::max<int>(n, row.size());
    return n;
}

QVector<int> ReportTable::columnWidths(int available) const
{
    const int n = columnCount();
    QVector<int> widths(n, 0);
    if (n == 0 || available <= 0)
        return widths;
    long long total = 0;
    for (int j = 0; j < n; ++j)
        total += (j < weights.size() && weights.at(j) > 0) ? weights.at(j) : 1;
    int used = 0;
    long long running = 0;
    for (int j = 0; j < n; ++j) {
        running += (j < weights.size() && weights.at(j) > 0) ? weights.at(j) : 1;
        // Edges rounded from the running sum, so the last column ends at
        // the table's right edge whatever the rounding.
        const int edge = int(running * available / total);
        widths[j] = edge - used;
        used = edge;
    }
    return widths;
}
