// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfTable.h"

#include <QFontMetrics>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QtTest>

namespace {

// Pages drawn into an image, so a table's cells can be checked by pixel.
// newPage() keeps the finished page and starts a white one.
class ImagePages : public QPagedPaintDevice
{
public:
    // The public constructor is the only one without private headers.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    explicit ImagePages(const QSize &size)
        : m_image(size, QImage::Format_ARGB32)
    {
        // A QImage built from a size holds undefined pixels, so without this fill the checks that
        // look for anything non-white would see garbage.
        m_image.fill(Qt::white);
    }
    QT_WARNING_POP

    QPaintEngine *paintEngine() const override { return m_image.paintEngine(); }

    // copy() takes the finished page's pixels out before the same m_image is wiped. Since m_image
    // itself stays in place, a painter already open on it carries on drawing on the new page.
    bool newPage() override
    {
        finished.append(m_image.copy());
        m_image.fill(Qt::white);
        return true;
    }

    const QImage &current() const { return m_image; }
    QList<QImage> finished;

protected:
    // QPainter asks for this when it begins, and then paints on the device returned. That sends
    // everything drawn on an ImagePages into m_image, and the zero offset keeps table coordinates
    // equal to pixel coordinates.
    QPaintDevice *redirected(QPoint *offset) const override
    {
        if (offset)
            *offset = QPoint();
        return &m_image;
    }

    // Forwarding the image's own metrics makes the page size seen by drawing code the pixel size
    // given to the constructor, so the tests can reckon positions in plain pixels.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_image.width();
        case PdmHeight: return m_image.height();
        case PdmWidthMM: return m_image.widthMM();
        case PdmHeightMM: return m_image.heightMM();
        case PdmNumColors: return m_image.colorCount();
        case PdmDepth: return m_image.depth();
        case PdmDpiX:
        case PdmPhysicalDpiX: return m_image.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY: return m_image.logicalDpiY();
        case PdmDevicePixelRatio: return 1;
        // This metric is a fixed-point number, so a ratio of 1 is the scale factor itself, not 1.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // Mutable because the const redirected() must hand out a non-const pointer to it.
    mutable QImage m_image;
};

// setPixelSize() replaces the 26 points given to the constructor, so glyph sizes don't depend on
// the device's resolution and pixelSize() can be compared directly.
QFont bodyFont(int pixelSize = 42)
{
    QFont font(QStringLiteral("Arial"), 26, 50, false);
    font.setPixelSize(pixelSize);
    return font;
}

bool isWhite(QRgb c)
{
    return qRed(c) > 250 && qGreen(c) > 250 && qBlue(c) > 250;
}

// Cyan stripe blended over white.
bool isStripe(QRgb c)
{
    return qRed(c) < 120 && qGreen(c) > 190 && qBlue(c) > 200;
}

// Non-white pixels outside inside, and whether any lies within it.
struct Ink
{
    // Both fields are pixel counts, which lets a test ask for a minimum amount of ink and not just
    // for its presence.
    int outside = 0;
    int inside = 0;
};

// Borders and fills count as ink too, not only text. An empty rectangle contains no point, so
// passing QRect() puts all ink into outside.
Ink inkAround(const QImage &image, const QRect &inside)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isWhite(image.pixel(x, y)))
                continue;
            if (inside.contains(x, y))
                ++ink.inside;
            else
                ++ink.outside;
        }
    }
    return ink;
}

} // namespace

// Qt Test runs the private slots as tests, with fitText_data() supplying the rows for fitText().
// As Q_OBJECT stands in a .cpp file, the .moc include at the end is needed to build it.
class tst_PdfTable : public QObject
{
    Q_OBJECT

private slots:
    void fitText_data();
    void fitText();
    void fittedTextStaysInCell();
    void columnsShareWidthWithShift();
    void explicitFillCoversEveryCell();
    void tableContinuesOnNewPage();
    void degenerateTablesDrawNothing();
    void rowTextKeepsClearOfBorders();
    void ownLineBreaksKept();
};

void tst_PdfTable::fitText_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expectedSize"); // -1: smaller than the start
    QTest::addColumn<bool>("wrap");

    const QString longText = QStringLiteral("Identification distance (m): 123.4 and a few more words");

    QTest::newRow("fits unchanged") << QRect(0, 0, 1000, 100) << QStringLiteral("Pole height") << 42 << false;
    QTest::newRow("one line, too wide") << QRect(0, 0, 400, 40)
                                        << QStringLiteral("Identification distance (m): 123.4") << -1 << false;
    QTest::newRow("tall cell wraps at full size") << QRect(0, 0, 500, 300) << longText << 42 << true;
    QTest::newRow("shrinks and wraps") << QRect(0, 0, 300, 120) << longText << -1 << true;
    QTest::newRow("cell lower than a line") << QRect(0, 0, 2000, 20) << QStringLiteral("Short") << -1 << false;
    // The 9 has to match PdfTable::MinimumPixelSize, because fitText() expects an elided text just
    // where the expected size equals that constant.
    QTest::newRow("hopeless stops at 9") << QRect(0, 0, 30, 12) << longText << 9 << false;
}

