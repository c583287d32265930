// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeLimit.h"
#include "ThermalCatalogue.h"
#include "ThermalModelFile.h"
#include "ThermalRangeCalculator.h"
#include "ipcInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Gives every test the same valid model with a figure in each field, so that comparing it after a
// round trip shows a column lost or swapped. The tests change single fields of the returned copy
// for their odd cases.
ThermalModel sampleModel(const QString &name)
{
    ThermalModel m;
    m.name = name;
    // The comma and the quotes force the CSV writer to quote and escape the cell, and the two
    // characters beyond Latin-1 show whether the text stays UTF-8.
    m.maker = QStringLiteral("Works, \"Nord\" \u5de5\u5382");
    m.resolutionWidth = 384;
    m.resolutionHeight = 288;
    m.pixelSize = 17;
    m.focalLength = 13.5;
    m.horizontalFov = 27.25;
    m.verticalFov = 20.5;
    m.minimumFocus = 1.75;
    // Each criterion gets a value of its own: index 0 is 1.5, index 6 is 9 and index 8 is 11.5.
    // All are multiples of 0.25, which a double holds exactly. filesReadByOtherReaders looks for
    // the 9 and the 11.5, so changing this formula means changing its expected text.
    for (int i = 0; i < ThermalCriteria::Count; ++i)
        m.criteria.setValue(i, 1.5 + i * 1.25);
    return m;
}

// A file that cannot be opened gives an empty array, so a comparison with the expected bytes fails
// instead of stopping here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from this helper only: a failed open is recorded against the running test, but
// the caller goes on. The file is closed and flushed when f goes out of scope, so the caller can
// read it at once.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Reads a file with python3's csv or json module: an independent reader.
QString python(const QString &script, const QString &path)
{
    // The arguments go to the process as a list, without a shell, so quotes and line breaks in the
    // script need no escaping. The path arrives as sys.argv[1].
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    // waitForFinished() is also false when python3 could not be started. The error text is
    // returned in place of the output, so the caller's QCOMPARE fails and shows what python wrote.
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("ERROR: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

// Tests the thermal models from three sides: the built-in list and the ranges it leads to, the CSV
// and JSON reader and writer, and the user's own models with their file. QtTest runs a slot ending
// in _data before the slot of the same name, then runs that one once for each row. The class has
// no fields, and each test builds its own catalogue and temporary folder, so none depends on
// another having run.
class tst_ThermalCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void firstModelsUnchanged();
    void genericModelsFromTheFormula_data();
    void genericModelsFromTheFormula();
    void genericModelsCoverEveryFormat();
    void fileRoundTrip_data();
    void fileRoundTrip();
    void filesReadByOtherReaders();
    void csvOptionalColumns();
    void rowValidation_data();
    void rowValidation();
    void fatalFiles_data();
    void fatalFiles();
    void jsonRowsReportTheirLines();
    void userCatalogueSavedAndReloaded();
    void unreadableUserFileIsKept();
    void userModelNames();
};

void tst_ThermalCatalogue::firstModelsUnchanged()
{
    // The figures the first catalogue had, and the ranges they give.
    const ThermalModel *wide = ThermalCatalogue::builtInModel(QStringLiteral("256*192@3.2mm"));
    const ThermalModel *tele = ThermalCatalogue::builtInModel(QStringLiteral("256*192@7mm"));
    // builtInModel() gives a pointer, so both are checked before the lines below look through
    // them.
    QVERIFY(wide && tele);
    QCOMPARE(ThermalCatalogue::builtInModels().first().name, wide->name);
    QCOMPARE(wide->horizontalFov, 56.0);
    QCOMPARE(wide->verticalFov, 42.2);
    QCOMPARE(wide->minimumFocus, 0.5);
    QCOMPARE(tele->horizontalFov, 24.8);
    QCOMPARE(tele->verticalFov, 18.7);
    QCOMPARE(tele->minimumFocus, 1.0);
    QCOMPARE(wide->pixelSize, 12);

    ipcInfo c;
    wide->applyTo(c);
    // The fire range depends on the size of the fire, so it is fixed at 1 by 1 for the figure
    // expected below.
    c.firePointWidth = c.firePointHeight = 1;
    ThermalRangeCalculator::calculate(c);
    // Worked by hand: 3.2 / 12 * 1000 = 266.667, times sqrt(0.9) is 252.982. Divided by 2, 7.5 and
    // 15 that gives 126.491, 33.731 and 16.865. The fire range is 266.667 / 2 = 133.333.
    QVERIFY(std::fabs(c.detectionDistance - 126.491) < 1e-3);
    QVERIFY(std::fabs(c.recognitionDistance - 33.731) < 1e-3);
    QVERIFY(std::fabs(c.identificationDistance - 16.865) < 1e-3);
    QVERIFY(std::fabs(c.fireDistance - 133.333) < 1e-3);
}

void tst_ThermalCatalogue::genericModelsFromTheFormula_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("horizontal");
    QTest::addColumn<double>("vertical");
    QTest::addColumn<double>("personDetection");

    // 2 atan(n p / 2 f): 640 x 12 µm = 7.68 mm across behind 19 mm gives
    // 2 atan(0.20211) = 22.852°; 512 x 12 µm = 6.144 mm: 18.369°.
    QTest::newRow("640 12um 19mm") << "640*512-12um@19mm" << 22.852 << 18.369
                                   << std::sqrt(0.9) * 19 / 12 / 2 * 1000;
    // 384 x 17 µm = 6.528 mm behind 7.5 mm: 2 atan(0.4352) = 47.037°.
    QTest::newRow("384 17um 7.5mm") << "384*288-17um@7.5mm" << 47.037 << 36.153
                                    << std::sqrt(0.9) * 7.5 / 17 / 2 * 1000;
    // 1280 x 12 µm = 15.36 mm behind 75 mm: 2 atan(0.1024) = 11.693°; 1024 x 12 µm = 12.288 mm: 2
    // atan(0.08192) = 9.366°.
    QTest::newRow("1280 12um 75mm") << "1280*1024-12um@75mm" << 11.693 << 9.366
                                    << std::sqrt(0.9) * 75 / 12 / 2 * 1000;
    // 256 x 17 µm = 4.352 mm behind 9.1 mm: 2 atan(0.23912) = 26.896°. The person range is about
    // 253.9 m.
    QTest::newRow("256 17um 9.1mm") << "256*192-17um@9.1mm" << 26.896 << 20.335
                                    << std::sqrt(0.9) * 9.1 / 17 / 2 * 1000;
}

