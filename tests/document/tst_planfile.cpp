// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingRenderer.h"
#include "FileSizeLimit.h"
#include "LanguageTable.h"
#include "PictureBytes.h"
#include "PlanFixture.h"
#include "PlanModel.h"
#include "PlanReader.h"
#include "PlanSchema.h"
#include "PlanWriter.h"
#include "ThermalModel.h"
#include "ThermalRangeCalculator.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Runs SQL on a file with the sqlite3 shell, a reader and writer that
// shares no code with the program.
QString sqlite(const QString &path, const QString &sql)
{
    // The arguments go to the program as a list with no shell between, so the SQL needs no quoting
    // beyond its own. A shell that is missing, runs past ten seconds or reports an error gives
    // text starting with "ERROR: ". A statement that returns no rows gives an empty string, which
    // is why callers test for one or the other. Columns come back separated by "|" and rows by
    // line breaks.
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path, sql});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return QStringLiteral("ERROR: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A failed QVERIFY returns from this helper only; the test is marked failed but its caller runs
// on. The file is closed, and so written out, when f goes out of scope.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Compares field by field so that a failure names the field. A field added to ipcInfo has to be
// added here as well, or the round-trip tests will not notice its loss. As in writeBytes(), a
// failure ends this function and not the calling test.
void compareRecords(const ipcInfo &a, const ipcInfo &b)
{
    QCOMPARE(a.resolutionWidth, b.resolutionWidth);
    QCOMPARE(a.resolutionHeight, b.resolutionHeight);
    QCOMPARE(a.pixelSize, b.pixelSize);
    QCOMPARE(a.focalLength, b.focalLength);
    QCOMPARE(a.horizontalFov, b.horizontalFov);
    QCOMPARE(a.verticalFov, b.verticalFov);
    QCOMPARE(a.pitchAngle, b.pitchAngle);
    QCOMPARE(a.horizontalAngle, b.horizontalAngle);
    QCOMPARE(a.installHeight, b.installHeight);
    QCOMPARE(a.showDetection, b.showDetection);
    QCOMPARE(a.showRecognition, b.showRecognition);
    QCOMPARE(a.showIdentification, b.showIdentification);
    QCOMPARE(a.number, b.number);
    QCOMPARE(a.mode, b.mode);
    QCOMPARE(a.detectionTarget, b.detectionTarget);
    QCOMPARE(a.firePointWidth, b.firePointWidth);
    QCOMPARE(a.firePointHeight, b.firePointHeight);
    QCOMPARE(a.targetWidth, b.targetWidth);
    QCOMPARE(a.targetHeight, b.targetHeight);
    QCOMPARE(a.blindDistance, b.blindDistance);
    QCOMPARE(a.coverageDistance, b.coverageDistance);
    QCOMPARE(a.fireDistance, b.fireDistance);
    QCOMPARE(a.targetDistance, b.targetDistance);
    QCOMPARE(a.detectionDistance, b.detectionDistance);
    QCOMPARE(a.recognitionDistance, b.recognitionDistance);
    QCOMPARE(a.identificationDistance, b.identificationDistance);
    QCOMPARE(a.pixelsPerMetre, b.pixelsPerMetre);
    QCOMPARE(a.specValue, b.specValue);
    QCOMPARE(a.targetColor, b.targetColor);
    QCOMPARE(a.fireColor, b.fireColor);
    QCOMPARE(a.detectionColor, b.detectionColor);
    QCOMPARE(a.recognitionColor, b.recognitionColor);
    QCOMPARE(a.identificationColor, b.identificationColor);
    QCOMPARE(a.name, b.name);
    QCOMPARE(a.model, b.model);
    QCOMPARE(a.maker, b.maker);
    // A record without criteria of its own is kept with the criteria it is
    // computed with.
    auto effective = [](const ipcInfo &c) {
        // Lets an unset record match one read back with its criteria written out: for a focal
        // length of 7 both sides become forLens(7).
        return c.criteria.isSet() ? c.criteria : ThermalCriteria::forLens(c.focalLength);
    };
    QVERIFY(effective(a) == effective(b));
}

// A camera placed from one of the user's models, of a lens the first
// catalogue did not have.
ipcInfo userModelCamera(int n, double firePixels)
{
    // Cameras made with different firePixels carry the same model name but different criteria,
    // which plansCarryTheirModels() uses to see whether such models are kept apart. The accented
    // letter, quotation marks and comma in the texts show that they are stored unaltered.
    ipcInfo c = PlanFixture::camera(n);
    ThermalModel m;
    m.name = QStringLiteral("Mast 640 édition");
    m.maker = QStringLiteral("Workshop \"North\", Inc.");
    m.resolutionWidth = 640;
    m.resolutionHeight = 512;
    m.pixelSize = 17;
    m.focalLength = 25;
    m.horizontalFov = ThermalModel::fieldOfView(640, 17, 25);
    m.verticalFov = ThermalModel::fieldOfView(512, 17, 25);
    m.minimumFocus = 3.5;
    m.criteria = ThermalCriteria::defaults();
    // Set after defaults(), which would otherwise replace it.
    m.criteria.fire = firePixels;
    // Comes last, since it is the call that carries the model's fields over to the camera.
    m.applyTo(c);
    return c;
}

} // namespace

// Writes plans with PlanWriter, looks at or alters the files with the separate sqlite3 shell, and
// reads them back with PlanReader. Most refusal tests begin with a good file and change one thing
// in it, so the problem reported can be put down to that change. Older versions are made the same
// way, by taking tables and columns away from a current file and setting its version number.
class tst_PlanFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTripKeepsEveryValue();
    void headerCarriesIdAndVersion();
    void emptyPlanRoundTrip();
    void drawingRoundTrip();
    void scaleSourceOfOlderPlans_data();
    void scaleSourceOfOlderPlans();
    void olderPlansHaveNoMarks();
    void plansCarryTheirModels();
    void olderPlansTakeFirstCatalogueCriteria();
    void brokenFiles_data();
    void brokenFiles();
    void visibleCamerasRoundTrip();
    void polylinesRoundTrip();
    void olderPlansOpenUnchanged();
    void brokenVisibleRows_data();
    void brokenVisibleRows();
    void itemLimits_data();
    void itemLimits();
    void readerLeavesSqliteAsItWas();
    void firstPlansOfVersionThreeHaveNoMarksTable();
    void picturesFromStrangers_data();
    void picturesFromStrangers();
    void failedSaveKeepsPreviousFile();
    void saveIntoMissingFolderFails();
    void saveThroughLinksAndOverPlainFilesOnly();
    void messageNamesFileAndProblem();

