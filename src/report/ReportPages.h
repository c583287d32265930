// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef REPORTPAGES_H
#define REPORTPAGES_H

#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

class QPainter;

// One piece of a report that is never split over two pages: a picture, a
// paragraph, a table heading or a table row.
struct ReportBlock
{
    int height = 0;
    int spaceBefore = 0;  // dropped at the top of a page
    int table = -1;       // the heading and the rows of one table share it
    bool heading = false;
    // How many of the following blocks must stay on this block's page (a
    // heading keeps its first rows with it).
    int keepWithNext = 0;
    // Not empty: the block starts a part of the report listed, with its
    // page, in the table of contents.
    QString section;
    std::function<void(QPainter &, const QRect &)> paint;
};

// Lays report blocks out on pages. A table row that starts a new page gets
// its table's heading repeated above it, so no page starts with rows the
// reader cannot name; a heading that would stand at a page's foot without
// its first rows moves to the next page with them.
class ReportPages
{
public:
    struct Frame
    {
        int firstTop = 0; // first content line of page 1, under the header block
        int top = 0;      // of the pages after it, under the running header
        int bottom = 0;   // last content line of every page, over the footer
    };

    struct Placement
    {
        int block = 0;
        int page = 0; // from 0
        int y = 0;
        bool repeated = false; // a heading repeated on a continued page
    };

    void layout(const QVector<ReportBlock> &blocks, const Frame &frame);

    const QVector<Placement> &placements() const { return m_placements; }
    int pageCount() const { return m_pageCount; }

private:
    QVector<Placement> m_placements;
    int m_pageCount = 1;
};

#endif // REPORTPAGES_H