void tst_ThermalCatalogue::genericModelsFromTheFormula()
{
    QFETCH(QString, name);
    QFETCH(double, horizontal);
    QFETCH(double, vertical);
    QFETCH(double, personDetection);

    const ThermalModel *m = ThermalCatalogue::builtInModel(name);
    QVERIFY2(m, qPrintable(name));
    QVERIFY(m->maker.isEmpty());
    // QCOMPARE allows doubles to differ only by about one part in 10^12, so this passes only if
    // the model holds the angle already rounded to three decimals. An unrounded angle would fail.
    QCOMPARE(m->horizontalFov, horizontal);
    QCOMPARE(m->verticalFov, vertical);
    QVERIFY(m->criteria == ThermalCriteria::defaults());
    // check() gives a null string for a valid model, otherwise there is something to report.
    QVERIFY(m->check().isNull());

    ipcInfo c;
    m->applyTo(c);
    ThermalRangeCalculator::calculate(c);
    // The expected range is built from the lens, the pitch and the criterion alone, so the
    // rounding of the angles must not show up in it, even at this tolerance.
    QVERIFY(std::fabs(c.detectionDistance - personDetection) < 1e-6);
}

// One pass over the list checks each model by itself and collects the names; the names then serve
// to count the lenses for each sensor and pitch.
void tst_ThermalCatalogue::genericModelsCoverEveryFormat()
{
    QSet<QString> names;
    int generic = 0;
    for (const ThermalModel &m : ThermalCatalogue::builtInModels()) {
        QVERIFY2(!names.contains(m.name), qPrintable(m.name));
        names.insert(m.name);
        QVERIFY2(m.check().isNull(), qPrintable(m.name));
        // The hyphen before the pitch tells a generic name such as 640*512-12um@19mm from the
        // first two, such as 256*192@7mm. The count at the end relies on exactly two names being
        // without it.
        if (m.name.contains(QLatin1Char('-'))) {
            ++generic;
            QVERIFY(m.focalLength >= 7.5 && m.focalLength <= 75);
            // The name is rebuilt from the model's own figures, so name and data cannot drift
            // apart. arg() writes a double without trailing zeros: 7.5 stays 7.5 and 19 becomes
            // 19, not 19.0.
            QCOMPARE(m.name, QStringLiteral("%1*%2-%3um@%4mm").arg(m.resolutionWidth).arg(m.resolutionHeight)
                                 .arg(m.pixelSize).arg(m.focalLength));
        }
    }
    for (const char *format : {"256*192", "384*288", "640*512", "1280*1024"}) {
        for (const char *pitch : {"12um", "17um"}) {
            const QString prefix = QStringLiteral("%1-%2@").arg(QLatin1String(format), QLatin1String(pitch));
            // Four formats with two pitches make eight prefixes, each needing at least five
            // lenses. The @ at the end of the prefix makes the whole pitch match.
            QVERIFY2(std::count_if(names.cbegin(), names.cend(),
                                   [&](const QString &n) { return n.startsWith(prefix); }) >= 5,
                     qPrintable(prefix));
        }
    }
    QCOMPARE(generic, ThermalCatalogue::builtInModels().size() - 2);
    // Catalogue order: sensor size, then pitch, then lens.
    const QList<ThermalModel> &all = ThermalCatalogue::builtInModels();
    // Neighbours are compared the wrong way round: a later model must not sort before the one
    // ahead of it. Models that compare equal would pass.
    for (int i = 1; i < all.size(); ++i)
        QVERIFY(!ThermalCatalogue::lessThan(all.at(i), all.at(i - 1)));
}

