// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "CamsiteVersion.h"

#include <csignal>
#include <sys/resource.h>

#include "FileSizeLimit.h"
#include "ReportSamples.h"
#include "ReportText.h"

#include <cmath>
#include "PlanFixture.h"
#include "VisiblePlanTexts.h"
#include "PlanModel.h"

namespace {

// Exports workbooks and reads them back with a Python script, so the checks compare what another
// program finds in the file. Data comes from sample() or straight from ReportSamples, exportXlsx()
// writes it to a temporary folder, and readWorkbook() returns the script's findings as JSON. The
// layout check takes each cell out of that JSON once it is dealt with, so whatever is left at the
// end was not expected. initTestCase() finds out once whether the reader works, and the checks
// that need it fail at once without it. The language table is shared by the whole run, so the
// check that switches languages loads ENU again at its end.
QByteArray contents(const QString &path) { return FileSizeLimit::contents(path); }

// A full path, so haveReader() can test for the file and the search path has no say in which
// interpreter runs.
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
            "bold": bool(c.font.b),
            "format": c.number_format,
            "comment": c.comment.text if c.comment else None,
        }
def rows(sheet):
    return [[{"value": c.value, "type": c.data_type, "format": c.number_format} for c in r] for r in sheet.iter_rows()]
def printing(sheet):
    return {
        "orientation": sheet.page_setup.orientation,
        "fitToPage": bool(sheet.sheet_properties.pageSetUpPr and sheet.sheet_properties.pageSetUpPr.fitToPage),
        "fitToWidth": sheet.page_setup.fitToWidth if sheet.page_setup.fitToWidth is not None else 1,
        "fitToHeight": sheet.page_setup.fitToHeight,
        "titleRows": sheet.print_title_rows,
        "header": sheet.oddHeader.left.text,
        "footer": sheet.oddFooter.center.text,
        "footerLeft": sheet.oddFooter.left.text,
    }
print(json.dumps({
    "sheets": wb.sheetnames,
    "merged": sorted(str(r) for r in ws.merged_cells.ranges),
    "widths": {k: v.width for k, v in ws.column_dimensions.items()},
    "images": [[i.anchor._from.row, i.anchor._from.col, i.width, i.height] for i in ws._images],
    "cells": cells,
    "print": [printing(w) for w in wb.worksheets],
    "second": rows(wb.worksheets[1]) if len(wb.worksheets) > 1 else [],
    "third": rows(wb.worksheets[2]) if len(wb.worksheets) > 2 else [],
}))
)PY";

