// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingFixtures.h"
#include "DrawingRenderer.h"
#include "DrawingScale.h"
#include "DrawingTexts.h"
#include "PictureBytes.h"
#include "SitePicture.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include <zlib.h>

namespace {

// Close enough to the colour, allowing for antialiasing and colour
// conversion in the renderer.
bool near(QRgb pixel, const QColor &colour)
{
    // Each channel may be off by at most 15: for a red of 200, a pixel red of 185 passes and 184
    // does not. Alpha is not compared.
    return std::abs(qRed(pixel) - colour.red()) < 16 && std::abs(qGreen(pixel) - colour.green()) < 16
        && std::abs(qBlue(pixel) - colour.blue()) < 16;
}

// The resolution is only metadata of the picture. The size in pixels stays as given, so a test can
// choose both independently.
QImage dpiPicture(const QSize &size, double dotsPerInch)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // QImage keeps whole dots per metre, so 300 dpi becomes 11811 and not 11811.02. Tests that
    // need the exact value read it back from the picture.
    const int dpm = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

// The PNG without its pHYs chunk, as many programs write it.
QByteArray withoutPhys(QByteArray png)
{
    // A PNG chunk is a 4-byte length, a 4-byte type, the data (9 bytes for pHYs) and a 4-byte CRC.
    // The search finds the type, so the chunk starts 4 bytes earlier and 21 bytes go. The other
    // chunks have their own CRCs and stay valid. The test for at least 4 also covers -1, when
    // there is no such chunk.
    const int at = png.indexOf("pHYs");
    if (at >= 4)
        png.remove(at - 4, 4 + 4 + 9 + 4);
    return png;
}

// Page sizes are in PDF points, 72 to the inch: a width of 720 points is 10 inches, or 0.254 m.
// The expected paper sizes and resolutions below follow from this.
const QSizeF A4Points(595, 842);
const QSizeF WidePoints(720, 360);   // 10 x 5 inches
const QSizeF A4LandscapePoints(842, 595);

QByteArray gzip(const QByteArray &data)
{
    // Zeroed fields make zlib use its own allocator. Adding 16 to the window bits of 15 asks for a
    // gzip header and trailer instead of the zlib ones.
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the result can have, so one call with Z_FINISH can write
    // it all. The spare bytes are cut off afterwards by total_out, which has to be read before the
    // stream is ended.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

// QtTest calls the private slots itself. A slot whose name ends in _data fills a table, and the
// slot of the same name without that ending then runs once for each row, reading it with QFETCH.
// The column names and types in the two must agree.
class tst_DrawingRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void kindOf_data();
    void kindOf();
    void pagesAreKeptApart();
    void largestSize_data();
    void largestSize();
    void rendersAtTheLimitOnWhite();
    void scaleFromPrintedScale();
    void parseDrawingScale_data();
    void parseDrawingScale();
    void brokenFiles_data();
    void brokenFiles();
    void svgSizes_data();
    void svgSizes();
    void storedResolution_data();
    void storedResolution();
    void reducedPictureKeepsItsPaperSize();
    void savedDrawingDrawsTheSameAgain();
    void slowPageCanBeStopped();
    void svgDrawnInBandsWhole();
    void fullSvgDrawing();

private:
    // Scratch directory for encrypting the test PDF, removed together with the test object.
    QTemporaryDir m_dir;
    // An A4 portrait page, a 10 x 5 inch page and an A4 landscape page, in that order. It is
    // filled once in initTestCase and only read after that.
    QByteArray m_threePages;
};

// QtTest runs this before the other slots, and a failure here keeps them from running. The
// decoding of a PDF through SitePicture in savedDrawingDrawsTheSameAgain depends on the
// installation made here.
void tst_DrawingRenderer::initTestCase()
{
    // Site pictures that are drawings are drawn by this renderer.
    DrawingRenderer::installForSitePictures();
    QVERIFY(m_dir.isValid());
    m_threePages = DrawingFixtures::pdf({ A4Points, WidePoints, A4LandscapePoints });
    QVERIFY(m_threePages.startsWith("%PDF-"));
}

// The rows show that content goes before the name: a PDF called plan.png is still a PDF. Only when
// the bytes are not recognised does the suffix decide, in upper or lower case, so "hello" in
// plan.PDF counts as a PDF and is left for open() to refuse.
void tst_DrawingRenderer::kindOf_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("name");
    // The kind travels as an int, which QtTest can store and print without any declaration for the
    // enum.
    QTest::addColumn<int>("kind");

