// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageAnalysis.h"
#include "CoveragePlanInput.h"
#include "CoverageReference.h"
#include "PlanFixture.h"
#include "PlanReader.h"
#include "PlanWriter.h"
#include "ThermalRangeCalculator.h"
#include "VisibleFootprint.h"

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

// These tests compare independent results on one example plan and on small plans built here. Most
// run the camsite-calc program through calc() and check its exit code and printed text, while
// exampleInput() rebuilds the same coverage input in-process to give the expected areas, cameras
// and obstacles. The sampling test runs CoverageAnalysis directly against a reference, and two
// tests hand the GeoJSON to a Python script that recomputes the geometry. Both paths come from
// build macros, which must be string literals because they are joined to the text beside them.
const QString Example = QStringLiteral(CAMSITE_SOURCE_DIR "/examples/Depot.camplan");

struct Run
{
    // Stays -1 unless the program finishes normally, so a failed start, a timeout or a crash
    // cannot pass for an expected exit code such as 0 or 2.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the program ends, for at most 60 seconds. If it does not start or finish in time,
// the untouched Run comes back with -1 and empty output, so the caller's exit code check fails.
Run calc(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(CAMSITE_BIN_DIR "/camsite-calc"), arguments);
    Run r;
    if (!p.waitForFinished(60000))
        return r;
    // After a crash exitCode() has no meaning, so the exit status is asked first.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as failure too. The file is closed, and so flushed, when f goes out of
    // scope, so a process started afterwards finds all the bytes.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The example as the coverage sees it, read the way camsite-calc reads it.
CoveragePlanInput exampleInput()
{
    const PlanReader::Result r = PlanReader::read(Example, 0);
    // A copy, because the loop fills in each camera's record while the plan that was read stays
    // const.
    QList<PlanCamera> cameras = r.plan.cameras;
    // Each kind of camera has its own calculation for the figures in info. This has to come before
    // build(), which is handed the finished cameras.
    for (PlanCamera &c : cameras) {
        if (c.kind == PlanCamera::Visible)
            VisibleFootprint::compute(c.visible, r.plan.densityLevels).fillRecord(c.info, c.visible);
        else
            ThermalRangeCalculator::calculate(c.info);
    }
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
    // Qt Test runs the private slots in the order declared here. A slot ending in _data is not a
    // test itself: it supplies the rows for the slot of the same name, which then runs once for
    // each row.
    void figuresAgreeWithSampling_data();
    void figuresAgreeWithSampling();
    void csvHasHeadingAndRows();
    void geoJsonReadsBackInAnotherReader();
    void visibleCameraSeesItsFootprintPastObstacles();
    void badInput_data();
    void badInput();

private:
    // Shared by the tests that write files, each under its own name. It lasts as long as the test
    // object, so a plan written in badInput_data() is still there when badInput() runs.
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
        // The whole && expression is the condition of the ?:, so this counts outlines that are
        // both closed and full height. The next line counts those that are neither; an obstacle
        // with only one of the two properties goes in neither count.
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
    // Without trimmed() the newline at the end would give an extra empty entry and upset the line
    // count below.
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    const CoveragePlanInput in = exampleInput();
    QCOMPARE(lines.size(), in.areas.size() * VisibilityLevelCount);
    const QStringList levels{"fire", "detection", "recognition", "identification", "target"};
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines[i]).object();
        // Lines run through all levels of one area before the next area. With the five levels
        // named above, line i = 7 is area 7 / 5 + 1 = 2 at level 7 % 5 = 2, recognition. Areas are
        // numbered from 1 in the output but indexed from 0 in areaSources.
        QCOMPARE(o.value("area").toInt(), i / VisibilityLevelCount + 1);
        QCOMPARE(o.value("name").toString(), in.areaSources[i / VisibilityLevelCount].name);
        QCOMPARE(o.value("level").toString(), levels[i % VisibilityLevelCount]);
        const double ground = o.value("ground_m2").toDouble(), covered = o.value("covered_m2").toDouble();
        // The percentage check below divides by the ground, so zero has to be ruled out first.
        QVERIFY(ground > 0);
        QVERIFY(covered >= 0 && covered <= ground);
        QVERIFY(o.value("multiple_m2").toDouble() <= covered);
        // The last two figures must follow from the printed ones: ground 200 and covered 150
        // require 50 uncovered and 75 percent. The narrow tolerances also mean that the output may
        // not round its figures coarsely.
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
    // These area numbers are indexes from 0 into in.areas, so 4 here is the area that the program
    // prints as 5.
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
    // Obstacles, cameras and areas are all set before run(), and the figures are read only after
    // it. The reference below gets the same input, so a difference comes from the calculation and
    // not from the plan.
    analysis.setObstacles(in.obstacles);
    analysis.setCameras(in.cameras);
    analysis.setAreas(in.areas);
    analysis.run();
    const CoverageFigures &f = analysis.figures(area, levelAt(level));
    const CoverageReference::Counts ref = CoverageReference::areaCounts(
        in.areas[size_t(area)].polygon, in.cameras, levelAt(level), in.obstacles, 4e5);
    // All three figures may differ by half a percent of the area's ground, not of their own size.
    // With 1,000 m² of ground the margin is 5 m², even where only 100 m² is covered.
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
    // The comma after 51494.76 matters: it fails a figure printed with stray further digits.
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
    // operator[] starts a missing kind at 0, and value() below gives 0 for a kind that never
    // occurred, so an absent kind fails its check.
    for (const QJsonValue &f : doc.value("features").toArray())
        ++kinds[f.toObject().value("properties").toObject().value("kind").toString()];
    const CoveragePlanInput in = exampleInput();
    QCOMPARE(kinds.value("camera"), int(in.cameras.size()));
    QCOMPARE(kinds.value("obstacle"), int(in.obstacles.size()));
    QCOMPARE(kinds.value("area"), int(in.areas.size()));
    // At least, not exactly, because visible regions are given by level and one camera can have
    // several.
    QVERIFY(kinds.value("visible") >= int(in.cameras.size()));
    QVERIFY(kinds.value("uncovered") > 0);

