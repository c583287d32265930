// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageTexts.h"
#include "ExamplePlan.h"
#include "LanguageTable.h"
#include "PdfReport.h"
#include "PerimeterTexts.h"
#include "PlanModel.h"
#include "PlanReader.h"
#include "ReportSamples.h"
#include "ThermalReportData.h"
#include "XlsxReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The perimeter tables of the reports: the example plan's fence, its
// covered length per level and its gaps, in the thermal PDF and on the
// workbook's "Perimeter" sheet, read back with pdftotext and openpyxl, and
// checked against camsite-calc's figures for the same file.
namespace {

// Follows a fence from the plan model to the printed result, exporting real files and reading them
// back with outside programs. Three checks start from exampleData(), which joins sample cameras to
// the example plan's perimeter figures; the last one fills its data from a bare model instead. The
// language table is shared through static calls, so it is loaded before the first check and
// released after the last, and the captions compared in between depend on it. Exported files go
// into one temporary folder under different names, so no check reads another's output.
const QString Example = ExamplePlan::path();

using ExamplePlan::run;

} // namespace

class tst_PerimeterReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsAgreeWithTheBatchTool();
    void pdfHasTheTables();
    void workbookHasPerimeterSheet();
    void planWithoutPerimetersHasNoTable();

private:
    ThermalReportData exampleData();
    QTemporaryDir m_dir;
};

void tst_PerimeterReport::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    // Texts are looked up by entry number, so a table too short to hold MarkPerimeter ends the run
    // here instead of failing later on some caption.
    QVERIFY(LanguageTable::count() > PerimeterTexts::MarkPerimeter);
}

void tst_PerimeterReport::cleanupTestCase()
{
    LanguageTable::release();
}

ThermalReportData tst_PerimeterReport::exampleData()
{
    // The cameras come from the samples and only the perimeter figures from the example plan, so
    // the camera data does not have to match that plan.
    ThermalReportData d = ReportSamples::thermal(3);
    PlanModel model;
    ExamplePlan::load(model);
    d.fillPerimeters(model);
    return d;
}

void tst_PerimeterReport::rowsAgreeWithTheBatchTool()
{
    const ThermalReportData d = exampleData();
    QVERIFY(d.hasPerimeters);
    const QString json = run(QStringLiteral(CAMSITE_BIN_DIR "/camsite-calc"),
                             {QStringLiteral("plan"), Example, QStringLiteral("--perimeter")});
    // The tool prints one JSON object a line. Without trimmed() the closing newline would give an
    // extra empty string and the sizes below would differ.
    const QStringList lines = json.trimmed().split('\n');
    QCOMPARE(d.perimeters.size(), lines.size());
    int gaps = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        // Rows are paired by index, so the order of the perimeters and levels is compared too.
        const ThermalReportData::PerimeterRow &r = d.perimeters[i];
        QCOMPARE(r.perimeter, o.value("perimeter").toString());
        // QCOMPARE allows doubles a tiny relative difference, which absorbs digits lost in the
        // JSON text.
        QCOMPARE(r.covered, o.value("covered_m").toDouble());
        QCOMPARE(r.gaps, o.value("gaps").toArray().size());
        gaps += r.gaps;
    }
    // The gaps of all rows stand in one flat list, so its size must equal the sum of the counts
    // per row.
    QCOMPARE(d.perimeterGaps.size(), gaps);
    const ReportTable t = d.gapTable();
    QCOMPARE(t.heading, ThermalReportData::gapHeaderTexts());
    QCOMPARE(t.rows.size(), gaps);
    // The sixth column is the reason in words, looked up from the entry number the gap keeps. Row
    // 0 exists only because the example plan has at least one gap.
    QCOMPARE(t.rows[0][5], LanguageTable::text(d.perimeterGaps[0].reasonText));
    // The example's south-east corner is seen round by no camera.
    QVERIFY(d.perimeterNotes.join(' ').contains(QStringLiteral("500.0")));
}

