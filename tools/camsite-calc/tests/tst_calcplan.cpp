// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanFixture.h"
#include "PlanWriter.h"
#include "ThermalRangeCalculator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Starts camsite-calc on saved plans and checks what it reports for each camera as JSON lines, CSV
// and GeoJSON, along with its refusal of bad arguments. Plans come from PlanFixture, are altered
// where a test needs it, saved by PlanWriter and passed by path through calc(), which returns the
// exit code and both streams. Expected values come from the in-process range calculator, from a
// second run of the program on a single case, or from plain geometry. The tests share one
// temporary directory and use separate file names in it.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Can also feed the program's standard input, which the "visible" command reads its case from. As
// the exit code starts at -1, a failed start, a timeout of 30 seconds or a crash cannot pass for a
// normal exit.
Run calc(const QStringList &arguments, const QByteArray &input = QByteArray())
{
    QProcess p;
    p.start(QStringLiteral(CAMSITE_BIN_DIR "/camsite-calc"), arguments);
    if (!input.isEmpty())
        p.write(input);
    // Closes the input once the pending data is written, and also when there is none. A program
    // reading to the end of its input would otherwise wait until the timeout.
    p.closeWriteChannel();
    Run r;
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

// "camsite-calc plan": the cameras of a saved plan for other tools.
class tst_CalcPlan : public QObject
{
    Q_OBJECT

private slots:
    void jsonLinesListEveryCamera();
    void csvHasHeadingAndRows();
    void visibleCamerasUnderTheCaseKeys();
    void visibleFootprintsInGeoJson();
    void badInput_data();
    void badInput();

private:
    // Lives as long as the test object, so a file written by badInput_data() is still there when
    // badInput() runs.
    QTemporaryDir m_dir;
};

void tst_CalcPlan::jsonLinesListEveryCamera()
{
    const QString path = m_dir.filePath(QStringLiteral("site.camplan"));
    const PlanData plan = PlanFixture::plan();
    QVERIFY(PlanWriter::write(plan, path));
    const Run r = calc({QStringLiteral("plan"), path});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.err.isEmpty());
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.size(), plan.cameras.size());
    for (int i = 0; i < lines.size(); ++i) {
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(lines.at(i), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        ipcInfo expected = plan.cameras.at(i).info;
        // Works on a copy, filling in the distances from the camera's settings just as the program
        // should have done after loading the plan.
        ThermalRangeCalculator::calculate(expected);
        QCOMPARE(o.value("name").toString(), expected.name);
        QCOMPARE(o.value("number").toInt(), expected.number);
        QCOMPARE(o.value("x").toDouble(), plan.cameras.at(i).position.x());
        // Positions are given twice, in plan units and in metres. Here y keeps the plan's
        // direction, downwards, unlike in the GeoJSON.
        QCOMPARE(o.value("y_m").toDouble(), plan.cameras.at(i).position.y() * plan.metresPerPixel);
        QCOMPARE(o.value("direction_deg").toDouble(), expected.horizontalAngle);
        // QCOMPARE accepts a relative difference of about 1e-12, so the JSON has to carry the
        // numbers at nearly full precision.
        QCOMPARE(o.value("detection_m").toDouble(), expected.detectionDistance);
        QCOMPARE(o.value("coverage_m").toDouble(), expected.coverageDistance);
    }
}