    // A GIS library reads every geometry as valid, finds each visible
    // region's area as stated, and from the regions alone the covered
    // ground of every area that --coverage gives.
    const QString path = m_dir.filePath(QStringLiteral("depot.geojson"));
    QVERIFY(writeFile(path, r.out));
    const Run figures = calc({QStringLiteral("plan"), Example, QStringLiteral("--coverage")});
    const QString figuresPath = m_dir.filePath(QStringLiteral("depot.jsonl"));
    QVERIFY(writeFile(figuresPath, figures.out));
    // Only polygon obstacles are taken from the ground, since a line has no area. The visible
    // regions of a level are united before they are cut with the ground, so ground seen by two
    // cameras counts once, as in covered_m2. A level without regions must have zero covered.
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
    // With -c, Python puts the further arguments from sys.argv[1] on, so the GeoJSON has to come
    // before the figures.
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path, figuresPath});
    QVERIFY(py.waitForFinished(120000));
    const QByteArray said = py.readAllStandardOutput() + py.readAllStandardError();
    // A failed assert or a missing shapely module ends Python with a non-zero code, and its
    // traceback becomes the failure message. Standard output comes first in the joined text, so
    // "ok" is looked for at its start.
    QVERIFY2(py.exitCode() == 0 && said.startsWith("ok"), said.constData());
}