void tst_ThermalCatalogue::fileRoundTrip_data()
{
    // The format travels as an int, which QtTest can store without a registered metatype; the test
    // casts it back for writeFile().
    QTest::addColumn<int>("format");
    QTest::newRow("csv") << int(ThermalModelFile::Csv);
    QTest::newRow("json") << int(ThermalModelFile::Json);
}

void tst_ThermalCatalogue::fileRoundTrip()
{
    QFETCH(int, format);
    QTemporaryDir dir;
    const QString path = dir.filePath(format == ThermalModelFile::Csv ? "models.csv" : "models.json");
    ThermalModel odd = sampleModel(QStringLiteral("Comma, \"quote\" and ; semicolon"));
    // An empty maker beside a filled one checks that an optional text comes back empty and does
    // not shift the columns after it.
    odd.maker.clear();
    // The sum is 0.30000000000000004 and takes 17 significant digits to write. With 16 it would
    // read back as 0.3, a different double.
    odd.focalLength = 0.1 + 0.2; // a figure with no short decimal form
    const QList<ThermalModel> models{sampleModel(QStringLiteral("Tower \u00ab384\u00bb")), odd};
    QString error;
    QVERIFY2(ThermalModelFile::writeFile(path, models, ThermalModelFile::Format(format), &error), qPrintable(error));
    const ThermalModelFile::Result read = ThermalModelFile::readFile(path);
    // A read can fail through fatal alone, with no row errors, and first() must not be called on
    // an empty list; hence the check inside the message.
    QVERIFY2(read.clean(), qPrintable(read.fatal + (read.errors.isEmpty() ? QString() : read.errors.first().reason)));
    QCOMPARE(read.models.size(), 2);
    QVERIFY(read.models.at(0) == models.at(0));
    QVERIFY(read.models.at(1) == models.at(1));
    // The CSV header is not counted as a row.
    QCOMPARE(read.rows, 2);
}

