// SPDX-License-Identifier: GPL-3.0-or-later
#include "SitePictureLoader.h"

#include "PictureBytes.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define CAMSITE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CAMSITE_ASAN 1
#endif
#endif

Q_DECLARE_METATYPE(SitePictureLoader::Status)

namespace {

constexpr int TextPictureUnreadable = 161;
constexpr int TextPictureReduced = 162;
constexpr int TextPictureTooLarge = 163;
constexpr int TextPictureDamaged = 330;
constexpr int TextPictureTooManyScans = 1070;

// The JPEG with a byte put in front of its first marker after the start
// of image, which the decoder skips with a warning of its own.
QByteArray withStrayByte(const QByteArray &jpeg)
{
    QByteArray out = jpeg;
    out.insert(2, '\x00');
    return out;
}

// The JPEG with its JFIF header saying version 2.01.
QByteArray withJfifVersion2(QByteArray jpeg)
{
    const int at = jpeg.indexOf(QByteArray("JFIF\0", 5));
    if (at > 0) {
        jpeg[at + 5] = 2;
        jpeg[at + 6] = 1;
    }
    return jpeg;
}

// A picture with detail in every part, so a grey or black lower half would
// differ from it.
QImage stripes(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QPainter p(&image);
    p.setPen(QPen(QColor(30, 30, 200), 3));
    for (int y = 0; y < size.height(); y += 12)
        p.drawLine(0, y, size.width(), size.height() - y);
    return image;
}

QImage noise(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 x = 12345;
    for (int row = 0; row < size.height(); ++row) {
        for (int col = 0; col < size.width(); ++col) {
            x = x * 1103515245u + 12345u;
            image.setPixel(col, row, x >> 8);
        }
    }
    return image;
}

// A BMP header with nothing after it that claims width x height, 24 bits.
QByteArray bmpHeaderOnly(qint32 width, qint32 height)
{
    QByteArray bmp = encode(QImage(4, 4, QImage::Format_RGB888), "bmp");
    const int offset = 14 + 40;
    bmp.truncate(offset);
    auto put32 = [&bmp](int at, qint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char((quint32(v) >> (8 * i)) & 0xFF);
    };
    put32(18, width);
    put32(22, height);
    return bmp;
}

} // namespace

class tst_SitePictureLoader : public QObject
{
    Q_OBJECT

private slots:
    void shownSize_data();
    void shownSize();
    void pictures_data();
    void pictures();
    void stoppedDecodingShowsNothing();
    void faultsBelongToTheirOwnDecoding();
    void damagedPictureKeepsWhatWasRead();
    void hostileHeadersStayWithinMemory_data();
    void hostileHeadersStayWithinMemory();
    void pathAndBytesAgree();
    void hostileFilesByHand();
};

void tst_SitePictureLoader::shownSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("ordinary") << QSize(1920, 1080) << QSize(1920, 1080);
    QTest::newRow("at the side limit") << QSize(8192, 4000) << QSize(8192, 4000);
    QTest::newRow("too wide") << QSize(16384, 1000) << QSize(8192, 500);
    QTest::newRow("too tall") << QSize(1000, 20000) << QSize(409, 8192);
    QTest::newRow("too many pixels") << QSize(8192, 8192) << QSize(8000, 8000);
    QTest::newRow("one thin line") << QSize(100000, 1) << QSize(8192, 1);
}

void tst_SitePictureLoader::shownSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    QCOMPARE(SitePictureLoader::shownSize(picture), shown);
}