void tst_CalcPlan::visibleCamerasUnderTheCaseKeys()
{
    // The fixture's second camera made a visible-light one at a gate.
    PlanData plan = PlanFixture::plan();
    // A reference into the camera list: adding or removing cameras while it is in use could leave
    // it dangling.
    PlanCamera &gate = plan.cameras[1];
    gate.kind = PlanCamera::Visible;
    gate.visible.use = VisibleCameraSettings::PlateCapture;
    gate.visible.focalLength = 10;
    gate.visible.poleHeight = 3.5;
    gate.visible.pitchAngle = 10;
    gate.visible.minPixels = 120;
    gate.visible.maxPixels = 320;
    const QString path = m_dir.filePath(QStringLiteral("mixed.camplan"));
    QVERIFY(PlanWriter::write(plan, path));
    const Run r = calc({QStringLiteral("plan"), path});
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    const QJsonObject thermal = QJsonDocument::fromJson(lines.at(0)).object();
    const QJsonObject visible = QJsonDocument::fromJson(lines.at(1)).object();
    QCOMPARE(thermal.value("kind").toString(), QStringLiteral("thermal"));
    // isNull() is false for a key that is absent, so this asks for the visible-light keys to be
    // present with a null value. Both kinds of camera thus share one set of keys.
    QVERIFY(thermal.value("L1").isNull() && thermal.value("focalLength").isNull());
    QCOMPARE(visible.value("kind").toString(), QStringLiteral("visible"));
    QCOMPARE(visible.value("mode").toString(), QStringLiteral("plate"));
    QVERIFY(visible.value("detection_m").isNull());

    // The same inputs as a visible-light case give the same figures under
    // the same keys.
    QJsonObject input;
    // The plan's line repeats the inputs of the camera, which lets them be copied straight into a
    // case for the "visible" command.
    for (const char *key : {"modelType", "sensorWidth", "sensorHeight", "focalLength", "resolutionWidth",
                            "resolutionHeight", "poleHeight", "pitchAngle", "targetHeight", "plateType",
                            "minPixels", "maxPixels", "captureDistance"})
        input.insert(QLatin1String(key), visible.value(QLatin1String(key)));
    // Compact JSON stays on one line, and the line break ends the case.
    const Run single = calc({QStringLiteral("visible")}, QJsonDocument(input).toJson(QJsonDocument::Compact) + '\n');
    QCOMPARE(single.exitCode, 0);
    const QJsonObject caseResult = QJsonDocument::fromJson(single.out.trimmed()).object();
    for (const char *key : {"L1", "W1", "L2", "W2", "L3", "W3", "L4", "W4"}) {
        QVERIFY2(!visible.value(QLatin1String(key)).isNull(), key);
        QCOMPARE(visible.value(QLatin1String(key)).toDouble(), caseResult.value(QLatin1String(key)).toDouble());
    }
    // The blind distance is the near edge of the footprint, and the far edge drawn is the longest
    // of its four distances, L4.
    QCOMPARE(visible.value("blind_m").toDouble(), visible.value("L1").toDouble());
    QCOMPARE(visible.value("far_drawn_m").toDouble(), visible.value("L4").toDouble());
    QVERIFY(visible.value("levels").toString().startsWith(QStringLiteral("Monitor 12.5 px/m to ")));
    QVERIFY(visible.value("levels").toString().endsWith(QStringLiteral("Inspect 1000 px/m not reached")));
}

