// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportPages.h"

#include <QHash>

void ReportPages::layout(const QVector<ReportBlock> &blocks, const Frame &frame)
{
    m_placements.clear();
    m_pageCount = 1;

    QHash<int, int> headingOf;
    for (int i = 0; i < blocks.size(); ++i) {
        if (blocks.at(i).heading && blocks.at(i).table >= 0 && !headingOf.contains(blocks.at(i).table))
            headingOf.insert(blocks.at(i).table, i);
    }

    int page = 0;
    int pageTop = frame.firstTop;
    int y = pageTop;
    for (int i = 0; i < blocks.size(); ++i) {
        const ReportBlock &b = blocks.at(i);
        int start = (y == pageTop) ? y : y + b.spaceBefore;
        int need = b.height;
        for (int k = 1; k <= b.keepWithNext && i + k < blocks.size(); ++k)
            need += blocks.at(i + k).height;

        // Whatever does not fit goes to the next page, unless it already
        // starts a page: a block taller than a page is placed all the same
        // rather than pushed on for ever.
        if (start + need > frame.bottom && y != pageTop) {
            ++page;
            pageTop = frame.top;
            y = pageTop;
            start = y;
            if (!b.heading && b.table >= 0 && headingOf.contains(b.table)) {
                const int h = headingOf.value(b.table);
                m_placements.append({h, page, y, true});
                y += blocks.at(h).height;
                start = y;
            }
        }
        m_placements.append({i, page, start, false});
        y = start + b.height;
    }
    m_pageCount = page + 1;
}
