// SPDX-License-Identifier: GPL-3.0-or-later
#include "SitePictureDecoder.h"

#include "PictureBytes.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Tests that a decoder working in the background hands over a picture once, drops one that was
// replaced or cancelled, and ends soon when destroyed. The small tests encode a flat colour as PNG
// in memory, start the decoder, and let the event loop run so that queued results can arrive. The
// slow test takes its inputs from a data table and times the destructor against a whole decode of
// the same bytes.
SitePicture picture(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    SitePicture p;
    p.data = encode(image, "png");
    p.format = "png";
    return p;
}

} // namespace

// Only the picture asked for last arrives, and only on the decoder's own
// thread.
class tst_SitePictureDecoder : public QObject
{
    Q_OBJECT

private slots:
    void lastPictureArrives();
    void finishHandsOverAtOnce();
    void cancelledPictureNeverArrives();
    void goingAwayStopsASlowPicture_data();
    void goingAwayStopsASlowPicture();
};

void tst_SitePictureDecoder::lastPictureArrives()
{
    SitePictureDecoder decoder;
    QList<QSize> sizes;
    QList<bool> onThisThread;
    connect(&decoder, &SitePictureDecoder::decoded, this, [&](const SitePicture::Decoded &d) {
        sizes << d.image.size();
        onThisThread << (QThread::currentThread() == thread());
    });
    decoder.start(picture(QSize(300, 200), Qt::red));
    // Started before control returns to the event loop, so the 300 x 200 result cannot have been
    // delivered yet; only 40 x 30 may reach the list.
    decoder.start(picture(QSize(40, 30), Qt::blue));
    QVERIFY(decoder.busy());
    QTRY_VERIFY(!decoder.busy());
    // A late result of the replaced picture would arrive in this wait and show up as a second
    // size.
    QTest::qWait(50);
    QCOMPARE(sizes, QList<QSize>{ QSize(40, 30) });
    QCOMPARE(onThisThread, QList<bool>{ true });
}

void tst_SitePictureDecoder::finishHandsOverAtOnce()
{
    SitePictureDecoder decoder;
    QSignalSpy spy(&decoder, &SitePictureDecoder::decoded);
    QVERIFY(!decoder.finish());
    decoder.start(picture(QSize(64, 48), Qt::green));
    QVERIFY(decoder.finish());
    // No events are processed between start and this check, so the signal must have come from
    // within finish itself.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<SitePicture::Decoded>().image.pixel(5, 5), QColor(Qt::green).rgb());
    QVERIFY(!decoder.busy());
    // Its queued hand-over does not come a second time.
    QTest::qWait(50);
    QCOMPARE(spy.count(), 1);
}

void tst_SitePictureDecoder::cancelledPictureNeverArrives()
{
    // On the heap because it has to outlive the decoder: the last count is read after the
    // destructor has run.
    QSignalSpy *spy = nullptr;
    {
        SitePictureDecoder decoder;
        spy = new QSignalSpy(&decoder, &SitePictureDecoder::decoded);
        decoder.start(picture(QSize(2000, 1500), Qt::red));
        decoder.cancel();
        QVERIFY(!decoder.busy());
        QTest::qWait(100);
        QCOMPARE(spy->count(), 0);
        // Going away while a picture is being drawn waits for its worker.
        decoder.start(picture(QSize(2000, 1500), Qt::red));
    }
    QCOMPARE(spy->count(), 0);
    delete spy;
}

void tst_SitePictureDecoder::goingAwayStopsASlowPicture_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("renderSize");
    // Each takes seconds to decode to its end.
    QTest::newRow("progressive jpeg") << manyScanJpeg(QSize(4000, 4000), 64) << QByteArray("jpeg") << QSize();
    QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"590mm\" height=\"840mm\" "
                   "viewBox=\"0 0 590 840\" stroke=\"black\" stroke-width=\"0.5\">");
    // Each line crosses the full height, with both ends kept inside the width: i = 600 gives x1 =
    // 10 and x2 = 590 - 4200 % 590 = 520.
    for (int i = 0; i < 5000; ++i)
        svg += QStringLiteral("<line x1=\"%1\" y1=\"0\" x2=\"%2\" y2=\"840\"/>").arg(i % 590).arg(590 - (i * 7) % 590).toLatin1();
    svg += "</svg>";
    QTest::newRow("svg drawing") << svg << QByteArray("svg") << QSize(2896, 4096);
}

// A plan's picture still being decoded when the window closes stops at
// once: the program does not stay behind, running, for minutes.
void tst_SitePictureDecoder::goingAwayStopsASlowPicture()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, format);
    QFETCH(QSize, renderSize);
    SitePicture slow;
    slow.data = data;
    slow.format = format;
    slow.renderSize = renderSize;
    QElapsedTimer whole;
    whole.start();
    // The whole decode runs here first, so the limit below scales with the speed of the machine.
    const SitePicture::Decoded decoded = SitePicture::decode(slow.data, slow.format, 0, slow.renderSize);
    const qint64 full = whole.elapsed();
    QVERIFY(!decoded.image.isNull());
    qInfo("decoded whole in %lld ms", full);

    QElapsedTimer clock;
    {
        SitePictureDecoder decoder;
        decoder.start(slow);
        QTest::qWait(100);
        // Started last in the block, so it times little but the destructor. With a full decode of
        // 3000 ms, 1499 ms passes and 1500 ms fails.
        clock.start();
    }
    // Far less than decoding it to the end.
    QVERIFY2(clock.elapsed() * 2 < full, qPrintable(QStringLiteral("%1 of %2 ms").arg(clock.elapsed()).arg(full)));
}

QTEST_GUILESS_MAIN(tst_SitePictureDecoder)
#include "tst_sitepicturedecoder.moc"