// A fault shared by the writer and the reader would cancel out in a round trip, so here python's
// own modules have to find the same values in the files.
void tst_ThermalCatalogue::filesReadByOtherReaders()
{
    QTemporaryDir dir;
    const QList<ThermalModel> models{sampleModel(QStringLiteral("A, \"quoted\" name"))};
    const QString csv = dir.filePath("models.csv");
    const QString json = dir.filePath("models.json");
    QVERIFY(ThermalModelFile::writeFile(csv, models, ThermalModelFile::Csv));
    QVERIFY(ThermalModelFile::writeFile(json, models, ThermalModelFile::Json));
    // The last figure, 18, is the number of columns: adding a column to the CSV means changing it
    // here. 11.5 is the criterion at index 8 of sampleModel(), and the name must come out with its
    // quotes and comma restored. newline='' leaves the line endings to the csv module.
    QCOMPARE(python(QStringLiteral("import csv,sys\n"
                                   "r=list(csv.DictReader(open(sys.argv[1],encoding='utf-8',newline='')))\n"
                                   "print(len(r), r[0]['name'], r[0]['pixel_size'], r[0]['focal_length'], "
                                   "r[0]['target_height_pixels'], len(r[0]))"),
                    csv),
             QStringLiteral("1 A, \"quoted\" name 17 13.5 11.5 18"));
    // The criterion must be written as 9: from 9.0 python would make a float and print it with its
    // decimal.
    QCOMPARE(python(QStringLiteral("import json,sys\n"
                                   "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
                                   "m=d['models'][0]\n"
                                   "print(d['format'], d['version'], m['maker'], m['fire_pixels'])"),
                    json),
             QString::fromUtf8("camsite-thermal-models 1 Works, \"Nord\" \u5de5\u5382 9"));
    // The header is the documented one.
    QVERIFY(readAll(csv).startsWith(ThermalModelFile::csvHeader() + "\r\n"));
}

void tst_ThermalCatalogue::csvOptionalColumns()
{
    // The least a row needs: the fields of view follow from the formula,
    // the criteria are the defaults, the nearest focus not known.
    const QByteArray data = "\xEF\xBB\xBF" "name , focal_length,pixel_size,resolution_width,resolution_height,fire_pixels\n"
                            "Short,19,12,640,512,\n"
                            "\n"
                            "\"Fire 3\",19,12,640,512, 3 \n";
    // The input also brings a byte order mark, spaces round the column names, plain line feeds, an
    // empty last cell and a blank line, and none of these may count as an error.
    const ThermalModelFile::Result read = ThermalModelFile::readCsv(data);
    QVERIFY(read.clean());
    QCOMPARE(read.models.size(), 2);
    const ThermalModel &m = read.models.at(0);
    QCOMPARE(m.horizontalFov, ThermalModel::fieldOfView(640, 12, 19));
    // Compared with a written figure as well, since the width above is checked against the same
    // formula the reader may use.
    QCOMPARE(m.verticalFov, 18.369);
    // The fire_pixels column is there but the cell is empty, and an empty cell means the default,
    // just as a missing column does.
    QVERIFY(m.criteria == ThermalCriteria::defaults());
    QCOMPARE(m.minimumFocus, 0.0);
    QCOMPARE(read.models.at(1).criteria.fire, 3.0);
    QCOMPARE(read.lines, QList<int>({2, 4}));
}

// Each row has a single fault and names the column and a part of the reason that must be reported.
// The last two cells are optional, so leaving them empty adds no error of its own.
void tst_ThermalCatalogue::rowValidation_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("reason"); // a part of it

    // Columns: name,resolution_width,resolution_height,pixel_size,focal_length,horizontal_fov,person_detection
    QTest::newRow("name empty") << QByteArray(",640,512,12,19,,") << "name" << "missing";
    QTest::newRow("width text") << QByteArray("M,wide,512,12,19,,") << "resolution_width" << "number";
    QTest::newRow("width fraction") << QByteArray("M,640.5,512,12,19,,") << "resolution_width" << "whole";
    QTest::newRow("height zero") << QByteArray("M,640,0,12,19,,") << "resolution_height" << "1 to";
    QTest::newRow("pitch missing") << QByteArray("M,640,512,,19,,") << "pixel_size" << "missing";
    QTest::newRow("pitch huge") << QByteArray("M,640,512,5000,19,,") << "pixel_size" << "1 to";
    QTest::newRow("focal negative") << QByteArray("M,640,512,12,-19,,") << "focal_length" << "more than 0";
    // The quotes keep 19,5 in one cell. Without them the comma would split it, and the row would
    // fail for its number of fields instead.
    QTest::newRow("focal decimal comma") << QByteArray("M,640,512,12,\"19,5\",,") << "focal_length" << "number";
    QTest::newRow("focal nan") << QByteArray("M,640,512,12,nan,,") << "focal_length" << "number";
    QTest::newRow("fov 180") << QByteArray("M,640,512,12,19,180,") << "horizontal_fov" << "at most";
    // No field of view is given, so it is computed: 100000 x 1000 µm is 100 m across behind 0.1
    // mm, which gives 2 atan(500000), about 179.9998°. A computed angle is held to the limit like
    // a given one.
    QTest::newRow("fov from a lens too short") << QByteArray("M,100000,512,1000,0.1,,") << "horizontal_fov" << "at most";
    QTest::newRow("criterion zero") << QByteArray("M,640,512,12,19,,0") << "person_detection" << "more than 0";
    // The error concerns the row as a whole, so no field is named.
    QTest::newRow("too few fields") << QByteArray("M,640,512") << "" << "fields";
    // Refused only because rowValidation() passes this name in its reserved set.
    QTest::newRow("built-in name") << QByteArray("256*192@7mm,640,512,12,19,,") << "name" << "built-in";
    QTest::newRow("name given twice") << QByteArray("Good,640,512,12,19,,") << "name" << "line 2";
    QTest::newRow("unclosed quote") << QByteArray("\"M,640,512,12,19,,") << "" << "not closed";
}