// False when the interpreter is missing, takes over 30 seconds or cannot import both modules. PIL
// is asked for as well because openpyxl leaves pictures out when it is absent, and the picture
// checks would then fail for the wrong reason.
bool haveReader()
{
    if (!QFile::exists(QString::fromLatin1(python)))
        return false;
    QProcess p;
    // -I runs Python isolated from its environment variables and the user's own packages, so both
    // programs started here see the same system modules.
    p.start(QString::fromLatin1(python), {QStringLiteral("-I"), QStringLiteral("-c"), QStringLiteral("import openpyxl, PIL")});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// An empty object stands for every failure: no start, a timeout, or a script that ended with an
// error. Callers see it as an empty book or as values that do not compare equal.
QJsonObject readWorkbook(const QString &path)
{
    QProcess p;
    p.start(QString::fromLatin1(python), {QStringLiteral("-I"), QStringLiteral("-c"), QString::fromLatin1(readerScript), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        // The script's own error text goes to the test log, since the empty result does not say
        // what went wrong.
        qWarning() << p.readAllStandardError();
        return QJsonObject();
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

VisibleReportData sample(int modelType)
{
    VisibleReportData d = ReportSamples::visible(modelType);
    // The size matters to the layout check: it expects a picture of 320 by 180 and works out the
    // rows below it from the height of 180.
    QPixmap diagram(320, 180);
    diagram.fill(QColor(40, 60, 80));
    d.diagram = diagram;
    return d;
}

// Expected caption/value pairs: the caption's cell, its text, and the value
// as a string (text cell) or a double (number cell) in the cell to its right.
struct Pair
{
    const char *cell;
    QString caption;
    // The variant's type picks the kind of cell to expect, so a number has to be written as a
    // double: 3.0 is checked as a number cell, while a plain 3 would be an int and be checked as
    // text.
    QVariant value;
};

// Six pairs are common to all model types and the switch adds those of the type given. An unknown
// type adds none, so just the common six are expected of it.
QList<Pair> expectedPairs(const VisibleReportData &d)
{
    const auto e = [](int n) { return LanguageTable::text(n); };
    const auto c = [](const QString &t) { return ReportText::caption(t); };
    const CoverageResult &r = d.result;
    // A range holds two figures in one cell, so it is expected as text with its unit, joined by an
    // en dash.
    const auto range = [](double a, double b) {
        return QStringLiteral("%1 \u2013 %2 m").arg(ReportText::distance(a), ReportText::distance(b));
    };
    const auto px = [](int a, int b) { return QStringLiteral("%1 \u2013 %2 px").arg(a).arg(b); };
    // Numbers written out here repeat the inputs of the sample data and have to change with it,
    // whereas the widths and distances are read from the sample's result.
    QList<Pair> pairs{
        {"A2", c(d.labModel), d.comboModel},
        {"C2", c(d.labSensorSize), d.comboSensorSize},
        {"G2", e(43), 3.5},
        {"A3", e(44), 12.25},
        {"C3", e(45), 11.0},
        {"A4", c(d.labResolution), d.comboResolution},
    };
    switch (d.modelType) {
    case 1:
        pairs << Pair{"E2", e(46), 1.65} << Pair{"E3", c(e(32)), 80.0}
              << Pair{"G3", c(e(33)), 240.0} << Pair{"A5", c(d.labW23), range(r.W2, r.W3)}
              << Pair{"C5", c(d.labL23), range(r.L2, r.L3)} << Pair{"E5", c(d.labL1) + " (m)", r.L1};
        break;
    case 2:
        pairs << Pair{"E2", c(d.labInstallModel), d.comboInstallModel}
              << Pair{"E3", e(61), 14.0}
              << Pair{"G3", c(e(34)), 80.0} << Pair{"C4", c(d.labLanesNum), 3.0}
              << Pair{"E4", c(d.labLanesWidth), 3.75} << Pair{"G4", c(e(35)), 240.0}
              << Pair{"A5", c(d.labW23), range(r.W2, r.W3)} << Pair{"C5", c(d.labL23), range(r.L2, r.L3)}
              << Pair{"E5", c(d.labL1) + " (m)", r.L1}
              << Pair{"G5", c(d.labLicensePlateType), d.comboLicensePlateType};
        break;
    case 3:
        // The pixel counts of this type are text ranges too, with the far value before the near
        // one.
        pairs << Pair{"E2", e(46), 1.65} << Pair{"E3", c(d.labIpcScreenWidth), range(r.W1, r.W4)}
              << Pair{"G3", c(e(23)), 18.5} << Pair{"C4", c(d.labLicensePlate), px(r.plateFar, r.plateNear)}
              << Pair{"E4", c(d.labL2) + " (m)", r.L4} << Pair{"G4", c(d.labVehicle), px(r.vehicleFar, r.vehicleNear)}
              << Pair{"A5", c(d.labLicensePlateType), d.comboLicensePlateType}
              << Pair{"C5", c(d.labHumanFace), px(r.faceFar, r.faceNear)} << Pair{"E5", c(d.labL1) + " (m)", r.L1}
              << Pair{"G5", c(d.labHuman), px(r.humanFar, r.humanNear)};
        break;
    default:
        break;
    }
    return pairs;
}

// Moves the column letter on by one, "A2" to "B2". It handles one-letter columns, which is enough
// for the captions in A, C, E and G.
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
    void thermalCamerasSheet();
    void visibleCamerasSheet();
    void sheetName_data();
    void sheetName();
    void secondExportReplacesFirst();
    void emptyDiagramStillWritesCells();
    void missingFolderFails();
    void failedWriteKeepsEarlierWorkbook();
    void numbersReadAsNumbers_data();
    void numbersReadAsNumbers();

private:
    // Shared by the checks, which is why their workbooks have different names. The check that
    // lists a whole folder makes its own.
    QTemporaryDir m_dir;
    // Set once by initTestCase(), as trying the reader means starting a Python process.
    bool m_reader = false;
};

void tst_XlsxReport::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    // The checks look entries up by literal numbers as high as 159, so a table cut short is caught
    // here first.
    QVERIFY(LanguageTable::count() >= 161);
    QVERIFY(m_dir.isValid());
    // Only remembered here and not verified: a failure in this function would also stop the checks
    // that need no reader, such as those for sheet names and failed writes.
    m_reader = haveReader();
}

void tst_XlsxReport::cleanupTestCase()
{
    LanguageTable::release();
}

void tst_XlsxReport::layout_data()
{
    QTest::addColumn<int>("modelType");
    // The range the title is merged over; empty where no merged title is expected.
    QTest::addColumn<QString>("merged");
    QTest::newRow("face capture") << 1 << QStringLiteral("A1:H1");
    QTest::newRow("plate capture") << 2 << QStringLiteral("A1:J1");
    QTest::newRow("general camera") << 3 << QStringLiteral("A1:H1");
    QTest::newRow("unknown type") << 0 << QString();
}

void tst_XlsxReport::layout()
{
    // Fails instead of skipping, so a machine without the reader cannot report a pass for a
    // workbook that was not read.
    if (!m_reader)
        QFAIL("python3-openpyxl or python3-pil is missing; debian-packages.txt lists both");
    QFETCH(int, modelType);
    QFETCH(QString, merged);

    const VisibleReportData data = sample(modelType);
    const QString path = m_dir.filePath(QStringLiteral("layout%1.xlsx").arg(modelType));
    QVERIFY(XlsxReport::exportXlsx(data, path));
    const QJsonObject book = readWorkbook(path);
    QVERIFY(!book.isEmpty());

    // Named after what it holds; no second sheet without thermal cameras.
    QCOMPARE(book.value("sheets").toArray(), QJsonArray({LanguageTable::text(135)}));
    QStringList merges;
    for (const QJsonValue &m : book.value("merged").toArray())
        merges << m.toString();
    // Finds the row after all that stands below the picture. The figures take a heading, one row
    // each and an empty row, hence size + 2: five figures would take seven rows. Type 3 adds the
    // pixel ranges in the same way, 6 being a heading, four ranges and an empty row. The walk
    // through the cells further down has to arrive at the same number.
    const int noteRow = XlsxReport::resultsRow(180) + 1
        + (modelType >= 1 && modelType <= 3 ? data.figures().size() + 2 : 0)
        + (modelType == 3 ? 6 : 0);
    // Inputs that do not work: their reason above the note.
    const int errorRow = data.result.errorEntry != 0 ? noteRow : 0;
    // An error text takes the note's row and pushes the note down by one. Sheet rows count from 1,
    // so 0 can mean that there is no error row.
    const int noteAt = noteRow + (errorRow ? 1 : 0);
    QStringList expectedMerges;
    if (!merged.isEmpty())
        expectedMerges << merged;
    if (errorRow)
        expectedMerges << QStringLiteral("A%1:H%1").arg(errorRow);
    expectedMerges << QStringLiteral("A%1:H%1").arg(noteAt);
    // The script sorts the ranges as text, so these are sorted as text too and not by row number.
    expectedMerges.sort();
    QCOMPARE(merges, expectedMerges);

    // Widths as a spreadsheet shows them (the file adds the cell padding).
    const QJsonObject widths = book.value("widths").toObject();
    const QList<int> expectedWidths{35, 30, 35, 20, 70, 20, 35, 25};
    for (int c = 0; c < expectedWidths.size(); ++c) {
        const QString column(QChar('A' + c));
        // int() cuts off the fraction that the padding adds, so only whole character widths are
        // compared.
        QCOMPARE(int(widths.value(column).toDouble()), expectedWidths.at(c));
    }

    // The diagram at A7, one image pixel per screen pixel.
    const QJsonArray images = book.value("images").toArray();
    QCOMPARE(images.size(), 1);
    // The anchor counts rows and columns from 0, so row 6 and column 0 are cell A7.
    QCOMPARE(images.first().toArray(), QJsonArray({6, 0, 320, 180}));

    // Printed landscape, one page wide, the title row on every page, the
    // job in the header and "page N of M" in the footer.
    const QJsonObject print = book.value("print").toArray().first().toObject();
    QCOMPARE(print.value("orientation").toString(), QStringLiteral("landscape"));
    QVERIFY(print.value("fitToPage").toBool());
    // One page wide with a height of 0 lets the sheet run over as many pages as its rows need. The
    // script reports 1 when the file leaves the width out, as that is the format's default.
    QCOMPARE(print.value("fitToWidth").toInt(), 1);
    QCOMPARE(print.value("fitToHeight").toInt(), 0);
    QCOMPARE(print.value("titleRows").toString(), QStringLiteral("$1:$1"));
    QCOMPARE(print.value("header").toString(), data.job.projectName);
    // &P and &N are codes that the spreadsheet program replaces with the page number and the page
    // count when it prints.
    QCOMPARE(print.value("footer").toString(), QStringLiteral("Page &P of &N"));
    QCOMPARE(print.value("footerLeft").toString(),
             LanguageTable::text(ReportText::ProgramName) + QStringLiteral(" " CAMSITE_VERSION));

    // Not const, because take() and remove() empty it step by step for the check at the end.
    QJsonObject cells = book.value("cells").toObject();
    const QJsonObject title = cells.take("A1").toObject();
    QCOMPARE(title.value("value").toString(), LanguageTable::text(42));
    QCOMPARE(title.value("align").toString(), QStringLiteral("center"));
    QVERIFY(title.value("bold").toBool());
    QVERIFY(title.value("fill").isNull());

    for (const Pair &pair : expectedPairs(data)) {
        const QJsonObject caption = cells.take(QString::fromLatin1(pair.cell)).toObject();
        QCOMPARE(caption.value("value").toString(), pair.caption);
        QCOMPARE(caption.value("type").toString(), QStringLiteral("s"));
        // openpyxl gives colours with the alpha first: FF is opaque and the rest is the RGB value.
        QCOMPARE(caption.value("fill").toString(), QStringLiteral("FF6495ED"));
        QCOMPARE(caption.value("border").toString(), QStringLiteral("thin"));
        QCOMPARE(caption.value("align").toString(), QStringLiteral("left"));

        const QString valueCell = rightOf(pair.cell);
        const QJsonObject value = cells.take(valueCell).toObject();
        QVERIFY2(!value.isEmpty(), qPrintable(valueCell));
        // "n" and "s" are openpyxl's codes for number and text cells. A number stored as text
        // would look the same on screen but fail here.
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

    // The job beside the layout.
    const QStringList job{data.job.projectName, data.job.customer, data.job.siteAddress,
                          data.job.installerCompany, data.job.author, QStringLiteral("2026-12-18")};
    // Labels are consecutive language entries from ReportText::Project on, so the list above must
    // keep their order. With i + 2 the six lines fill rows 2 to 7 of columns J and K.
    for (int i = 0; i < job.size(); ++i) {
        QCOMPARE(cells.take(QStringLiteral("J%1").arg(i + 2)).toObject().value("value").toString(),
                 LanguageTable::text(ReportText::Project + i));
        QCOMPARE(cells.take(QStringLiteral("K%1").arg(i + 2)).toObject().value("value").toString(), job.at(i));
    }

    // Every figure under the picture, as numbers under a heading with the unit.
    int row = XlsxReport::resultsRow(180) + 1;
    if (!data.figures().isEmpty()) {
        QCOMPARE(cells.take(QStringLiteral("B%1").arg(row)).toObject().value("value").toString(),
                 LanguageTable::text(ReportText::DistanceMetresHeader));
        // Cells removed without a comparison are only known to be allowed here; their text is not
        // checked.
        cells.remove(QStringLiteral("A%1").arg(row));
        cells.remove(QStringLiteral("C%1").arg(row));
        QCOMPARE(cells.take(QStringLiteral("D%1").arg(row)).toObject().value("value").toString(),
                 LanguageTable::text(ReportText::NoteHeader));
        for (const VisibleReportData::Figure &f : data.figures()) {
            ++row;
            cells.remove(QStringLiteral("A%1").arg(row));
            cells.remove(QStringLiteral("D%1").arg(row));
            // Distance in B and width in C are both plain numbers. The format sets the two
            // decimals shown, while the value compared is the figure itself.
            for (const auto &[column, v] : {std::pair<char, double>{'B', f.distance}, {'C', f.width}}) {
                const QJsonObject cell = cells.take(QStringLiteral("%1%2").arg(column).arg(row)).toObject();
                QCOMPARE(cell.value("type").toString(), QStringLiteral("n"));
                QCOMPARE(cell.value("value").toDouble(), v);
                QCOMPARE(cell.value("format").toString(), QStringLiteral("0.00"));
            }
        }
        // From the last figure, one step reaches the empty row and the second the next block.
        row += 2;
    }
    if (modelType == 3) {
        cells.remove(QStringLiteral("A%1").arg(row));
        QCOMPARE(cells.take(QStringLiteral("B%1").arg(row)).toObject().value("value").toString(),
                 LanguageTable::text(ReportText::FarPixelsHeader));
        cells.remove(QStringLiteral("C%1").arg(row));
        for (const VisibleReportData::PixelRange &p : data.pixelRanges()) {
            ++row;
            QCOMPARE(cells.take(QStringLiteral("A%1").arg(row)).toObject().value("value").toString(), p.caption);
            QCOMPARE(cells.take(QStringLiteral("B%1").arg(row)).toObject().value("value").toInt(), p.farPixels);
            QCOMPARE(cells.take(QStringLiteral("C%1").arg(row)).toObject().value("value").toInt(), p.nearPixels);
        }
        row += 2;
    }
    // Ties the walk to the row worked out at the start, so an extra or missing row in any block
    // shows up here.
    QCOMPARE(row, noteRow);
    if (errorRow) {
        QCOMPARE(cells.take(QStringLiteral("A%1").arg(errorRow)).toObject().value("value").toString(),
                 LanguageTable::text(data.result.errorEntry));
    }
    QCOMPARE(cells.take(QStringLiteral("A%1").arg(noteAt)).toObject().value("value").toString(),
             LanguageTable::text(ReportText::Note));
    // Nothing else, and row 6 stays empty above the picture.
    QVERIFY2(cells.isEmpty(), qPrintable(cells.keys().join(QLatin1Char(' '))));
}

void tst_XlsxReport::visibleCamerasSheet()
{
    if (!m_reader)
        QFAIL("python3-openpyxl or python3-pil is missing; debian-packages.txt lists both");
    // Two thermal cameras and a visible-light one at a gate, from a model.
    PlanModel plan;
    PlanScale scale;
    scale.metresPerPixel = 0.1;
    scale.set = true;
    plan.setScale(scale);
    for (int i = 1; i <= 2; ++i) {
        PlanCamera t;
        t.info = PlanFixture::camera(i);
        plan.addCamera(t);
    }
    PlanCamera gate;
    // The kind decides which sheet a camera goes to and which of its settings count: this one uses
    // the visible part and not the thermal figures.
    gate.kind = PlanCamera::Visible;
    gate.info.name = QStringLiteral("Gate");
    gate.info.number = 3;
    gate.position = QPointF(100, 50);
    gate.visible.use = VisibleCameraSettings::PlateCapture;
    gate.visible.focalLength = 10;
    gate.visible.poleHeight = 3.5;
    gate.visible.pitchAngle = 10;
    const PlanId id = plan.addCamera(gate);
    // The model's own footprint supplies the expected distances, so the sheet has to agree with
    // the plan and not with numbers copied into the test.
    const VisibleFootprint fp = plan.footprint(id);

    VisibleReportData data = sample(1);
    // Positions are measured from the point given, here the plan's zero. At 0.1 m a unit the gate
    // at (100, 50) stands 10 m and 5 m from it.
    data.thermal.takePlan(plan, QPointF());
    const QString path = m_dir.filePath(QStringLiteral("mixed.xlsx"));
    QVERIFY(XlsxReport::exportXlsx(data, path));
    const QJsonObject book = readWorkbook(path);
    QCOMPARE(book.value("sheets").toArray(),
             QJsonArray({LanguageTable::text(135), LanguageTable::text(ReportText::ThermalSheet),
                         LanguageTable::text(VisiblePlanTexts::VisibleSheet)}));
    // The thermal sheet holds the thermal cameras only.
    QCOMPARE(book.value("second").toArray().size(), 3);

    const QJsonArray rows = book.value("third").toArray();
    // A heading and the one visible-light camera; the thermal ones must not appear here.
    QCOMPARE(rows.size(), 2);
    QStringList heading;
    for (const QJsonValue &c : rows.at(0).toArray())
        heading << c.toObject().value("value").toString();
    // Finds a value by its heading, so columns may be moved without breaking the checks.
    const auto cell = [&rows, &heading](const QString &column) {
        const int i = heading.indexOf(column);
        // A heading that is not found gives an empty object. Its value is undefined, which
        // isNull() does not accept, so a missing column cannot pass for an empty cell.
        return i < 0 ? QJsonObject() : rows.at(1).toArray().at(i).toObject();
    };
    QCOMPARE(cell(ReportText::caption(LanguageTable::text(49))).value("value").toString(), QStringLiteral("Gate"));
    QCOMPARE(cell(QStringLiteral("L1 (m)")).value("value").toDouble(), fp.nearEdge());
    QCOMPARE(cell(QStringLiteral("W4 (m)")).value("value").toDouble(), fp.farWidth());
    QCOMPARE(cell(QStringLiteral("L4 (m)")).value("type").toString(), QStringLiteral("n"));
    // Each level of the plan in a column of its own: reached to where, or empty.
    const QString recognise = LanguageTable::text(VisiblePlanTexts::LevelReachedHeader)
                                  .arg(LanguageTable::text(VisiblePlanTexts::LevelRecognise), QStringLiteral("125"));
    // Band 3 is the recognise level, and the number under its heading is the distance at which
    // that level ends.
    QCOMPARE(cell(recognise).value("value").toDouble(), fp.bands().at(3).farDistance);
    const QString inspect = LanguageTable::text(VisiblePlanTexts::LevelReachedHeader)
                                .arg(LanguageTable::text(VisiblePlanTexts::LevelInspect), QStringLiteral("1000"));
    QVERIFY2(heading.contains(inspect), qPrintable(heading.join('|')));
    // This camera does not reach the inspect level anywhere, so the cell is empty while its column
    // stays.
    QVERIFY(cell(inspect).value("value").isNull());

    // The report's camera table: its own cells, edges and levels.
    const QStringList cells = data.thermal.cameraCells(*plan.cameraRecord(id), 2);
    QCOMPARE(cells.size(), 5);
    QVERIFY(cells.at(0).contains(LanguageTable::text(VisiblePlanTexts::KindVisible)));
    QVERIFY2(cells.at(4).contains(LanguageTable::text(VisiblePlanTexts::NearEdgeLine)
                                      .arg(ThermalReportData::formatValue(fp.nearEdge()),
                                           ThermalReportData::formatValue(fp.nearWidth()))),
             qPrintable(cells.at(4)));
    // The report's table says in words what the sheet shows as an empty cell.
    QVERIFY(cells.at(4).contains(LanguageTable::text(VisiblePlanTexts::LevelNotReached)
                                     .arg(LanguageTable::text(VisiblePlanTexts::LevelInspect), QStringLiteral("1000"))));
    QVERIFY(data.thermal.assumptions().join(' ').contains(QStringLiteral("125")));
    // Every density level needs a legend entry; there may be others besides.
    QCOMPARE(data.thermal.legend().size() >= plan.densityTable().size(), true);
}

void tst_XlsxReport::thermalCamerasSheet()
{
    if (!m_reader)
        QFAIL("python3-openpyxl or python3-pil is missing; debian-packages.txt lists both");
    VisibleReportData data = sample(1);
    data.thermal = ReportSamples::thermal(4);
    data.thermal.positions.removeLast(); // the fourth camera has no known place
    const QString path = m_dir.filePath(QStringLiteral("cameras.xlsx"));
    QVERIFY(XlsxReport::exportXlsx(data, path));
    const QJsonObject book = readWorkbook(path);
    QCOMPARE(book.value("sheets").toArray(),
             QJsonArray({LanguageTable::text(135), LanguageTable::text(ReportText::ThermalSheet)}));
    // Entry 1 is the thermal sheet, which has print settings of its own; the layout check looks at
    // the first sheet's.
    const QJsonObject print = book.value("print").toArray().at(1).toObject();
    QCOMPARE(print.value("orientation").toString(), QStringLiteral("landscape"));
    QCOMPARE(print.value("titleRows").toString(), QStringLiteral("$1:$1"));
    QCOMPARE(print.value("fitToHeight").toInt(), 0);

    const QJsonArray rows = book.value("second").toArray();
    // A heading and four cameras: the one without a place still gets its row.
    QCOMPARE(rows.size(), 5);
    QStringList heading;
    for (const QJsonValue &c : rows.at(0).toArray())
        heading << c.toObject().value("value").toString();
    // Turns a language entry into the heading as the workbook writes it and returns its column, or
    // -1 if there is none.
    const auto column = [&heading](int entry) {
        return heading.indexOf(ReportText::caption(LanguageTable::text(entry)));
    };
    const int x = heading.indexOf(LanguageTable::text(ReportText::PlanX));
    const int fireDistance = column(158), blind = column(156), name = column(49), recognition = column(159);
    const int fireWidth = column(119), rotation = column(123);
    // All columns are checked before use, since cell() takes its index unchecked and -1 would end
    // the program instead of failing the test.
    for (int i : {x, fireDistance, blind, name, recognition, fireWidth, rotation})
        QVERIFY2(i >= 0, qPrintable(heading.join('|')));

    const auto cell = [&rows](int row, int col) { return rows.at(row).toArray().at(col).toObject(); };
    // Camera 1, fire detection: numbers are numbers, texts texts.
    QCOMPARE(cell(1, name).value("value").toString(), QStringLiteral("Gate1"));
    QCOMPARE(cell(1, name).value("type").toString(), QStringLiteral("s"));
    QCOMPARE(cell(1, x).value("type").toString(), QStringLiteral("n"));
    QCOMPARE(cell(1, x).value("value").toDouble(), 1.5);
    QCOMPARE(cell(1, rotation).value("value").toDouble(), 10.0);
    QCOMPARE(cell(1, fireWidth).value("value").toDouble(), 2.0);
    QCOMPARE(cell(1, fireDistance).value("value").toDouble(), 300.04);
    // This camera has no recognition range, and that must be an empty cell and not a zero, which
    // would read as a range of no length.
    QVERIFY(cell(1, recognition).value("value").isNull());
    // Camera 2, D/R/I: the detection range in the same column, no fire size.
    QCOMPARE(cell(2, fireDistance).value("value").toDouble(), 900.0);
    QCOMPARE(cell(2, recognition).value("value").toDouble(), 225.0);
    QVERIFY(cell(2, fireWidth).value("value").isNull());
    // Camera 4 has no position.
    QVERIFY(cell(4, x).value("value").isNull());
    // Only the place is missing; the other figures of the fourth camera are still written.
    QCOMPARE(cell(4, blind).value("value").toDouble(), 30.24);
}

void tst_XlsxReport::sheetName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Thermal cameras" << "Thermal cameras";
    QTest::newRow("forbidden characters") << "Cams [A/B]: *?\\" << "Cams AB";
    // Spreadsheet programs allow a sheet name 31 characters, so 40 are cut to 31.
    QTest::newRow("too long") << QString(40, QLatin1Char('x')) << QString(31, QLatin1Char('x'));
    // A sheet name may not begin or end with an apostrophe.
    QTest::newRow("apostrophes") << "'quoted'" << "quoted";
    // Both characters are forbidden, and as a sheet needs some name a fixed one is used.
    QTest::newRow("nothing left") << "[]" << "Sheet1";
    QTest::newRow("Cyrillic") << "Тепловизионные камеры" << "Тепловизионные камеры";
}

void tst_XlsxReport::sheetName()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(XlsxReport::sheetName(text), expected);
}

void tst_XlsxReport::secondExportReplacesFirst()
{
    if (!m_reader)
        QFAIL("python3-openpyxl or python3-pil is missing; debian-packages.txt lists both");
    const QString path = m_dir.filePath(QStringLiteral("twice.xlsx"));
    QVERIFY(XlsxReport::exportXlsx(sample(1), path));
    QVERIFY(XlsxReport::exportXlsx(sample(2), path));
    const QJsonObject book = readWorkbook(path);
    // A title merged as far as J belongs to type 2; the first workbook, of type 1, had it merged
    // to H.
    QCOMPARE(book.value("merged").toArray().first().toString(), QStringLiteral("A1:J1"));
    // Type 1 writes nothing in G5, so this text can only come from the second export.
    QCOMPARE(book.value("cells").toObject().value("G5").toObject().value("value").toString(),
             QStringLiteral("Plate type"));
    // Nothing else with this name may remain in the folder, such as a temporary file or a backup.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("twice*")}, QDir::Files).size(), 1);
}

void tst_XlsxReport::emptyDiagramStillWritesCells()
{
    if (!m_reader)
        QFAIL("python3-openpyxl or python3-pil is missing; debian-packages.txt lists both");
    VisibleReportData data = sample(3);
    // A null pixmap stands for a report exported before any diagram was drawn.
    data.diagram = QPixmap();
    const QString path = m_dir.filePath(QStringLiteral("nodiagram.xlsx"));
    QVERIFY(XlsxReport::exportXlsx(data, path));
    const QJsonObject book = readWorkbook(path);
    QVERIFY(book.value("images").toArray().isEmpty());
    // H3 holds the value beside the caption in G3, so one number is enough to show that the cells
    // were still written.
    QCOMPARE(book.value("cells").toObject().value("H3").toObject().value("value").toDouble(), 18.5);
}

void tst_XlsxReport::missingFolderFails()
{
    const QString path = m_dir.filePath(QStringLiteral("missing/report.xlsx"));
    // The export must report the failure and not create the folder itself.
    QVERIFY(!XlsxReport::exportXlsx(sample(1), path));
    QVERIFY(!QFile::exists(path));
}

void tst_XlsxReport::failedWriteKeepsEarlierWorkbook()
{
    // A folder of its own, because the last check expects exactly one file in it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    QVERIFY(XlsxReport::exportXlsx(sample(1), path));
    const QByteArray earlier = contents(path);
    QVERIFY(!earlier.isEmpty());

    // Starts as true, so only a failure returned by the export can satisfy the check below.
    bool ok = true;
    {
        // The limit of 4096 bytes makes the write break off part way. The inner block ends the
        // limit's life before the checks run.
        FileSizeLimit limit(4096);
        // Skipped because without a working limit the export would succeed and there would be no
        // failed write to look at.
        if (!limit.active())
            QSKIP("cannot limit the file size");
        ok = XlsxReport::exportXlsx(sample(3), path);
    }
    QVERIFY(!ok);
    // A different model type was exported the second time, so equal bytes show that the earlier
    // workbook was left as it was.
    QCOMPARE(contents(path), earlier);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.xlsx")});
}

void tst_XlsxReport::numbersReadAsNumbers_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("modelType");
    QTest::addColumn<bool>("openFarEdge");
    // Three languages with three types and one open view each make twelve rows.
    for (const char *language : {"ENU", "RUS", "CHS"}) {
        for (int type : {1, 2, 3})
            QTest::addRow("%s, type %d", language, type) << QString::fromLatin1(language) << type << false;
        QTest::addRow("%s, general camera to the horizon", language) << QString::fromLatin1(language) << 3 << true;
    }
}