    const QByteArray png = encode(dpiPicture(QSize(4, 4), 96), "png");
    const QByteArray svg = DrawingFixtures::svg(QStringLiteral("10mm"), QStringLiteral("5mm"));
    QTest::newRow("pdf") << DrawingFixtures::pdf({ A4Points }) << "plan.pdf" << int(DrawingRenderer::Pdf);
    QTest::newRow("pdf misnamed") << DrawingFixtures::pdf({ A4Points }) << "plan.png" << int(DrawingRenderer::Pdf);
    QTest::newRow("svg") << svg << "plan.svg" << int(DrawingRenderer::Svg);
    QTest::newRow("svg with bom, no suffix") << QByteArray("\xEF\xBB\xBF") + svg << "plan" << int(DrawingRenderer::Svg);
    QTest::newRow("png") << png << "site.png" << int(DrawingRenderer::Raster);
    QTest::newRow("png named pdf") << png << "site.pdf" << int(DrawingRenderer::Raster);
    QTest::newRow("junk named pdf") << QByteArray("hello") << "plan.PDF" << int(DrawingRenderer::Pdf);
    // With no suffix to help, the kind can only come from looking inside the gzip data.
    QTest::newRow("compressed svg, no suffix") << gzip(svg) << "plan" << int(DrawingRenderer::Svg);
    QTest::newRow("junk named svg") << QByteArray("hello") << "plan.svg" << int(DrawingRenderer::Svg);
    QTest::newRow("junk named png") << QByteArray("hello") << "plan.png" << int(DrawingRenderer::Raster);
}

void tst_DrawingRenderer::kindOf()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QCOMPARE(int(DrawingRenderer::kindOf(data, name)), kind);
}

// Pages count from 0, so with three pages index 3 is the first one past the end. Each page has its
// own colour in the fixture, so a mix-up of pages shows in the pixels and not only in the sizes.
void tst_DrawingRenderer::pagesAreKeptApart()
{
    DrawingRenderer drawing;
    QVERIFY(drawing.open(m_threePages, DrawingRenderer::Pdf));
    QCOMPARE(drawing.pageCount(), 3);

    const QSizeF wide = drawing.pageSizeMetres(1);
    // 720 points / 72 * 0.0254 = 0.254 m. The result is a floating-point product, hence the
    // tolerance.
    QVERIFY(qAbs(wide.width() - 0.254) < 1e-9);
    QVERIFY(qAbs(wide.height() - 0.127) < 1e-9);
    QVERIFY(drawing.pageSizeMetres(0).height() > drawing.pageSizeMetres(0).width());
    QVERIFY(!drawing.pageSizeMetres(3).isValid());

    for (int page = 0; page < 3; ++page) {
        // The requested size is kept exactly, even where its proportions are not the page's: the
        // A4 portrait page also comes out as 200 x 100. The two pixels checked are the middles of
        // the left half, which is coloured, and of the right half, which is white.
        const DrawingRenderer::Picture picture = drawing.render(page, QSize(200, 100));
        QVERIFY2(!picture.image.isNull(), qPrintable(QString::number(page)));
        QCOMPARE(picture.image.size(), QSize(200, 100));
        QVERIFY(near(picture.image.pixel(50, 50), DrawingFixtures::pageColour(page)));
        QVERIFY(near(picture.image.pixel(150, 50), Qt::white));
    }
    // Previews keep the page's proportions.
    const QImage preview = drawing.preview(0);
    // Page 0 is portrait, so its height is the longer side and the one that gets the full preview
    // length.
    QCOMPARE(preview.height(), DrawingRenderer::PreviewSide);
    QVERIFY(preview.width() < preview.height());

    // A page that does not exist gives a null picture and a message, not a failure of the open
    // drawing.
    const DrawingRenderer::Picture missing = drawing.render(3);
    QVERIFY(missing.image.isNull());
    QCOMPARE(missing.messageEntry, DrawingTexts::PageNotDrawn);
}