void tst_ThermalCatalogue::rowValidation()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, field);
    QFETCH(QString, reason);

    const QByteArray data = "name,resolution_width,resolution_height,pixel_size,focal_length,horizontal_fov,person_detection\r\n"
                            "Good,640,512,12,19,,\r\n" + row + "\r\nAfter,384,288,17,25,,\r\n";
    QSet<QString> reserved{QStringLiteral("256*192@7mm")};
    const ThermalModelFile::Result read = ThermalModelFile::readCsv(data, reserved);
    // A bad row is no reason to give up the file; that is kept for the cases in fatalFiles().
    QVERIFY(read.fatal.isEmpty());
    QCOMPARE(read.errors.size(), 1);
    QCOMPARE(read.errors.first().line, 3);
    QCOMPARE(read.errors.first().field, field);
    QVERIFY2(read.errors.first().reason.contains(reason), qPrintable(read.errors.first().reason));
    // The valid rows are there for the user to take, or not. A quote left
    // open takes the rest of the file with it.
    QStringList valid;
    for (const ThermalModel &m : read.models)
        valid << m.name;
    // The row with the unclosed quote is the only one that begins with a quote; the decimal comma
    // row has its quotes further in, so After is still read there.
    const QStringList expected = row.startsWith('"') ? QStringList{QStringLiteral("Good")}
                                                     : QStringList{QStringLiteral("Good"), QStringLiteral("After")};
    QCOMPARE(valid, expected);
}

void tst_ThermalCatalogue::fatalFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");

    QTest::newRow("empty") << QByteArray() << "empty";
    QTest::newRow("unknown column") << QByteArray("name,lens\nA,7\n") << "unknown column";
    QTest::newRow("column twice") << QByteArray("name,name\n") << "twice";
    QTest::newRow("required column missing") << QByteArray("name,pixel_size,resolution_width,resolution_height\n")
                                             << "focal_length";
    QTest::newRow("broken json") << QByteArray("{\"format\": \"camsite-thermal-models\",\n \"models\": [}") << "line 2";
    QTest::newRow("json of something else") << QByteArray("{\"cameras\": []}") << "not a list";
    // The list is empty, so nothing in it could be misread: the version number alone must be
    // enough to refuse the file.
    QTest::newRow("newer json") << QByteArray("{\"format\":\"camsite-thermal-models\",\"version\":9,\"models\":[]}")
                                << "newer";
}

void tst_ThermalCatalogue::fatalFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    // read() gets only the bytes, with no file name, so it must tell CSV from JSON by the content.
    // A fatal fault leaves no models, not even rows that came before it.
    const ThermalModelFile::Result read = ThermalModelFile::read(data);
    QVERIFY2(read.fatal.contains(reason), qPrintable(read.fatal));
    QVERIFY(read.models.isEmpty());
}

