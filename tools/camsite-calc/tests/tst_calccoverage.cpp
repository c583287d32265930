// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageAnalysis.h"
#include "CoveragePlanInput.h"
#include "CoverageReference.h"
#include "PlanFixture.h"
#include "PlanReader.h"
#include "PlanWriter.h"
#include "ThermalRangeCalculator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// "camsite-calc plan FILE --coverage" and "--geojson" on the example plan:
// the figures of every area and level, checked against a brute-force
// sampling of the same plan and, for the GeoJSON, by an independent reader.
namespace {

const QString Example = QStringLiteral(CAMSITE_SOURCE_DIR "/examples/Depot.camplan");

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run calc(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(CAMSITE_BIN_DIR "/camsite-calc"), arguments);
    Run r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The example as the coverage sees it, read the way camsite-calc reads it.
CoveragePlanInput exampleInput()
{
    const PlanReader::Result r = PlanReader::read(Example, 0);
    QList<PlanCamera> cameras = r.plan.cameras;
    for (PlanCamera &c : cameras)
        ThermalRangeCalculator::calculate(c.info);
    const QList<PlanShape> shapes = r.plan.shapes();
    return CoveragePlanInput::build(cameras, shapes, r.plan.metresPerPixel);
}

} // namespace

class tst_CalcCoverage : public QObject
{
    Q_OBJECT

private slots:
    void exampleIsARealisticSite();
    void figuresOfEveryAreaAndLevel();
    void figuresAgreeWithSampling_data();
    void figuresAgreeWithSampling();
    void csvHasHeadingAndRows();
    void geoJsonReadsBackInAnotherReader();
    void badInput_data();
    void badInput();

private:
    QTemporaryDir m_dir;
};

void tst_CalcCoverage::exampleIsARealisticSite()
{
    const PlanReader::Result r = PlanReader::read(Example, 0);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QVERIFY(r.plan.cameras.size() >= 20);
    const CoveragePlanInput in = exampleInput();
    QVERIFY(in.areas.size() >= 5);
    int buildings = 0, fences = 0;
    for (const VisibilityObstacle &o : in.obstacles) {
        buildings += o.closed && o.fullHeight ? 1 : 0;
        fences += !o.closed && !o.fullHeight ? 1 : 0;
    }
    QVERIFY(buildings >= 4);
    QVERIFY(fences >= 6);
    QVERIFY(!r.plan.picture.data.isEmpty());
}

void tst_CalcCoverage::figuresOfEveryAreaAndLevel()
{
    const Run r = calc({QStringLiteral("plan"), Example, QStringLiteral("--coverage")});
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    const CoveragePlanInput in = exampleInput();
    QCOMPARE(lines.size(), in.areas.size() * VisibilityLevelCount);
    const QStringList levels{"fire", "detection", "recognition", "identification", "target"};
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines[i]).object();
        QCOMPARE(o.value("area").toInt(), i / VisibilityLevelCount + 1);
        QCOMPARE(o.value("name").toString(), in.areaSources[i / VisibilityLevelCount].name);
        QCOMPARE(o.value("level").toString(), levels[i % VisibilityLevelCount]);
        const double ground = o.value("ground_m2").toDouble(), covered = o.value("covered_m2").toDouble();
        QVERIFY(ground > 0);
        QVERIFY(covered >= 0 && covered <= ground);
        QVERIFY(o.value("multiple_m2").toDouble() <= covered);
        QVERIFY(qAbs(o.value("uncovered_m2").toDouble() - (ground - covered)) < 1e-6);
        QVERIFY(qAbs(o.value("covered_pct").toDouble() - 100 * covered / ground) < 1e-9);
    }
    // The whole site's ground is the fenced 300 m x 200 m less its buildings
    // and containers: 60,000 - 4,800 - 2,400 - 660 - 375 - 36 - 8 x 29.28.
    const QJsonObject whole = QJsonDocument::fromJson(lines[0]).object();
    QCOMPARE(whole.value("name").toString(), QStringLiteral("Whole site"));
    QVERIFY(qAbs(whole.value("ground_m2").toDouble() - 51494.76) < 1e-6);
}

void tst_CalcCoverage::figuresAgreeWithSampling_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("level");
    QTest::newRow("main gate, detection") << 4 << int(VisibilityLevel::Detection);
    QTest::newRow("container stack, fire") << 2 << int(VisibilityLevel::Fire);
    QTest::newRow("car park, recognition") << 3 << int(VisibilityLevel::Recognition);
    QTest::newRow("rear gate, detection") << 5 << int(VisibilityLevel::Detection);
}

void tst_CalcCoverage::figuresAgreeWithSampling()
{
    QFETCH(int, area);
    QFETCH(int, level);
    const CoveragePlanInput in = exampleInput();
    CoverageAnalysis analysis;
    analysis.setObstacles(in.obstacles);
    analysis.setCameras(in.cameras);
    analysis.setAreas(in.areas);
    analysis.run();
    const CoverageFigures &f = analysis.figures(area, levelAt(level));
    const CoverageReference::Counts ref = CoverageReference::areaCounts(
        in.areas[size_t(area)].polygon, in.cameras, levelAt(level), in.obstacles, 4e5);
    const double tolerance = 0.005 * ref.ground;
    QVERIFY2(qAbs(f.ground - ref.ground) <= tolerance, qPrintable(QString::number(f.ground)));
    QVERIFY2(qAbs(f.covered - ref.covered) <= tolerance,
             qPrintable(QStringLiteral("%1 against %2").arg(f.covered).arg(ref.covered)));
    QVERIFY2(qAbs(f.multiple - ref.multiple) <= tolerance,
             qPrintable(QStringLiteral("%1 against %2").arg(f.multiple).arg(ref.multiple)));
}