void tst_DrawingRenderer::largestSize_data()
{
    QTest::addColumn<QSizeF>("proportions");
    QTest::addColumn<QSize>("expected");

    // 8192 / 842 * 595 = 5788.9
    QTest::newRow("A4 portrait, side limit") << A4Points << QSize(5788, 8192);
    // 8192 / 720 * 360 = 4096, about 33.6 million pixels, so the limit on the side is reached
    // first.
    QTest::newRow("10 x 5 in, side limit") << WidePoints << QSize(8192, 4096);
    // A square at 8192 would be 67 megapixels: the pixel limit holds.
    QTest::newRow("square, pixel limit") << QSizeF(1, 1) << QSize(8000, 8000);
    // Only the proportions count, not the unit: 8192 / 0.841 * 0.594 = 5786.03, rounded down.
    QTest::newRow("A1 metres") << QSizeF(0.594, 0.841) << QSize(5786, 8192);
    // The height would be 8192 / 100000 = 0.08 pixels. It is raised to 1, as a picture with no
    // rows could not be drawn.
    QTest::newRow("thin strip keeps a pixel") << QSizeF(100000, 1) << QSize(8192, 1);
    // Proportions without an area give the invalid QSize(), which is -1 x -1, and so does NaN,
    // which no simple comparison with zero would catch.
    QTest::newRow("empty") << QSizeF(0, 5) << QSize();
    QTest::newRow("not a number") << QSizeF(qQNaN(), 5) << QSize();
}

void tst_DrawingRenderer::largestSize()
{
    QFETCH(QSizeF, proportions);
    QFETCH(QSize, expected);
    const QSize size = DrawingRenderer::largestSize(proportions);
    QCOMPARE(size, expected);
    QVERIFY(size.width() <= DrawingRenderer::MaxPictureSide);
    QVERIFY(size.height() <= DrawingRenderer::MaxPictureSide);
    // The product is taken in 64 bits so that an oversized result could not overflow int and slip
    // under the limit. The invalid size passes too, as -1 * -1 is 1.
    QVERIFY(qint64(size.width()) * size.height() <= DrawingRenderer::MaxPicturePixels);
}

void tst_DrawingRenderer::rendersAtTheLimitOnWhite()
{
    DrawingRenderer drawing;
    QVERIFY(drawing.open(DrawingFixtures::pdf({ WidePoints }), DrawingRenderer::Pdf));
    // renderSize() tells beforehand what render() without a size will draw, and the next lines
    // hold the two to the same figures.
    QCOMPARE(drawing.renderSize(0), QSize(8192, 4096));
    const DrawingRenderer::Picture picture = drawing.render(0);
    QCOMPARE(picture.image.size(), QSize(8192, 4096));
    QVERIFY(near(picture.image.pixel(2000, 2000), DrawingFixtures::pageColour(0)));
    QVERIFY(near(picture.image.pixel(6000, 2000), Qt::white));
    // The frame two points wide at 8192 px per 720 pt is about 23 px of
    // black: drawn at full resolution, not a small page blown up.
    QVERIFY(near(picture.image.pixel(8192 - int(10 * 8192 / 720.0), 2000), Qt::black));
    // Pixels across divided by metres across: 8192 / 0.254 is about 32252 pixels per metre of
    // paper.
    QVERIFY(qAbs(picture.dotsPerMetre - 8192 / 0.254) < 1e-6);
    // A page this large is drawn in bands: they join in order, with no
    // row left out. The frame runs 10 pt inside the page's top and bottom.
    const int frame = int(std::lround(10 * 8192 / 720.0));
    // 10 points are 113.8 pixels, rounded to 114. The frame line is about 23 pixels wide, so an
    // error of a pixel or so still lands on black.
    QVERIFY(near(picture.image.pixel(6000, frame), Qt::black));
    QVERIFY(near(picture.image.pixel(6000, 4096 - frame), Qt::black));
    // Every row between the frame lines is read, from 134 to 3961, since a missing or misplaced
    // band could be only a few rows high. The 20 pixels of margin clear the half of the frame line
    // that reaches inwards, about 11 pixels.
    for (int y = frame + 20; y < 4096 - frame - 20; ++y)
        QVERIFY2(near(picture.image.pixel(2000, y), DrawingFixtures::pageColour(0)), qPrintable(QString::number(y)));
}