// Five entries, two valid and three not, laid out so that several span two lines. An entry is
// reported by the line it begins on.
void tst_ThermalCatalogue::jsonRowsReportTheirLines()
{
    const QByteArray data =
        "{\n"
        "  \"format\": \"camsite-thermal-models\", \"version\": 1,\n"
        "  \"models\": [\n"
        "    {\"name\": \"Good\", \"resolution_width\": 640, \"resolution_height\": 512,\n"
        "     \"pixel_size\": 12, \"focal_length\": 19},\n"
        "    {\"name\": \"Pitch as text\", \"resolution_width\": 640, \"resolution_height\": 512,\n"
        "     \"pixel_size\": \"12\", \"focal_length\": 19},\n"
        "    7,\n"
        "    {\"name\": \"Lens\", \"resolution_width\": 640, \"resolution_height\": 512, \"pixel_size\": 12,\n"
        "     \"focal_length\": 19, \"lens\": \"wide\"},\n"
        "    {\"name\": \"Null fov\", \"resolution_width\": 640, \"resolution_height\": 512, \"pixel_size\": 12,\n"
        "     \"focal_length\": 19, \"horizontal_fov\": null, \"maker\": \"{[\\\"\"}\n"
        "  ]\n"
        "}\n";
    const ThermalModelFile::Result read = ThermalModelFile::read(data);
    QVERIFY(read.fatal.isEmpty());
    QCOMPARE(read.rows, 5);
    QCOMPARE(read.errors.size(), 3);
    QCOMPARE(read.errors.at(0).line, 6);
    QCOMPARE(read.errors.at(0).field, QStringLiteral("pixel_size"));
    // The bare 7 is not an object, yet it counts as a row and gets its own error, and the entries
    // after it are still read.
    QCOMPARE(read.errors.at(1).line, 8);
    QCOMPARE(read.errors.at(2).line, 9);
    QCOMPARE(read.errors.at(2).field, QStringLiteral("lens"));
    QCOMPARE(read.models.size(), 2);
    QCOMPARE(read.lines, QList<int>({4, 11}));
    // Brackets and an escaped quote inside a string are text and must not be taken for the
    // structure of the file.
    QCOMPARE(read.models.at(1).maker, QStringLiteral("{[\""));
    // A null counts as not given, so the angle follows from the formula: 640 x 12 µm behind 19 mm
    // is 22.852°.
    QCOMPARE(read.models.at(1).horizontalFov, 22.852);
}

void tst_ThermalCatalogue::userCatalogueSavedAndReloaded()
{
    // The tests' own data folder, as the program and camsite-calc find it.
    QVERIFY(ThermalCatalogue::defaultUserFile().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    QVERIFY(ThermalCatalogue::defaultUserFile().endsWith(QLatin1String("/camSitePlanner/thermal-models.json")));

    QTemporaryDir dir;
    // Neither sub nor folder exists yet, so save() has to create them.
    const QString path = dir.filePath("sub/folder/thermal-models.json");
    ThermalCatalogue catalogue(path);
    QVERIFY(catalogue.load());  // no file yet: no models, no error
    QVERIFY(catalogue.userModels().isEmpty());
    QVERIFY(catalogue.putUserModel(sampleModel(QStringLiteral("Mine"))));
    QString error;
    QVERIFY2(catalogue.save(&error), qPrintable(error));

    // A second object on the same path proves that the model came from the file and not from the
    // first one's memory.
    ThermalCatalogue again(path);
    QVERIFY(again.load());
    QCOMPARE(again.userModels().size(), 1);
    QVERIFY(again.userModels().first() == sampleModel(QStringLiteral("Mine")));
    QVERIFY(again.isUser(QStringLiteral("Mine")));
    QCOMPARE(again.entries().size(), ThermalCatalogue::builtInModels().size() + 1);
    // No temporary file is left beside it.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList(QStringLiteral("thermal-models.json")));

    // A save that fails half way (a full disk) leaves the file as it was.
    const QByteArray before = readAll(path);
    // Two hundred more models make the file far larger than the 4096 bytes allowed below, so that
    // the write is sure to run out of room.
    for (int i = 0; i < 200; ++i)
        again.putUserModel(sampleModel(QStringLiteral("More %1").arg(i)));
    {
        // The limit lives only inside this block, around the one save that is meant to fail.
        FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        QVERIFY(!again.save(&error));
    }
    QVERIFY(!error.isEmpty());
    // The catalogue now holds 201 models in memory while the file must still hold the one saved
    // before, byte for byte.
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList(QStringLiteral("thermal-models.json")));
}