void tst_SitePictureLoader::pictures_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<SitePictureLoader::Status>("status");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QSize>("imageSize");

    const QImage site = stripes(QSize(320, 240));
    const QByteArray png = encode(site, "png");
    const QByteArray jpeg = encode(site, "jpeg");
    const QByteArray progressive = encode(site, "jpeg", true);
    const QByteArray bmp = encode(site, "bmp");
    const QSize whole(320, 240);
    const QSize none(0, 0);
    using S = SitePictureLoader;

    QTest::newRow("png") << png << S::Ok << -1 << whole;
    QTest::newRow("jpeg") << jpeg << S::Ok << -1 << whole;
    QTest::newRow("progressive jpeg") << progressive << S::Ok << -1 << whole;
    QTest::newRow("bmp") << bmp << S::Ok << -1 << whole;
    // Whatever the file is named, its content decides.
    // Wider than the plan shows: reduced while it is read, and a broken one
    // of that size is refused as a small one is.
    const QByteArray wide = encode(stripes(QSize(9000, 60)), "png");
    QTest::newRow("png wider than the plan") << wide << S::Reduced << TextPictureReduced << QSize(8192, 54);
    QTest::newRow("truncated wide png") << wide.left(wide.size() / 2) << S::Refused << TextPictureUnreadable << none;
    QTest::newRow("jpeg with trailing bytes") << jpeg + QByteArray(100, 'x') << S::Ok << -1 << whole;

    QTest::newRow("first third of a jpeg") << jpeg.left(jpeg.size() / 3) << S::Damaged << TextPictureDamaged << whole;
    QTest::newRow("first half of a progressive jpeg")
        << progressive.left(progressive.size() / 2) << S::Damaged << TextPictureDamaged << whole;
    QTest::newRow("bmp missing its lower rows") << bmp.left(bmp.size() / 2) << S::Damaged << TextPictureDamaged << whole;

    QTest::newRow("jpeg headers without coded data")
        << jpeg.left(jpeg.indexOf("\xff\xda") + 14) << S::Refused << TextPictureUnreadable << none;
    QTest::newRow("bmp header claiming 11000 x 11000")
        << bmpHeaderOnly(11000, 11000) << S::Refused << TextPictureUnreadable << none;
    QTest::newRow("truncated png") << png.left(png.size() / 3) << S::Refused << TextPictureUnreadable << none;
    QTest::newRow("png signature only") << png.left(8) << S::Refused << TextPictureUnreadable << none;
    QTest::newRow("nothing") << QByteArray() << S::Refused << TextPictureUnreadable << none;
    QTest::newRow("words") << QByteArray("not a picture at all\n") << S::Refused << TextPictureUnreadable << none;
    QTest::newRow("gif") << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14) << S::Refused
                         << TextPictureUnreadable << none;
    QTest::newRow("bmp with zero width") << bmpHeaderOnly(0, 10) + QByteArray(64, '\0') << S::Refused
                                         << TextPictureUnreadable << none;

    // Damage found only by counting every warning of the decoder: the
    // first one it gives is about something harmless.
    const QByteArray cutWithEnd = jpeg.left(jpeg.size() / 3) + "\xff\xd9";
    QTest::newRow("first third with an end mark, JFIF 2.01")
        << withJfifVersion2(cutWithEnd) << S::Damaged << TextPictureDamaged << whole;
    QTest::newRow("first third with an end mark, a stray byte")
        << withStrayByte(cutWithEnd) << S::Damaged << TextPictureDamaged << whole;
    QTest::newRow("whole jpeg, JFIF 2.01") << withJfifVersion2(jpeg) << S::Ok << -1 << whole;
    QTest::newRow("whole jpeg, a stray byte") << withStrayByte(jpeg) << S::Ok << -1 << whole;
    QTest::newRow("progressive jpeg of 128 scans")
        << manyScanJpeg(QSize(64, 64), 101) << S::Refused << TextPictureTooManyScans << none;
    QTest::newRow("progressive jpeg of 64 scans") << manyScanJpeg(QSize(64, 64), 64) << S::Ok << -1 << QSize(64, 64);
    // Run-length coded BMPs are walked to their end mark.
    QTest::newRow("run-length bmp") << runLengthBmp(300, 200) << S::Ok << -1 << QSize(300, 200);
    QTest::newRow("run-length bmp missing its lower rows")
        << runLengthBmp(300, 200, 120) << S::Damaged << TextPictureDamaged << QSize(300, 200);
    // The 1,278-byte file of the report: 8000 x 8000 with a few rows coded.
    QTest::newRow("run-length bmp of 8000 x 8000 with its data missing")
        << runLengthBmp(8000, 8000, 5) << S::Refused << TextPictureUnreadable << none;
    // Text chunks are left packed: 30 of 4 MB each.
    QTest::newRow("png with compressed text") << withTextChunks(png, 30, 4 << 20) << S::Ok << -1 << whole;
    QTest::newRow("wide png with compressed text")
        << withTextChunks(wide, 30, 4 << 20) << S::Reduced << TextPictureReduced << QSize(8192, 54);

    // The 294-byte file of the report: a header with no picture behind it.
    QTest::newRow("progressive jpeg claiming 65500 x 65500")
        << withFrameSize(encode(QImage(64, 64, QImage::Format_Grayscale8), "jpeg", true), 65500, 65500)
        << S::Refused << TextPictureUnreadable << none;
    // Enough coded data to be taken at its word; libjpeg would hold every
    // coefficient of the frame, 675 MB, whatever reduction is asked for.
    QTest::newRow("progressive colour jpeg claiming 15000 x 15000")
        << withFrameSize(encode(noise(QSize(200, 200)), "jpeg", true), 15000, 15000) << S::Refused
        << TextPictureTooLarge << none;
    // A few hundred bytes cannot code a frame of 65500 x 65500.
    QTest::newRow("baseline jpeg claiming 65500 x 65500")
        << withFrameSize(encode(stripes(QSize(64, 64)), "jpeg"), 65500, 65500) << S::Refused
        << TextPictureUnreadable << none;
    // Baseline JPEG reduces by 8 while it reads: 20000 x 12000 costs 15 MB.
    QTest::newRow("baseline jpeg claiming 20000 x 12000")
        << withFrameSize(jpeg, 20000, 12000) << S::Damaged << TextPictureDamaged << QSize(8192, 4915);
}

