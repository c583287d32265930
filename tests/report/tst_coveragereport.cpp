// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageAnalysis.h"
#include "CoveragePlanInput.h"
#include "CoverageTexts.h"
#include "ExamplePlan.h"
#include "LanguageTable.h"
#include "PdfReport.h"
#include "PlanModel.h"
#include "PlanReader.h"
#include "ReportSamples.h"
#include "ThermalReportData.h"
#include "XlsxReport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The coverage table of the reports: the example plan's figures per area
// and level in the thermal PDF and on the workbook's "Coverage" sheet, read
// back with pdftotext and openpyxl.
namespace {

using ExamplePlan::run;

} // namespace

// Fills the report data from the example plan, exports it and reads the files back with external
// programs, so that the table in memory, the PDF and the sheet are held against each other and
// against a separate CoverageAnalysis run. The tests share the language table loaded in
// initTestCase() and one temporary folder; each export there has its own file name, so no test
// needs another's output.
class tst_CoverageReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsAreThePlansFigures();
    void pdfHasTheTable();
    void workbookHasCoverageSheet();
    void planWithoutAreasHasNoTable();

private:
    ThermalReportData exampleData();
    QTemporaryDir m_dir;
};

void tst_CoverageReport::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    // The count has to lie above the id ExampleNotOpened, so a language file that failed to load
    // or is too short ends the run here and not in some later text comparison.
    QVERIFY(LanguageTable::count() > CoverageTexts::ExampleNotOpened);
}

void tst_CoverageReport::cleanupTestCase()
{
    LanguageTable::release();
}

// Joins two sources: job data, plan picture and cameras come from the three-camera sample, the
// coverage rows from the example plan. The sample's cameras therefore have no part in the coverage
// figures.
ThermalReportData tst_CoverageReport::exampleData()
{
    ThermalReportData d = ReportSamples::thermal(3);
    PlanModel model;
    ExamplePlan::load(model);
    d.fillCoverage(model);
    return d;
}

void tst_CoverageReport::rowsAreThePlansFigures()
{
    PlanModel model;
    ExamplePlan::load(model);
    ThermalReportData d;
    d.fillCoverage(model);
    QVERIFY(d.hasAreas);
    // The same model is analysed a second time, apart from fillCoverage(), to get figures to
    // compare with. Obstacles, cameras and areas must be set before run(), and the figures read
    // after it.
    const CoveragePlanInput in = CoveragePlanInput::fromModel(model);
    CoverageAnalysis analysis;
    analysis.setObstacles(in.obstacles);
    analysis.setCameras(in.cameras);
    analysis.setAreas(in.areas);
    analysis.run();
    // Every level the example's cameras work at, for each of its areas.
    int levels = 0;
    for (int l = 0; l < VisibilityLevelCount; ++l)
        levels += analysis.levelUsed(levelAt(l)) ? 1 : 0;
    // The example has to use all levels; the fixed row numbers below rest on that.
    QCOMPARE(levels, VisibilityLevelCount);
    // One row for each pair of area and level: two areas at four levels would give eight rows.
    QCOMPARE(d.coverage.size(), int(in.areas.size()) * levels);
    // Rows are grouped by area with the levels inside, so row 0 is the whole site at Fire and row
    // 1 the whole site at Detection.
    const ThermalReportData::CoverageRow &first = d.coverage.first();
    QCOMPARE(first.area, QStringLiteral("Whole site"));
    QCOMPARE(first.level, VisibilityLevel::Fire);
    QCOMPARE(first.covered, analysis.figures(0, VisibilityLevel::Fire).covered);
    const ReportTable t = d.coverageTable();
    QCOMPARE(t.heading, ThermalReportData::coverageHeaderTexts());
    QCOMPARE(t.rows.size(), d.coverage.size());
    QCOMPARE(t.rows[1][1], LanguageTable::text(CoverageTexts::levelText(VisibilityLevel::Detection)));
    QCOMPARE(t.rows[1][2], QStringLiteral("51495")); // m², whole
    QCOMPARE(t.rows[1][4], QString::number(d.coverage[1].percent, 'f', 1));
}

void tst_CoverageReport::pdfHasTheTable()
{
    const ThermalReportData d = exampleData();
    const QString path = m_dir.filePath(QStringLiteral("thermal.pdf"));
    QVERIFY(PdfReport::exportThermalPdf(d, path));
    // The option -layout keeps the cells of a table row on one line, which the row pattern below
    // relies on; the last "-" sends the text to standard output.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const QString &s : {LanguageTable::text(CoverageTexts::SectionTitle), LanguageTable::text(CoverageTexts::ColumnMultiple),
                             QStringLiteral("Whole site"), QStringLiteral("Container stack"), QStringLiteral("Rear gate")})
        QVERIFY2(text.contains(s), qPrintable(s));
    // The whole site's detection row reads as in the table.
    const QStringList row = d.coverageTable().rows[1];
    // The gaps between columns vary in width, hence \s+. The percentage is escaped because its
    // decimal point would match any character.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Whole site\\s+Detection\\s+%1\\s+%2\\s+%3")
                                                  .arg(row[2], row[3], QRegularExpression::escape(row[4])))),
             qPrintable(row.join(' ')));
}

void tst_CoverageReport::workbookHasCoverageSheet()
{
    VisibleReportData v = ReportSamples::visible(1);
    v.thermal = exampleData();
    const QString path = m_dir.filePath(QStringLiteral("report.xlsx"));
    QVERIFY(XlsxReport::exportXlsx(v, path));
    // Prints three lines: how many rows below the heading have a name and a real number in the
    // third column, the heading, and one data row. Figures stored as text are not counted. Sheet
    // row rows[2] is coverage[1], since rows[0] is the heading.
    const char *script = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['Coverage']
rows = list(ws.iter_rows(values_only=True))
print(len([r for r in rows[1:] if r[0] and isinstance(r[2], (int, float))]))
print('|'.join(str(c) for c in rows[0]))
print(rows[2][0], rows[2][1], round(rows[2][2], 2), round(rows[2][3], 2))
)";
    const QStringList out = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path})
                                .trimmed().split('\n');
    QCOMPARE(out.size(), 3);
    QCOMPARE(out[0].toInt(), v.thermal.coverage.size());
    QCOMPARE(out[1], ThermalReportData::coverageHeaderTexts().join('|'));
    const ThermalReportData::CoverageRow &r = v.thermal.coverage[1];
    // Imitates how Python prints the rounded numbers: a ground of 120.50 becomes 120.5, and 120.00
    // becomes 120.
    QCOMPARE(out[2], QStringLiteral("Whole site Detection %1 %2").arg(QString::number(r.ground, 'f', 2).remove(QRegularExpression("\\.?0+$")))
                         .arg(QString::number(qRound(r.covered * 100) / 100.0, 'g', 12)));
}

void tst_CoverageReport::planWithoutAreasHasNoTable()
{
    PlanModel model;
    // The plan gets a valid scale, so the missing areas and not a missing scale are what leaves
    // the table out.
    PlanScale scale;
    scale.metresPerPixel = 0.1;
    scale.set = true;
    model.setScale(scale);
    ThermalReportData d = ReportSamples::thermal(2);
    d.fillCoverage(model);
    QVERIFY(!d.hasAreas);
    QVERIFY(d.coverage.isEmpty());
    const QString path = m_dir.filePath(QStringLiteral("plain.pdf"));
    QVERIFY(PdfReport::exportThermalPdf(d, path));
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY(!text.contains(LanguageTable::text(CoverageTexts::SectionTitle)));
}

QTEST_MAIN(tst_CoverageReport)
#include "tst_coveragereport.moc"
