// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReducedPngDecoder.h"

#include "PictureBytes.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QtTest>

namespace {

// The checksum PNG chunks carry (CRC-32 as in zlib).
quint32 crc32(const char *data, int length)
{
    // The register starts as all ones and is inverted on return, as this CRC requires;
    // withBrokenData() relies on both to get a checksum that matches the chunk.
    quint32 crc = 0xffffffffu;
    for (int i = 0; i < length; ++i) {
        // The cast keeps a byte above 0x7f from being sign-extended where char is signed, which
        // would flip the upper 24 bits too.
        crc ^= quint8(data[i]);
        // One bit leaves at the low end per round. 0u - (crc & 1u) is all ones if that bit was set
        // and zero if not, so the polynomial is applied only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A site plan's kind of picture: thin roads on white, some shading, and a
// few colours, with alpha where asked.
QImage roadGrid(const QSize &size, QImage::Format format)
{
    // Painted in one format whatever was asked, so that each test picture starts from the same
    // drawing; the conversion comes last.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    for (int x = 3; x < size.width(); x += 7)
        p.drawLine(x, 0, x, size.height() - 1);
    for (int y = 5; y < size.height(); y += 11)
        p.drawLine(0, y, size.width() - 1, y);
    p.fillRect(QRect(10, 10, size.width() / 3, size.height() / 4), QColor(200, 30, 40));
    p.fillRect(QRect(size.width() / 2, size.height() / 2, size.width() / 4, size.height() / 5), QColor(20, 160, 60));
    if (format == QImage::Format_ARGB32) {
        // Source mode replaces pixels, alpha included. With the default mode the transparent fill
        // would change nothing and the blue one would blend into an opaque colour.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(0, size.height() - size.height() / 3, size.width() / 2, size.height() / 3), Qt::transparent);
        p.fillRect(QRect(size.width() / 2, 0, size.width() / 4, size.height() / 4), QColor(0, 0, 255, 90));
    }
    p.end();
    return image.convertToFormat(format);
}

QImage decoded(const QByteArray &png, const QSize &size, ReducedPngDecoder::Outcome *outcome = nullptr,
               const std::atomic<bool> *stop = nullptr)
{
    QBuffer buffer;
    // The data goes in before open(), as setData() does nothing on an open buffer.
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    const ReducedPngDecoder::Result result = ReducedPngDecoder::decode(&buffer, size, stop);
    if (outcome)
        *outcome = result.outcome;
    return result.image;
}

int largestDifference(const QImage &a, const QImage &b)
{
    // Both images must have the same size and four bytes a pixel, which is not checked here;
    // callers compare size and format first. Alpha bytes count like colour bytes.
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *p = a.constScanLine(y);
        const uchar *q = b.constScanLine(y);
        for (int i = 0; i < a.width() * 4; ++i)
            most = std::max(most, std::abs(int(p[i]) - int(q[i])));
    }
    return most;
}

// The PNG with one byte of its first IDAT's data changed and the chunk's
// checksum made to match, so only the compressed stream is broken.
QByteArray withBrokenData(QByteArray png)
{
    // Past the 8-byte signature, at stays on a chunk's length field: 4 bytes of length, 4 of type,
    // the data, then 4 of checksum.
    int at = 8;
    while (at + 8 <= png.size()) {
        const quint32 length = (quint32(quint8(png[at])) << 24) | (quint32(quint8(png[at + 1])) << 16)
            | (quint32(quint8(png[at + 2])) << 8) | quint32(quint8(png[at + 3]));
        if (png.mid(at + 4, 4) == "IDAT") {
            // Changes up to twenty bytes, beyond the stream's two-byte header. XOR with a nonzero
            // value is sure to alter each of them, and the second bound keeps a short chunk's
            // checksum out of it.
            for (int i = 40; i < 60 && i < int(length); ++i)
                png[at + 8 + i] = char(png[at + 8 + i] ^ 0x5a);
            // A chunk's checksum covers its type and data but not its length, hence the start at +
            // 4 and the 4 extra bytes.
            const quint32 crc = crc32(png.constData() + at + 4, int(length) + 4);
            for (int i = 0; i < 4; ++i)
                png[at + 8 + int(length) + i] = char(crc >> (24 - 8 * i));
            return png;
        }
        // The 12 bytes are length, type and checksum. IHDR with 13 bytes of data takes at from 8
        // to 33.
        at += 12 + int(length);
    }
    return QByteArray();
}

} // namespace

class tst_ReducedPngDecoder : public QObject
{
    Q_OBJECT

private slots:
    void averagesLikeSmoothScaling_data();
    void averagesLikeSmoothScaling();
    void everyRoadStaysVisible();
    void brokenFilesGiveNoPicture_data();
    void brokenFilesGiveNoPicture();
    void stopsWhenAsked();
};

void tst_ReducedPngDecoder::averagesLikeSmoothScaling_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QSize>("size");
    // At 300 columns each new pixel covers 901 / 300, slightly more than 3, old ones, so the edges
    // fall inside source pixels and partial weights are tested.
    const QImage rgb = roadGrid(QSize(901, 611), QImage::Format_RGB32);
    QTest::newRow("a little smaller") << rgb << QSize(877, 600);
    QTest::newRow("a third") << rgb << QSize(300, 203);
    QTest::newRow("narrower only") << rgb << QSize(450, 611);
    QTest::newRow("down to one row") << rgb << QSize(901, 1);
    QTest::newRow("down to one pixel") << rgb << QSize(1, 1);
    QTest::newRow("with transparency") << roadGrid(QSize(640, 480), QImage::Format_ARGB32) << QSize(500, 377);
    QTest::newRow("grey") << roadGrid(QSize(640, 480), QImage::Format_Grayscale8) << QSize(333, 250);
    QTest::newRow("palette") << roadGrid(QSize(640, 480), QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8)
                             << QSize(401, 300);
    QTest::newRow("16 bits a channel") << roadGrid(QSize(640, 480), QImage::Format_RGBA64) << QSize(600, 450);
}

