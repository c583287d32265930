// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanData.h"
#include "PlanWriter.h"
#include "ThermalCameraRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// "camsite-calc plan FILE --perimeter": the protection of a plan's fences,
// checked against figures worked out by hand from the camera's optics.
namespace {

// Runs the camsite-calc program as a child process on plan files saved to a temporary directory
// and compares its JSON lines, CSV and GeoJSON with expected figures. plan() builds the common
// input, PlanWriter saves it, calc() starts the program and hands back the exit code and both
// output streams, and the tests pick the text apart. The tests share nothing but the directory,
// where each uses its own file names, so none depends on another having run. Expected distances
// are worked out here from the lens figures, so an error in the program's own optics cannot cancel
// itself out.
constexpr double Pi = 3.141592653589793;

struct Run
{
    // Stays at -1 when the program did not start, ran out of time or crashed, so a comparison with
    // 0 or 2 fails in each of these cases.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Waits up to 30 seconds for the program to end and reads both streams only then, when QProcess
// holds them whole. A failed start or a timeout returns the untouched Run, with empty output.
Run calc(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(CAMSITE_BIN_DIR "/camsite-calc"), arguments);
    Run r;
    if (!p.waitForFinished(30000))
        return r;
    // The exit code means nothing after a crash, so the exit status is asked first.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A 200 m fence along the top of the plan (10 cm a pixel), a camera of the
// 3.2 mm model at its first corner looking along it, 6 m up, tilted 10
// degrees; and a square yard nobody watches.
PlanData plan()
{
    PlanData p;
    p.metresPerPixel = 0.1;
    p.scaleSet = true;
    p.scaleSource = 1;
    // At 0.1 m a pixel the 2000 units make 200 m. The second line, 10 m long and 5 m down the
    // plan, gets no perimeter mark below and must not turn up in the results.
    p.lines = {PlanLine{QLineF(0, 0, 2000, 0), Qt::black, 2.0}, PlanLine{QLineF(0, 50, 100, 50), Qt::black, 2.0}};
    // Sides of 500 units, so 4 * 50 m = 200 m round. The nearest side is 300 m from the camera,
    // well past its detection range of about 126 m, which leaves the yard unseen at every level.
    p.polygons = {QPolygonF({QPointF(0, 3000), QPointF(500, 3000), QPointF(500, 3500), QPointF(0, 3500)})};
    CoverageMarks fence;
    fence.name = QStringLiteral("North fence");
    fence.perimeter = true;
    CoverageMarks yard;
    yard.perimeter = true;
    // Marks belong to shapes by their index, so this list needs one entry for each line, an empty
    // one for the line that is no perimeter.
    p.lineMarks = {fence, CoverageMarks()};
    p.polygonMarks = {yard};
    PlanCamera c;
    c.info = *thermalCameraRecord(false);
    c.info.name = QStringLiteral("Gate 1");
    c.info.number = 1;
    c.info.mode = 1;
    c.info.installHeight = 6.0;
    c.info.pitchAngle = 10.0;
    c.info.horizontalAngle = 0.0;
    c.position = QPointF(0, 0);
    p.cameras = {c};
    p.cameraCount = 1;
    return p;
}

} // namespace

class tst_CalcPerimeter : public QObject
{
    Q_OBJECT

private slots:
    void jsonLines();
    void csv();
    void geoJson();
    void openFenceOfCorners();
    void planWithoutScale();

private:
    QTemporaryDir m_dir;
};

void tst_CalcPerimeter::jsonLines()
{
    const QString path = m_dir.filePath(QStringLiteral("fence.camplan"));
    QVERIFY(PlanWriter::write(plan(), path));
    const Run r = calc({QStringLiteral("plan"), path, QStringLiteral("--perimeter")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    // Without trimmed() the final line break would give an empty entry at the end and spoil the
    // count.
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    // Two perimeters, each with the three levels of a D/R/I camera.
    QCOMPARE(lines.size(), 6);
    // The steepest ray points down by the tilt plus half the vertical view angle, 10 + 21.1 = 31.1
    // degrees. From 6 m up it meets the ground at 6 / 0.6032 = 9.95 m; the fence nearer than that
    // is the blind zone.
    const double blind = 6.0 / std::tan((42.2 / 2.0 + 10.0) * Pi / 180.0);
    const double detection = std::sqrt(0.9) * 3.2 / 12.0 / 2.0 * 1000.0;
    const double recognition = std::sqrt(0.9) * 3.2 / 12.0 / 7.5 * 1000.0;
    // The order of the lines is part of the check: the fence comes first, detection before
    // recognition, and the yard starts at index 3.
    QJsonObject d = QJsonDocument::fromJson(lines.at(0)).object();
    QCOMPARE(d.value("perimeter").toString(), QStringLiteral("North fence"));
    QCOMPARE(d.value("kind").toString(), QStringLiteral("line"));
    QCOMPARE(d.value("level").toString(), QStringLiteral("detection"));
    QVERIFY(!d.value("closed").toBool());
    QVERIFY(std::abs(d.value("length_m").toDouble() - 200.0) < 1e-9);
    // About 126.49 - 9.95 = 116.54 m. The camera stands at chainage 0 and looks along the fence,
    // so ranges and chainages are the same numbers here.
    QVERIFY(std::abs(d.value("covered_m").toDouble() - (detection - blind)) < 1e-6);
    QJsonArray gaps = d.value("gaps").toArray();
    // Gaps come in order of chainage: 0 to 9.95 m under the camera, then 126.49 m to the end at
    // 200 m.
    QCOMPARE(gaps.size(), 2);
    QCOMPARE(gaps.at(0).toObject().value("reason").toString(), QStringLiteral("blind_zone"));
    QVERIFY(std::abs(gaps.at(0).toObject().value("end_m").toDouble() - blind) < 1e-6);
    QCOMPARE(gaps.at(1).toObject().value("reason").toString(), QStringLiteral("out_of_range"));
    QVERIFY(std::abs(gaps.at(1).toObject().value("start_m").toDouble() - detection) < 1e-6);
    QCOMPARE(d.value("unwatched_blind_zones").toArray().at(0).toString(), QStringLiteral("Gate 1"));
    const QJsonObject rec = QJsonDocument::fromJson(lines.at(1)).object();
    QCOMPARE(rec.value("level").toString(), QStringLiteral("recognition"));
    QVERIFY(std::abs(rec.value("covered_m").toDouble() - (recognition - blind)) < 1e-6);
    // The unnamed yard is named by its kind and number, and nobody sees it.
    const QJsonObject yard = QJsonDocument::fromJson(lines.at(3)).object();
    QCOMPARE(yard.value("perimeter").toString(), QStringLiteral("polygon 1"));
    QVERIFY(yard.value("closed").toBool());
    QVERIFY(std::abs(yard.value("length_m").toDouble() - 200.0) < 1e-9);
    // QCOMPARE on doubles allows a relative error only, so against 0.0 nothing but an exact zero
    // passes.
    QCOMPARE(yard.value("covered_m").toDouble(), 0.0);
    // One gap runs round the whole ring; the corners do not split it.
    QCOMPARE(yard.value("gaps").toArray().size(), 1);
    QCOMPARE(yard.value("corners_seen_round_by_none_m").toArray().size(), 4);
}

void tst_CalcPerimeter::csv()
{
    const QString path = m_dir.filePath(QStringLiteral("fence-csv.camplan"));
    QVERIFY(PlanWriter::write(plan(), path));
    const Run r = calc({QStringLiteral("plan"), path, QStringLiteral("--perimeter"), QStringLiteral("--csv")});
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> rows = r.out.trimmed().split('\n');
    // The heading is compared whole, so renaming, adding or moving a column breaks this test.
    QCOMPARE(rows.at(0), QByteArray("perimeter,kind,index,level,length_m,covered_m,covered_pct,gap_start_m,"
                                    "gap_end_m,gap_length_m,gap_reason"));
    // The fence: two gaps at each of three levels; the yard: one gap at each.
    QCOMPARE(rows.size(), 1 + 6 + 3);
    QVERIFY(rows.at(1).startsWith("North fence,line,1,detection,200,"));
    QVERIFY(rows.at(1).endsWith(",blind_zone"));
}

// The plan's GeoJSON holds each perimeter and each gap as a line in metres, y up.
void tst_CalcPerimeter::geoJson()
{
    const QString path = m_dir.filePath(QStringLiteral("fence-geo.camplan"));
    QVERIFY(PlanWriter::write(plan(), path));
    // Perimeters and gaps must be in the GeoJSON without --perimeter being given.
    const Run r = calc({QStringLiteral("plan"), path, QStringLiteral("--geojson")});
    QCOMPARE(r.exitCode, 0);
    QJsonParseError error;
    const QJsonArray features = QJsonDocument::fromJson(r.out, &error).object().value("features").toArray();
    QCOMPARE(error.error, QJsonParseError::NoError);
    int perimeters = 0, gaps = 0;
    const double blind = 6.0 / std::tan((42.2 / 2.0 + 10.0) * Pi / 180.0);
    for (const QJsonValue &v : features) {
        const QJsonObject f = v.toObject();
        const QJsonObject props = f.value("properties").toObject();
        const QJsonArray line = f.value("geometry").toObject().value("coordinates").toArray();
        if (props.value("kind") == QLatin1String("perimeter")) {
            ++perimeters;
            if (props.value("name") == QLatin1String("polygon 1")) {
                // The yard, 300 m to 350 m down the plan: y is negative, the ring closed.
                QCOMPARE(line.size(), 5);
                // 3000 units * 0.1 = 300 m down the plan, negative because y points up in the
                // output. The first and the last point must agree for the ring to be closed.
                QCOMPARE(line.at(0).toArray().at(1).toDouble(), -300.0);
                QCOMPARE(line.at(4).toArray().at(1).toDouble(), -300.0);
            }
        } else if (props.value("kind") == QLatin1String("perimeter_gap")) {
            ++gaps;
            if (props.value("perimeter") == QLatin1String("North fence") && props.value("reason") == QLatin1String("blind_zone")) {
                // Every level has this gap, a straight piece from the camera's corner at x = 0 to
                // the end of the blind zone at 9.95 m.
                QCOMPARE(line.size(), 2);
                QCOMPARE(line.at(0).toArray().at(0).toDouble(), 0.0);
                QVERIFY(std::abs(line.at(1).toArray().at(0).toDouble() - blind) < 1e-6);
            }
        }
    }
    // The checks inside the loop act only on features that are found; these totals make sure that
    // they were.
    QCOMPARE(perimeters, 2);
    QCOMPARE(gaps, 6 + 3);
}

// A polyline perimeter: named and listed as one, its chainage along every
// leg, its line through every corner, a gap across a corner where it falls.
void tst_CalcPerimeter::openFenceOfCorners()
{
    PlanData p = plan();
    // The shapes of plan() stay, but their marks are wiped, which leaves the polyline below as the
    // only perimeter.
    p.lineMarks = {CoverageMarks(), CoverageMarks()};
    p.polygonMarks = {CoverageMarks()};
    // 100 m along the top, 80 m down, 60 m back: the camera looks round
    // the first corner, not round the second.
    p.polylines = {QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(1000, 0), QPointF(1000, 800), QPointF(400, 800)})};
    CoverageMarks fence;
    fence.perimeter = true;
    // One shape may carry two marks; the GeoJSON part below expects it once as a perimeter and
    // once as an obstacle.
    fence.obstacle = true;
    fence.height = 1.2;
    p.polylineMarks = {fence};
    const QString path = m_dir.filePath(QStringLiteral("open-fence.camplan"));
    QVERIFY(PlanWriter::write(p, path));

    const Run r = calc({QStringLiteral("plan"), path, QStringLiteral("--perimeter")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    // One perimeter at three levels.
    QCOMPARE(lines.size(), 3);
    const QJsonObject d = QJsonDocument::fromJson(lines.at(0)).object();
    QCOMPARE(d.value("perimeter").toString(), QStringLiteral("polyline 1"));
    QCOMPARE(d.value("kind").toString(), QStringLiteral("polyline"));
    QVERIFY(!d.value("closed").toBool());
    // 100 + 80 + 60 = 240 m, with the corners at chainages 100 and 180.
    QVERIFY(std::abs(d.value("length_m").toDouble() - 240.0) < 1e-9);
    const QJsonArray gaps = d.value("gaps").toArray();
    QVERIFY(!gaps.isEmpty());
    // The last gap starts on the second leg and runs to the far end.
    QVERIFY(std::abs(gaps.last().toObject().value("end_m").toDouble() - 240.0) < 1e-9);
    const double from = gaps.last().toObject().value("start_m").toDouble();
    // The second leg covers chainages 100 to 180. With a range of 126.49 m the camera can reach at
    // most sqrt(126.49^2 - 100^2) = 77.5 m down it, chainage 177.5, so the gap has to start before
    // the second corner and run on across it.
    QVERIFY2(from > 100.0 && from < 180.0, qPrintable(QString::number(from)));
    const QJsonArray corners = d.value("corners_seen_round_by_none_m").toArray();
    // The corner at 100 m is seen round and so not listed, and the two open ends do not count as
    // corners.
    QCOMPARE(corners.size(), 1);
    QVERIFY(std::abs(corners.at(0).toDouble() - 180.0) < 1e-9);

    const Run g = calc({QStringLiteral("plan"), path, QStringLiteral("--geojson")});
    QCOMPARE(g.exitCode, 0);
    int perimeters = 0, obstacles = 0;
    for (const QJsonValue &v : QJsonDocument::fromJson(g.out).object().value("features").toArray()) {
        const QJsonObject props = v.toObject().value("properties").toObject();
        const QJsonObject geometry = v.toObject().value("geometry").toObject();
        if (props.value("kind") == QLatin1String("perimeter")) {
            ++perimeters;
            QCOMPARE(props.value("shape").toString(), QStringLiteral("polyline"));
            QCOMPARE(geometry.value("type").toString(), QStringLiteral("LineString"));
            QCOMPARE(geometry.value("coordinates").toArray().size(), 4);
            // The third corner, 800 units * 0.1 = 80 m down the plan, with y turned up.
            QCOMPARE(geometry.value("coordinates").toArray().at(2).toArray().at(1).toDouble(), -80.0);
        } else if (props.value("kind") == QLatin1String("obstacle")) {
            // The fence is a low obstacle as well, an open one.
            ++obstacles;
            QCOMPARE(geometry.value("type").toString(), QStringLiteral("LineString"));
            QCOMPARE(geometry.value("coordinates").toArray().size(), 4);
        }
    }
    QCOMPARE(perimeters, 1);
    QCOMPARE(obstacles, 1);
}

void tst_CalcPerimeter::planWithoutScale()
{
    PlanData p = plan();
    // Both the flag and the factor are cleared, as chainages in metres cannot be worked out
    // without them. The program must then refuse with exit code 2 and leave standard output empty.
    p.scaleSet = false;
    p.metresPerPixel = 0.0;
    const QString path = m_dir.filePath(QStringLiteral("no-scale.camplan"));
    QVERIFY(PlanWriter::write(p, path));
    const Run r = calc({QStringLiteral("plan"), path, QStringLiteral("--perimeter")});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.contains("has no scale"));
    // A file that was never written ends with the same exit code, so only the message tells the
    // two cases apart.
    const Run missing = calc({QStringLiteral("plan"), m_dir.filePath(QStringLiteral("none.camplan")),
                              QStringLiteral("--perimeter")});
    QCOMPARE(missing.exitCode, 2);
    QVERIFY(missing.err.contains("cannot read plan"));
}

// Needs no display, as the test runs on a core application. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_CalcPerimeter)
#include "tst_calcperimeter.moc"