// This joins the two halves of setting a plan's scale: the n of 1:n as typed by the user, and the
// pixels per metre of paper reported by the renderer. Ground metres per pixel are n divided by
// that resolution.
void tst_DrawingRenderer::scaleFromPrintedScale()
{
    DrawingRenderer drawing;
    QVERIFY(drawing.open(DrawingFixtures::pdf({ WidePoints }), DrawingRenderer::Pdf));
    const DrawingRenderer::Picture picture = drawing.render(0, QSize(1024, 512));
    double n = 0;
    QVERIFY(DrawingScale::parse(QStringLiteral("1:200"), &n));
    // By hand: 10 in of paper is 0.254 m, 200 times that on the ground,
    // over 1024 pixels: 0.049609375 m per pixel.
    QCOMPARE(DrawingScale::metresPerPixel(n, picture.dotsPerMetre), 0.049609375);
    // A missing scale or resolution gives 0, which stands for unknown, and not a division by zero.
    // Against 0.0 the fuzzy comparison of QCOMPARE accepts nothing but an exact zero.
    QCOMPARE(DrawingScale::metresPerPixel(0, picture.dotsPerMetre), 0.0);
    QCOMPARE(DrawingScale::metresPerPixel(200, 0), 0.0);
}

void tst_DrawingRenderer::parseDrawingScale_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");   // 0: refused

    QTest::newRow("plain") << "200" << 200.0;
    QTest::newRow("ratio") << "1:200" << 200.0;
    QTest::newRow("spaced") << " 1 : 500 " << 500.0;
    // A comma is taken as the decimal sign, so this is 2.5 and not 25 or a refusal.
    QTest::newRow("decimal comma") << "1:2,5" << 2.5;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("zero") << "1:0" << 0.0;
    QTest::newRow("negative") << "-200" << 0.0;
    QTest::newRow("not one to n") << "2:200" << 0.0;
    QTest::newRow("nothing after colon") << "1:" << 0.0;
    QTest::newRow("words") << "scale" << 0.0;
    QTest::newRow("nan") << "nan" << 0.0;
    QTest::newRow("infinite") << "inf" << 0.0;
    QTest::newRow("beyond any plan") << "1e9" << 0.0;
}

void tst_DrawingRenderer::parseDrawingScale()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // The start value is one that no accepted text gives, so a parse that reports success without
    // writing n fails the comparison. What n holds after a refusal is not checked.
    double n = -1;
    QCOMPARE(DrawingScale::parse(text, &n), expected > 0);
    if (expected > 0)
        QCOMPARE(n, expected);
}

// Each row pairs a file with the message it must lead to, so that the user learns what is wrong
// with it and not only that it failed. The rows need m_dir, so they depend on initTestCase.
void tst_DrawingRenderer::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("entry");

    const QByteArray good = DrawingFixtures::pdf({ A4Points, WidePoints });
    const QByteArray locked = DrawingFixtures::encrypted(good, m_dir.path());
    // Checked before the rows are added: without this, a failed encryption would show up later as
    // a wrong message in the encrypted row.
    QVERIFY2(locked.startsWith("%PDF-"), "qpdf could not encrypt the test PDF");

    QTest::newRow("zero bytes") << QByteArray() << int(DrawingRenderer::Pdf) << DrawingTexts::FileEmpty;
    QTest::newRow("truncated") << good.left(good.size() / 2) << int(DrawingRenderer::Pdf) << DrawingTexts::PdfDamaged;
    // Only eight bytes are missing here and nearly all the page data is present, yet the file is
    // refused like the one cut in half.
    QTest::newRow("cut before the end mark") << good.left(good.size() - 8) << int(DrawingRenderer::Pdf)
                                             << DrawingTexts::PdfDamaged;
    QTest::newRow("encrypted") << locked << int(DrawingRenderer::Pdf) << DrawingTexts::PdfLocked;
    QTest::newRow("not a pdf") << QByteArray("Dear planner, the drawing follows.") << int(DrawingRenderer::Pdf)
                               << DrawingTexts::NotPdf;
    QTest::newRow("no pages") << DrawingFixtures::pdfWithoutPages() << int(DrawingRenderer::Pdf)
                              << DrawingTexts::PdfNoPages;
    // The header and the end mark are both in place with nothing usable between them, so finding
    // these two is not proof of a readable PDF.
    QTest::newRow("header and garbage") << QByteArray("%PDF-1.7\n") + QByteArray(4000, 'x') + "\n%%EOF\n"
                                        << int(DrawingRenderer::Pdf) << DrawingTexts::PdfDamaged;
    QTest::newRow("svg not xml") << QByteArray("<svg oops") << int(DrawingRenderer::Svg) << DrawingTexts::SvgUnreadable;
    QTest::newRow("svg with no size and nothing in it")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>")
        << int(DrawingRenderer::Svg) << DrawingTexts::SvgUnreadable;
    // Drawn as large as the plan shows, 8192 x 1: no plan at all.
    QTest::newRow("svg of 1e9 x 500") << DrawingFixtures::svg(QStringLiteral("1e9"), QStringLiteral("500"))
                                      << int(DrawingRenderer::Svg) << DrawingTexts::ShapeUnusable;
    // 80 KB that would unpack to 65 MB.
    QByteArray padded = DrawingFixtures::svg(QStringLiteral("10mm"), QStringLiteral("5mm"));
    // Spaces between elements are valid XML, so only the size can be the reason for refusal. They
    // shrink to almost nothing in gzip, which means the limit has to apply to the unpacked data
    // and not to the file.
    padded.insert(padded.indexOf("<rect"), QByteArray(DrawingRenderer::MaxSvgBytes + 1024, ' '));
    QTest::newRow("compressed svg unpacking past the limit")
        << gzip(padded) << int(DrawingRenderer::Svg) << DrawingTexts::SvgTooLarge;
    // Forty bytes hold the 10-byte gzip header and the start of the data: enough to be recognised
    // as gzip, but the stream never reaches its end.
    QTest::newRow("compressed svg cut short")
        << gzip(DrawingFixtures::svg(QStringLiteral("10mm"), QStringLiteral("5mm"))).left(40)
        << int(DrawingRenderer::Svg) << DrawingTexts::SvgUnreadable;
}