void tst_ThermalCatalogue::unreadableUserFileIsKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("thermal-models.json");
    // The text breaks off in the middle of an entry, as after an interrupted write.
    const QByteArray damaged = "{\"format\": \"camsite-thermal-models\", \"version\": 1, \"models\": [{\"name\": ";
    writeAll(path, damaged);
    ThermalCatalogue catalogue(path);
    QString error;
    QVERIFY(!catalogue.load(&error));
    QVERIFY(error.contains(QLatin1String("JSON")));
    QVERIFY(catalogue.userModels().isEmpty());
    // A failed load leaves a catalogue that still works, with the built-in models alone.
    QCOMPARE(catalogue.entries().size(), ThermalCatalogue::builtInModels().size());
    // Loading must not touch the file: what can still be rescued from it is in these bytes.
    QCOMPARE(readAll(path), damaged);
    // The first save keeps the damaged file aside.
    QVERIFY(catalogue.putUserModel(sampleModel(QStringLiteral("New"))));
    QVERIFY(catalogue.save());
    QCOMPARE(readAll(path + QStringLiteral(".unreadable")), damaged);
    ThermalCatalogue again(path);
    QVERIFY(again.load());
    // Only New is there: the save started a fresh file and took nothing over from the damaged one.
    QCOMPARE(again.userModels().size(), 1);
}

void tst_ThermalCatalogue::userModelNames()
{
    // With QString() in place of the braces this line would declare a function, not an object.
    // Nothing is loaded or saved in this test; it works in memory.
    ThermalCatalogue catalogue(QString{});
    QVERIFY(!catalogue.putUserModel(sampleModel(QStringLiteral("256*192@3.2mm"))));
    QVERIFY(catalogue.putUserModel(sampleModel(QStringLiteral("A"))));
    QVERIFY(catalogue.putUserModel(sampleModel(QStringLiteral("B"))));
    QVERIFY(!catalogue.putUserModel(sampleModel(QStringLiteral("B"))));          // taken
    // The second argument names the model to be replaced. A rename must not land on another
    // model's name, and a refused one leaves A in place for the next line.
    QVERIFY(!catalogue.putUserModel(sampleModel(QStringLiteral("B")), QStringLiteral("A"))); // rename onto B
    QVERIFY(catalogue.putUserModel(sampleModel(QStringLiteral("C")), QStringLiteral("A")));  // rename
    QVERIFY(!catalogue.isUser(QStringLiteral("A")));
    ThermalModel bad = sampleModel(QStringLiteral("D"));
    bad.pixelSize = 0;
    QVERIFY(!catalogue.putUserModel(bad));
    ThermalModel changed = sampleModel(QStringLiteral("B"));
    changed.focalLength = 50;
    // B is replaced, the built-in name is left out and E is added, so B, C and E remain. The
    // returned 1 does not count added models: the merge of new ones further down returns 0.
    QCOMPARE(catalogue.mergeUserModels({changed, sampleModel(QStringLiteral("256*192@7mm")), sampleModel("E")}), 1);
    QCOMPARE(catalogue.find(QStringLiteral("B"))->focalLength, 50.0);
    QCOMPARE(catalogue.userModels().size(), 3);
    QVERIFY(catalogue.removeUserModel(QStringLiteral("E")));
    QVERIFY(!catalogue.removeUserModel(QStringLiteral("256*192@7mm")));
    QVERIFY(catalogue.find(QStringLiteral("256*192@7mm")));

    // Held to what its file may hold when read back.
    QList<ThermalModel> many;
    for (int i = 0; i < ThermalModelFile::MaxRows; ++i)
        many << sampleModel(QStringLiteral("Many %1").arg(i));
    // Two models are left, B and C, so a full set of MaxRows would exceed the limit by two. The
    // merge is refused as a whole and the count stays at 2.
    QCOMPARE(catalogue.mergeUserModels(many), -1);
    QCOMPARE(catalogue.userModels().size(), 2);
    // MaxRows - 2 new models beside B and C fill the catalogue exactly.
    QCOMPARE(catalogue.mergeUserModels(many.mid(0, ThermalModelFile::MaxRows - 2)), 0);
    QVERIFY(!catalogue.putUserModel(sampleModel(QStringLiteral("One more"))));
    // A rename adds no model, so it is still allowed when the catalogue is full.
    QVERIFY(catalogue.putUserModel(sampleModel(QStringLiteral("Renamed")), QStringLiteral("Many 0")));
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file has to be
// included because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_ThermalCatalogue)
#include "tst_thermalcatalogue.moc"