private:
    QString goodFile(const QString &name);
    QString mixedFile(const QString &name, PlanData *saved = nullptr);
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each test and each data row. Replacing m_dir removes the previous folder with its
// contents, so tests that list the folder see only their own files.
void tst_PlanFile::init()
{
    // The file leaves drawing its drawings to the program's renderer.
    DrawingRenderer::installForSitePictures();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Returns the path even when writing failed; the warning gives the reason and the caller's own
// check on the file then fails.
QString tst_PlanFile::goodFile(const QString &name)
{
    const QString path = m_dir->filePath(name);
    QString error;
    if (!PlanWriter::write(PlanFixture::plan(), path, &error))
        qWarning("write failed: %s", qPrintable(error));
    return path;
}

// The fixture with its second camera a visible-light one at a gate, and a
// levels table of the user's own.
QString tst_PlanFile::mixedFile(const QString &name, PlanData *saved)
{
    PlanData plan = PlanFixture::plan();
    PlanCamera &gate = plan.cameras[1];
    // Only the kind and the visible settings change. The camera's info stays as the fixture made
    // it, and the round trip compares that part as well.
    gate.kind = PlanCamera::Visible;
    gate.visible.use = VisibleCameraSettings::PlateCapture;
    gate.visible.sensorFormat = QStringLiteral("1/1.8''");
    gate.visible.sensorWidth = 7.68;
    gate.visible.sensorHeight = 4.32;
    gate.visible.focalLength = 12.5;
    gate.visible.resolutionWidth = 2688;
    gate.visible.resolutionHeight = 1520;
    gate.visible.poleHeight = 3.25;
    gate.visible.pitchAngle = 12;
    gate.visible.targetHeight = 0.5;
    gate.visible.plateType = 2;
    gate.visible.minPixels = 100;
    gate.visible.maxPixels = 300;
    // The levels are given with 300 first, yet the file is expected to list 25 before 300, so
    // their order comes from the density and not from this list.
    gate.visible.captureDistance = 17;
    plan.densityLevels.setLevels({{PixelDensityLevel::Custom, QStringLiteral("Kennzeichen"), 300},
                                  {PixelDensityLevel::Detect, QString(), 25}});
    const QString path = m_dir->filePath(name);
    QString error;
    if (!PlanWriter::write(plan, path, &error))
        qWarning("write failed: %s", qPrintable(error));
    // Copied after setLevels(), so the caller compares with the levels as they were put in order,
    // not as they were typed above.
    if (saved)
        *saved = plan;
    return path;
}

void tst_PlanFile::visibleCamerasRoundTrip()
{
    PlanData saved;
    const QString path = mixedFile(QStringLiteral("mixed.camplan"), &saved);
    // One row of settings, beside the second camera's row.
    QCOMPARE(sqlite(path, QStringLiteral("SELECT camera, use, focal_length, sensor_format FROM visible_cameras;")),
             QStringLiteral("1|2|12.5|1/1.8''"));
    // A level of the user's own has 0 in the standard column and carries its name. A standard
    // level has its number there and an empty name.
    QCOMPARE(sqlite(path, QStringLiteral("SELECT standard, name, pixels_per_metre FROM density_levels ORDER BY seq;")),
             QStringLiteral("2||25.0\n0|Kennzeichen|300.0"));

    const PlanReader::Result result = PlanReader::read(path);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    QCOMPARE(result.plan.cameras.size(), 2);
    QCOMPARE(result.plan.cameras[0].kind, PlanCamera::Thermal);
    QCOMPARE(result.plan.cameras[1].kind, PlanCamera::Visible);
    QVERIFY(result.plan.cameras[1].visible == saved.cameras[1].visible);
    QVERIFY(result.plan.densityLevels == saved.densityLevels);
    // The visible camera's ordinary record is stored in the cameras table next to its separate
    // settings, and must survive as well.
    compareRecords(result.plan.cameras[1].info, saved.cameras[1].info);

    // Into a model and back again: nothing lost.
    PlanModel model;
    // Goes on through a PlanModel, since a value could be kept by the file and still be dropped by
    // toModel() or fromModel().
    result.plan.toModel(&model);
    QCOMPARE(model.cameraKind(model.cameraIds().at(1)), PlanCamera::Visible);
    QVERIFY(model.footprint(model.cameraIds().at(1)).valid());
    PlanData back;
    back.fromModel(model);
    QVERIFY(back.cameras[1].visible == saved.cameras[1].visible);
    QVERIFY(back.densityLevels == saved.densityLevels);
}

// Polylines from the model to the file and back: their corners in order,
// their marks under a kind of their own, the table as the reader expects it.
void tst_PlanFile::polylinesRoundTrip()
{
    PlanModel model;
    PlanFixture::plan().toModel(&model);
    PlanShape fence = PlanShape::makePolyline(
        QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(100.5, 0), QPointF(100.5, 80), QPointF(40, 120.25), QPointF(-10, 60)}));
    fence.marks.name = QStringLiteral("North fence");
    fence.marks.perimeter = true;
    fence.marks.obstacle = true;
    fence.marks.height = 2.4;
    // An area mark means nothing on an open line and is dropped.
    fence.marks.coverArea = true;
    // The marks are given twice, here with the shape and again through setShapeMarks(), so the
    // area mark is offered by both ways in before the check that it is gone.
    const PlanId fenceId = model.addShape(fence);
    const PlanId plainId = model.addShape(PlanShape::makePolyline(QPolygonF(QVector<QPointF>{QPointF(5, 5), QPointF(6, 9)})));
    QVERIFY(model.setShapeMarks(fenceId, fence.marks));
    QVERIFY(!model.shape(fenceId).marks.coverArea);

    PlanData saved;
    saved.fromModel(model);
    QCOMPARE(saved.polylines.size(), 2);
    const QString path = m_dir->filePath(QStringLiteral("fence.camplan"));
    QString error;
    QVERIFY2(PlanWriter::write(saved, path, &error), qPrintable(error));

    // The table's text is compared whole because the reader checks the schema exactly. A change of
    // wording here would be a change of format, and plans already saved would no longer match.
    QCOMPARE(sqlite(path, QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 'polyline_vertices';")),
             QStringLiteral("CREATE TABLE polyline_vertices(polyline INTEGER NOT NULL, seq INTEGER NOT NULL, "
                            "x REAL NOT NULL, y REAL NOT NULL, PRIMARY KEY (polyline, seq)) WITHOUT ROWID"));
    // Polylines and their corners are both numbered from 0, and the two together form the key. The
    // fence has corners 0 to 4 under polyline 0 and the plain one has corners 0 and 1 under
    // polyline 1.
    QCOMPARE(sqlite(path, QStringLiteral("SELECT polyline, seq, x, y FROM polyline_vertices ORDER BY polyline, seq;")),
             QStringLiteral("0|0|0.0|0.0\n0|1|100.5|0.0\n0|2|100.5|80.0\n0|3|40.0|120.25\n0|4|-10.0|60.0\n"
                            "1|0|5.0|5.0\n1|1|6.0|9.0"));
    // Kind 2 marks polylines. Only one row comes back although there are two polylines: one with
    // nothing marked has no row.
    QCOMPARE(sqlite(path, QStringLiteral("SELECT seq, name, obstacle, height, cover_area, perimeter FROM shape_marks "
                                         "WHERE shape_kind = 2;")),
             QStringLiteral("0|North fence|1|2.4|0|1"));

    const PlanReader::Result result = PlanReader::read(path);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    PlanModel back;
    result.plan.toModel(&back);
    QVector<PlanShape> polylines;
    // The model also holds the fixture's lines and polygons, so the polylines have to be picked
    // out by kind before they are counted.
    for (PlanId id : back.shapeIds()) {
        if (back.shape(id).kind == PlanShape::Polyline)
            polylines.append(back.shape(id));
    }
    QCOMPARE(polylines.size(), 2);
    QCOMPARE(polylines[0].points, model.shape(fenceId).points);
    QVERIFY(polylines[0].marks == model.shape(fenceId).marks);
    QCOMPARE(polylines[1].points, model.shape(plainId).points);
    QVERIFY(polylines[1].marks.isPlain());
    // The other shapes keep theirs beside them.
    QCOMPARE(result.plan.lines.size(), PlanFixture::plan().lines.size());
    QCOMPARE(result.plan.polygons, PlanFixture::plan().polygons);
}

void tst_PlanFile::olderPlansOpenUnchanged()
{
    // A plan of version 2 has neither table: its cameras are thermal and
    // its levels the standard ones.
    const QString path = goodFile(QStringLiteral("two.camplan"));
    // Takes a current file back to version 2. All five tables and the column have to go, because a
    // file that says version 2 and still has any later table does not match that version's schema.
    const QString out = sqlite(path, QStringLiteral("DROP TABLE models; DROP TABLE shape_marks; "
                                                    "DROP TABLE visible_cameras; DROP TABLE density_levels; DROP TABLE polyline_vertices; "
                                                    "ALTER TABLE cameras DROP COLUMN model_id; "
                                                    "PRAGMA user_version = 2;"));
    QVERIFY2(!out.startsWith(QLatin1String("ERROR")), qPrintable(out));
    const PlanReader::Result result = PlanReader::read(path);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    QCOMPARE(result.plan.cameras.size(), 2);
    for (const PlanCamera &c : result.plan.cameras)
        QCOMPARE(c.kind, PlanCamera::Thermal);
    QVERIFY(result.plan.densityLevels.isStandard());
    const PlanData fixture = PlanFixture::plan();
    // The models table went, and the criteria with it. The records still agree because
    // compareRecords() puts the lens's own criteria in place of unset ones.
    compareRecords(result.plan.cameras[1].info, fixture.cameras[1].info);

    // A plan of version 3 saved before visible-light cameras came opens the
    // same way.
    const QString three = goodFile(QStringLiteral("three.camplan"));
    // The version number stays at 3 and the models and marks tables stay too. The reader therefore
    // has to accept version 3 with or without these three tables.
    sqlite(three, QStringLiteral("DROP TABLE visible_cameras; DROP TABLE density_levels; DROP TABLE polyline_vertices;"));
    const PlanReader::Result older = PlanReader::read(three);
    QVERIFY2(older.ok(), qPrintable(older.detail));
    QCOMPARE(older.plan.cameras.size(), 2);
    QVERIFY(older.plan.densityLevels.isStandard());
}


