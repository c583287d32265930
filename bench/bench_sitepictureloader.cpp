// SPDX-License-Identifier: GPL-3.0-or-later
#include "SitePictureLoader.h"

#include "PictureBytes.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QPainter>
#include <QtTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Hostile and large site pictures: how long the loader takes to answer and
// the most memory the process holds meanwhile. Each picture is loaded in a
// child of its own, so the peak is that picture's alone. The budget: an
// answer in well under a second, under 1 GB, for any file.
class bench_SitePictureLoader : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
};

namespace {

QImage photo(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // Tiles cover the whole image, the last ones clipped at its edges. The hue moves by 37 per
    // column and 11 per row, modulo 360, so neighbours differ: column 10 of row 0 gets 370 % 360 =
    // 10.
    for (int y = 0; y < size.height(); y += 64)
        for (int x = 0; x < size.width(); x += 64)
            p.fillRect(x, y, 64, 64, QColor::fromHsv((x / 64 * 37 + y / 64 * 11) % 360, 160, 200));
    return image;
}

} // namespace

void bench_SitePictureLoader::load_data()
{
    QTest::addColumn<QByteArray>("data");
    const QImage gray(64, 64, QImage::Format_Grayscale8);
    // At four bytes a pixel, 65500 x 65500 would need about 17 GB, though the picture encoded here
    // is only 64 x 64.
    QTest::newRow("294-byte progressive jpeg claiming 65500 x 65500")
        << withFrameSize(encode(gray, "jpeg", true), 65500, 65500);
    QTest::newRow("progressive colour jpeg claiming 15000 x 15000")
        << withFrameSize(encode(photo(QSize(640, 480)), "jpeg", true), 15000, 15000);
    QTest::newRow("baseline jpeg claiming 65500 x 65500")
        << withFrameSize(encode(photo(QSize(64, 64)), "jpeg"), 65500, 65500);
    // Keeps just the 54 bytes of file and info header, with no pixels after them. Width starts at
    // byte 18 and height at byte 22, both little-endian: 11000 is 0x2AF8, stored as F8 2A 00 00.
    QByteArray bmp = encode(QImage(4, 4, QImage::Format_RGB888), "bmp").left(54);
    for (int i = 0; i < 4; ++i) {
        bmp[18 + i] = char((11000 >> (8 * i)) & 0xFF);
        bmp[22 + i] = char((11000 >> (8 * i)) & 0xFF);
    }
    QTest::newRow("bmp header claiming 11000 x 11000") << bmp;
    const QByteArray large = encode(photo(QSize(9000, 6000)), "jpeg");
    QTest::newRow("9000 x 6000 jpeg") << large;
    QTest::newRow("first third of a 9000 x 6000 jpeg") << large.left(large.size() / 3);
    QTest::newRow("9000 x 6000 progressive jpeg") << encode(photo(QSize(9000, 6000)), "jpeg", true);
    QTest::newRow("9000 x 9000 png") << encode(photo(QSize(9000, 9000)), "png");
}

void bench_SitePictureLoader::load()
{
    QFETCH(QByteArray, data);
    int pipeFds[2];
    QVERIFY(pipe(pipeFds) == 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        close(pipeFds[0]);
        QElapsedTimer timer;
        timer.start();
        const SitePictureLoader::Result result = SitePictureLoader::load(data);
        const qint64 ms = timer.elapsed();
        // Three fields parted by spaces, such as "0 412 9000x6000"; the parent splits on the
        // spaces, so no field may contain one.
        const QByteArray line = QByteArray::number(int(result.status)) + ' ' + QByteArray::number(ms) + ' '
            + QByteArray::number(result.image.width()) + 'x' + QByteArray::number(result.image.height());
        (void)!write(pipeFds[1], line.constData(), size_t(line.size()));
        // Leaves without exit handlers or a flush of inherited output buffers, and keeps the child
        // from running on into the remaining rows.
        _exit(0);
    }
    // The parent's write end has to go before the read; while it stays open, a child that dies
    // without writing would leave read() waiting forever.
    close(pipeFds[1]);
    char buf[128] = {};
    const ssize_t n = read(pipeFds[0], buf, sizeof buf - 1);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, whereas RUSAGE_CHILDREN would give the largest
    // peak of all rows so far.
    QCOMPARE(wait4(child, &status, 0, &usage), child);
    QVERIFY(WIFEXITED(status) && n > 0);
    const QList<QByteArray> parts = QByteArray(buf, int(n)).split(' ');
    // Indexed by the status number the child sent, so the order must follow the loader's status
    // values.
    static const char *names[] = { "ok", "reduced", "damaged", "refused" };
    // Linux gives ru_maxrss in kilobytes, hence the division by 1024 for MB.
    qInfo("%-50s %-8s %6s ms  %-12s peak %5ld MB  (input %d bytes)", QTest::currentDataTag(),
          names[parts[0].toInt()], parts[1].constData(), parts[2].constData(), usage.ru_maxrss / 1024,
          int(data.size()));
}

QTEST_GUILESS_MAIN(bench_SitePictureLoader)
#include "bench_sitepictureloader.moc"