void tst_PerimeterReport::pdfHasTheTables()
{
    const ThermalReportData d = exampleData();
    const QString path = m_dir.filePath(QStringLiteral("thermal.pdf"));
    QVERIFY(PdfReport::exportThermalPdf(d, path));
    // With -layout the cells of one table row stay on one text line, which the patterns below
    // need; "-" sends the text to standard output.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const QString &s : {LanguageTable::text(PerimeterTexts::SectionTitle), LanguageTable::text(PerimeterTexts::GapListTitle),
                             QStringLiteral("Depot fence")})
        QVERIFY2(text.contains(s), qPrintable(s));
    // Row 1 is the fence at the Detection level, as the pattern expects.
    const QStringList row = d.perimeterTable().rows[1];
    // \s+ takes whatever run of blanks lies between the columns. The values go in with a single
    // arg() call, so a percent sign in one is not taken for a place marker.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Depot fence\\s+Detection\\s+%1\\s+%2\\s+%3\\s+%4")
                                                  .arg(row[2], row[3], QRegularExpression::escape(row[4]), row[5]))),
             qPrintable(row.join(' ')));
    const QStringList gap = d.gapTable().rows[0];
    // The reason may wrap in its cell: its first word follows the figures.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Depot fence\\s+%1\\s+%2\\s+%3\\s+%4\\s+%5")
                                                  .arg(QRegularExpression::escape(gap[1]), gap[2], gap[3], gap[4],
                                                       gap[5].section(' ', 0, 0)))),
             qPrintable(gap.join(' ')));
}

void tst_PerimeterReport::workbookHasPerimeterSheet()
{
    VisibleReportData v = ReportSamples::visible(1);
    v.thermal = exampleData();
    const QString path = m_dir.filePath(QStringLiteral("report.xlsx"));
    QVERIFY(XlsxReport::exportXlsx(v, path));
    // Prints three lines: the headings, the second perimeter row (rows[2], as rows[0] holds the
    // headings) and the gap count with the first gap's ends. A gap row has text in its sixth
    // column and a number in its third; a perimeter row has its gap count, a number, in the sixth.
    const char *script = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['Perimeter']
rows = list(ws.iter_rows(values_only=True))
print('|'.join(str(c) for c in rows[0]))
print(rows[2][0], rows[2][1], round(rows[2][2], 3), round(rows[2][3], 3), rows[2][5])
gaps = [r for r in rows if r[5] is not None and isinstance(r[5], str) and isinstance(r[2], (int, float))]
print(len(gaps), round(gaps[0][2], 3), round(gaps[0][3], 3))
)";
    const QStringList out = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path})
                                .trimmed().split('\n');
    QCOMPARE(out.size(), 3);
    QCOMPARE(out[0], ThermalReportData::perimeterHeaderTexts().join('|'));
    const ThermalReportData::PerimeterRow &r = v.thermal.perimeters[1];
    // Rounds as the script does: 12.3456 becomes 12346 / 1000 and prints as 12.346.
    QCOMPARE(out[1], QStringLiteral("Depot fence Detection %1 %2 %3")
                         .arg(QString::number(qRound(r.length * 1000) / 1000.0, 'g', 12))
                         .arg(QString::number(qRound(r.covered * 1000) / 1000.0, 'g', 12))
                         .arg(r.gaps));
    const ThermalReportData::GapRow &g = v.thermal.perimeterGaps[0];
    QCOMPARE(out[2], QStringLiteral("%1 %2 %3").arg(v.thermal.perimeterGaps.size())
                         .arg(QString::number(qRound(g.from * 1000) / 1000.0, 'g', 12))
                         .arg(QString::number(qRound(g.to * 1000) / 1000.0, 'g', 12)));
}

void tst_PerimeterReport::planWithoutPerimetersHasNoTable()
{
    PlanModel model;
    PlanScale scale;
    // With a scale set, a missing table cannot be put down to a missing scale.
    scale.metresPerPixel = 0.1;
    scale.set = true;
    model.setScale(scale);
    ThermalReportData d = ReportSamples::thermal(2);
    d.fillPerimeters(model);
    QVERIFY(!d.hasPerimeters);
    const QString path = m_dir.filePath(QStringLiteral("plain.pdf"));
    QVERIFY(PdfReport::exportThermalPdf(d, path));
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY(!text.contains(LanguageTable::text(PerimeterTexts::SectionTitle)));
}

QTEST_MAIN(tst_PerimeterReport)
#include "tst_perimeterreport.moc"