void tst_CalcCoverage::csvHasHeadingAndRows()
{
    const Run r = calc({QStringLiteral("plan"), Example, QStringLiteral("--coverage"), QStringLiteral("--csv")});
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.first(), QByteArray("area,name,level,ground_m2,covered_m2,covered_pct,multiple_m2,uncovered_m2"));
    QCOMPARE(lines.size(), 1 + exampleInput().areas.size() * VisibilityLevelCount);
    QVERIFY(lines[1].startsWith("1,Whole site,fire,51494.76,"));
}

void tst_CalcCoverage::geoJsonReadsBackInAnotherReader()
{
    const Run r = calc({QStringLiteral("plan"), Example, QStringLiteral("--geojson")});
    QCOMPARE(r.exitCode, 0);
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(r.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(doc.value("type").toString(), QStringLiteral("FeatureCollection"));
    QCOMPARE(doc.value("units").toString(), QStringLiteral("m"));
    QVERIFY(doc.value("axes").toString().contains(QLatin1String("y up")));
    QHash<QString, int> kinds;
    for (const QJsonValue &f : doc.value("features").toArray())
        ++kinds[f.toObject().value("properties").toObject().value("kind").toString()];
    const CoveragePlanInput in = exampleInput();
    QCOMPARE(kinds.value("camera"), int(in.cameras.size()));
    QCOMPARE(kinds.value("obstacle"), int(in.obstacles.size()));
    QCOMPARE(kinds.value("area"), int(in.areas.size()));
    QVERIFY(kinds.value("visible") >= int(in.cameras.size()));
    QVERIFY(kinds.value("uncovered") > 0);

    // A GIS library reads every geometry as valid, finds each visible
    // region's area as stated, and from the regions alone the covered
    // ground of every area that --coverage gives.
    const QString path = m_dir.filePath(QStringLiteral("depot.geojson"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(r.out);
    f.close();
    const Run figures = calc({QStringLiteral("plan"), Example, QStringLiteral("--coverage")});
    const QString figuresPath = m_dir.filePath(QStringLiteral("depot.jsonl"));
    QFile g(figuresPath);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write(figures.out);
    g.close();
    const char *script = R"(
import json, sys
from shapely.geometry import shape
from shapely.ops import unary_union
d = json.load(open(sys.argv[1]))
rows = [json.loads(l) for l in open(sys.argv[2])]
feats = d['features']
assert all(shape(f['geometry']).is_valid for f in feats), 'invalid geometry'
for f in feats:
    p = f['properties']
    if p['kind'] == 'visible':
        a = shape(f['geometry']).area
        assert abs(a - p['area_m2']) <= 1e-6 * max(1.0, a), p
solid = unary_union([shape(f['geometry']) for f in feats
                     if f['properties']['kind'] == 'obstacle' and f['geometry']['type'] == 'Polygon'])
for row in rows:
    area = [f for f in feats if f['properties']['kind'] == 'area' and f['properties']['number'] == row['area']][0]
    ground = shape(area['geometry']).difference(solid)
    seen = [shape(f['geometry']) for f in feats if f['properties']['kind'] == 'visible' and f['properties']['level'] == row['level']]
    covered = ground.intersection(unary_union(seen)).area if seen else 0.0
    assert abs(ground.area - row['ground_m2']) <= 1e-6 * ground.area, (row, ground.area)
    assert abs(covered - row['covered_m2']) <= 1e-6 * ground.area + 1e-6, (row, covered)
print('ok', len(rows))
)";
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path, figuresPath});
    QVERIFY(py.waitForFinished(120000));
    const QByteArray said = py.readAllStandardOutput() + py.readAllStandardError();
    QVERIFY2(py.exitCode() == 0 && said.startsWith("ok"), said.constData());
}

void tst_CalcCoverage::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    PlanData unscaled = PlanFixture::plan();
    unscaled.scaleSet = false;
    unscaled.metresPerPixel = 0;
    const QString noScale = m_dir.filePath(QStringLiteral("noscale.camplan"));
    QVERIFY(PlanWriter::write(unscaled, noScale));
    QTest::newRow("plan without a scale") << QStringList{"plan", noScale, "--coverage"} << QByteArray("has no scale");
    QTest::newRow("missing file") << QStringList{"plan", m_dir.filePath("gone.camplan"), "--geojson"}
                                  << QByteArray("cannot be read");
    QTest::newRow("geojson as csv") << QStringList{"plan", Example, "--geojson", "--csv"}
                                    << QByteArray("--geojson goes alone");
}

void tst_CalcCoverage::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const Run r = calc(arguments);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(message), r.err.constData());
}

QTEST_MAIN(tst_CalcCoverage)
#include "tst_calccoverage.moc"