void tst_DrawingRenderer::brokenFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(int, kind);
    QFETCH(int, entry);
    DrawingRenderer drawing;
    // After a failed open the object must behave like one with no drawing: no pages, and null
    // pictures from render() and preview(), so callers need no special case.
    QVERIFY(!drawing.open(data, DrawingRenderer::Kind(kind)));
    QCOMPARE(drawing.messageEntry(), entry);
    QVERIFY(!drawing.isOpen());
    QCOMPARE(drawing.pageCount(), 0);
    QVERIFY(drawing.render(0).image.isNull());
    QVERIFY(drawing.preview(0).isNull());
}

void tst_DrawingRenderer::svgSizes_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QSizeF>("metres");   // invalid: no paper size
    QTest::addColumn<QSize>("renderSize");

    // 8192 * 210 / 297 = 5792.3, rounded down.
    QTest::newRow("millimetres") << "297mm" << "210mm" << QSizeF(0.297, 0.210) << QSize(8192, 5792);
    // A length without a unit is in CSS pixels, 96 to the inch, so 960 is 10 inches, the same
    // paper as in the next row.
    QTest::newRow("css pixels") << "960" << "480" << QSizeF(0.254, 0.127) << QSize(8192, 4096);
    QTest::newRow("inches") << "10in" << "5in" << QSizeF(0.254, 0.127) << QSize(8192, 4096);
    // A percentage says nothing about paper. The proportions then come from the view box alone,
    // and the size in metres stays invalid.
    QTest::newRow("percent: view box only") << "100%" << "100%" << QSizeF() << QSize(8192, 4096);
}

void tst_DrawingRenderer::svgSizes()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QSizeF, metres);
    QFETCH(QSize, renderSize);

    DrawingRenderer drawing;
    QVERIFY(drawing.open(DrawingFixtures::svg(width, height), DrawingRenderer::Svg));
    QCOMPARE(drawing.pageCount(), 1);
    const QSizeF paper = drawing.pageSizeMetres(0);
    // Validity is compared first because the rows without paper have no measurements to compare or
    // divide by.
    QCOMPARE(paper.isValid(), metres.isValid());
    if (metres.isValid()) {
        QVERIFY(qAbs(paper.width() - metres.width()) < 1e-9);
        QVERIFY(qAbs(paper.height() - metres.height()) < 1e-9);
    }
    QCOMPARE(drawing.renderSize(0), renderSize);

    const DrawingRenderer::Picture picture = drawing.render(0, QSize(200, 100));
    QCOMPARE(picture.image.size(), QSize(200, 100));
    QVERIFY(near(picture.image.pixel(50, 50), QColor(200, 0, 0)));
    QVERIFY(near(picture.image.pixel(150, 50), Qt::white));
    // The resolution follows from the width: 200 pixels over 0.254 m is about 787.4 per metre.
    // With no paper size it is 0, which DrawingScale::metresPerPixel in turn answers with 0.
    if (metres.isValid())
        QVERIFY(qAbs(picture.dotsPerMetre - 200 / metres.width()) < 1e-6);
    else
        QCOMPARE(picture.dotsPerMetre, 0.0);
}

