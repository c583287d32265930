/*
 * Runs a background picture decoder through replacement, immediate completion, cancellation and
 * destruction, counting the results it signals. Each test encodes a plain-coloured PNG in memory,
 * starts the decoder on it and then lets the event loop run, since a hand-over queued from the
 * worker can only arrive there.
 */
#include "SitePictureDecoder.h"

#include "PictureBytes.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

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
    // No event loop runs between the two starts, so the first result cannot be delivered before it
    // is replaced.
    decoder.start(picture(QSize(40, 30), Qt::blue));
    QVERIFY(decoder.busy());
    QTRY_VERIFY(!decoder.busy());
    // A late result of the first picture would show up here as a second size in the list.
    QTest::qWait(50);
    QCOMPARE(sizes, QList<QSize>{ QSize(40, 30) });
    QCOMPARE(onThisThread, QList<bool>{ true });
}

void tst_SitePictureDecoder::finishHandsOverAtOnce()
{
    SitePictureDecoder decoder;
    QSignalSpy spy(&decoder, &SitePictureDecoder::decoded);
    // With nothing started there is nothing to hand over, so finish() returns false.
    QVERIFY(!decoder.finish());
    decoder.start(picture(QSize(64, 48), Qt::green));
    QVERIFY(decoder.finish());
    QCOMPARE(spy.count(), 1);
    // PNG is lossless, so the colour can be compared exactly.
    QCOMPARE(spy.at(0).at(0).value<SitePicture::Decoded>().image.pixel(5, 5), QColor(Qt::green).rgb());
    QVERIFY(!decoder.busy());
    // Its queued hand-over does not come a second time.
    QTest::qWait(50);
    QCOMPARE(spy.count(), 1);
}

void tst_SitePictureDecoder::cancelledPictureNeverArrives()
{
    // Declared outside the block so that the count can still be read after the decoder is
    // destroyed.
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

QTEST_GUILESS_MAIN(tst_SitePictureDecoder)
#include "tst_sitepicturedecoder.moc"
