// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalRangeCalculator.h"
#include "ipcInfo.h"

#include <QElapsedTimer>
#include <QtTest>

#include <vector>

// How many camera records per second the range calculator fills. The plan
// recalculates every camera on each refresh, so this bounds how many
// cameras a plan can hold before dragging one stutters.
class bench_ThermalCalculator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void calculateRecords();
    void calculateShared();

private:
    std::vector<ipcInfo> m_records;
};

void bench_ThermalCalculator::initTestCase()
{
    // A mix of both lenses, all three modes and tilts on both sides of the
    // half field, so every branch is taken.
    const int count = 10000;
    m_records.reserve(count);
    for (int i = 0; i < count; ++i) {
        ipcInfo c;
        const bool tele = i % 2;
        c.resolutionWidth = 256;
        c.resolutionHeight = 192;
        c.pixelSize = 12;
        c.focalLength = tele ? 7.0 : 3.2;
        c.horizontalFov = tele ? 24.8 : 56.0;
        c.verticalFov = tele ? 18.7 : 42.2;
        c.pitchAngle = (i % 45);
        c.installHeight = 1.0 + (i % 20);
        c.mode = i % 3;
        c.detectionTarget = (i / 3) % 2;
        c.firePointWidth = 0.5 + (i % 4) * 0.5;
        c.firePointHeight = 1.0;
        c.targetWidth = 0.5;
        c.targetHeight = 1.8;
        m_records.push_back(c);
    }
}

void bench_ThermalCalculator::calculateRecords()
{
    QElapsedTimer timer;
    qint64 cases = 0;
    timer.start();
    QBENCHMARK {
        for (ipcInfo &c : m_records)
            ThermalRangeCalculator::calculate(c);
        cases += qint64(m_records.size());
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    qInfo("thermal calculator, plain records: %.0f cases per second", cases / seconds);
}

void bench_ThermalCalculator::calculateShared()
{
    std::vector<QSharedPointer<ipcInfo>> shared;
    for (const ipcInfo &c : m_records)
        shared.push_back(QSharedPointer<ipcInfo>::create(c));
    ThermalRangeCalculator *calculator = ThermalRangeCalculator::instance();
    QElapsedTimer timer;
    qint64 cases = 0;
    timer.start();
    QBENCHMARK {
        for (const QSharedPointer<ipcInfo> &c : shared)
            calculator->calculate(c);
        cases += qint64(shared.size());
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    qInfo("thermal calculator, shared records: %.0f cases per second", cases / seconds);
}

QTEST_GUILESS_MAIN(bench_ThermalCalculator)
#include "bench_thermalcalculator.moc"