void tst_SitePictureLoader::pictures()
{
    QFETCH(QByteArray, data);
    QFETCH(SitePictureLoader::Status, status);
    QFETCH(int, entry);
    QFETCH(QSize, imageSize);

    const SitePictureLoader::Result result = SitePictureLoader::load(data);
    QCOMPARE(int(result.status), int(status));
    QCOMPARE(result.messageEntry, entry);
    QCOMPARE(result.image.size(), imageSize);
    QCOMPARE(result.image.isNull(), status == SitePictureLoader::Refused);

    // What is known before decoding agrees with the decoding, except for
    // damage found only inside the coded data.
    const SitePictureLoader::Result early = SitePictureLoader::inspect(data);
    if (status == SitePictureLoader::Refused && early.status != SitePictureLoader::Refused)
        return;
    if (status == SitePictureLoader::Damaged && early.status != SitePictureLoader::Damaged)
        return;
    QCOMPARE(int(early.status), int(status));
    QCOMPARE(early.messageEntry, entry);
    QCOMPARE(early.shownSize.isValid() ? early.shownSize : QSize(0, 0), imageSize);
    QVERIFY(early.image.isNull());
}

void tst_SitePictureLoader::stoppedDecodingShowsNothing()
{
    // A picture no longer wanted ends as soon as the decoder next reads.
    const std::atomic<bool> stop{ true };
    for (const char *format : { "png", "jpeg", "bmp" }) {
        const SitePictureLoader::Result result = SitePictureLoader::load(encode(stripes(QSize(300, 200)), format), &stop);
        QCOMPARE(int(result.status), int(SitePictureLoader::Refused));
        QVERIFY(result.image.isNull());
    }
    const SitePictureLoader::Result wide = SitePictureLoader::load(encode(stripes(QSize(9000, 60)), "png"), &stop);
    QCOMPARE(int(wide.status), int(SitePictureLoader::Refused));
}

void tst_SitePictureLoader::faultsBelongToTheirOwnDecoding()
{
    // A plan's picture is decoded in the background while the user may load
    // another: the decoder's complaints about one must not mark the other.
    const QByteArray whole = encode(stripes(QSize(640, 480)), "jpeg");
    const QByteArray cut = whole.left(whole.size() / 2);
    QVector<QByteArray> inputs;
    for (int i = 0; i < 16; ++i)
        inputs << (i % 2 ? cut : whole);
    for (int round = 0; round < 4; ++round) {
        QVector<QFuture<int>> statuses;
        for (const QByteArray &data : qAsConst(inputs))
            statuses << QtConcurrent::run([data] { return int(SitePictureLoader::load(data).status); });
        for (int i = 0; i < inputs.size(); ++i)
            QCOMPARE(statuses[i].result(), int(i % 2 ? SitePictureLoader::Damaged : SitePictureLoader::Ok));
    }
}