void tst_PlanFile::brokenVisibleRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("settings of no camera") << QStringLiteral("UPDATE visible_cameras SET camera = 7;");
    // Copying with CREATE TABLE AS loses the key and the constraints, which is what lets the same
    // camera be entered twice. It also changes the schema, so the reader may refuse the file on
    // that ground before it reads a row.
    QTest::newRow("settings twice for one camera")
        << QStringLiteral("CREATE TABLE t AS SELECT * FROM visible_cameras; DROP TABLE visible_cameras; "
                          "CREATE TABLE visible_cameras AS SELECT * FROM t UNION ALL SELECT * FROM t; DROP TABLE t;");
    QTest::newRow("no lens") << QStringLiteral("UPDATE visible_cameras SET focal_length = 0;");
    QTest::newRow("no sensor") << QStringLiteral("UPDATE visible_cameras SET sensor_width = 0;");
    QTest::newRow("unknown use") << QStringLiteral("UPDATE visible_cameras SET use = 4;");
    // SQLite keeps text that is not a number as text even in a numeric column, so the value
    // reaches the reader with a type it does not expect.
    QTest::newRow("text for a number") << QStringLiteral("UPDATE visible_cameras SET pole_height = 'tall';");
    QTest::newRow("column missing") << QStringLiteral("ALTER TABLE visible_cameras DROP COLUMN pitch_angle;");
    QTest::newRow("no levels") << QStringLiteral("DELETE FROM density_levels;");
    QTest::newRow("level of no density") << QStringLiteral("UPDATE density_levels SET pixels_per_metre = 0;");
    // Two levels with the same density could not be told apart by range, so the whole table is
    // refused.
    QTest::newRow("two levels of one density")
        << QStringLiteral("UPDATE density_levels SET pixels_per_metre = 25;");
    QTest::newRow("own level without a name") << QStringLiteral("UPDATE density_levels SET name = '' WHERE standard = 0;");
    QTest::newRow("unknown standard level") << QStringLiteral("UPDATE density_levels SET standard = 9;");
}

void tst_PlanFile::brokenVisibleRows()
{
    QFETCH(QString, sql);
    const QString path = mixedFile(QStringLiteral("broken-mixed.camplan"));
    const QString out = sqlite(path, sql);
    QVERIFY2(!out.startsWith(QLatin1String("ERROR")), qPrintable(out));
    const PlanReader::Result result = PlanReader::read(path);
    // Refused: a value out of range, or a table not as the program writes
    // it (the exact schema check).
    QVERIFY2(result.problem == PlanReader::BadValue || result.problem == PlanReader::ForeignSchema,
             qPrintable(QString::number(int(result.problem))));
    QVERIFY(result.plan.cameras.isEmpty());
}

void tst_PlanFile::roundTripKeepsEveryValue()
{
    PlanData saved = PlanFixture::plan();
    // Computed figures are stored as they are, not recomputed on the way.
    saved.cameras[0].info.detectionDistance = 123.5;
    saved.cameras[0].info.pixelsPerMetre = 4.25;
    // The two go together: a plan whose scale comes from a drawing is refused unless it has the
    // 1:N as well.
    saved.scaleSource = PlanSchema::SourceDrawing;
    saved.drawingDenominator = 250;
    const QString path = m_dir->filePath(QStringLiteral("site.camplan"));
    QString error;
    QVERIFY2(PlanWriter::write(saved, path, &error), qPrintable(error));

    const PlanReader::Result result = PlanReader::read(path);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    const PlanData &read = result.plan;

    QCOMPARE(read.picture.data, saved.picture.data);
    QCOMPARE(read.picture.format, QByteArray("png"));
    QCOMPARE(read.picture.fileName, saved.picture.fileName);
    QCOMPARE(read.picture.image.size(), QSize(320, 240));
    QCOMPARE(read.picturePosition, saved.picturePosition);
    QCOMPARE(read.metresPerPixel, saved.metresPerPixel);
    QCOMPARE(read.scaleSet, true);
    QCOMPARE(read.scaleSource, int(PlanSchema::SourceDrawing));
    QCOMPARE(read.drawingDenominator, 250.0);
    QCOMPARE(read.cameras.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(read.cameras[i].position, saved.cameras[i].position);
        compareRecords(read.cameras[i].info, saved.cameras[i].info);
    }
    QCOMPARE(read.lines.size(), 2);
    QCOMPARE(read.lines[0].line, saved.lines[0].line);
    QCOMPARE(read.lines[0].color, saved.lines[0].color);
    QCOMPARE(read.lines[0].width, saved.lines[0].width);
    QCOMPARE(read.lines[1].line, saved.lines[1].line);
    QCOMPARE(read.polygons, saved.polygons);
    // There is one entry of marks for each line, marked or not, so that lineMarks[i] belongs to
    // lines[i].
    QCOMPARE(read.lineMarks.size(), 2);
    QVERIFY(read.lineMarks == saved.lineMarks);
    QVERIFY(read.polygonMarks == saved.polygonMarks);
    // Only marked shapes have a row: one for a line, as the next query shows, and one for a
    // polygon. The reader fills in plain marks for the rest, which is how the two lines above come
    // to have two entries.
    QCOMPARE(sqlite(path, QStringLiteral("SELECT COUNT(*) FROM shape_marks;")), QStringLiteral("2"));
    QCOMPARE(sqlite(path, QStringLiteral("SELECT perimeter FROM shape_marks WHERE shape_kind = 0;")), QStringLiteral("1"));
    QVERIFY(read.lineMarks[0].perimeter && !read.polygonMarks[0].perimeter);
    // A plan of version 3 written before perimeters were marked has no
    // such column: it opens with no perimeter and its other marks kept.
    QVERIFY(!sqlite(path, QStringLiteral("ALTER TABLE shape_marks DROP COLUMN perimeter;")).contains("rror"));
    const PlanReader::Result older = PlanReader::read(path);
    QVERIFY2(older.ok(), qPrintable(older.detail));
    QVERIFY(!older.plan.lineMarks[0].perimeter && older.plan.lineMarks[0].obstacle);
    // read still refers to the first reading, made before the column was dropped, so the checks
    // from here on are of the full plan.
    QCOMPARE(read.icons.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(read.icons[i].kind, saved.icons[i].kind);
        QCOMPARE(read.icons[i].position, saved.icons[i].position);
        QCOMPARE(read.icons[i].text, saved.icons[i].text);
    }
    QCOMPARE(read.colors.target, saved.colors.target);
    QCOMPARE(read.colors.identification, saved.colors.identification);
    // The plan has two cameras but a count of 5, so this number is stored in its own right and not
    // worked out from the rows.
    QCOMPARE(read.cameraCount, 5);
    QCOMPARE(read.viewZoom, saved.viewZoom);
    QCOMPARE(read.viewCentre, saved.viewCentre);
    QVERIFY(read.panel == saved.panel);
    QCOMPARE(read.panelMode, 6);
    QVERIFY(read.job == saved.job);
}

