// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageEngine.h"

#include <QElapsedTimer>
#include <QVector>
#include <QtTest>

// Throughput of the visible-light geometry over a mix of plans like the ones
// the panel and the batch tool produce: all three working modes, side
// mounting, and plans that stop at the early checks or get cut to the view.
class bench_CoverageEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void computeMix();
    void computeShuffled();
    void casesPerSecond();

private:
    double rate(const QVector<sceneParam> &cases);

    QVector<sceneParam> m_cases;    // sweeps: neighbours share their optics
    QVector<sceneParam> m_shuffled; // every case with other optics than the last
    // Collects the results of every timed loop, so that the compiler cannot drop the calculations
    // as unused.
    double m_sink = 0;
};

// Builds 4 x 8 x 8 x 3 = 768 cases: sensor, lens, pitch and working mode. The other inputs are
// picked by the running index n, which varies them without multiplying the number of cases.
void bench_CoverageEngine::initTestCase()
{
    const double sensors[][2] = {{5.088, 2.862}, {5.568, 3.132}, {5.76, 3.24}, {7.68, 4.32}};
    const double focals[] = {2.8, 4, 6, 8, 12, 16, 25, 50};
    const double pitches[] = {0, 3, 8, 10, 15, 25, 35, 45};
    const int resolutions[] = {1920, 2560, 3840};
    const int pixelPairs[][2] = {{120, 320}, {80, 200}, {60, 150}, {300, 600}};

    int n = 0;
    for (const auto &sensor : sensors)
        for (double focal : focals)
            for (double pitch : pitches)
                for (int type = 1; type <= 3; ++type) {
                    sceneParam p;
                    p.modelType = type;
                    p.sensorWidth = sensor[0];
                    p.sensorHeight = sensor[1];
                    p.focalLength = focal;
                    p.pitchAngle = pitch;
                    // The working mode is the innermost loop, so n % 3 equals type - 1 and each
                    // mode keeps one width: 1920 for type 1, 2560 for type 2, 3840 for type 3.
                    p.resolutionWidth = resolutions[n % 3];
                    // Multiplying before dividing keeps the integer result exact: 1920 * 9 / 16 =
                    // 1080.
                    p.resolutionHeight = p.resolutionWidth * 9 / 16;
                    p.minPixels = pixelPairs[n % 4][0];
                    p.maxPixels = pixelPairs[n % 4][1];
                    p.plateType = 1 + n % 3;
                    p.poleHeight = 2.5 + (n % 7);
                    p.targetHeight = 1.6;
                    p.captureDistance = 10 + (n % 9) * 6;
                    p.laneCount = 1 + n % 4;
                    p.laneWidth = 3.75;
                    if (type == 2 && n % 3 == 0) {
                        p.sideMount = true;
                        p.horizontalAngle = 5 + (n % 9) * 5; // up to 45, some too wide
                    }
                    // Must come after poleHeight is set. Case 0 has a pole of 2.5, so its target
                    // becomes 3.5, higher than the camera.
                    if (type == 1 && n % 11 == 0)
                        p.targetHeight = p.poleHeight + 1; // stops early
                    if (type == 2 && n % 13 == 0)
                        p.poleHeight = 0; // stops early
                    m_cases << p;
                    ++n;
                }

    // Stride through the sweep so that no two neighbours share sensor and lens.
    const int stride = 3 * 8 * 3 + 1;
    // The step is 73, which shares no factor with 768, so the walk 0, 73, 146 and so on takes each
    // case exactly once before it returns to 0. One sensor and lens pair fills 24 cases in a row,
    // so a step of 73 always lands on another pair. Check both points again when a list above
    // changes length.
    for (int i = 0, k = 0; i < m_cases.size(); ++i, k = (k + stride) % m_cases.size())
        m_shuffled << m_cases.at(k);

    // An untimed pass that reports what the mix consists of, so a change in the share of cheap
    // early stops can be told from a change in speed.
    CoverageEngine engine;
    int early = 0, cut = 0, outside = 0;
    for (const sceneParam &p : qAsConst(m_cases)) {
        const CoverageResult &r = engine.compute(p);
        early += !r.computed;
        cut += r.errorEntry == 53;
        outside += r.computed && (r.errorEntry == 51 || r.errorEntry == 54);
    }
    qInfo("%d cases: %d stop early, %d cut to the view, %d outside the view", m_cases.size(), early,
          cut, outside);
}

// One measured iteration is a pass over all 768 cases. The engine is made outside the loop, so its
// construction is not measured and the same object serves every case.
void bench_CoverageEngine::computeMix()
{
    CoverageEngine engine;
    double sink = 0;
    QBENCHMARK {
        for (const sceneParam &p : qAsConst(m_cases))
            sink += engine.compute(p).L3;
    }
    m_sink += sink;
}

// The same cases as computeMix in another order, so a difference between the two results comes
// from the order alone.
void bench_CoverageEngine::computeShuffled()
{
    CoverageEngine engine;
    double sink = 0;
    QBENCHMARK {
        for (const sceneParam &p : qAsConst(m_shuffled))
            sink += engine.compute(p).L3;
    }
    m_sink += sink;
}

// Repeats the whole list for at least two seconds and returns cases per second. An empty list
// gives 0.
double bench_CoverageEngine::rate(const QVector<sceneParam> &cases)
{
    CoverageEngine engine;
    double sink = 0;
    qint64 count = 0;
    QElapsedTimer timer;
    timer.start();
    do {
        // A hundred rounds between looks at the clock, 76,800 cases for the full list, keep the
        // cost of reading the timer negligible.
        for (int round = 0; round < 100; ++round)
            for (const sceneParam &p : cases)
                sink += engine.compute(p).L3;
        count += qint64(cases.size()) * 100;
    } while (timer.elapsed() < 2000);
    m_sink += sink;
    // The time is read again after the loop, so the part of the last batch that ran past two
    // seconds is counted along with its cases.
    return count / (timer.nsecsElapsed() / 1e9);
}

void bench_CoverageEngine::casesPerSecond()
{
    const double sweep = rate(m_cases);
    const double shuffled = rate(m_shuffled);
    // Printing m_sink makes the sums an observable result. The number of rounds depends on speed,
    // so the checksum can differ between runs and is no test of correctness.
    qInfo("%.2f million cases per second in sweeps, %.2f million with the optics changing every "
          "case (checksum %g)",
          sweep / 1e6, shuffled / 1e6, m_sink);
}

QTEST_APPLESS_MAIN(bench_CoverageEngine)
#include "bench_coverageengine.moc"