void tst_SitePictureLoader::damagedPictureKeepsWhatWasRead()
{
    // The part that was read is the picture as the whole file gives it; the
    // missing rest is one flat fill, not made up from other parts.
    const QByteArray jpeg = encode(stripes(QSize(320, 240)), "jpeg");
    const QImage whole = SitePictureLoader::load(jpeg).image.convertToFormat(QImage::Format_RGB32);
    const SitePictureLoader::Result result = SitePictureLoader::load(jpeg.left(jpeg.size() / 2));
    QCOMPARE(int(result.status), int(SitePictureLoader::Damaged));
    const QImage shown = result.image.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(0, 0, 320, 48), whole.copy(0, 0, 320, 48));
    const QRgb fill = shown.pixel(0, 239);
    for (int x = 0; x < 320; ++x)
        QCOMPARE(shown.pixel(x, 239), fill);
    QVERIFY(whole.copy(0, 232, 320, 8) != shown.copy(0, 232, 320, 8));
}

void tst_SitePictureLoader::hostileHeadersStayWithinMemory_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("progressive jpeg claiming 65500 x 65500")
        << withFrameSize(encode(QImage(64, 64, QImage::Format_Grayscale8), "jpeg", true), 65500, 65500);
    QTest::newRow("progressive colour jpeg claiming 15000 x 15000")
        << withFrameSize(encode(noise(QSize(200, 200)), "jpeg", true), 15000, 15000);
    QTest::newRow("baseline jpeg claiming 65500 x 65500")
        << withFrameSize(encode(stripes(QSize(64, 64)), "jpeg"), 65500, 65500);
    QTest::newRow("bmp claiming 11000 x 11000") << bmpHeaderOnly(11000, 11000) + QByteArray(1000, '\x7f');
}

void tst_SitePictureLoader::hostileHeadersStayWithinMemory()
{
#ifdef CAMSITE_ASAN
    QSKIP("AddressSanitizer reserves more address space than the limit");
#else
    QFETCH(QByteArray, data);
    // Decoded in a child limited to 1 GB of address space: an allocation past
    // the budget ends it with a signal or bad_alloc instead of an answer.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        rlimit limit{ 1024ULL * 1024 * 1024, 1024ULL * 1024 * 1024 };
        setrlimit(RLIMIT_AS, &limit);
        const SitePictureLoader::Result result = SitePictureLoader::load(data);
        _exit(result.status == SitePictureLoader::Refused || result.status == SitePictureLoader::Damaged ? 0 : 3);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "the decoder ran out of memory");
    QCOMPARE(WEXITSTATUS(status), 0);
#endif
}

void tst_SitePictureLoader::pathAndBytesAgree()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray jpeg = encode(stripes(QSize(100, 80)), "jpeg");
    // A JPEG named as a PNG is still a JPEG.
    const QString path = dir.filePath(QStringLiteral("site.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(jpeg.left(jpeg.size() / 2));
    file.close();

    const SitePictureLoader::Result fromPath = SitePictureLoader::load(path);
    const SitePictureLoader::Result fromBytes = SitePictureLoader::load(jpeg.left(jpeg.size() / 2));
    QCOMPARE(int(fromPath.status), int(SitePictureLoader::Damaged));
    QCOMPARE(int(fromBytes.status), int(SitePictureLoader::Damaged));
    QCOMPARE(fromPath.image, fromBytes.image);

    const SitePictureLoader::Result missing = SitePictureLoader::load(dir.filePath(QStringLiteral("none.png")));
    QCOMPARE(int(missing.status), int(SitePictureLoader::Refused));
    QCOMPARE(missing.messageEntry, TextPictureUnreadable);
}

// The full-size files of tools/hostile/make-hostile-files.py, when
// CAMSITE_HOSTILE_DIR names their folder: each is answered, with the time.
void tst_SitePictureLoader::hostileFilesByHand()
{
    const QString dir = qEnvironmentVariable("CAMSITE_HOSTILE_DIR");
    if (dir.isEmpty())
        QSKIP("CAMSITE_HOSTILE_DIR not set");
    for (const char *name : {"scans-1000.jpg", "scans-20000.jpg", "cut-jfif-2.01.jpg", "cut-stray-byte.jpg",
                             "rle-8000-data-missing.bmp", "text-chunks.png"}) {
        QElapsedTimer clock;
        clock.start();
        const SitePictureLoader::Result result = SitePictureLoader::load(dir + QLatin1Char('/') + QLatin1String(name));
        qInfo("%s: status %d, message %d, %lld ms", name, int(result.status), result.messageEntry,
              clock.elapsed());
        QVERIFY(result.status == SitePictureLoader::Refused || result.status == SitePictureLoader::Damaged
                || QByteArray(name) == "text-chunks.png");
    }
}

QTEST_GUILESS_MAIN(tst_SitePictureLoader)
#include "tst_sitepictureloader.moc"