// What a planner computes with: every number a number cell with the
// decimals it is given in (not fifteen), no "∞" among the numbers (the
// cell stays empty and a note says the view is open), and the unit in the
// captions in the language in use.
void tst_XlsxReport::numbersReadAsNumbers()
{
    if (!m_reader)
        QFAIL("python3-openpyxl or python3-pil is missing; debian-packages.txt lists both");
    QFETCH(QString, language);
    QFETCH(int, modelType);
    QFETCH(bool, openFarEdge);
    // Each row brings its own language, so the table of the row before is released first.
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(language));

    VisibleReportData data = ReportSamples::visible(modelType);
    data.thermal = ReportSamples::thermal(3);
    data.job.notes = QStringLiteral("Existing mast, 6 m; power at the gate house.");
    if (openFarEdge) {
        // At so flat an angle the top of the view does not meet the ground, and -1 in L4 marks
        // that open edge. The result is computed anew because the sample's own belongs to another
        // angle.
        data.param.pitchAngle = 5;
        CoverageEngine engine;
        data.result = engine.compute(data.param);
        QCOMPARE(data.result.L4, -1.0);
    }
    // The open view is type 3 as well, so its workbook replaces the one written for that type in
    // the same language.
    const QString path = m_dir.filePath(QStringLiteral("numbers-%1-%2.xlsx").arg(language).arg(modelType));
    QVERIFY(XlsxReport::exportXlsx(data, path));
    const QJsonObject book = readWorkbook(path);
    QVERIFY(!book.isEmpty());

    QList<QJsonObject> all;
    for (const QJsonValue &v : book.value("cells").toObject())
        all << v.toObject();
    for (const QJsonValue &r : book.value("second").toArray()) {
        for (const QJsonValue &v : r.toArray())
            all << v.toObject();
    }
    // Filled with an empty name, the caption's pattern leaves only the unit part, in the language
    // loaded above.
    const QString metres = LanguageTable::text(ReportText::MetresCaption).arg(QString());
    // The sample's label texts stand for the window's, which follow the
    // language; only the program's own texts are checked here.
    QStringList labels;
    for (const QString &label : {data.labModel, data.labSensorSize, data.labResolution, data.labL1, data.labW23,
                                 data.labL23, data.labInstallModel, data.labHorizontAlangle, data.labLanesNum,
                                 data.labLanesWidth, data.labLicensePlateType, data.labLicensePlate,
                                 data.labVehicle, data.labHumanFace, data.labHuman, data.labIpcScreenWidth,
                                 data.labL2})
        labels << ReportText::caption(label);
    bool metresCaption = false;
    for (const QJsonObject &cell : all) {
        const QString type = cell.value("type").toString();
        // Empty cells of the second sheet come as null and have nothing to check; the first
        // sheet's are left out by the script already.
        if (cell.value("value").isNull())
            continue;
        // General would show as many digits as the value has, so each number needs a format of its
        // own. The message prints 17 digits, enough to tell any double from its neighbours.
        if (type == QLatin1String("n")) {
            QVERIFY2(cell.value("format").toString() != QLatin1String("General"),
                     qPrintable(QString::number(cell.value("value").toDouble(), 'g', 17)));
        } else if (type == QLatin1String("s")) {
            const QString text = cell.value("value").toString();
            QVERIFY2(text != LanguageTable::text(ReportText::Infinite), "the open far edge as text");
            const bool fromLabel = std::any_of(labels.cbegin(), labels.cend(),
                                               [&](const QString &l) { return !l.isEmpty() && text.startsWith(l); });
            // In Russian the unit is not written in Latin letters, so "(m)" points to a caption
            // that was not translated. Texts that begin with a sample label are exempt; empty
            // labels are ruled out above, since every text starts with an empty string and all
            // would be exempt.
            if (language == QLatin1String("RUS") && !fromLabel)
                QVERIFY2(!text.contains(QLatin1String("(m)")), qPrintable(text));
            if (text.endsWith(metres.trimmed()))
                metresCaption = true;
        }
    }
    // Without this the check on units would also pass for a workbook that had no captions with a
    // unit.
    QVERIFY(metresCaption);
    // The job's notes are in the workbook too, beside the job.
    const QJsonObject notes = book.value("cells").toObject().value(QStringLiteral("K8")).toObject();
    QCOMPARE(notes.value("value").toString(), data.job.notes);

    if (openFarEdge) {
        // The far edge's row: empty figures, the note beside them.
        const QJsonObject cells = book.value("cells").toObject();
        bool noted = false;
        // The row depends on the number of figures, so it is found by its note.
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            if (it.value().toObject().value("value").toString() != LanguageTable::text(ReportText::OpenFarEdge))
                continue;
            noted = true;
            // Drops the one column letter: "D31" gives "31", to look up B31 in the same row.
            const QString row = it.key().mid(1);
            QVERIFY(it.key().startsWith(QLatin1Char('D')));
            // The script leaves empty cells out, so a missing key means that no distance was
            // written.
            QVERIFY(!cells.contains(QStringLiteral("B") + row));
        }
        QVERIFY(noted);
    }

    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
}

// Builds a GUI application before the checks run, which the QPixmap in sample() needs.
QTEST_MAIN(tst_XlsxReport)
#include "tst_xlsxreport.moc"