void tst_DrawingRenderer::storedResolution_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<double>("dotsPerMetre");

    const QImage picture = dpiPicture(QSize(8, 8), 300);
    const QByteArray png = encode(picture, "png");
    QTest::newRow("png 300 dpi") << png << double(picture.dotsPerMeterX());
    QTest::newRow("png without resolution") << withoutPhys(png) << 0.0;
    // JPEG stores a density per inch or per centimetre, so 300 dpi survives exactly and is
    // expected as 11811.0236. PNG and BMP store whole dots per metre, so their rows expect 11811.
    // The difference is far more than the tolerance of the test.
    QTest::newRow("jpeg 300 dpi") << encode(picture, "jpeg") << 300 / 0.0254;
    QTest::newRow("bmp 300 dpi") << encode(picture, "bmp") << double(picture.dotsPerMeterX());
    QTest::newRow("not a picture") << QByteArray("plain text") << 0.0;
    // Twelve bytes are the 8-byte signature and the length of the first chunk, so the reader must
    // not go on to look for chunks past the end.
    QTest::newRow("cut png") << png.left(12) << 0.0;
}

void tst_DrawingRenderer::storedResolution()
{
    QFETCH(QByteArray, data);
    QFETCH(double, dotsPerMetre);
    QVERIFY(qAbs(DrawingRenderer::storedDotsPerMetre(data) - dotsPerMetre) < 1e-6);
}

void tst_DrawingRenderer::reducedPictureKeepsItsPaperSize()
{
    // 9000 px at 300 dpi is 0.762 m of paper; shown 8192 px wide, the
    // same paper has 8192 / 0.762 pixels per metre.
    const QImage picture = dpiPicture(QSize(9000, 100), 300);
    const SitePicture::Decoded decoded = SitePicture::decode(encode(picture, "png"), "png", 0, QSize());
    QCOMPARE(decoded.image.width(), 8192);
    // The resolution must shrink with the picture: 11811 * 8192 / 9000 is about 10750.6. If the
    // stored value were passed on unchanged, a scale such as 1:200 would come out about 9 % wrong.
    QVERIFY(qAbs(decoded.dotsPerMetre - picture.dotsPerMeterX() * 8192.0 / 9000.0) < 1e-6);
}

