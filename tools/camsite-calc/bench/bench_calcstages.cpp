// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchCalculator.h"
#include "CalculationCase.h"
#include "JsonLineParser.h"
#include "ResultWriter.h"
#include "VisibleCase.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QtTest>

#include <string>
#include <vector>

// Where camsite-calc spends its time: reading the JSON, computing, writing
// the results, and all of it in-process without the pipe.
class bench_CalcStages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, ahead of the others, so every benchmark finds the input ready.
    void initTestCase();
    void parseJson();
    void computeVisible();
    void writeResults();
    void wholeRunInProcess();

private:
    // Declared outside the slots section because Qt Test would run a private slot without
    // parameters as a test, and this is only a helper.
    void rate(qint64 nsecs, qint64 cases, const char *what);

    // The same cases are held twice: one string per line for the stage benchmarks, and joined with
    // line ends in m_input for the whole run.
    std::vector<std::string> m_lines;
    QByteArray m_input;
};

namespace {
constexpr int Cases = 100000;
}

void bench_CalcStages::initTestCase()
{
    const char *formats[] = { "1/3''", "1/2.8''", "1/2.7''", "1/1.8''" };
    for (int i = 0; i < Cases; ++i) {
        // The fields cycle with different periods, so combinations vary without random numbers and
        // each run sees the same input. Case 0 has pitch 1.5 and focal length 3.25. The format
        // changes on every line, so the one-entry format cache of VisibleCase never hits here.
        const std::string line = "{\"modelType\":" + std::to_string(1 + i % 3)
            + ",\"pitchAngle\":" + std::to_string(1 + i % 40) + ".5,\"focalLength\":"
            + std::to_string(3 + i % 47) + ".25,\"sensorFormat\":\"" + formats[i % 4]
            + "\",\"poleHeight\":" + std::to_string(1 + i % 11)
            + ".5,\"targetHeight\":1.6,\"captureDistance\":" + std::to_string(5 + i % 70)
            + ",\"plateType\":" + std::to_string(1 + i % 3)
            + ",\"resolutionWidth\":1920,\"resolutionHeight\":1080,\"minPixels\":120,"
              "\"maxPixels\":320,\"laneCount\":2,\"laneWidth\":3.5,\"sideMount\":false}";
        m_lines.push_back(line);
        m_input += QByteArray::fromStdString(line) + '\n';
    }
}

void bench_CalcStages::rate(qint64 nsecs, qint64 cases, const char *what)
{
    // 200000 cases in 500000000 ns are 0.5 s, which gives 400000 per second.
    qInfo("%s: %.0f cases per second", what, cases / (nsecs / 1e9));
}

void bench_CalcStages::parseJson()
{
    JsonLineParser parser;
    QElapsedTimer timer;
    qint64 cases = 0;
    timer.start();
    // QBENCHMARK may repeat its body, so cases are counted inside it while the timer spans all
    // passes.
    QBENCHMARK {
        for (const std::string &line : m_lines)
            parser.parse(line);
        cases += Cases;
    }
    rate(timer.nsecsElapsed(), cases, "JSON parsing");
}

void bench_CalcStages::computeVisible()
{
    JsonLineParser parser;
    VisibleCase visible({});
    std::string problem;
    QElapsedTimer timer;
    qint64 cases = 0;
    qint64 spent = 0;
    QBENCHMARK {
        for (const std::string &line : m_lines) {
            parser.parse(line);
            visible.reset();
            for (int i = 0; i < parser.memberCount(); ++i)
                visible.set(visible.findInput(parser.member(i).key), parser.member(i).value, &problem);
            // Restarted for every case, so parsing and setting fields stay out of the figure; only
            // evaluate and the cost of reading the clock are summed in spent.
            timer.start();
            visible.evaluate();
            spent += timer.nsecsElapsed();
        }
        cases += Cases;
    }
    rate(spent, cases, "visible engine with result assembly");
}

void bench_CalcStages::writeResults()
{
    VisibleCase visible({});
    std::string problem;
    JsonLineParser parser;
    parser.parse(m_lines[2]);
    for (int i = 0; i < parser.memberCount(); ++i)
        visible.set(visible.findInput(parser.member(i).key), parser.member(i).value, &problem);
    // Evaluated once ahead of the timer, so the loop measures nothing but formatting the same row.
    visible.evaluate();
    const ResultWriter writer(visible.outputs());
    std::string out;
    QElapsedTimer timer;
    qint64 cases = 0;
    timer.start();
    QBENCHMARK {
        for (int i = 0; i < Cases; ++i) {
            writer.appendJsonRow(out, visible.results());
            // Keeps the buffer from growing with the number of cases.
            if (out.size() > 65536)
                out.clear();
        }
        cases += Cases;
    }
    rate(timer.nsecsElapsed(), cases, "JSON result writing");
}

void bench_CalcStages::wholeRunInProcess()
{
    // Without prepare() the error texts stay empty, which costs the same as
    // real ones.
    const BatchCalculator::Options options;
    // The time also covers building the calculator and opening the buffers on each pass.
    QElapsedTimer timer;
    qint64 cases = 0;
    timer.start();
    QBENCHMARK {
        BatchCalculator calc(options);
        QByteArray input = m_input;
        QByteArray output;
        QByteArray errors;
        QBuffer in(&input), out(&output), err(&errors);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        QCOMPARE(calc.run(&in, &out, &err), 0);
        cases += Cases;
    }
    rate(timer.nsecsElapsed(), cases, "whole visible run in-process");
}

// Runs the tests with a core application only, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(bench_CalcStages)
#include "bench_calcstages.moc"