void tst_PdfTable::fitText()
{
    QFETCH(QRect, rect);
    QFETCH(QString, text);
    QFETCH(int, expectedSize);
    QFETCH(bool, wrap);

    // The start size is bodyFont()'s default of 42, so a row expecting -1 accepts 41 down to the
    // minimum.
    const PdfTable::Fit fit = PdfTable::fitText(bodyFont(), rect, text);
    if (expectedSize > 0)
        QCOMPARE(fit.font.pixelSize(), expectedSize);
    else
        QVERIFY2(fit.font.pixelSize() < 42 && fit.font.pixelSize() >= PdfTable::MinimumPixelSize,
                 qPrintable(QString::number(fit.font.pixelSize())));
    QCOMPARE(fit.wordWrap, wrap);

    // Whatever size was chosen, the text laid out with it fits the cell; a
    // text that cannot fit at the smallest size is cut with an ellipsis.
    QCOMPARE(fit.elided, expectedSize == PdfTable::MinimumPixelSize);
    if (fit.elided)
        QVERIFY(fit.text.endsWith(QChar(0x2026)) || fit.text.isEmpty());
    else
        QCOMPARE(fit.text, text);
    // The measuring flags follow the returned wordWrap, since a wrapped text measured as a single
    // line would come out far too wide.
    const int flags = Qt::AlignCenter | (fit.wordWrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine));
    const QRect used = QFontMetrics(fit.font).boundingRect(rect, flags, fit.text);
    // boundingRect() isn't clipped to rect, so a text that is too large sticks out and fails here.
    // Empty text needs its own way through, as contains() rejects an empty rectangle.
    QVERIFY2(fit.text.isEmpty() || rect.contains(used),
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(used.width()).arg(used.height())
                            .arg(rect.width()).arg(rect.height())));
}

void tst_PdfTable::fittedTextStaysInCell()
{
    QImage image(600, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QRect cell(100, 100, 180, 50);
    {
        QPainter painter(&image);
        painter.setFont(bodyFont());
        painter.setPen(Qt::black);
        PdfTable::drawFittedText(painter, cell, Qt::AlignCenter,
                                 QStringLiteral("Recognition distance (m): 87.5"));
    }
    const Ink ink = inkAround(image, cell);
    // Without a minimum of ink, a call that drew nothing would pass the other checks.
    QVERIFY(ink.inside > 50);
    QCOMPARE(ink.outside, 0);
    // Shrunk, not cut off: the cell's side edges stay clear.
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        // The edge columns, x = 100 and x = 279, belong to the cell, so inkAround() counts them as
        // inside and a glyph cut off there would go unnoticed.
        QVERIFY(isWhite(image.pixel(cell.left(), y)));
        QVERIFY(isWhite(image.pixel(cell.right(), y)));
    }
}

void tst_PdfTable::columnsShareWidthWithShift()
{
    ImagePages pages(QSize(1000, 1000));
    int y = 100;
    {
        QPainter painter(&pages);
        PdfTable::drawPdfTable(painter, pages, y, 0, 3, 2, 100, bodyFont(),
                               {QStringLiteral("a"), QStringLiteral("b")}, 250, QColor());
    }
    // y is advanced by the call past the last row: 100 + 3 * 100 = 400.
    QCOMPARE(y, 400);
    QVERIFY(pages.finished.isEmpty());

    // Column widths 500 + 250 and 500 - 250: the caption column is striped,
    // the value column is not, and the border between them lies at 750.
    const QImage &page = pages.current();
    for (int row = 0; row < 3; ++row) {
        // Samples at 170, 270 and 370 stay away from the horizontal borders between rows.
        const int cy = 100 + row * 100 + 70;
        QVERIFY(isStripe(page.pixel(20, cy)));
        QVERIFY(isStripe(page.pixel(740, cy)));
        QVERIFY(isWhite(page.pixel(760, cy)));
        QVERIFY(isWhite(page.pixel(990, cy)));
        QVERIFY(!isWhite(page.pixel(750, cy)) && !isStripe(page.pixel(750, cy)));
    }
    QVERIFY(isWhite(page.pixel(500, 450)));
}