void tst_DrawingRenderer::savedDrawingDrawsTheSameAgain()
{
    // What a saved plan keeps (bytes, format, page, size) draws the same
    // picture with the same paper resolution.
    DrawingRenderer drawing;
    QVERIFY(drawing.open(m_threePages, DrawingRenderer::Pdf));
    const DrawingRenderer::Picture first = drawing.render(2, QSize(421, 297));
    const SitePicture::Decoded again = SitePicture::decode(m_threePages, "pdf", 2, QSize(421, 297));
    QCOMPARE(again.image.size(), first.image.size());
    // Both are brought to one format, so that the comparison is about the colours and not about
    // how each path stores its pixels.
    QCOMPARE(again.image.convertToFormat(QImage::Format_RGB32), first.image.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(again.dotsPerMetre, first.dotsPerMetre);

    // The first 100 bytes still begin with the PDF header, so the answer is a damaged PDF and not
    // a file of another type. The renderer's message has to come through SitePicture unchanged.
    const SitePicture::Decoded damaged = SitePicture::decode(m_threePages.left(100), "pdf", 0, QSize(10, 10));
    QVERIFY(damaged.image.isNull());
    QCOMPARE(damaged.messageEntry, DrawingTexts::PdfDamaged);
}

void tst_DrawingRenderer::slowPageCanBeStopped()
{
    // Many small shapes: the drawing asks whether to go on between them.
    QByteArray bytes;
    {
        // The inner block matters: painter, writer and buffer are destroyed in reverse order at
        // its end, and only then is the PDF in bytes complete.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one painter unit is one point, so the lines below are laid out in
        // points.
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setPen(QPen(Qt::black, 0.7));
        for (int i = 0; i < 20000; ++i)
            painter.drawLine(QPointF(i % 500, 0), QPointF(500 - i % 500, 700));
    }
    DrawingRenderer drawing;
    QVERIFY(drawing.open(bytes, DrawingRenderer::Pdf));
    int asked = 0;
    // The check answers stop from its third call on. At least three calls are required and not
    // exactly three, as a few more may come before the drawing ends. The stopped flag is what
    // tells this null picture from one that failed.
    const DrawingRenderer::Picture stopped = drawing.render(0, QSize(400, 560), [&]() { return ++asked >= 3; });
    QVERIFY(asked >= 3);
    QVERIFY(stopped.stopped);
    QVERIFY(stopped.image.isNull());

    // The same object draws again after a stop, so a stopped page must leave the open drawing
    // usable.
    const DrawingRenderer::Picture whole = drawing.render(0, QSize(400, 560), []() { return false; });
    QVERIFY(!whole.stopped);
    QCOMPARE(whole.image.size(), QSize(400, 560));

    // Large enough to be drawn in bands on threads of their own: the
    // check is asked on this thread meanwhile, and stops every band.
    int polled = 0;
    // A plain int is enough for the counter because the check is called on this thread only. It
    // asks for a stop at once, so the bands are given up however quickly they would be done.
    const DrawingRenderer::Picture bands = drawing.render(0, QSize(3000, 4200), [&]() { return ++polled >= 1; });
    QVERIFY(polled >= 1);
    QVERIFY(bands.stopped);
    QVERIFY(bands.image.isNull());
}

// An SVG large enough to be drawn in many bands on several threads: every
// row is drawn once (a page filled black has no white row at a seam), and
// a stop asked part way is answered with no picture.
void tst_DrawingRenderer::svgDrawnInBandsWhole()
{
    // The rectangle reaches one unit past the view box on each side, so the picture's edges are
    // not softened by antialiasing. It has no fill attribute, which in SVG means black.
    const QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300mm\" height=\"200mm\" "
                         "viewBox=\"0 0 300 200\"><rect x=\"-1\" y=\"-1\" width=\"302\" height=\"202\"/>"
                         "</svg>");
    DrawingRenderer drawing;
    QVERIFY(drawing.open(svg, DrawingRenderer::Svg));
    // Both sides are prime numbers, so the rows cannot divide evenly into bands and the last band
    // has to take an odd remainder.
    const QSize size(2999, 1999);
    int asked = 0;
    const DrawingRenderer::Picture whole = drawing.render(0, size, [&]() { ++asked; return false; });
    QCOMPARE(whole.image.size(), size);
    QVERIFY(asked >= 1);
    for (int y = 0; y < size.height(); ++y) {
        // Reading the row as QRgb relies on the renderer's pictures having 32 bits per pixel.
        const QRgb *row = reinterpret_cast<const QRgb *>(whole.image.constScanLine(y));
        // Seams run along rows, so every row is read, while every seventh pixel across is enough
        // and keeps the test quick.
        for (int x = 0; x < size.width(); x += 7)
            QVERIFY2(qGray(row[x]) == 0, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
    const DrawingRenderer::Picture stopped = drawing.render(0, size, []() { return true; });
    QVERIFY(stopped.stopped);
    QVERIFY(stopped.image.isNull());

    // A costly page in one band (a hatch pattern clipped to each of 600
    // rooms): the check is asked while the band is drawn, and a stop there
    // ends the drawing with no picture.
    QByteArray rooms("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"594mm\" height=\"841mm\" "
                     "viewBox=\"0 0 1684 2384\"><defs><pattern id=\"h\" width=\"6\" height=\"6\" "
                     "patternUnits=\"userSpaceOnUse\"><path d=\"M0,6 L6,0\" stroke=\"#888\"/></pattern></defs>");
    for (int i = 0; i < 600; ++i) {
        // The rooms lie in 20 columns and 30 rows. The last one starts at 1524, 2226 and ends at
        // 1594, 2294, inside the view box of 1684 x 2384, so none of the work can be skipped as
        // out of sight.
        const int x = 80 + (i % 20) * 76, y = 80 + (i / 20) * 74;
        // The hatched rectangle is twice the room's size and centred on it, so the clip has to cut
        // it on all four sides.
        rooms += QStringLiteral("<clipPath id=\"r%1\"><rect x=\"%2\" y=\"%3\" width=\"70\" height=\"68\"/>"
                                "</clipPath><rect x=\"%4\" y=\"%5\" width=\"140\" height=\"136\" "
                                "fill=\"url(#h)\" clip-path=\"url(#r%1)\"/>")
                     .arg(i).arg(x).arg(y).arg(x - 35).arg(y - 34).toUtf8();
    }
    rooms += "</svg>";
    DrawingRenderer hatched;
    QVERIFY(hatched.open(rooms, DrawingRenderer::Svg));
    int asks = 0;
    const DrawingRenderer::Picture partWay = hatched.render(0, QSize(600, 850), [&]() { return ++asks >= 2; });
    // Exactly two calls: once the check has said stop, it is not asked again.
    QCOMPARE(asks, 2);
    QVERIFY(partWay.stopped);
    QVERIFY(partWay.image.isNull());
}

// What floor plans converted by drawing programs use and a small SVG
// profile does not draw: a hatch pattern clipped to its room, text in lines
// of their own, a compressed file. Nothing the file points to is loaded.
void tst_DrawingRenderer::fullSvgDrawing()
{
    // The pattern tile is filled completely, so any pixel inside the room has the colour #c80000,
    // which is 200, 0, 0, wherever the tiles happen to fall.
    const QByteArray svg(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"200mm\" height=\"100mm\" viewBox=\"0 0 200 100\">"
        "<defs><clipPath id=\"room\"><rect x=\"0\" y=\"0\" width=\"100\" height=\"100\"/></clipPath>"
        "<pattern id=\"hatch\" width=\"4\" height=\"4\" patternUnits=\"userSpaceOnUse\">"
        "<rect width=\"4\" height=\"4\" fill=\"#c80000\"/></pattern></defs>"
        "<rect x=\"0\" y=\"0\" width=\"200\" height=\"100\" fill=\"url(#hatch)\" clip-path=\"url(#room)\"/>"
        "<image x=\"150\" y=\"0\" width=\"50\" height=\"50\" xlink:href=\"file:///etc/hostname\"/>"
        "<text font-size=\"10\" fill=\"#0000c8\"><tspan x=\"120\" y=\"20\">101</tspan>"
        "<tspan x=\"120\" y=\"80\">102</tspan></text>"
        "</svg>");
    // Both forms must give the same results; the compressed one is unpacked by open() without
    // being told.
    for (const QByteArray &data : {svg, gzip(svg)}) {
        DrawingRenderer drawing;
        QVERIFY(drawing.open(data, DrawingRenderer::Svg));
        QCOMPARE(drawing.renderSize(0), QSize(8192, 4096));
        const QImage image = drawing.render(0, QSize(400, 200)).image;
        QCOMPARE(image.size(), QSize(400, 200));
        // Two pixels stand for one unit of the view box. This pixel is at 50, 50, inside the room
        // that ends at 100; the next one checked is at 150, 50, outside it.
        QVERIFY(near(image.pixel(100, 100), QColor(200, 0, 0)));
        // The hatching stays inside its room.
        QVERIFY(near(image.pixel(300, 100), Qt::white));
        // Two room numbers, one above the other: blue in the top and in the
        // bottom part of their column, nothing between them.
        auto blueIn = [&](int top, int bottom) {
            // The columns 240 to 299 are units 120 to 150, where the numbers start. White has a
            // high blue value too, so red must be low as well for a pixel to count as text.
            for (int y = top; y < bottom; ++y)
                for (int x = 240; x < 300; ++x)
                    if (qBlue(image.pixel(x, y)) > 150 && qRed(image.pixel(x, y)) < 100)
                        return true;
            return false;
        };
        // The baselines at 20 and 80 units fall on rows 40 and 160, with letters of at most about
        // 20 pixels above them. If the lines' own positions were ignored, the second number would
        // not be found in the lower window.
        QVERIFY(blueIn(10, 45));
        QVERIFY(blueIn(140, 165));
        QVERIFY(!blueIn(60, 120));
    }
}

// The tests run with a QCoreApplication and no GUI application, so everything the renderer does
// here has to work without one. The moc file is included below because the class with Q_OBJECT is
// defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_DrawingRenderer)
#include "tst_drawingrenderer.moc"
