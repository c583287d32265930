#include "LanguageTable.h"
#include "VisibleReportData.h"
#include "XlsxReport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "FileSizeLimit.h"

namespace {

QByteArray contents(const QString &path) { return FileSizeLimit::contents(path); }

const char *const python = "/usr/bin/python3";

// Reads the workbook back with openpyxl and reports what a spreadsheet
// program would show: sheets, merged ranges, column widths, the pictures
// with their anchors, and every cell with its type and format.
const char *const readerScript = R"PY(
import json, sys
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None:
            continue
        cells[c.coordinate] = {
            "value": c.value,
            "type": c.data_type,
            "fill": c.fill.fgColor.rgb if c.fill.fill_type == "solid" else None,
            "border": c.border.left.style if c.border.left.style == c.border.right.style == c.border.top.style == c.border.bottom.style else "mixed",
            "align": c.alignment.horizontal,
        }
print(json.dumps({
    "sheets": wb.sheetnames,
    "merged": sorted(str(r) for r in ws.merged_cells.ranges),
    "widths": {k: v.width for k, v in ws.column_dimensions.items()},
    "images": [[i.anchor._from.row, i.anchor._from.col, i.width, i.height] for i in ws._images],
    "cells": cells,
}))
)PY";

bool haveReader()
{
    if (!QFile::exists(QString::fromLatin1(python)))
        return false;
    QProcess p;
    p.start(QString::fromLatin1(python), {QStringLiteral("-I"), QStringLiteral("-c"), QStringLiteral("import openpyxl, PIL")});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

QJsonObject readWorkbook(const QString &path)
{
    QProcess p;
    p.start(QString::fromLatin1(python), {QStringLiteral("-I"), QStringLiteral("-c"), QString::fromLatin1(readerScript), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return QJsonObject();
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

VisibleReportData sample(int modelType)
{
    VisibleReportData d;
    d.modelType = modelType;
    QPixmap diagram(320, 180);
    diagram.fill(QColor(40, 60, 80));
    {
        QPainter painter(&diagram);
        painter.setPen(Qt::yellow);
        painter.drawLine(0, 180, 160, 0);
    }
    d.diagram = diagram;
    d.labModel = QStringLiteral("Working mode:");
    d.comboModel = QStringLiteral("Chosen mode");
    d.labSensorSize = QStringLiteral("Sensor format:");
    d.comboSensorSize = QStringLiteral("1/2.7''");
    d.ipcHeight = 4.5;
    d.focalLength = 8.125;
    d.pitchAngle = 12.5;
    d.labResolution = QStringLiteral("Resolution:");
    d.comboResolution = QStringLiteral("2560*1440");
    d.labL1 = QStringLiteral("L1:");
    d.labL1Size = QStringLiteral("40.1");
    d.targetHeight = 1.7;
    d.minPixels = 100;
    d.maxPixels = 300;
    d.labW23 = QStringLiteral("W23:");
    d.labW23Size = QStringLiteral("4.9");
    d.labL23 = QStringLiteral("L23:");
    d.labL23Size = QStringLiteral("7.0-9.5");
    d.labInstallModel = QStringLiteral("Mounting:");
    d.comboInstallModel = QStringLiteral("Overhead");
    d.labHorizontAlangle = QStringLiteral("Pan:");
    d.horizontalAngle = 15;
    d.labLanesNum = QStringLiteral("Lanes:");
    d.lanesNum = 2;
    d.labLanesWidth = QStringLiteral("Lane width:");
    d.lanesWidth = 3.5;
    d.labLicensePlateType = QStringLiteral("Plate type:");
    d.comboLicensePlateType = QStringLiteral("US plate");
    d.labLicensePlate = QStringLiteral("Plate:");
    d.labLicensePlateValue = QStringLiteral("95");
    d.labVehicle = QStringLiteral("Vehicle:");
    d.labVehicleValue = QStringLiteral("520");
    d.captureDistance = 22.5;
    d.labHumanFace = QStringLiteral("Face:");
    d.labHumanFaceValue = QStringLiteral("31");
    d.labHuman = QStringLiteral("Person:");
    d.labHumanValue = QStringLiteral("402");
    d.labIpcScreenWidth = QStringLiteral("Picture width:");
    d.labIpcScreenWidthValue = QStringLiteral("8.8");
    d.labL2 = QStringLiteral("L2:");
    d.labL2Size = QStringLiteral("3.1");
    return d;
}

// Expected caption/value pairs: the caption's cell, its text, and the value
// as a string (text cell) or a double (number cell) in the cell to its right.
struct Pair
{
    const char *cell;
    QString caption;
    QVariant value;
};

QList<Pair> expectedPairs(const VisibleReportData &d)
{
    const auto e = [](int n) { return LanguageTable::text(n); };
    QList<Pair> pairs{
        {"A2", d.labModel, d.comboModel},
        {"C2", d.labSensorSize, d.comboSensorSize},
        {"G2", e(43), 4.5},
        {"A3", e(44), 8.125},
        {"C3", e(45), QStringLiteral("12.5")},
        {"A4", d.labResolution, d.comboResolution},
    };
    switch (d.modelType) {
    case 1:
        pairs << Pair{"E2", e(46), 1.7} << Pair{"E3", e(32), QStringLiteral("100")}
              << Pair{"G3", e(33), QStringLiteral("300")} << Pair{"A5", d.labW23, d.labW23Size}
              << Pair{"C5", d.labL23, d.labL23Size} << Pair{"E5", d.labL1, d.labL1Size};
        break;
    case 2:
        pairs << Pair{"E2", d.labInstallModel, d.comboInstallModel}
              << Pair{"E3", d.labHorizontAlangle, QStringLiteral("15")}
              << Pair{"G3", e(34), QStringLiteral("100")} << Pair{"C4", d.labLanesNum, QStringLiteral("2")}
              << Pair{"E4", d.labLanesWidth, 3.5} << Pair{"G4", e(35), QStringLiteral("300")}
              << Pair{"A5", d.labW23, d.labW23Size} << Pair{"C5", d.labL23, d.labL23Size}
              << Pair{"E5", d.labL1, d.labL1Size}
              << Pair{"G5", d.labLicensePlateType, d.comboLicensePlateType};
        break;
    case 3:
        pairs << Pair{"E2", e(46), 1.7} << Pair{"E3", d.labIpcScreenWidth, d.labIpcScreenWidthValue}
              << Pair{"G3", e(23), 22.5} << Pair{"C4", d.labLicensePlate, d.labLicensePlateValue}
              << Pair{"E4", d.labL2, d.labL2Size} << Pair{"G4", d.labVehicle, d.labVehicleValue}
              << Pair{"A5", d.labLicensePlateType, d.comboLicensePlateType}
              << Pair{"C5", d.labHumanFace, d.labHumanFaceValue} << Pair{"E5", d.labL1, d.labL1Size}
              << Pair{"G5", d.labHuman, d.labHumanValue};
        break;
    default:
        break;
    }
    return pairs;
}

QString rightOf(const char *cell)
{
    QString s = QString::fromLatin1(cell);
    s[0] = QChar(s.at(0).unicode() + 1);
    return s;
}



} // namespace

class tst_XlsxReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void layout_data();
    void layout();
    void secondExportReplacesFirst();
    void emptyDiagramStillWritesCells();
    void missingFolderFails();
    void failedWriteKeepsEarlierWorkbook();

private:
    QTemporaryDir m_dir;
    bool m_reader = false;
};

void tst_XlsxReport::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    QVERIFY(LanguageTable::count() >= 161);
    QVERIFY(m_dir.isValid());
    m_reader = haveReader();
}

void tst_XlsxReport::cleanupTestCase()
{
    LanguageTable::release();
}

void tst_XlsxReport::layout_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QString>("merged");
    QTest::newRow("face capture") << 1 << QStringLiteral("A1:H1");
    QTest::newRow("plate capture") << 2 << QStringLiteral("A1:J1");
    QTest::newRow("general camera") << 3 << QStringLiteral("A1:H1");
    QTest::newRow("unknown type") << 0 << QString();
}

