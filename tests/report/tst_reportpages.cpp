// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportPages.h"
#include "ReportTable.h"

#include <QtTest>

namespace {

// Tests page layout with plain numbers: a report is a list of block heights, and the checks read
// back the page and y given to each block. block() and pictureAndTable() build the input and
// layout() places it in a frame. A table heading that comes again on a later page is a placement
// of its own, marked repeated, so positions in the placement list run ahead of block numbers from
// there on. In pictureAndTable() block 0 is the picture, block 1 the heading and the rows start at
// 2. The last check covers sharing a table's width among its columns.
ReportBlock block(int height, int table = -1, bool heading = false, int keep = 0, int space = 0)
{
    ReportBlock b;
    b.height = height;
    b.table = table;
    b.heading = heading;
    b.keepWithNext = keep;
    b.spaceBefore = space;
    return b;
}

// A picture, then a table of rows under a heading that keeps two rows.
QVector<ReportBlock> pictureAndTable(int picture, int rows)
{
    // The heading with its space and the two rows it keeps need 50 + 100 + 2 * 300 = 750 on one
    // page.
    QVector<ReportBlock> blocks{block(picture), block(100, 0, true, 2, 50)};
    for (int i = 0; i < rows; ++i)
        blocks << block(300, 0);
    return blocks;
}

// First top, later top and bottom: the first page has 1600 of height, the others 1900.
const ReportPages::Frame kFrame{400, 100, 2000};

} // namespace

class tst_ReportPages : public QObject
{
    Q_OBJECT

private slots:
    void headingRepeatsOnEveryTablePage();
    void headingMovesWithItsFirstRows_data();
    void headingMovesWithItsFirstRows();
    void lastRowKeptWithItsTable();
    void oversizeBlockStillPlaced();
    void columnWidthsAddUp_data();
    void columnWidthsAddUp();
};

void tst_ReportPages::headingRepeatsOnEveryTablePage()
{
    ReportPages pages;
    pages.layout(pictureAndTable(500, 30), kFrame);
    QVector<int> rowsOnPage(pages.pageCount(), 0);
    QVector<int> headingY(pages.pageCount(), -1);
    int lastPage = 0;
    for (const ReportPages::Placement &p : pages.placements()) {
        QVERIFY(p.page >= lastPage); // pages only go forward
        lastPage = p.page;
        if (p.block == 1) {
            // Still -1 means no heading was placed on this page yet, so a second one on the same
            // page fails.
            QCOMPARE(headingY[p.page], -1);
            headingY[p.page] = p.y;
            QCOMPARE(p.repeated, p.page > 0);
        } else if (p.block > 1) {
            // Under the page's heading, inside the frame.
            QVERIFY(headingY[p.page] >= 0 && p.y > headingY[p.page]);
            QVERIFY(p.y + 300 <= kFrame.bottom);
            ++rowsOnPage[p.page];
        }
    }
    // By the heights, page one takes three rows (1050 + 900 = 1950) and later pages six (200 +
    // 1800 = 2000), which makes six pages for 30 rows.
    QVERIFY(pages.pageCount() >= 5);
    for (int page = 1; page < pages.pageCount(); ++page)
        QCOMPARE(headingY[page], kFrame.top);
    // Catches rows lost or placed twice at a page break.
    int total = 0;
    for (int n : rowsOnPage)
        total += n;
    QCOMPARE(total, 30);
    // The first page: picture at the top, heading 50 below it.
    QCOMPARE(pages.placements().at(0).y, kFrame.firstTop);
    QCOMPARE(pages.placements().at(1).y, kFrame.firstTop + 500 + 50);
}

void tst_ReportPages::headingMovesWithItsFirstRows_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("headingPage");
    // 400 + 900 + 50: room for the heading and one row only.
    QTest::newRow("one row of room") << 900 << 1;
    // 400 + 800 + 50 + 100 + 600 = 1950, inside the 2000.
    QTest::newRow("two rows of room") << 800 << 0;
    // The heading would end at 1950, leaving no room for a row.
    QTest::newRow("heading alone fits") << 1400 << 1;
}