void tst_ReducedPngDecoder::averagesLikeSmoothScaling()
{
    // Qt's smooth scaling averages the area each pixel covers as well; the
    // two differ only by rounding.
    QFETCH(QImage, picture);
    QFETCH(QSize, size);
    const QByteArray png = encode(picture, "png");
    ReducedPngDecoder::Outcome outcome = ReducedPngDecoder::Failed;
    const QImage reduced = decoded(png, size, &outcome);
    QCOMPARE(int(outcome), int(ReducedPngDecoder::Done));
    QCOMPARE(reduced.size(), size);
    // This asks the format, not the pixels: the 16-bit picture is opaque but still expects the
    // premultiplied format.
    const bool alpha = picture.hasAlphaChannel();
    QCOMPARE(reduced.format(), alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Read back from the PNG, so whatever encoding changed is in both images. Premultiplying
    // before scaling weights each colour by its alpha.
    const QImage expected = QImage::fromData(png)
                                .convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
                                .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(largestDifference(reduced, expected) <= 3,
             qPrintable(QStringLiteral("differs by %1").arg(largestDifference(reduced, expected))));
}

void tst_ReducedPngDecoder::everyRoadStaysVisible()
{
    // One-pixel roads every 7 pixels, reduced by 1.4: picking pixels would
    // drop every few roads and keep others black; averaging keeps each one
    // as a grey line of the same weight.
    QImage picture(1400, 40, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 3; x < picture.width(); x += 7)
        for (int y = 0; y < picture.height(); ++y)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    const QImage reduced = decoded(encode(picture, "png"), QSize(1000, 40));
    QCOMPARE(reduced.size(), QSize(1000, 40));
    const int row = 20;
    for (int road = 3; road < picture.width(); road += 7) {
        // The darkness of the road, wherever it falls between two pixels.
        const int x = road * 1000 / 1400;
        int darkness = 0;
        // Roads are 5 pixels apart after reduction, so three columns hold just one. The road at 3
        // covers 2.14 to 2.86, all in pixel 2, and darkens it by 255 / 1.4, about 182.
        for (int i = std::max(0, x - 1); i <= std::min(999, x + 1); ++i)
            darkness += 255 - qGreen(reduced.pixel(i, row));
        QVERIFY2(std::abs(darkness - 255 * 1000 / 1400) <= 6,
                 qPrintable(QStringLiteral("road at %1: darkness %2").arg(road).arg(darkness)));
    }
}

void tst_ReducedPngDecoder::brokenFilesGiveNoPicture_data()
{
    QTest::addColumn<QByteArray>("png");
    const QByteArray png = encode(roadGrid(QSize(800, 600), QImage::Format_RGB32), "png");
    QTest::newRow("cut in the middle") << png.left(png.size() / 2);
    QTest::newRow("broken compressed data") << withBrokenData(png);
    // The signature's 8 bytes and the 25 of the IHDR chunk: a complete header with no image data
    // after it.
    QTest::newRow("header only") << png.left(33);
}

void tst_ReducedPngDecoder::brokenFilesGiveNoPicture()
{
    QFETCH(QByteArray, png);
    // withBrokenData() returns an empty array if it finds no IDAT; that must not count as a broken
    // stream.
    QVERIFY(!png.isEmpty());
    ReducedPngDecoder::Outcome outcome = ReducedPngDecoder::Done;
    const QImage image = decoded(png, QSize(400, 300), &outcome);
    QCOMPARE(int(outcome), int(ReducedPngDecoder::Failed));
    QVERIFY(image.isNull());
}

void tst_ReducedPngDecoder::stopsWhenAsked()
{
    const QByteArray png = encode(roadGrid(QSize(800, 600), QImage::Format_RGB32), "png");
    // Set before decoding starts, so the result depends on no timing or second thread.
    std::atomic<bool> stop{ true };
    ReducedPngDecoder::Outcome outcome = ReducedPngDecoder::Done;
    QVERIFY(decoded(png, QSize(400, 300), &outcome, &stop).isNull());
    QCOMPARE(int(outcome), int(ReducedPngDecoder::Stopped));

    // Not a file it reads row by row (interlaced), nor a size it would have
    // to enlarge.
    QByteArray interlacedPng = png;
    // Offset 28 is the interlace byte, the last of IHDR's data: 8 + 4 + 4 + 12. Writing to the
    // copy detaches it, so png stays as encoded for the checks below.
    interlacedPng[28] = 1;
    QBuffer interlaced(&interlacedPng);
    interlaced.open(QIODevice::ReadOnly);
    QVERIFY(!ReducedPngDecoder::handles(&interlaced));
    // QBuffer wants a non-const array; opened read-only, it does not write to png.
    QBuffer plain(const_cast<QByteArray *>(&png));
    plain.open(QIODevice::ReadOnly);
    QVERIFY(ReducedPngDecoder::handles(&plain));
    // One column more than the picture's 800, at its full height: enlarging in one direction is
    // enough to be refused.
    QVERIFY(decoded(png, QSize(801, 600)).isNull());
}

QTEST_GUILESS_MAIN(tst_ReducedPngDecoder)
#include "tst_reducedpngdecoder.moc"