void tst_XlsxReport::layout()
{
    if (!m_reader)
        QFAIL("python3-openpyxl or python3-pil is missing; debian-packages.txt lists both");
    QFETCH(int, modelType);
    QFETCH(QString, merged);

    const VisibleReportData data = sample(modelType);
    const QString path = m_dir.filePath(QStringLiteral("layout%1.xlsx").arg(modelType));
    QVERIFY(XlsxReport::exportXlsx(data, path));
    const QJsonObject book = readWorkbook(path);
    QVERIFY(!book.isEmpty());

    QCOMPARE(book.value("sheets").toArray().size(), 1);
    const QJsonArray merges = book.value("merged").toArray();
    QCOMPARE(merges.size(), merged.isEmpty() ? 0 : 1);
    if (!merged.isEmpty())
        QCOMPARE(merges.first().toString(), merged);

    // Widths as a spreadsheet shows them (the file adds the cell padding).
    const QJsonObject widths = book.value("widths").toObject();
    const QList<int> expectedWidths{35, 30, 35, 20, 70, 20, 35, 25};
    for (int c = 0; c < expectedWidths.size(); ++c) {
        const QString column(QChar('A' + c));
        QCOMPARE(int(widths.value(column).toDouble()), expectedWidths.at(c));
    }

    // The diagram at A7, one image pixel per screen pixel.
    const QJsonArray images = book.value("images").toArray();
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.first().toArray(), QJsonArray({6, 0, 320, 180}));

    QJsonObject cells = book.value("cells").toObject();
    const QJsonObject title = cells.take("A1").toObject();
    QCOMPARE(title.value("value").toString(), LanguageTable::text(42));
    QCOMPARE(title.value("align").toString(), QStringLiteral("center"));
    QVERIFY(title.value("fill").isNull());

    for (const Pair &pair : expectedPairs(data)) {
        const QJsonObject caption = cells.take(QString::fromLatin1(pair.cell)).toObject();
        QCOMPARE(caption.value("value").toString(), pair.caption);
        QCOMPARE(caption.value("type").toString(), QStringLiteral("s"));
        QCOMPARE(caption.value("fill").toString(), QStringLiteral("FF6495ED"));
        QCOMPARE(caption.value("border").toString(), QStringLiteral("thin"));
        QCOMPARE(caption.value("align").toString(), QStringLiteral("left"));

        const QString valueCell = rightOf(pair.cell);
        const QJsonObject value = cells.take(valueCell).toObject();
        QVERIFY2(!value.isEmpty(), qPrintable(valueCell));
        if (pair.value.userType() == QMetaType::Double) {
            QCOMPARE(value.value("type").toString(), QStringLiteral("n"));
            QCOMPARE(value.value("value").toDouble(), pair.value.toDouble());
        } else {
            QCOMPARE(value.value("type").toString(), QStringLiteral("s"));
            QCOMPARE(value.value("value").toString(), pair.value.toString());
        }
        QVERIFY(value.value("fill").isNull());
        QCOMPARE(value.value("border").toString(), QStringLiteral("thin"));
        QCOMPARE(value.value("align").toString(), QStringLiteral("left"));
    }
    // Nothing else, and row 6 stays empty above the picture.
    QVERIFY2(cells.isEmpty(), qPrintable(cells.keys().join(QLatin1Char(' '))));
}