void tst_CalcPlan::visibleFootprintsInGeoJson()
{
    PlanData plan = PlanFixture::plan();
    PlanCamera &gate = plan.cameras[1];
    gate.kind = PlanCamera::Visible;
    gate.visible.focalLength = 10;
    gate.visible.poleHeight = 3.5;
    gate.visible.pitchAngle = 10;
    const QString path = m_dir.filePath(QStringLiteral("geo.camplan"));
    QVERIFY(PlanWriter::write(plan, path));
    const Run r = calc({QStringLiteral("plan"), path, QStringLiteral("--geojson")});
    QCOMPARE(r.exitCode, 0);
    const QJsonArray features = QJsonDocument::fromJson(r.out).object().value("features").toArray();
    int footprints = 0, bands = 0;
    for (const QJsonValue &v : features) {
        const QJsonObject f = v.toObject();
        const QJsonObject p = f.value("properties").toObject();
        const QString kind = p.value("kind").toString();
        if (kind == QLatin1String("density_band"))
            ++bands;
        if (kind != QLatin1String("footprint"))
            continue;
        ++footprints;
        // The trapezoid of its edges and widths, by the shoelace formula.
        const QJsonArray ring = f.value("geometry").toObject().value("coordinates").toArray().at(0).toArray();
        QCOMPARE(ring.size(), 5);
        // The sum of cross products is twice the signed area, positive for a ring running
        // counter-clockwise with y up. As no absolute value is taken below, a ring listed
        // clockwise would fail.
        double twice = 0;
        for (int i = 0; i + 1 < ring.size(); ++i) {
            const QJsonArray a = ring.at(i).toArray(), b = ring.at(i + 1).toArray();
            twice += a.at(0).toDouble() * b.at(1).toDouble() - b.at(0).toDouble() * a.at(1).toDouble();
        }
        const double L1 = p.value("L1").toDouble(), W1 = p.value("W1").toDouble();
        const double L4 = p.value("L4").toDouble(), W4 = p.value("W4").toDouble();
        QVERIFY(L4 > L1 && L1 > 0);
        // Mean width times depth. With W1 = 4, W4 = 10, L1 = 5 and L4 = 25 it would be 7 * 20 =
        // 140. The area does not depend on where the camera stands or looks, so neither has to be
        // undone first.
        const double expected = (W1 + W4) / 2 * (L4 - L1);
        QVERIFY2(std::abs(twice / 2 - expected) < 1e-6 * expected,
                 qPrintable(QStringLiteral("%1 vs %2").arg(twice / 2).arg(expected)));
    }
    // The thermal camera of the plan must not give a footprint.
    QCOMPARE(footprints, 1);
    // Monitor to identify are reached, inspect is not.
    QCOMPARE(bands, 5);
}

void tst_CalcPlan::csvHasHeadingAndRows()
{
    PlanData plan = PlanFixture::plan();
    // A comma and quotes in one name call for both CSV rules: the field is put in quotes and the
    // quotes inside it are doubled.
    plan.cameras[0].info.name = QStringLiteral("Gate, \"north\"");
    // Not calibrated: no metres to give.
    plan.scaleSet = false;
    // Listing cameras works without a scale and still ends with 0, whereas --perimeter refuses
    // such a plan.
    plan.metresPerPixel = 0;
    const QString path = m_dir.filePath(QStringLiteral("csv.camplan"));
    QVERIFY(PlanWriter::write(plan, path));
    const Run r = calc({QStringLiteral("plan"), path, QStringLiteral("--csv")});
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 1 + plan.cameras.size());
    QVERIFY(lines.at(0).startsWith("number,name,model,x,y,x_m,y_m,direction_deg"));
    // After x and y come two empty fields for x_m and y_m; a 0 there would look like a real
    // position.
    QVERIFY(lines.at(1).startsWith("1,\"Gate, \"\"north\"\"\",256*192@7mm,10.5,-20.25,,,"));
}

void tst_CalcPlan::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    // A file with the right extension but the wrong content, so that the refusal has to come from
    // reading it.
    const QString notPlan = m_dir.filePath(QStringLiteral("notes.camplan"));
    QFile f(notPlan);
    f.open(QIODevice::WriteOnly);
    f.write("not a plan\n");
    f.close();
    QTest::newRow("not a plan") << QStringList{QStringLiteral("plan"), notPlan} << QByteArray("not a camera plan");
    QTest::newRow("missing file") << QStringList{QStringLiteral("plan"), m_dir.filePath(QStringLiteral("gone.camplan"))}
                                  << QByteArray("cannot be read");
    QTest::newRow("no file") << QStringList{QStringLiteral("plan")} << QByteArray("needs a plan file");
    // The file is no plan either, yet the message has to be about the extra argument.
    QTest::newRow("two files") << QStringList{QStringLiteral("plan"), notPlan, notPlan}
                               << QByteArray("unexpected argument");
}

void tst_CalcPlan::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const Run r = calc(arguments);
    // Each kind of bad input ends with 2, leaves standard output empty for whatever reads it, and
    // puts a message with the program's name in front on standard error.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(message), r.err.constData());
    QVERIFY(r.err.startsWith("camsite-calc: "));
}

QTEST_MAIN(tst_CalcPlan)
#include "tst_calcplan.moc"