void tst_PdfTable::explicitFillCoversEveryCell()
{
    ImagePages pages(QSize(1000, 1000));
    int y = 0;
    {
        QPainter painter(&pages);
        PdfTable::drawPdfTable(painter, pages, y, 200, 2, 5, 100, bodyFont(), {}, 0,
                               QColor(255, 0, 0));
    }
    // Five columns of 120 between the margins of 200.
    const QImage &page = pages.current();
    // Samples at x = 260, 380, 500, 620 and 740 are the column centres. No captions are passed, so
    // the exact fill colour can be expected there.
    for (int j = 0; j < 5; ++j)
        QCOMPARE(page.pixel(200 + j * 120 + 60, 150), qRgb(255, 0, 0));
    QVERIFY(isWhite(page.pixel(150, 50)));
    QVERIFY(isWhite(page.pixel(850, 50)));
}

void tst_PdfTable::tableContinuesOnNewPage()
{
    ImagePages pages(QSize(1000, 1000));
    int y = 250;
    {
        QPainter painter(&pages);
        PdfTable::drawPdfTable(painter, pages, y, 0, 15, 2, 100, bodyFont(), {}, 0, QColor());
    }
    // Rows at 250 ... 850 fill the first page; the eighth row would end at
    // 1050, so it starts the second page at the top.
    QCOMPARE(pages.finished.size(), 1);
    // Seven rows fit on the first page, leaving 15 - 7 = 8 for the second, and y now counts from
    // the top of that page.
    QCOMPARE(y, 8 * 100);
    QVERIFY(isStripe(pages.finished.first().pixel(20, 900)));
    // The strip from 950 to 1000 is too low for a row and stays blank.
    QVERIFY(isWhite(pages.finished.first().pixel(20, 975)));
    QVERIFY(isStripe(pages.current().pixel(20, 50)));
    QVERIFY(isWhite(pages.current().pixel(20, 850)));
}

void tst_PdfTable::degenerateTablesDrawNothing()
{
    ImagePages pages(QSize(200, 200));
    int y = 10;
    {
        QPainter painter(&pages);
        // First no columns, then no rows; either way y must stay where it was.
        PdfTable::drawPdfTable(painter, pages, y, 0, 3, 0, 50, bodyFont(), {}, 0, QColor());
        PdfTable::drawPdfTable(painter, pages, y, 0, 0, 2, 50, bodyFont(), {}, 0, QColor());
    }
    QCOMPARE(y, 10);
    const Ink ink = inkAround(pages.current(), QRect());
    QCOMPARE(ink.outside, 0);
}

void tst_PdfTable::rowTextKeepsClearOfBorders()
{
    QImage image(1200, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QRect row(50, 50, 1000, 110);
    // The widths add up to the row's width of 1000.
    const QVector<int> widths{600, 400};
    {
        QPainter painter(&image);
        painter.setFont(bodyFont());
        // The first text can wrap at its spaces, the second has none to break at. The invalid
        // colours must leave the cells unfilled, or the scan below would meet ink outside the text
        // area.
        PdfTable::drawRow(painter, row, widths,
                          {QStringLiteral("Identification distance (m): 123.4 and a few more words to wrap"),
                           QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")},
                          {QColor(), QColor()});
    }
    int x = row.left();
    for (int w : widths) {
        const QRect cell(x, row.top(), w, row.height());
        const QRect text = PdfTable::textArea(cell);
        QVERIFY(text.left() - cell.left() >= PdfTable::CellPadding);
        int ink = 0;
        // Two pixels are skipped along each side so that border lines aren't taken for text: for
        // this row, y runs from 52 to 157.
        for (int py = cell.top() + 2; py < cell.bottom() - 1; ++py) {
            for (int px = cell.left() + 2; px < cell.right() - 1; ++px) {
                if (isWhite(image.pixel(px, py)))
                    continue;
                // Between the border and the text area nothing is drawn.
                QVERIFY2(text.contains(px, py), qPrintable(QStringLiteral("ink at %1,%2").arg(px).arg(py)));
                ++ink;
            }
        }
        QVERIFY(ink > 100);
        x += w;
    }
}

void tst_PdfTable::ownLineBreaksKept()
{
    // A cell of two lines stays two lines even where one line would fit.
    const PdfTable::Fit fit = PdfTable::fitText(bodyFont(), QRect(0, 0, 2000, 200),
                                                QStringLiteral("Fire width (m): 2.0\nFire height (m): 2.0"));
    // wordWrap must be set despite the ample width, because Qt's single-line flag would turn the
    // line break into a space.
    QVERIFY(fit.wordWrap);
    QCOMPARE(fit.font.pixelSize(), 42);
    QVERIFY(!fit.elided);
}

// Supplies main() along with the application object that fonts and their metrics rely on.
QTEST_MAIN(tst_PdfTable)
#include "tst_pdftable.moc"