void tst_XlsxReport::secondExportReplacesFirst()
{
    if (!m_reader)
        QFAIL("python3-openpyxl or python3-pil is missing; debian-packages.txt lists both");
    const QString path = m_dir.filePath(QStringLiteral("twice.xlsx"));
    QVERIFY(XlsxReport::exportXlsx(sample(1), path));
    QVERIFY(XlsxReport::exportXlsx(sample(2), path));
    const QJsonObject book = readWorkbook(path);
    QCOMPARE(book.value("merged").toArray().first().toString(), QStringLiteral("A1:J1"));
    QCOMPARE(book.value("cells").toObject().value("G5").toObject().value("value").toString(),
             QStringLiteral("Plate type:"));
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("twice*")}, QDir::Files).size(), 1);
}

void tst_XlsxReport::emptyDiagramStillWritesCells()
{
    if (!m_reader)
        QFAIL("python3-openpyxl or python3-pil is missing; debian-packages.txt lists both");
    VisibleReportData data = sample(3);
    data.diagram = QPixmap();
    const QString path = m_dir.filePath(QStringLiteral("nodiagram.xlsx"));
    QVERIFY(XlsxReport::exportXlsx(data, path));
    const QJsonObject book = readWorkbook(path);
    QVERIFY(book.value("images").toArray().isEmpty());
    QCOMPARE(book.value("cells").toObject().value("H3").toObject().value("value").toDouble(), 22.5);
}

void tst_XlsxReport::missingFolderFails()
{
    const QString path = m_dir.filePath(QStringLiteral("missing/report.xlsx"));
    QVERIFY(!XlsxReport::exportXlsx(sample(1), path));
    QVERIFY(!QFile::exists(path));
}

void tst_XlsxReport::failedWriteKeepsEarlierWorkbook()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    QVERIFY(XlsxReport::exportXlsx(sample(1), path));
    const QByteArray earlier = contents(path);
    QVERIFY(!earlier.isEmpty());

    bool ok = true;
    {
        FileSizeLimit limit(4096);
        if (!limit.active())
            QSKIP("cannot limit the file size");
        ok = XlsxReport::exportXlsx(sample(3), path);
    }
    QVERIFY(!ok);
    QCOMPARE(contents(path), earlier);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.xlsx")});
}

QTEST_MAIN(tst_XlsxReport)
#include "tst_xlsxreport.moc"
