// SPDX-License-Identifier: GPL-3.0-or-later
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

// camsite-calc end to end: 100,000 generated cases through the built
// program, timed from start to exit, as a planner's script would run it.
class bench_CamsiteCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void visibleJson();
    void visibleCsv();
    void thermalJson();

private:
    void runProgram(const QStringList &args, const QByteArray &input, int cases, const char *what);

    QString m_program;
    // The inputs are built once in initTestCase, so the time to generate them stays out of the
    // measured runs.
    QByteArray m_visibleJson;
    QByteArray m_visibleCsv;
    QByteArray m_thermalJson;
};

namespace {
// Sets both how many cases are generated and how many output lines runProgram expects, so the two
// cannot drift apart.
constexpr int Cases = 100000;
}

void bench_CamsiteCalc::initTestCase()
{
    m_program = QStringLiteral(CAMSITE_BIN_DIR "/camsite-calc");
    // A skip inside initTestCase skips the benchmarks as well, so a build without the program
    // reports a skip rather than a failure.
    if (!QFile::exists(m_program))
        QSKIP("camsite-calc has not been built");
    if (!QFile::exists(QStringLiteral(CAMSITE_BIN_DIR "/language/ENU.xml")))
        QSKIP("no language/ENU.xml beside camsite-calc");

    // Realistic sites: all three camera types, the four sensor formats, a
    // spread of lenses, tilts and heights, so every branch of the engine runs.
    QRandomGenerator rng(20240601);
    // The inch mark is written as two single quotes, which need no escaping inside a JSON string
    // or a CSV field.
    const char *formats[] = { "1/3''", "1/2.8''", "1/2.7''", "1/1.8''" };
    m_visibleCsv = "modelType,pitchAngle,horizontalAngle,focalLength,sensorFormat,poleHeight,"
                   "targetHeight,captureDistance,plateType,resolutionWidth,resolutionHeight,"
                   "minPixels,maxPixels,laneCount,laneWidth,sideMount\n";
    // The fixed seed repeats the same cases in every run. Adding, removing or reordering a draw
    // shifts the values of all later cases, and timings then no longer compare with earlier ones.
    for (int i = 0; i < Cases; ++i) {
        const int type = 1 + i % 3;
        // Tenths of a degree from 1.0 to 40.9, as bounded(400) gives at most 399.
        const double pitch = 1 + rng.bounded(400) / 10.0;
        const double focal = 2.8 + rng.bounded(4700) / 100.0;
        const char *format = formats[rng.bounded(4)];
        const double pole = 1 + rng.bounded(1100) / 100.0;
        const double capture = 5 + rng.bounded(750) / 10.0;
        const int plate = 1 + int(rng.bounded(3));
        // Only type 2 can be side mounted, about one case in four. The && means the other types
        // make no draw here, and pan is drawn only for a side mount and is otherwise 0.
        const bool side = type == 2 && rng.bounded(4) == 0;
        const double pan = side ? rng.bounded(300) / 10.0 : 0.0;
        m_visibleJson += QStringLiteral(
            "{\"modelType\":%1,\"pitchAngle\":%2,\"horizontalAngle\":%3,\"focalLength\":%4,"
            "\"sensorFormat\":\"%5\",\"poleHeight\":%6,\"targetHeight\":1.6,\"captureDistance\":%7,"
            "\"plateType\":%8,\"resolutionWidth\":1920,\"resolutionHeight\":1080,\"minPixels\":120,"
            "\"maxPixels\":320,\"laneCount\":2,\"laneWidth\":3.5,\"sideMount\":%9}\n")
            .arg(type).arg(pitch).arg(pan).arg(focal).arg(QLatin1String(format)).arg(pole)
            .arg(capture).arg(plate).arg(side ? QStringLiteral("true") : QStringLiteral("false"))
            .toUtf8();
        // The same values as the JSON line, in the column order of the header above. The side
        // mount is written as 1 or 0 here and as true or false in the JSON.
        m_visibleCsv += QStringLiteral("%1,%2,%3,%4,%5,%6,1.6,%7,%8,1920,1080,120,320,2,3.5,%9\n")
            .arg(type).arg(pitch).arg(pan).arg(focal).arg(QLatin1String(format)).arg(pole)
            .arg(capture).arg(plate).arg(side ? 1 : 0)
            .toUtf8();

        // Lens, mode and target repeat together every six cases: case 4 has the 3.2mm model, mode
        // 1 and target 1, and so does case 10.
        const bool tele = i % 2;
        m_thermalJson += QStringLiteral(
            "{\"model\":\"%1\",\"pixelSize\":12,\"pitchAngle\":%2,\"installHeight\":%3,\"mode\":%4,"
            "\"detectionTarget\":%5,\"firePointWidth\":1,\"firePointHeight\":1,\"targetWidth\":0.5,"
            "\"targetHeight\":1.8}\n")
            .arg(tele ? QStringLiteral("256*192@7mm") : QStringLiteral("256*192@3.2mm"))
            .arg(rng.bounded(450) / 10.0).arg(1 + rng.bounded(2000) / 100.0)
            .arg(i % 3).arg((i / 3) % 2)
            .toUtf8();
    }
}

void bench_CamsiteCalc::runProgram(const QStringList &args, const QByteArray &input, int cases,
                                   const char *what)
{
    qint64 nsecs = 0;
    int runs = 0;
    // Each pass starts a new process, so launch and exit count towards the time. Closing the write
    // channel gives the program its end of input, and the wait also moves the queued input and
    // output through the pipes. The exit code and line count are checked after the clock is read;
    // CSV output must have one line more, for its header.
    QBENCHMARK {
        QProcess p;
        QElapsedTimer timer;
        timer.start();
        p.start(m_program, args);
        QVERIFY(p.waitForStarted());
        p.write(input);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(120000));
        nsecs += timer.nsecsElapsed();
        ++runs;
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput().count('\n'), cases + (args.contains("--csv") ? 1 : 0));
    }
    // The mean over the passes of this call. The rate counts cases, not the CSV header: 100,000
    // cases in 0.5 s would give 200,000 lines per second.
    const double seconds = nsecs / 1e9 / runs;
    qInfo("camsite-calc %s: %d cases, %.3f s, %.0f lines per second", what, cases, seconds,
          cases / seconds);
}

void bench_CamsiteCalc::visibleJson()
{
    runProgram({ "visible" }, m_visibleJson, Cases, "visible JSON");
}

// The "--csv" argument also makes runProgram expect the extra header line.
void bench_CamsiteCalc::visibleCsv()
{
    runProgram({ "--csv", "visible" }, m_visibleCsv, Cases, "visible CSV");
}

void bench_CamsiteCalc::thermalJson()
{
    runProgram({ "thermal" }, m_thermalJson, Cases, "thermal JSON");
}

QTEST_GUILESS_MAIN(bench_CamsiteCalc)
#include "bench_camsitecalc.moc"
