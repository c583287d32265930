// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageTable.h"
#include "Widget.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

// Start-up as the user waits for it: from nothing to a painted main window.
// In this process the window is built, shown and painted; the whole program
// is also started and left as soon as its window is up, which adds the
// process start, the application object, the language file and the exit.
class bench_Startup : public QObject
{
    Q_OBJECT

private slots:
    void firstPaintedWindow();
    void programStartToExit();
};

namespace {

// Notes the first paint of any widget of a window.
class FirstPaint : public QObject
{
public:
    qint64 at = -1;
    QElapsedTimer *clock = nullptr;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && at < 0)
            at = clock->nsecsElapsed();
        return false;
    }
};

} // namespace

void bench_Startup::firstPaintedWindow()
{
    QElapsedTimer clock;
    FirstPaint paint;
    paint.clock = &clock;
    clock.start();
    LanguageTable::load(QStringLiteral(CAMSITE_BIN_DIR "/language/ENU.xml"));
    QVERIFY(LanguageTable::count() >= 161);
    qApp->installEventFilter(&paint);
    {
        Widget w;
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(paint.at >= 0, 10000);
        qInfo("language file, main window built, shown and first painted: %.1f ms", paint.at / 1e6);
        QTest::setBenchmarkResult(paint.at / 1e6, QTest::WalltimeMilliseconds);
    }
    qApp->removeEventFilter(&paint);
}

void bench_Startup::programStartToExit()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    QVector<qint64> runs;
    for (int i = 0; i < 5; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("CAMSITE_STARTUP_CHECK"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        p.start(QStringLiteral(CAMSITE_BIN_DIR "/camSitePlanner"), QStringList());
        QVERIFY(p.waitForFinished(60000));
        runs << clock.nsecsElapsed();
        QCOMPARE(p.exitCode(), 0);
    }
    std::sort(runs.begin(), runs.end());
    qInfo("program start to exit with its window up: median %.1f ms, fastest %.1f ms of %d",
          runs[runs.size() / 2] / 1e6, runs.first() / 1e6, int(runs.size()));
    QTest::setBenchmarkResult(runs[runs.size() / 2] / 1e6, QTest::WalltimeMilliseconds);
}

QTEST_MAIN(bench_Startup)
#include "bench_startup.moc"