void tst_PlanFile::headerCarriesIdAndVersion()
{
    const QString path = goodFile(QStringLiteral("header.camplan"));
    // SQLite keeps both numbers in the file's header. The first tells a plan from any other
    // database, and the second tells the reader which schema to expect.
    QCOMPARE(sqlite(path, QStringLiteral("PRAGMA application_id;")), QString::number(PlanSchema::ApplicationId));
    QCOMPARE(sqlite(path, QStringLiteral("PRAGMA user_version;")), QString::number(PlanSchema::CurrentVersion));
    QCOMPARE(sqlite(path, QStringLiteral("SELECT COUNT(*) FROM cameras;")), QStringLiteral("2"));
    // The numero sign is outside ASCII and shows that text is stored in a form another program
    // reads the same way.
    QCOMPARE(sqlite(path, QStringLiteral("SELECT value FROM plan WHERE key = 'job_project';")),
             QStringLiteral("Depot \u2116 4"));
    QCOMPARE(sqlite(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    // Nothing but the plan is left in the folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("header.camplan")});
}

void tst_PlanFile::emptyPlanRoundTrip()
{
    const QString path = m_dir->filePath(QStringLiteral("empty.camplan"));
    // A default PlanData has no picture, no cameras and no scale. The file must still be one the
    // reader accepts, with those parts empty.
    QVERIFY(PlanWriter::write(PlanData(), path));
    const PlanReader::Result result = PlanReader::read(path);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    QVERIFY(result.plan.picture.data.isEmpty());
    QVERIFY(result.plan.picture.image.isNull());
    QVERIFY(result.plan.cameras.isEmpty());
    QVERIFY(!result.plan.scaleSet);
    QVERIFY(result.plan.job.isEmpty());
}

void tst_PlanFile::drawingRoundTrip()
{
    // A PDF drawing is kept as the PDF and drawn again at the same size.
    QByteArray pdf;
    {
        // The block ends the painter, the writer and the buffer in that order. The PDF is complete
        // only once the writing has ended, so pdf is not used before the closing brace.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.drawRect(100, 100, 2000, 1000);
    }
    PlanData saved = PlanFixture::plan();
    // Clears the fixture's PNG first, so that none of its fields stay beside the PDF's data.
    saved.picture = SitePicture();
    saved.picture.data = pdf;
    saved.picture.format = "pdf";
    saved.picture.page = 0;
    // An A4 page is 210 by 297 mm. At 2000 dots per metre, or 2 per millimetre, that makes 420 by
    // 594.
    saved.picture.renderSize = QSize(420, 594);
    saved.picture.dotsPerMetre = 2000;
    const QString path = m_dir->filePath(QStringLiteral("drawing.camplan"));
    QVERIFY(PlanWriter::write(saved, path));
    const PlanReader::Result result = PlanReader::read(path);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    QCOMPARE(result.plan.picture.data, pdf);
    QCOMPARE(result.plan.picture.format, QByteArray("pdf"));
    // The file holds the PDF and the size to draw it at, so an image of this size shows that the
    // reader had the page drawn again.
    QCOMPARE(result.plan.picture.image.size(), QSize(420, 594));
    QCOMPARE(result.plan.picture.dotsPerMetre, 2000.0);
}

void tst_PlanFile::scaleSourceOfOlderPlans_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("source");
    QTest::addColumn<double>("denominator");

    // The first plans did not say where their scale came from (nor had
    // they the models of version 3).
    const QString versionOne = QStringLiteral(
        "DROP TABLE models; DROP TABLE shape_marks; DROP TABLE visible_cameras; DROP TABLE density_levels; DROP TABLE polyline_vertices; ALTER TABLE cameras DROP COLUMN model_id; "
        "DELETE FROM plan WHERE key IN ('scale_source', 'drawing_denominator'); PRAGMA user_version = 1;");
    // With no source recorded, a scale in force is taken to have come from a line drawn on the
    // plan.
    QTest::newRow("version 1, scale set") << versionOne << int(PlanSchema::SourceLine) << 0.0;
    // The extra update starts with a space because it is joined to the end of the SQL above. With
    // no scale in force there is no source either.
    QTest::newRow("version 1, no scale")
        << versionOne + QStringLiteral(" UPDATE plan SET value = 0 WHERE key = 'scale_set';")
        << int(PlanSchema::SourceUnset) << 0.0;
    QTest::newRow("scale of unknown source")
        << QStringLiteral("UPDATE plan SET value = 0 WHERE key = 'scale_source';") << int(PlanSchema::SourceUnset)
        << 0.0;
    // A source without a scale in force is none.
    QTest::newRow("source without scale")
        << QStringLiteral("UPDATE plan SET value = 2 WHERE key = 'scale_source'; "
                          "UPDATE plan SET value = 100 WHERE key = 'drawing_denominator'; "
                          "UPDATE plan SET value = 0 WHERE key = 'scale_set';")
        << int(PlanSchema::SourceUnset) << 0.0;
}

void tst_PlanFile::olderPlansHaveNoMarks()
{
    // A version 2 plan has no marks. Its schema is exactly that of version
    // 2: one that says version 2 and holds the tables of version 3 is not a
    // plan this program wrote.
    const QString path = goodFile(QStringLiteral("v2.camplan"));
    // Changes the number alone, to show that the version decides which schema is checked. The same
    // file becomes readable once the later tables and the column are removed below. An empty
    // answer from sqlite() means that the statement ran without an error.
    QVERIFY(sqlite(path, QStringLiteral("PRAGMA user_version = 2;")).isEmpty());
    QCOMPARE(int(PlanReader::read(path).problem), int(PlanReader::ForeignSchema));
    QVERIFY(sqlite(path, QStringLiteral("DROP TABLE models; DROP TABLE shape_marks; DROP TABLE visible_cameras; DROP TABLE density_levels; DROP TABLE polyline_vertices; "
                                        "ALTER TABLE cameras DROP COLUMN model_id;")).isEmpty());
    PlanReader::Result result = PlanReader::read(path);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    QVERIFY(result.plan.lineMarks.isEmpty());
    QVERIFY(result.plan.polygonMarks.isEmpty());
    QCOMPARE(result.plan.lines.size(), 2);
    // Saved again, it is a version 3 plan with nothing marked.
    QVERIFY(PlanWriter::write(result.plan, path));
    QCOMPARE(sqlite(path, QStringLiteral("PRAGMA user_version;")), QStringLiteral("3"));
    QCOMPARE(sqlite(path, QStringLiteral("SELECT COUNT(*) FROM shape_marks;")), QStringLiteral("0"));
}

// The checks are the same for each row: whatever became of the scale's source, the plan opens and
// both cameras are there.
void tst_PlanFile::scaleSourceOfOlderPlans()
{
    QFETCH(QString, sql);
    QFETCH(int, source);
    QFETCH(double, denominator);
    const QString path = goodFile(QStringLiteral("older.camplan"));
    const QString out = sqlite(path, sql);
    QVERIFY2(!out.startsWith(QLatin1String("ERROR")), qPrintable(out));
    const PlanReader::Result result = PlanReader::read(path);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    QCOMPARE(result.plan.scaleSource, source);
    QCOMPARE(result.plan.drawingDenominator, denominator);
    QCOMPARE(result.plan.cameras.size(), 2);
}

void tst_PlanFile::plansCarryTheirModels()
{
    PlanData saved = PlanFixture::plan();
    // Two cameras of one user model, placed before and after the user
    // changed its fire criterion, and one of the first catalogue.
    saved.cameras.append(PlanCamera{userModelCamera(3, 2.0), QPointF(1, 2)});
    saved.cameras.append(PlanCamera{userModelCamera(4, 3.0), QPointF(3, 4)});
    saved.cameras.append(PlanCamera{userModelCamera(5, 2.0), QPointF(5, 6)});
    const QString path = m_dir->filePath(QStringLiteral("models.camplan"));
    QString error;
    QVERIFY2(PlanWriter::write(saved, path, &error), qPrintable(error));

    // One row per differently figured model, read by an independent reader.
    QCOMPARE(sqlite(path, QStringLiteral("SELECT COUNT(*) FROM models;")), QStringLiteral("3"));
    QCOMPARE(sqlite(path, QStringLiteral("SELECT name, pixel_size, fire_pixels, min_focus FROM models "
                                         "WHERE pixel_size = 17 ORDER BY fire_pixels;")),
             QString::fromUtf8("Mast 640 édition|17|2.0|3.5\nMast 640 édition|17|3.0|3.5"));
    QCOMPARE(sqlite(path, QStringLiteral("SELECT maker FROM models WHERE pixel_size = 17 LIMIT 1;")),
             QStringLiteral("Workshop \"North\", Inc."));
    // Follows model_id from the camera to its model. Only the camera at place 3 was given the
    // criterion 3, so a mix-up of the references would show here.
    QCOMPARE(sqlite(path, QStringLiteral("SELECT c.seq FROM cameras c JOIN models m ON m.id = c.model_id "
                                         "WHERE m.fire_pixels = 3;")),
             QStringLiteral("3"));
    // The first catalogue's criteria are written out, not left to a rule.
    QCOMPARE(sqlite(path, QStringLiteral("SELECT person_identification, target_width_pixels FROM models "
                                         "WHERE name = '256*192@7mm';")),
             QStringLiteral("15.0|10.0"));

    const PlanReader::Result result = PlanReader::read(path);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    QCOMPARE(result.plan.cameras.size(), 5);
    for (int i = 0; i < 5; ++i)
        compareRecords(result.plan.cameras[i].info, saved.cameras[i].info);
    QCOMPARE(result.plan.cameras[3].info.criteria.fire, 3.0);
    QCOMPARE(result.plan.cameras[2].info.criteria.fire, 2.0);
}

void tst_PlanFile::olderPlansTakeFirstCatalogueCriteria()
{
    const QString path = goodFile(QStringLiteral("v2.camplan"));
    // A plan as version 2 wrote it: no models table, no model column.
    const QString out = sqlite(path, QStringLiteral(
        "DROP TABLE models; DROP TABLE shape_marks; DROP TABLE visible_cameras; DROP TABLE density_levels; DROP TABLE polyline_vertices; ALTER TABLE cameras DROP COLUMN model_id; "
        "PRAGMA user_version = 2;"));
    QVERIFY2(!out.startsWith(QLatin1String("ERROR")), qPrintable(out));
    const PlanReader::Result result = PlanReader::read(path);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    QCOMPARE(result.plan.cameras.size(), 2);
    for (const PlanCamera &c : result.plan.cameras) {
        // Version 2 stored no criteria, so the reader takes them from the camera's lens, which is
        // 7 in the fixture.
        QVERIFY(c.info.criteria == ThermalCriteria::forLens(7.0));
        QVERIFY(c.info.maker.isEmpty());
        // The figures the plan was drawn with before.
        ipcInfo before = c.info;
        // Clears the criteria so that the calculator has to use its own fallback. Comparing the
        // two results shows that the criteria the reader filled in do not change the distances of
        // an old plan.
        before.criteria = ThermalCriteria();
        ipcInfo now = c.info;
        ThermalRangeCalculator::calculate(before);
        ThermalRangeCalculator::calculate(now);
        QCOMPARE(now.fireDistance, before.fireDistance);
        QCOMPARE(now.targetDistance, before.targetDistance);
        QCOMPARE(now.detectionDistance, before.detectionDistance);
    }
    // Saved again, it is a plan of the current version with its models.
    const QString again = m_dir->filePath(QStringLiteral("v3.camplan"));
    QVERIFY(PlanWriter::write(result.plan, again));
    // Both cameras have the same lens and so the same criteria, which makes one row enough.
    QCOMPARE(sqlite(again, QStringLiteral("SELECT COUNT(*) FROM models;")), QStringLiteral("1"));
}

void tst_PlanFile::brokenFiles_data()
{
    QTest::addColumn<QString>("sql");        // run on a good plan; empty: see bytes
    QTest::addColumn<QByteArray>("bytes");   // the whole file instead of a plan
    QTest::addColumn<int>("truncateTo");     // bytes kept of a good plan, -1: all
    QTest::addColumn<int>("problem");

    // A null array, which brokenFiles() tells apart from the empty one of the "empty file" row by
    // isNull(). Null means start from a good plan; empty but not null means write a file of no
    // bytes.
    const QByteArray none;
    QTest::newRow("text file") << QString() << QByteArray("project,camera\n1,2\n") << -1 << int(PlanReader::NotAPlan);
    QTest::newRow("empty file") << QString() << QByteArray("") << -1 << int(PlanReader::NotAPlan);
    QTest::newRow("other database") << QStringLiteral("PRAGMA application_id = 0;") << none << -1
                                    << int(PlanReader::NotAPlan);
    // Built from CurrentVersion, so the row goes on meaning a plan from a later program when the
    // version is raised.
    QTest::newRow("newer version")
        << QStringLiteral("PRAGMA user_version = %1;").arg(PlanSchema::CurrentVersion + 1) << none << -1
        << int(PlanReader::NewerVersion);
    // Zero is what SQLite gives a database whose version was never set. The application id is
    // still right, so the file counts as a damaged plan and not as another kind of file.
    QTest::newRow("version zero") << QStringLiteral("PRAGMA user_version = 0;") << none << -1
                                  << int(PlanReader::Damaged);
    QTest::newRow("truncated") << QString() << none << 3000 << int(PlanReader::Damaged);
    // The header of an SQLite file is 100 bytes and contains the application id. The file can
    // therefore still be known as a plan, and the answer is Damaged where a text file gets
    // NotAPlan.
    QTest::newRow("header only") << QString() << none << 100 << int(PlanReader::Damaged);
    // SQLite keeps a NaN as NULL: a NaN written by anything reads as nothing.
    QTest::newRow("NaN scale") << QStringLiteral("UPDATE plan SET value = NULL WHERE key = 'metres_per_pixel';")
                               << none << -1 << int(PlanReader::BadValue);
    QTest::newRow("negative scale") << QStringLiteral("UPDATE plan SET value = -0.5 WHERE key = 'metres_per_pixel';")
                                    << none << -1 << int(PlanReader::BadValue);
    // The row scale_set still says that a scale is in force, and zero metres per pixel cannot be
    // one.
    QTest::newRow("scale set but zero") << QStringLiteral("UPDATE plan SET value = 0 WHERE key = 'metres_per_pixel';")
                                        << none << -1 << int(PlanReader::BadValue);
    // Only version 1 may lack this row; a plan of the current version must have it.
    QTest::newRow("scale source missing")
        << QStringLiteral("DELETE FROM plan WHERE key = 'scale_source';") << none << -1 << int(PlanReader::BadValue);
    QTest::newRow("unknown scale source")
        << QStringLiteral("UPDATE plan SET value = 3 WHERE key = 'scale_source';") << none << -1
        << int(PlanReader::BadValue);
    QTest::newRow("drawing scale without its 1:N")
        << QStringLiteral("UPDATE plan SET value = 2 WHERE key = 'scale_source';") << none << -1
        << int(PlanReader::BadValue);
    QTest::newRow("drawing scale beyond any site plan")
        << QStringLiteral("UPDATE plan SET value = 2 WHERE key = 'scale_source'; "
                          "UPDATE plan SET value = 1e12 WHERE key = 'drawing_denominator';")
        << none << -1 << int(PlanReader::BadValue);
    // SQLite reads 9e999 as infinity, which passes as a number by its type and has to be caught by
    // its value.
    QTest::newRow("infinite position") << QStringLiteral("UPDATE cameras SET x = 9e999 WHERE seq = 1;") << none
                                       << -1 << int(PlanReader::BadValue);
    QTest::newRow("text for a number") << QStringLiteral("UPDATE cameras SET focal_length = 'wide';") << none << -1
                                       << int(PlanReader::BadValue);
    QTest::newRow("zero focal length") << QStringLiteral("UPDATE cameras SET focal_length = 0;") << none << -1
                                       << int(PlanReader::BadValue);
    QTest::newRow("mode out of range") << QStringLiteral("UPDATE cameras SET mode = 7;") << none << -1
                                       << int(PlanReader::BadValue);
    QTest::newRow("pitch out of range") << QStringLiteral("UPDATE cameras SET pitch_angle = 91;") << none << -1
                                        << int(PlanReader::BadValue);
    QTest::newRow("bad colour") << QStringLiteral("UPDATE lines SET color = 'blue';") << none << -1
                                << int(PlanReader::BadValue);
    QTest::newRow("unknown icon") << QStringLiteral("UPDATE icons SET kind = 9;") << none << -1
                                  << int(PlanReader::BadValue);
    // The text has the form of a date but names no day, so checking its pattern alone would let it
    // through.
    QTest::newRow("bad date") << QStringLiteral("UPDATE plan SET value = '2026-13-40' WHERE key = 'job_revision_date';")
                              << none << -1 << int(PlanReader::BadValue);
    QTest::newRow("zoom zero") << QStringLiteral("UPDATE plan SET value = 0 WHERE key = 'view_zoom';") << none << -1
                               << int(PlanReader::BadValue);
    QTest::newRow("row missing") << QStringLiteral("DELETE FROM plan WHERE key = 'view_zoom';") << none << -1
                                 << int(PlanReader::BadValue);
    QTest::newRow("panel row missing") << QStringLiteral("DELETE FROM panel WHERE key = 'focal_length';") << none
                                       << -1 << int(PlanReader::BadValue);
    // A table that is gone is reported as a bad value, while a table with a column missing is
    // reported as a foreign schema. The reader goes on accepting plans without the tables that
    // came later, so absence and change are told apart.
    QTest::newRow("table missing") << QStringLiteral("DROP TABLE icons;") << none << -1 << int(PlanReader::BadValue);
    QTest::newRow("column missing") << QStringLiteral("ALTER TABLE cameras DROP COLUMN name;") << none << -1
                                    << int(PlanReader::ForeignSchema);
    // Leaves the polygons with their first corner only.
    QTest::newRow("polygon of one point") << QStringLiteral("DELETE FROM polygon_vertices WHERE seq > 0;") << none
                                          << -1 << int(PlanReader::BadValue);
    QTest::newRow("picture not decodable")
        << QStringLiteral("UPDATE picture SET data = X'89504E470D0A1A0A0000000D49484452';") << none << -1
        << int(PlanReader::BadPicture);
    // The cast makes the text a BLOB, so the column's type is as it should be and the refusal has
    // to come from the content: an SVG stored under the fixture's format, png. The row "picture as
    // text" leaves out the cast and tests the type.
    QTest::newRow("picture of another kind")
        << QStringLiteral("UPDATE picture SET data = CAST('<svg xmlns=\"http://www.w3.org/2000/svg\"/>' AS BLOB);")
        << none << -1 << int(PlanReader::BadPicture);
    // A format the program knows, but the data is still the fixture's PNG. The stored format has
    // to agree with the bytes.
    QTest::newRow("picture of another format than stored")
        << QStringLiteral("UPDATE picture SET format = 'bmp';") << none << -1 << int(PlanReader::BadPicture);
    QTest::newRow("unknown picture format")
        << QStringLiteral("UPDATE picture SET format = 'tiff';") << none << -1 << int(PlanReader::BadPicture);
    // An SVG is drawn at the size stored beside it, so a width of 0 leaves nothing to draw.
    QTest::newRow("drawing without its size")
        << QStringLiteral("UPDATE picture SET format = 'svg', render_width = 0;") << none << -1
        << int(PlanReader::BadPicture);
    QTest::newRow("picture as text") << QStringLiteral("UPDATE picture SET data = 'png';") << none << -1
                                     << int(PlanReader::BadPicture);
    // The table's CHECK allows only id 1. Rebuilding it with CREATE TABLE AS drops that check, so
    // a second row fits, and the changed definition gives the file away.
    QTest::newRow("two pictures")
        << QStringLiteral("CREATE TABLE p2 AS SELECT * FROM picture; DROP TABLE picture; "
                          "CREATE TABLE picture AS SELECT * FROM p2; UPDATE p2 SET id = 2; "
                          "INSERT INTO picture SELECT * FROM p2; DROP TABLE p2;")
        << none << -1 << int(PlanReader::ForeignSchema);
    QTest::newRow("marks of a line the plan does not have")
        << QStringLiteral("UPDATE shape_marks SET seq = 5 WHERE shape_kind = 0;") << none << -1
        << int(PlanReader::Damaged);
    // The fixture has no polylines, so marks moved to kind 2 belong to no shape.
    QTest::newRow("marks of a polyline the plan does not have")
        << QStringLiteral("UPDATE shape_marks SET shape_kind = 2 WHERE shape_kind = 0;") << none << -1
        << int(PlanReader::Damaged);
    QTest::newRow("a polyline of one corner")
        << QStringLiteral("INSERT INTO polyline_vertices VALUES (0, 0, 1.0, 2.0);") << none << -1
        << int(PlanReader::BadValue);
    // Has two corners, so the count is in order and only the coordinate 1e300 can be the reason
    // for refusal.
    QTest::newRow("a polyline corner beyond the plan")
        << QStringLiteral("INSERT INTO polyline_vertices VALUES (0, 0, 1.0, 2.0), (0, 1, 1e300, 2.0);") << none << -1
        << int(PlanReader::BadValue);
    QTest::newRow("marks of an unknown kind of shape")
        << QStringLiteral("UPDATE shape_marks SET shape_kind = 3 WHERE shape_kind = 0;") << none << -1
        << int(PlanReader::BadValue);
    QTest::newRow("obstacle of no height")
        << QStringLiteral("UPDATE shape_marks SET height = 0;") << none << -1 << int(PlanReader::BadValue);
    QTest::newRow("obstacle higher than anything built")
        << QStringLiteral("UPDATE shape_marks SET height = 1e9;") << none << -1 << int(PlanReader::BadValue);
    QTest::newRow("obstacle height as text")
        << QStringLiteral("UPDATE shape_marks SET height = 'tall';") << none << -1 << int(PlanReader::BadValue);
    QTest::newRow("a perimeter mark that is neither yes nor no")
        << QStringLiteral("UPDATE shape_marks SET perimeter = 2;") << none << -1 << int(PlanReader::BadValue);
    QTest::newRow("models table missing") << QStringLiteral("DROP TABLE models;") << none << -1
                                          << int(PlanReader::BadValue);
    QTest::newRow("camera of no model") << QStringLiteral("UPDATE cameras SET model_id = 7;") << none << -1
                                        << int(PlanReader::BadValue);
    // The camera's row and its model's row both hold the focal length. If they differ there is no
    // telling which is right, so the plan is refused.
    QTest::newRow("model figures other than the camera's")
        << QStringLiteral("UPDATE models SET focal_length = 9;") << none << -1 << int(PlanReader::BadValue);
    QTest::newRow("negative criterion") << QStringLiteral("UPDATE models SET fire_pixels = -1;") << none << -1
                                        << int(PlanReader::BadValue);
    QTest::newRow("criterion as text") << QStringLiteral("UPDATE models SET person_detection = 'two';") << none
                                       << -1 << int(PlanReader::BadValue);
    // The view has the name and the columns of the lines table but never runs out of rows. It has
    // to be recognised by its definition, since reading it would not end.
    QTest::newRow("view in place of a table")
        << QStringLiteral("DROP TABLE lines; CREATE VIEW lines AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                          "SELECT i + 1 FROM n) SELECT i AS seq, 0 AS x1, 0 AS y1, 1 AS x2, 1 AS y2, "
                          "'#000000' AS color, 2 AS width FROM n;")
        << none << -1 << int(PlanReader::ForeignSchema);
    // Each of these once took gigabytes or ran for minutes; now the schema
    // alone refuses them, before a row is read.
    QTest::newRow("generated camera column")
        << QStringLiteral("ALTER TABLE cameras ADD COLUMN notes TEXT GENERATED ALWAYS AS "
                          "(hex(zeroblob(450000000))) VIRTUAL;")
        << none << -1 << int(PlanReader::ForeignSchema);
    // Copies the picture's row aside, makes the table again with the same columns but with data
    // computed on reading, and puts the row back. The names alone look right; only the full
    // definition shows the difference.
    QTest::newRow("generated picture data")
        << QStringLiteral("CREATE TABLE p2 AS SELECT * FROM picture; DROP TABLE picture; "
                          "CREATE TABLE picture(id INTEGER PRIMARY KEY CHECK (id = 1), format TEXT NOT NULL, "
                          "x REAL NOT NULL, y REAL NOT NULL, page INTEGER NOT NULL, render_width INTEGER NOT NULL, "
                          "render_height INTEGER NOT NULL, dots_per_metre REAL NOT NULL, file_name TEXT NOT NULL, "
                          "data BLOB NOT NULL GENERATED ALWAYS AS (zeroblob(900000000)) VIRTUAL); "
                          "INSERT INTO picture(id, format, x, y, page, render_width, render_height, dots_per_metre, "
                          "file_name) SELECT id, format, x, y, page, render_width, render_height, dots_per_metre, "
                          "file_name FROM p2; DROP TABLE p2;")
        << none << -1 << int(PlanReader::ForeignSchema);
    QTest::newRow("index on an expression")
        << QStringLiteral("CREATE INDEX big ON icons(length(hex(zeroblob(100))));") << none << -1
        << int(PlanReader::ForeignSchema);
    QTest::newRow("trigger") << QStringLiteral("CREATE TRIGGER t AFTER INSERT ON icons BEGIN SELECT 1; END;")
                             << none << -1 << int(PlanReader::ForeignSchema);
    QTest::newRow("table of another program") << QStringLiteral("CREATE TABLE extra(a);") << none << -1
                                              << int(PlanReader::ForeignSchema);
    // The columns match in name, type and order, and no stored value differs, so this row shows
    // that a DEFAULT clause alone is enough for refusal.
    QTest::newRow("column with a default")
        << QStringLiteral("CREATE TABLE i2 AS SELECT * FROM icons; DROP TABLE icons; "
                          "CREATE TABLE icons(seq INTEGER PRIMARY KEY, kind INTEGER NOT NULL, x REAL NOT NULL, "
                          "y REAL NOT NULL, text TEXT NOT NULL DEFAULT (hex(zeroblob(1000)))); "
                          "INSERT INTO icons SELECT * FROM i2; DROP TABLE i2;")
        << none << -1 << int(PlanReader::ForeignSchema);
    // Without the primary key the same setting could be stored twice.
    QTest::newRow("key table without its key")
        << QStringLiteral("DROP TABLE panel; CREATE TABLE panel(key TEXT, value);") << none << -1
        << int(PlanReader::ForeignSchema);
}