void tst_ReportPages::headingMovesWithItsFirstRows()
{
    QFETCH(int, picture);
    QFETCH(int, headingPage);
    ReportPages pages;
    pages.layout(pictureAndTable(picture, 5), kFrame);
    const ReportPages::Placement heading = pages.placements().at(1);
    QCOMPARE(heading.block, 1);
    QCOMPARE(heading.page, headingPage);
    QVERIFY(!heading.repeated);
    if (headingPage == 1)
        QCOMPARE(heading.y, kFrame.top); // no space above it at a page's top
    // Placements 2 and 3 are the first two rows, which must share the heading's page.
    QCOMPARE(pages.placements().at(2).page, headingPage);
    QCOMPARE(pages.placements().at(3).page, headingPage);
}

void tst_ReportPages::lastRowKeptWithItsTable()
{
    // Room for the heading and four rows; the fifth and last would stand
    // alone, so the fourth goes over with it.
    QVector<ReportBlock> blocks = pictureAndTable(0, 5);
    // Rows are blocks 2 to 6, so block 5 is the fourth row, tied here to the last.
    blocks[5].keepWithNext = 1;
    ReportPages pages;
    pages.layout(blocks, {400, 100, 400 + 50 + 100 + 4 * 300});
    QCOMPARE(pages.pageCount(), 2);
    // Block 4, the third row, is the last on page one although a fourth would fit.
    QCOMPARE(pages.placements().at(4).block, 4);
    QCOMPARE(pages.placements().at(4).page, 0);
    const ReportPages::Placement moved = pages.placements().at(5);
    QCOMPARE(moved.block, 1); // the heading, repeated
    QVERIFY(moved.repeated);
    QCOMPARE(moved.page, 1);
    QCOMPARE(pages.placements().at(6).block, 5);
    QCOMPARE(pages.placements().at(6).page, 1);
    QCOMPARE(pages.placements().at(7).block, 6);
    QCOMPARE(pages.placements().at(7).page, 1);
}

void tst_ReportPages::oversizeBlockStillPlaced()
{
    ReportPages pages;
    // 5000 is more than any page holds: the block starts a page of its own and the next block
    // starts another.
    pages.layout({block(100), block(5000), block(100)}, kFrame);
    QCOMPARE(pages.placements().size(), 3);
    QCOMPARE(pages.placements().at(1).page, 1);
    QCOMPARE(pages.placements().at(1).y, kFrame.top);
    QCOMPARE(pages.placements().at(2).page, 2);
    QCOMPARE(pages.pageCount(), 3);

    // Laying out again with the same object must drop the earlier placements, and an empty report
    // still has one page.
    pages.layout({}, kFrame);
    QCOMPARE(pages.pageCount(), 1);
    QVERIFY(pages.placements().isEmpty());
}

void tst_ReportPages::columnWidthsAddUp_data()
{
    QTest::addColumn<QVector<int>>("weights");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("available");
    QTest::addColumn<QVector<int>>("expected");
    // 100 / 3 gives 33 each and the last column takes the 1 left over.
    QTest::newRow("equal") << QVector<int>() << 3 << 100 << QVector<int>{33, 33, 34};
    // 2351 * 3 / 5 is 1410.6, cut to 1410; the last column gets the remaining 941.
    QTest::newRow("weighted") << QVector<int>{3, 2} << 2 << 2351 << QVector<int>{1410, 941};
    QTest::newRow("bad weight counts as one") << QVector<int>{0, 1} << 2 << 10 << QVector<int>{5, 5};
    QTest::newRow("no room") << QVector<int>{1, 1} << 2 << 0 << QVector<int>{0, 0};
}

void tst_ReportPages::columnWidthsAddUp()
{
    QFETCH(QVector<int>, weights);
    QFETCH(int, columns);
    QFETCH(int, available);
    QFETCH(QVector<int>, expected);
    ReportTable t;
    t.weights = weights;
    // One row of empty cells tells the table how many columns it has, which the case without
    // weights depends on.
    t.rows.append(QStringList(QVector<QString>(columns).toList()));
    QCOMPARE(t.columnWidths(available), expected);
}

QTEST_MAIN(tst_ReportPages)
#include "tst_reportpages.moc"
