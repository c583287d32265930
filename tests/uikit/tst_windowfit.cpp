// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFit.h"

#include <QtTest>

// Checks how a window gets its first size on a screen and whether a saved position can be used
// again. Both functions under test are static and work on plain numbers, so the tests need neither
// a window nor a real screen. Each table slot feeds the slot it is named after, and each call
// passes a design size of 1280 x 720. The rectangles are the part of the screen left free for
// windows, which may start away from 0,0 on a second screen.
class tst_WindowFit : public QObject
{
    Q_OBJECT

private slots:
    void forScreen_data();
    void forScreen();
    void restored_data();
    void restored();
};

void tst_WindowFit::forScreen_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("maximise");

    // Where the scaled design size fits, the window gets 85 % of each side but not less than the
    // minimum: 1920 x 1040 gives 1632 x 884. On 1366 x 728 that share would be about 1161 x 618,
    // so the design size wins.
    const QSize base(1280, 720);
    // A good share of the screen, more than the design size.
    QTest::newRow("factor 1, full HD") << 1.0 << QRect(0, 0, 1920, 1040) << base << QSize(1632, 884) << false;
    // 1280 x 720 logical at 1.5 is the whole 1920 x 1080 screen.
    QTest::newRow("factor 1.5, full HD, no task bar")
        << 1.5 << QRect(0, 0, 1920, 1080) << QSize(1920, 1080) << QSize(1920, 1080) << false;
    // Needs 1080 rows but has 1040, so the minimum is cut to the free area and the window is
    // maximised. An exact fit, as in the row before, is not.
    QTest::newRow("factor 1.5, full HD with task bar")
        << 1.5 << QRect(0, 0, 1920, 1040) << QSize(1920, 1040) << QSize(1920, 1040) << true;
    QTest::newRow("factor 2, 4K") << 2.0 << QRect(0, 40, 3840, 2120) << QSize(2560, 1440)
                                  << QSize(3264, 1802) << false;
    QTest::newRow("factor 1, small laptop")
        << 1.0 << QRect(0, 0, 1366, 728) << base << base << false;
    // Each side of the minimum is cut on its own: the width drops to 1024 while the height stays
    // 720. The size becomes the whole free area.
    QTest::newRow("factor 1, too small")
        << 1.0 << QRect(0, 0, 1024, 740) << QSize(1024, 720) << QSize(1024, 740) << true;
    QTest::newRow("second screen") << 2.0 << QRect(1920, 0, 3840, 2160) << QSize(2560, 1440)
                                   << QSize(3264, 1836) << false;
    QTest::newRow("factor 1, 4K") << 1.0 << QRect(0, 0, 3840, 2160) << base << QSize(3264, 1836) << false;
    // With a null rectangle there is nothing to fit to, so the scaled design size is used uncut.
    QTest::newRow("no screen known") << 1.5 << QRect() << QSize(1920, 1080) << QSize(1920, 1080)
                                     << false;
    // A factor of 0 counts as 1; multiplying by it would give an empty window.
    QTest::newRow("no factor yet") << 0.0 << QRect(0, 0, 1920, 1080) << base << QSize(1632, 918) << false;
}

void tst_WindowFit::forScreen()
{
    QFETCH(double, scale);
    QFETCH(QRect, available);
    QFETCH(QSize, minimum);
    QFETCH(QSize, size);
    QFETCH(bool, maximise);

    const WindowFit fit = WindowFit::forScreen(QSize(1280, 720), scale, available);
    QCOMPARE(fit.minimum, minimum);
    QCOMPARE(fit.size, size);
    QCOMPARE(fit.maximise, maximise);
}

void tst_WindowFit::restored_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("result");
    const QRect screen(0, 0, 1920, 1040);
    QTest::newRow("as left") << QRect(100, 50, 1400, 800) << screen << QRect(100, 50, 1400, 800);
    // Moved, not shrunk: 1920 - 1400 = 520 and 1040 - 800 = 240.
    QTest::newRow("reaching past the right") << QRect(1000, 300, 1400, 800) << screen << QRect(520, 240, 1400, 800);
    QTest::newRow("above the top") << QRect(-50, -30, 1400, 800) << screen << QRect(0, 0, 1400, 800);
    QTest::newRow("second screen") << QRect(2000, 100, 1400, 800) << QRect(1920, 0, 2560, 1400)
                                   << QRect(2000, 100, 1400, 800);
    // The saved left edge, 2000, lies past this screen's right edge at 1920, so nothing overlaps.
    // The null result tells the caller to choose a fresh position.
    QTest::newRow("screen gone") << QRect(2000, 100, 1400, 800) << screen << QRect();
    QTest::newRow("larger than the screen") << QRect(0, 0, 2560, 1400) << screen << QRect();
    QTest::newRow("below the design size") << QRect(0, 0, 800, 500) << screen << QRect();
    QTest::newRow("nothing saved") << QRect() << screen << QRect();
}

void tst_WindowFit::restored()
{
    QFETCH(QRect, saved);
    QFETCH(QRect, available);
    QFETCH(QRect, result);
    QCOMPARE(WindowFit::restored(saved, QSize(1280, 720), available), result);
}

QTEST_APPLESS_MAIN(tst_WindowFit)
#include "tst_windowfit.moc"