void tst_PlanFile::itemLimits_data()
{
    QTest::addColumn<QString>("sql");   // %1: how many rows to add, %2: the first key
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("present");   // rows the plan starts with

    QStringList others;
    // Takes the column names from the schema itself, so the statement that copies a camera goes on
    // working when a column is added. The key seq is left out because each copy needs its own.
    for (const PlanSchema::SchemaTable &table : PlanSchema::tables()) {
        if (table.name != QLatin1String("cameras"))
            continue;
        for (const PlanSchema::SchemaColumn &c : table.columns) {
            if (c.name != QLatin1String("seq"))
                others << c.name;
        }
    }
    // Counts from 1 up to %1, giving one row of n for each item to add. The inserts use i + %2 as
    // the key.
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                           "WHERE i < %1) ");
    // The call to replace() applies to the second string only and fills in %3 at once. By the time
    // itemLimits() calls arg() twice, only %1 and %2 are left, and they are filled in that order.
    QTest::newRow("cameras") << numbers + QStringLiteral("INSERT INTO cameras(seq, %3) SELECT i + %2, %3 FROM n, "
                                                         "cameras WHERE seq = 0;")
                                              .replace(QStringLiteral("%3"), others.join(QStringLiteral(", ")))
                             << PlanSchema::MaxCameras << 1;
    QTest::newRow("lines") << numbers + QStringLiteral("INSERT INTO lines SELECT i + %2, 0, 0, 5, 5, '#000000', 2 FROM n;")
                           << PlanSchema::MaxLines << 0;
    // Gives each polygon two corners, as the reader refuses a polygon of one.
    QTest::newRow("polygons") << numbers + QStringLiteral("INSERT INTO polygon_vertices SELECT i + %2, v, v, 0 "
                                                          "FROM n, (SELECT 0 AS v UNION ALL SELECT 1);")
                              << PlanSchema::MaxPolygons << 0;
    QTest::newRow("icons") << numbers + QStringLiteral("INSERT INTO icons SELECT i + %2, 1, 0, 0, '' FROM n;")
                           << PlanSchema::MaxIcons << 0;
}