void tst_CalcCoverage::visibleCameraSeesItsFootprintPastObstacles()
{
    // One visible-light camera looking along +x at 0.1 m a unit, a
    // building across part of its view 12 m out and a low wall nearer: what
    // it sees at a level is the trapezoid of its footprint out to that
    // level, less the building's shadow, less the wall's shadow for a
    // target lower than the wall's reach. The shadows are built here with
    // a GIS library from the camera and the corners alone.
    PlanData plan;
    plan.metresPerPixel = 0.1;
    // A plan without a scale is refused with exit code 2, as badInput() checks, so this is needed
    // along with metresPerPixel.
    plan.scaleSet = true;
    plan.scaleSource = 1;
    PlanCamera cam;
    cam.kind = PlanCamera::Visible;
    cam.info.name = QStringLiteral("Gate");
    cam.info.number = 1;
    cam.info.horizontalAngle = 0;
    cam.position = QPointF(0, 0);
    cam.visible.focalLength = 4;
    // The script below repeats this height and the target height as H and t. Change them together.
    cam.visible.poleHeight = 5;
    cam.visible.pitchAngle = 12;
    cam.visible.targetHeight = 1.6;
    // Its record's figures, as the plan's model keeps them.
    VisibleFootprint::compute(cam.visible, plan.densityLevels).fillRecord(cam.info, cam.visible);
    // The list holds a copy of cam, so its record has to be filled in before this line.
    plan.cameras = {cam};
    plan.cameraCount = 1;
    CoverageMarks building;
    building.obstacle = true;
    building.fullHeight = true;
    // 12..16 m out, from 1 m to 5 m left of the axis (y up in metres is
    // y down on the plan).
    plan.polygons = {QPolygonF({QPointF(120, -10), QPointF(160, -10), QPointF(160, -50), QPointF(120, -50)})};
    plan.polygonMarks = {building};
    CoverageMarks wall;
    wall.obstacle = true;
    // Lower than the 5 m camera, so the wall's shadow ends. The sight line over its top falls to
    // 1.6 m at 8 x (5 - 1.6) / (5 - 2.5) = 10.88 m, short of the building at 12 m.
    wall.height = 2.5;
    // 8 m out, from 1 m to 4 m right of the axis.
    plan.lines = {PlanLine{QLineF(80, 10, 80, 40), Qt::black, 2.0}};
    plan.lineMarks = {wall};
    const QString path = m_dir.filePath(QStringLiteral("gate.camplan"));
    QVERIFY(PlanWriter::write(plan, path));

    const Run r = calc({QStringLiteral("plan"), path, QStringLiteral("--geojson")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QString json = m_dir.filePath(QStringLiteral("gate.geojson"));
    QVERIFY(writeFile(json, r.out));
    // Corners are in metres with y up, so plan point (120, -10) is (12, 1) here. The half angle
    // comes from the footprint's near width and distance, and each far edge from the band's
    // reached_to_m. A shadow is an edge stretched away from the camera at the origin: by 1.36 for
    // the wall, and by 1000 for the building, far past any band tested. The symmetric difference
    // catches ground wrongly shown as well as ground wrongly left out.
    const char *script = R"(
import json, math, sys
from shapely.geometry import shape, Polygon
d = json.load(open(sys.argv[1]))
feats = d['features']
fp = [f for f in feats if f['properties']['kind'] == 'footprint'][0]['properties']
bands = {f['properties']['level']: f for f in feats if f['properties']['kind'] == 'density_band'}
seen = {f['properties']['level']: shape(f['geometry']) for f in feats if f['properties']['kind'] == 'visible'}
pairs = [(k, l) for k, l in (('detection', 'Detect'), ('recognition', 'Recognise'), ('identification', 'Identify'))
         if l in bands]
assert set(seen) == {k for k, l in pairs}, (sorted(seen), sorted(bands))
H, t = 5.0, 1.6
half = math.atan(fp['W1'] / 2 / fp['L1'])
def trapezoid(far):
    n, w = fp['L1'], math.tan(half)
    return Polygon([(n, -w * n), (far, -w * far), (far, w * far), (n, w * n)])
def shadow(a, b, k):
    return Polygon([a, b, (b[0] * k, b[1] * k), (a[0] * k, a[1] * k)])
# Every edge of the building, full height: it hides all behind it.
corners = [(12, 1), (16, 1), (16, 5), (12, 5)]
hidden = Polygon(corners)
for i in range(4):
    hidden = hidden.union(shadow(corners[i], corners[(i + 1) % 4], 1000))
# The wall of 2.5 m hides a 1.6 m target out to 8 (H - t) / (H - w).
wall = shadow((8, -1), (8, -4), (H - t) / (H - 2.5))
checked = 0
for key, level in pairs:
    far = bands[level]['properties']['reached_to_m']
    expected = trapezoid(far).difference(hidden).difference(wall)
    got = seen[key]
    assert got.is_valid
    gap = got.symmetric_difference(expected).area
    assert gap <= 2e-3 * max(1.0, expected.area), (key, got.area, expected.area, gap)
    # The straight far edge: no ground beyond it, none short of the near one.
    minx, miny, maxx, maxy = got.bounds
    assert maxx <= far + 1e-6 and minx >= fp['L1'] - 1e-6, (key, got.bounds, far)
    checked += 1
print('ok', checked)
)";
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), json});
    QVERIFY(py.waitForFinished(120000));
    const QByteArray said = py.readAllStandardOutput() + py.readAllStandardError();
    // Exactly two of the three levels must have a density band with this camera. The number guards
    // against a script that checked nothing, and changes to the lens, the mounting or the default
    // density levels can alter it.
    QVERIFY2(py.exitCode() == 0 && said.startsWith("ok 2"), said.constData());
}

void tst_CalcCoverage::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    PlanData unscaled = PlanFixture::plan();
    unscaled.scaleSet = false;
    unscaled.metresPerPixel = 0;
    const QString noScale = m_dir.filePath(QStringLiteral("noscale.camplan"));
    // If the plan cannot be written, QVERIFY returns from here and no rows are added.
    QVERIFY(PlanWriter::write(unscaled, noScale));
    QTest::newRow("plan without a scale") << QStringList{"plan", noScale, "--coverage"} << QByteArray("has no scale");
    QTest::newRow("missing file") << QStringList{"plan", m_dir.filePath("gone.camplan"), "--geojson"}
                                  << QByteArray("cannot be read");
    // The plan itself is good, so the refusal can only come from the two options being given
    // together.
    QTest::newRow("geojson as csv") << QStringList{"plan", Example, "--geojson", "--csv"}
                                    << QByteArray("--geojson goes alone");
}

void tst_CalcCoverage::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const Run r = calc(arguments);
    // Exactly 2, which also tells a reported error from the -1 that calc() gives for a crash or
    // timeout. Nothing may reach standard output, so a caller that pipes it never receives part of
    // a result.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(message), r.err.constData());
}

// The class with Q_OBJECT is defined in this source file and not in a header, so moc's output has
// to be included after it.
QTEST_MAIN(tst_CalcCoverage)
#include "tst_calccoverage.moc"