// As many as the program supports open; one more is refused, with a
// message that says so.
void tst_PlanFile::itemLimits()
{
    QFETCH(QString, sql);
    QFETCH(int, limit);
    QFETCH(int, present);
    const QString path = m_dir->filePath(QStringLiteral("large.camplan"));
    PlanData plan = PlanFixture::plan();
    // Keeps the camera with seq 0, which the cameras row copies. This is why that row counts one
    // item as present and the others none.
    plan.cameras = plan.cameras.mid(0, 1);
    plan.lines.clear();
    plan.polygons.clear();
    plan.icons.clear();
    QVERIFY(PlanWriter::write(plan, path));
    // Adds exactly what is missing to the limit, with keys from 1001 up. The keys then have a gap
    // after 0, which the reader must accept.
    QString out = sqlite(path, sql.arg(limit - present).arg(1000));
    QVERIFY2(!out.startsWith(QLatin1String("ERROR")), qPrintable(out));
    const PlanReader::Result atLimit = PlanReader::read(path);
    QVERIFY2(atLimit.ok(), qPrintable(atLimit.detail));

    // One more row, with key 1000001, well clear of the keys added before.
    out = sqlite(path, sql.arg(1).arg(1000000));
    QVERIFY2(!out.startsWith(QLatin1String("ERROR")), qPrintable(out));
    const PlanReader::Result over = PlanReader::read(path);
    QCOMPARE(int(over.problem), int(PlanReader::TooManyItems));
    // Nor does the writer make such a file.
    PlanData large = PlanFixture::plan();
    const QString rejected = m_dir->filePath(QStringLiteral("rejected.camplan"));
    // Stops at MaxIcons + 1, the smallest number the writer has to refuse.
    while (large.icons.size() <= PlanSchema::MaxIcons)
        large.icons << PlanIcon{1, QPointF(), QString()};
    PlanWriter::Refusal refusal = PlanWriter::NotRefused;
    QVERIFY(!PlanWriter::write(large, rejected, nullptr, &refusal));
    QCOMPARE(int(refusal), int(PlanWriter::TooManyItems));
    QVERIFY(!QFileInfo::exists(rejected));
    QVERIFY(over.plan.cameras.isEmpty());
    LanguageTable::load(QStringLiteral(CAMSITE_BIN_DIR "/language/ENU.xml"));
    const QString message = PlanReader::message(path, over);
    LanguageTable::release();
    // The message is expected to name the camera limit whichever kind of item ran over, as this
    // check is the same for all the rows.
    QVERIFY2(message.contains(QStringLiteral("%1 cameras").arg(PlanSchema::MaxCameras)), qPrintable(message));
}

// Makes the file in one of two ways: from the given bytes alone, or from a good plan that is then
// altered by SQL or cut short. The result must carry the exact problem, so a file refused for some
// other reason also fails the test.
void tst_PlanFile::brokenFiles()
{
    QFETCH(QString, sql);
    QFETCH(QByteArray, bytes);
    QFETCH(int, truncateTo);
    QFETCH(int, problem);

    const QString path = m_dir->filePath(QStringLiteral("broken.camplan"));
    if (!bytes.isNull()) {
        writeBytes(path, bytes);
    } else {
        QVERIFY(PlanWriter::write(PlanFixture::plan(), path));
        if (!sql.isEmpty()) {
            const QString out = sqlite(path, sql);
            QVERIFY2(!out.startsWith(QLatin1String("ERROR")), qPrintable(out));
        }
        if (truncateTo >= 0) {
            QByteArray whole = FileSizeLimit::contents(path);
            // Makes sure the cut takes something off; a plan already shorter than truncateTo would
            // stay whole.
            QVERIFY(whole.size() > truncateTo);
            writeBytes(path, whole.left(truncateTo));
        }
    }

    const PlanReader::Result result = PlanReader::read(path);
    QCOMPARE(int(result.problem), problem);
    // Nothing half read comes back.
    QVERIFY(result.plan.cameras.isEmpty());
    QVERIFY(result.plan.picture.data.isEmpty());
    QVERIFY(result.plan.job.isEmpty());
}

// Version 3 came in steps: its first plans have the models but no table of
// marks. They open, with nothing marked; an extra table still does not.
void tst_PlanFile::firstPlansOfVersionThreeHaveNoMarksTable()
{
    const QString path = goodFile(QStringLiteral("early-v3.camplan"));
    QVERIFY(sqlite(path, QStringLiteral("DROP TABLE shape_marks;")).isEmpty());
    const PlanReader::Result result = PlanReader::read(path);
    QVERIFY2(result.ok(), qPrintable(result.detail));
    QVERIFY(result.plan.lineMarks.isEmpty());
    QCOMPARE(result.plan.cameras.size(), 2);
    // The same file with one unknown table added is refused, so accepting a missing marks table
    // has not loosened the rest of the schema check.
    QVERIFY(sqlite(path, QStringLiteral("CREATE TABLE shape_marks2(a);")).isEmpty());
    QCOMPARE(int(PlanReader::read(path).problem), int(PlanReader::ForeignSchema));
}

// The memory bound is SQLite's own, for the whole process: it holds while a
// plan is read and is put back afterwards, whatever the read found.
void tst_PlanFile::readerLeavesSqliteAsItWas()
{
    // Called with a negative number, the function changes nothing and returns the limit now in
    // force.
    const sqlite3_int64 before = sqlite3_hard_heap_limit64(-1);
    QVERIFY(PlanReader::read(goodFile(QStringLiteral("good.camplan"))).ok());
    QCOMPARE(sqlite3_hard_heap_limit64(-1), before);
    const QString broken = goodFile(QStringLiteral("broken.camplan"));
    const QString out = sqlite(broken, QStringLiteral("CREATE TRIGGER t AFTER INSERT ON icons BEGIN SELECT 1; END;"));
    QVERIFY2(!out.startsWith(QLatin1String("ERROR")), qPrintable(out));
    // A refusal leaves the reader by another way than a good read, and the limit has to be put
    // back there too.
    QCOMPARE(int(PlanReader::read(broken).problem), int(PlanReader::ForeignSchema));
    QCOMPARE(sqlite3_hard_heap_limit64(-1), before);
}

void tst_PlanFile::picturesFromStrangers_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("problem");

    const QByteArray jpeg = PlanFixture::pictureBytes(QSize(320, 240), "jpeg");
    QTest::newRow("jpeg") << jpeg << QByteArray("jpeg") << int(PlanReader::NoProblem);
    // Held to the limits of the picture tool, checked or decoded.
    QTest::newRow("jpeg of 128 scans") << manyScanJpeg(QSize(64, 64), 101) << QByteArray("jpeg")
                                       << int(PlanReader::BadPicture);
    // The byte strings contain zeros, so their length 6 is passed in; without it they would end at
    // the first zero. The end mark is added after the cut, so the file does not look short by its
    // last bytes.
    QTest::newRow("jpeg cut, with an end mark and JFIF 2.01")
        << jpeg.left(jpeg.size() / 3).replace(QByteArray("JFIF\0\1", 6), QByteArray("JFIF\0\2", 6)) + "\xff\xd9"
        << QByteArray("jpeg") << int(PlanReader::BadPicture);
    QTest::newRow("run-length bmp with its data missing") << runLengthBmp(8000, 8000, 5) << QByteArray("bmp")
                                                          << int(PlanReader::BadPicture);
    // The one altered picture here that must open: compressed text beside the image is no reason
    // to refuse it.
    QTest::newRow("png with compressed text")
        << withTextChunks(PlanFixture::pictureBytes(QSize(16, 16)), 20, 4 << 20) << QByteArray("png")
        << int(PlanReader::NoProblem);
}

void tst_PlanFile::picturesFromStrangers()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, format);
    QFETCH(int, problem);
    PlanData plan = PlanFixture::plan();
    plan.picture.data = data;
    plan.picture.format = format;
    const QString path = m_dir->filePath(QStringLiteral("picture.camplan"));
    // The writer stores the bytes as they are given and succeeds even for a picture that cannot be
    // drawn. Finding that out is left to the reader.
    QVERIFY(PlanWriter::write(plan, path));
    QCOMPARE(int(PlanReader::read(path).problem), problem);
    // Checked only, as the window reads a plan with a large picture: what
    // the checks cannot see, decoding it afterwards finds.
    const PlanReader::Result checked = PlanReader::read(path, 0);
    // If the checks alone let the picture pass, decoding it has to report damage or give no image.
    // Otherwise the reading without decoding must name the same problem as the full one.
    if (checked.ok() && problem != PlanReader::NoProblem) {
        const SitePicture &p = checked.plan.picture;
        const SitePicture::Decoded decoded = SitePicture::decode(p.data, p.format, p.page, p.renderSize);
        QVERIFY(decoded.damaged || decoded.image.isNull());
    } else {
        QCOMPARE(int(checked.problem), problem);
    }
}

void tst_PlanFile::failedSaveKeepsPreviousFile()
{
    const QString path = goodFile(QStringLiteral("kept.camplan"));
    const QByteArray before = FileSizeLimit::contents(path);
    QVERIFY(!before.isEmpty());

    // A larger plan on a "full disk": the write stops part way.
    PlanData bigger = PlanFixture::plan();
    // The uncompressed bitmap of 1500 by 1500 is far larger than the 4096 bytes of room left
    // below, so the write is sure to run into the limit.
    bigger.picture.data = PlanFixture::pictureBytes(QSize(1500, 1500), "bmp");
    bigger.picture.format = "bmp";
    QString error;
    {
        // The limit holds only inside this block. The checks after it read and list files under
        // normal conditions.
        FileSizeLimit limit(before.size() + 4096);
        QVERIFY(limit.active());
        QVERIFY(!PlanWriter::write(bigger, path, &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(FileSizeLimit::contents(path), before);
    QVERIFY(PlanReader::read(path).ok());
    // The part-written file does not stay behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.camplan")});
}

void tst_PlanFile::saveIntoMissingFolderFails()
{
    // A folder that cannot exist (its parent is a file), which holds even
    // for a user whom permissions do not stop.
    const QString blocker = goodFile(QStringLiteral("file.camplan"));
    QString error;
    QVERIFY(!PlanWriter::write(PlanFixture::plan(), blocker + QStringLiteral("/inside.camplan"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(PlanReader::read(blocker).ok());

    // A folder where the plan should go.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("taken.camplan")));
    // A plan must not take the place of a folder, so the write fails and the folder is still one
    // afterwards.
    QVERIFY(!PlanWriter::write(PlanFixture::plan(), m_dir->filePath(QStringLiteral("taken.camplan")), &error));
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("taken.camplan"))).isDir());
}

void tst_PlanFile::saveThroughLinksAndOverPlainFilesOnly()
{
    // A link is saved through: its target takes the plan, the link stays.
    const QString target = goodFile(QStringLiteral("target.camplan"));
    const QString link = m_dir->filePath(QStringLiteral("link.camplan"));
    // A relative link, to be followed from the folder the link is in and not from the program's
    // working folder.
    QVERIFY(QFile::link(QStringLiteral("target.camplan"), link));
    PlanData changed = PlanFixture::plan();
    changed.panel.focalLength = 20;
    // Starts as a refusal so that the check after the write shows that a successful save sets it
    // back to NotRefused.
    PlanWriter::Refusal refusal = PlanWriter::ReadOnly;
    QVERIFY(PlanWriter::write(changed, link, nullptr, &refusal));
    QCOMPARE(int(refusal), int(PlanWriter::NotRefused));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(PlanReader::read(target).plan.panel.focalLength, 20.0);
    // A link to a file not yet there makes the file.
    const QString dangling = m_dir->filePath(QStringLiteral("dangling.camplan"));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("new.camplan")), dangling));
    QVERIFY(PlanWriter::write(changed, dangling));
    QVERIFY(QFileInfo(dangling).isSymLink());
    QVERIFY(PlanReader::read(m_dir->filePath(QStringLiteral("new.camplan"))).ok());
    // Links in a circle are refused.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("b.camplan")), m_dir->filePath(QStringLiteral("a.camplan"))));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("a.camplan")), m_dir->filePath(QStringLiteral("b.camplan"))));
    QVERIFY(!PlanWriter::write(changed, m_dir->filePath(QStringLiteral("a.camplan"))));

    // A pipe is no plan file, and is left in place; so is a folder.
    const QString fifo = m_dir->filePath(QStringLiteral("pipe.camplan"));
    // Opening a pipe to write normally waits until something reads from it, so the writer has to
    // look at what the path is before it opens it.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QString error;
    QVERIFY(!PlanWriter::write(changed, fifo, &error, &refusal));
    QCOMPARE(int(refusal), int(PlanWriter::NotPlainFile));
    QVERIFY(!error.isEmpty());
    struct stat st;
    // lstat() describes the path itself and does not follow links, so this shows the pipe is still
    // there and was not replaced by a file.
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    const QString pipeLink = m_dir->filePath(QStringLiteral("to-pipe.camplan"));
    QVERIFY(QFile::link(fifo, pipeLink));
    QVERIFY(!PlanWriter::write(changed, pipeLink, &error, &refusal));
    QCOMPARE(int(refusal), int(PlanWriter::NotPlainFile));

    // A file nobody may write is read-only, for an administrator too.
    const QString locked = goodFile(QStringLiteral("locked.camplan"));
    // File permissions do not stop an administrator's process, so the writer has to look at the
    // permissions themselves and cannot wait for the open to fail.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = FileSizeLimit::contents(locked);
    QVERIFY(!PlanWriter::write(changed, locked, &error, &refusal));
    QCOMPARE(int(refusal), int(PlanWriter::ReadOnly));
    QCOMPARE(FileSizeLimit::contents(locked), before);
    // The file must not have been made writable on the way, even for a moment that ended in
    // refusal.
    QCOMPARE(QFile::permissions(locked) & QFile::WriteOwner, QFile::Permissions());
    // No temporary file stays behind.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral(".*.camplan.*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

void tst_PlanFile::messageNamesFileAndProblem()
{
    const QString path = m_dir->filePath(QStringLiteral("a<b>.camplan"));
    writeBytes(path, "not a plan");
    const PlanReader::Result result = PlanReader::read(path);
    QCOMPARE(int(result.problem), int(PlanReader::NotAPlan));
    // The file name is shown escaped in the rich-text popup.
    QVERIFY(PlanReader::message(path, result).contains(QStringLiteral("a&lt;b&gt;.camplan")));
    // A result without a problem gives no message, so a caller can ask for one after any read.
    QVERIFY(PlanReader::message(path, PlanReader::Result()).isEmpty());
}

// Needs the full application object, as the tests paint a PDF and have drawings rendered; the plan
// command tests do without one.
QTEST_MAIN(tst_PlanFile)
#include "tst_planfile.moc"
