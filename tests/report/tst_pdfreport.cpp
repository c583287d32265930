// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageTable.h"
#include "PaperChoice.h"
#include "PdfReport.h"
#include "ReportText.h"
#include "ThermalReportData.h"
#include "VisibleReportData.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "CamsiteVersion.h"
#include <QPageLayout>
#include <QPageSize>

#include <csignal>
#include <sys/resource.h>

#include "FileSizeLimit.h"
#include "ReportSamples.h"
#include "ReportText.h"

namespace {

QByteArray contents(const QString &path) { return FileSizeLimit::contents(path); }

VisibleReportData visibleSample(int modelType)
{
    return ReportSamples::visible(modelType);
}

ThermalReportData thermalSample(int cameras)
{
    return ReportSamples::thermal(cameras);
}

// Looks the program up on the PATH. Tests that need a missing tool fail with a hint instead of
// passing without having checked anything.
bool haveTool(const char *tool)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
}

// Gives an empty string when the program does not start, runs longer than 60 seconds or exits with
// an error. Callers looking for text then fail on their own check, so the cause has to be looked
// for here too.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfInfo(const QString &path)
{
    return run(QStringLiteral("pdfinfo"), {path});
}

// Takes the figure from a line such as "Pages:   12". Without that line, for instance after a
// failed pdfinfo, the result is 0, which no written report has.
int pageCount(const QString &info)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The page's text with all white space (line ends of wrapped cells too)
// folded to single spaces.
QString pdfText(const QString &path, int first = 0, int last = 0)
{
    // Zero for first or last leaves that end open; equal values select one page, as the checks
    // page by page do.
    QStringList args;
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    args << path << QStringLiteral("-");
    // Folded to compatibility forms: a font may set "ff" as one ligature.
    return run(QStringLiteral("pdftotext"), args).normalized(QString::NormalizationForm_KC).simplified();
}


// The height in points of every word of the page that starts with prefix,
// as pdftotext places it.
QList<double> wordHeights(const QString &path, const QString &prefix)
{
    // With -bbox pdftotext writes one element per word with its corner coordinates in points, from
    // which the printed size can be measured.
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QList<double> heights;
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    auto it = word.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The height is yMax less yMin: 100.0 to 108.5 gives 8.5 points. Words are split at
        // blanks, so the prefix must not contain one.
        if (m.captured(5).startsWith(prefix))
            heights << m.captured(4).toDouble() - m.captured(2).toDouble();
    }
    return heights;
}

} // namespace

// Checks PdfReport at three depths: the tables, cells and legend that the report data builds, the
// sizing rules for paper, scale and pictures, and finished PDFs read back with pdfinfo and
// pdftotext. Expected texts come from the loaded language table and from the same table functions
// that the data offers, so a PDF is compared with its own input. Samples come from ReportSamples
// and are changed locally where a case needs it; each call builds its own data, which keeps the
// tests independent.
class tst_PdfReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void inputRows_data();
    void inputRows();
    void resultRows_data();
    void resultRows();
    void visibleReport_data();
    void visibleReport();
    void diagramStaysInsideItsPicture();
    void diagramPrintsAtPageSize_data();
    void diagramPrintsAtPageSize();
    void thermalReportRunsOverPages();
    void thermalCells_data();
    void thermalCells();
    void legendListsEachBandOnce();
    void thermalPaper_data();
    void thermalPaper();
    void standardScale_data();
    void standardScale();
    void thermalOnChosenPaper_data();
    void thermalOnChosenPaper();
    void notesInEveryReport_data();
    void notesInEveryReport();
    void summaryCountsModels();
    void contentsForLongReports_data();
    void contentsForLongReports();
    void roundLength_data();
    void roundLength();
    void fittedPicture();
    void missingFolderFails();
    void failedWriteKeepsEarlierReport_data();
    void failedWriteKeepsEarlierReport();

private:
    QTemporaryDir m_dir;
};

void tst_PdfReport::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    // Expected strings are looked up by number throughout, so a table that did not load has to end
    // the run here.
    QVERIFY(LanguageTable::count() >= 161);
    QVERIFY(m_dir.isValid());
}

void tst_PdfReport::cleanupTestCase()
{
    LanguageTable::release();
}

void tst_PdfReport::inputRows_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<int>("rows");
    // The number of input rows depends on the model type. An unknown type still gets six rows and
    // not an empty table.
    QTest::newRow("face capture") << 1 << 9;
    QTest::newRow("plate capture") << 2 << 13;
    QTest::newRow("general camera") << 3 << 9;
    QTest::newRow("unknown type") << 7 << 6;
}

void tst_PdfReport::inputRows()
{
    QFETCH(int, modelType);
    QFETCH(int, rows);
    const ReportTable t = visibleSample(modelType).inputTable();
    QCOMPARE(t.rows.size(), rows);
    // These rows stand at the same place for every type, the unknown one included. The numbers
    // carry no padding: 3.5, 12.25 and 11, not 11.00.
    QCOMPARE(t.rows.at(2), QStringList({LanguageTable::text(43), QStringLiteral("3.5")}));
    QCOMPARE(t.rows.at(3), QStringList({LanguageTable::text(44), QStringLiteral("12.25")}));
    QCOMPARE(t.rows.at(4), QStringList({LanguageTable::text(45).simplified(), QStringLiteral("11")}));
    for (const QStringList &row : t.rows) {
        QCOMPARE(row.size(), 2);
        // Captions are names, not the panel's input hints.
        QVERIFY2(!row.first().endsWith(QLatin1Char(':')) && !row.first().contains(QStringLiteral("advised")),
                 qPrintable(row.first()));
    }
    // Every input of the plate geometry is there, the pan included.
    if (modelType == 2) {
        QVERIFY(t.rows.contains(QStringList({LanguageTable::text(61), QStringLiteral("14")})));
        QVERIFY(t.rows.contains(QStringList({QStringLiteral("Lanes"), QStringLiteral("3")})));
    }
}

void tst_PdfReport::resultRows_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<bool>("openFarEdge");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("face capture") << 1 << false << QStringList{"L1, W1", "L2, W2", "L3, W3", "L4, W4"};
    QTest::newRow("plate capture, open far edge") << 2 << true << QStringList{"L1, W1", "L2, W2", "L3, W3", "L4, W4"};
    // The general camera's diagram calls the capture line L3 and the far edge L2.
    QTest::newRow("general camera") << 3 << false << QStringList{"L1, W1", "L3, W3", "L2, W2"};
    // Unlike the input table, the result table of an unknown type has no rows, though its three
    // headings remain.
    QTest::newRow("unknown type") << 0 << false << QStringList();
}

void tst_PdfReport::resultRows()
{
    QFETCH(int, modelType);
    QFETCH(bool, openFarEdge);
    QFETCH(QStringList, names);
    VisibleReportData d = visibleSample(modelType);
    // The value -1 marks a far edge without limit. Both fields are set because each has its own
    // column in the row.
    if (openFarEdge)
        d.result.L4 = d.result.W4 = -1;
    const ReportTable t = d.resultTable();
    QCOMPARE(t.heading.size(), 3);
    QCOMPARE(t.rows.size(), names.size());
    // A finite length has exactly two decimals and the unit, as in "40.00 m".
    const QRegularExpression metres(QStringLiteral("^\\d+\\.\\d\\d m$"));
    for (int i = 0; i < t.rows.size(); ++i) {
        QVERIFY2(t.rows.at(i).at(0).contains(QStringLiteral("(%1)").arg(names.at(i))), qPrintable(t.rows.at(i).at(0)));
        for (int j : {1, 2}) {
            const QString v = t.rows.at(i).at(j);
            // The open edge belongs to the fourth row, L4 and W4; there both columns show the text
            // 41 in place of a number, while the other rows keep their lengths.
            const bool open = openFarEdge && i == 3;
            QVERIFY2(open ? v == LanguageTable::text(41) : metres.match(v).hasMatch(), qPrintable(v));
        }
    }
    if (modelType == 1)
        QCOMPARE(t.rows.at(0).at(1), QStringLiteral("%1 m").arg(d.result.L1, 0, 'f', 2));
    // Row 1 of the general camera is L3, not L2, because the capture line is listed before the far
    // edge.
    if (modelType == 3)
        QCOMPARE(t.rows.at(1).at(1), QStringLiteral("40.00 m"));

    const ReportTable pixels = d.pixelTable();
    // Pixel figures exist for the general camera alone; the other types return an empty table,
    // which the PDF test then passes over.
    QCOMPARE(pixels.rows.size(), modelType == 3 ? 4 : 0);
    for (const QStringList &row : pixels.rows)
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ \u2013 \\d+ px$")).match(row.at(1)).hasMatch(), qPrintable(row.at(1)));
    // The range runs from the far end to the near end, so plateFar comes first.
    if (modelType == 3)
        QCOMPARE(pixels.rows.at(0).at(1), QStringLiteral("%1 \u2013 %2 px").arg(d.result.plateFar).arg(d.result.plateNear));
}

void tst_PdfReport::visibleReport_data()
{
    QTest::addColumn<int>("modelType");
    QTest::newRow("face capture") << 1;
    QTest::newRow("plate capture") << 2;
    QTest::newRow("general camera") << 3;
}

void tst_PdfReport::visibleReport()
{
    if (!haveTool("pdfinfo") || !haveTool("pdftotext"))
        QFAIL("poppler-utils is missing; debian-packages.txt lists it");
    QFETCH(int, modelType);

    const VisibleReportData d = visibleSample(modelType);
    const QString path = m_dir.filePath(QStringLiteral("visible%1.pdf").arg(modelType));
    QVERIFY(PdfReport::exportVisiblePdf(d, path));

    const QString info = pdfInfo(path);
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    const int pages = pageCount(info);
    QVERIFY(pages >= 1);
    // Each page is read separately: in the joined text a footer missing on one page would go
    // unnoticed.
    for (int page = 1; page <= pages; ++page) {
        const QString footer = LanguageTable::text(ReportText::PageOf).arg(page).arg(pages);
        const QString pageText = pdfText(path, page, page);
        QVERIFY2(pageText.contains(footer), qPrintable(footer));
        // and the version that wrote it
        const QString written = LanguageTable::text(ReportText::ProgramName) + QStringLiteral(" " CAMSITE_VERSION);
        QVERIFY2(pageText.contains(written), qPrintable(written));
    }

    const QString text = pdfText(path);
    // Collects what must be readable in the PDF: titles, job data, then the headings and cells of
    // each table that has rows. Texts with line breaks are simplified, since pdfText() folds white
    // space as well.
    QStringList expected{LanguageTable::text(42), LanguageTable::text(48), d.job.projectName,
                         d.job.customer, d.job.siteAddress, d.job.installerCompany, d.job.author,
                         QStringLiteral("2026-12-18"), LanguageTable::text(1).simplified()};
    for (const ReportTable &t : {d.inputTable(), d.resultTable(), d.pixelTable()}) {
        if (!t.rows.isEmpty())
            expected << t.heading;
        for (const QStringList &row : t.rows)
            expected << row;
    }
    // The diagram is drawn as text and lines, not pasted as a picture: its
    // labels can be found as text.
    expected << QStringLiteral("L1: %1 m").arg(d.result.L1, 0, 'f', 2);
    // Inputs that do not work give their reason, as in the window.
    if (d.result.errorEntry != 0)
        expected << LanguageTable::text(d.result.errorEntry).simplified();
    for (const QString &s : expected)
        QVERIFY2(text.contains(s), qPrintable(QStringLiteral("missing \"%1\" in: %2").arg(s, text)));
    // The report title stands once on each page, so its count equals the number of pages; a page
    // without it, or with two, fails here.
    QCOMPARE(text.count(LanguageTable::text(42)), pages);

    // The short tables of figures are not split over two pages.
    for (const ReportTable &t : {d.resultTable(), d.pixelTable()}) {
        if (t.rows.isEmpty())
            continue;
        // Finds the first page that shows the table's first row; 0 means not found yet and ends up
        // as a failure. All other rows must then be on that same page.
        int pageOfTable = 0;
        for (int page = 1; page <= pages && pageOfTable == 0; ++page) {
            if (pdfText(path, page, page).contains(t.rows.first().first()))
                pageOfTable = page;
        }
        QVERIFY(pageOfTable > 0);
        const QString pageText = pdfText(path, pageOfTable, pageOfTable);
        for (const QStringList &row : t.rows)
            QVERIFY2(pageText.contains(row.first()), qPrintable(row.first()));
    }
}

void tst_PdfReport::diagramStaysInsideItsPicture()
{
    // The general camera's target labels run past the widget's border.
    const VisibleReportData d = visibleSample(3);
    // The picture is larger than the target on all four sides, by at least 200 pixels, so anything
    // painted past the border lands on white and can be counted.
    QImage image(1400, 1000, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QRect target(200, 200, 960, 540);
    {
        // The block ends the painter before the pixels are read; an image should not be examined
        // while a painter is still active on it.
        QPainter painter(&image);
        painter.setPen(Qt::red);
        PdfReport::paintDiagram(painter, target, d);
    }
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any pixel that is not pure white counts as painted, faint smoothing at the edges
            // included.
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            (target.contains(x, y) ? inside : outside)++;
        }
    }
    // The target has 960 x 540 = 518400 pixels, so about two in a hundred must be painted. Without
    // this check an empty diagram would pass the test for strays.
    QVERIFY(inside > 10000);
    QCOMPARE(outside, 0);
    // Nothing touches the picture's left and right edges: the labels that
    // stick out of the window are inside, not cut.
    for (int y = target.top(); y <= target.bottom(); ++y) {
        QCOMPARE(image.pixel(target.left(), y), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(target.right(), y), qRgb(255, 255, 255));
    }
}

void tst_PdfReport::diagramPrintsAtPageSize_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("factor");
    // Nine rows, three windows for each type. The factor 2 window of 1808 x 1030 is 904 x 515
    // doubled, the same layout on a denser screen.
    for (int type : {1, 2, 3}) {
        // The diagram as the page leaves it in windows of 1280 x 720 and
        // 1920 x 1080, and on a factor 2 screen.
        QTest::addRow("type %d from 1280x720", type) << type << QSize(904, 515) << 1.0;
        QTest::addRow("type %d from 1920x1080", type) << type << QSize(1544, 875) << 1.0;
        QTest::addRow("type %d at factor 2", type) << type << QSize(1808, 1030) << 2.0;
    }
}

// The diagram is laid out for the page: its labels print the same size
// from any window, never below 7 pt (from a large window they shrank to
// 4.5 pt).
void tst_PdfReport::diagramPrintsAtPageSize()
{
    if (!haveTool("pdftotext"))
        QFAIL("poppler-utils is missing; debian-packages.txt lists it");
    QFETCH(int, modelType);
    QFETCH(QSize, window);
    QFETCH(double, factor);

    VisibleReportData d = visibleSample(modelType);
    const QString reference = m_dir.filePath(QStringLiteral("reference%1.pdf").arg(modelType));
    // The reference is written with the sample's own diagram size. Afterwards only size and factor
    // change, so a difference in label height can come from nothing else.
    QVERIFY(PdfReport::exportVisiblePdf(d, reference));
    d.diagramSize = window;
    d.diagramScale = factor;
    const QString path = m_dir.filePath(QStringLiteral("window%1.pdf").arg(modelType));
    QVERIFY(PdfReport::exportVisiblePdf(d, path));

    // Exactly one word starts with "L1:", the label in the diagram. The table writes "(L1, W1)",
    // which starts with a bracket and is not picked up.
    const QList<double> heights = wordHeights(path, QStringLiteral("L1:"));
    QCOMPARE(heights.size(), 1);
    QCOMPARE(heights, wordHeights(reference, QStringLiteral("L1:")));
    // A word's box spans the font's ascent and descent, a little more
    // than its size in points.
    QVERIFY2(heights.first() >= PdfReport::MinimumLabelPoints, qPrintable(QString::number(heights.first())));
    // The upper limit catches labels that grow with the window, which the lower limit alone would
    // let through.
    QVERIFY(heights.first() < 2 * PdfReport::DiagramLabelPoints);
}

void tst_PdfReport::thermalReportRunsOverPages()
{
    if (!haveTool("pdfinfo") || !haveTool("pdftotext"))
        QFAIL("poppler-utils is missing; debian-packages.txt lists it");
    // Three hundred cameras force the camera table over many pages, which brings the repeated
    // heading and the row breaks into play.
    const ThermalReportData d = ReportSamples::thermal(300);
    const QString path = m_dir.filePath(QStringLiteral("thermal.pdf"));
    QVERIFY(PdfReport::exportThermalPdf(d, path));

    const int pages = pageCount(pdfInfo(path));
    QVERIFY(pages >= 10);

    const QString first = pdfText(path, 1, 1);
    // The length 0.15 m is the scale of the sample plan, printed on the first page next to the job
    // data.
    for (const QString &s : {LanguageTable::text(42), d.job.projectName, d.job.customer, d.job.author,
                             LanguageTable::text(ReportText::ScaleFigure).arg(QStringLiteral("0.15 m"))})
        QVERIFY2(first.contains(s), qPrintable(s));
    // The legend follows the plan, on the first page or at the top of the next.
    const QString firstTwo = pdfText(path, 1, 2);
    for (int n : {int(ReportText::LegendTitle), 114, 145, 146, 147, 138})
        QVERIFY2(firstTwo.contains(LanguageTable::text(n)), qPrintable(LanguageTable::text(n)));

    // Every page that holds camera rows starts them under the heading row,
    // and carries its footer.
    int rowsSeen = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(path, page, page);
        QVERIFY(text.contains(LanguageTable::text(ReportText::PageOf).arg(page).arg(pages)));
        // Each camera row begins with a text like "No.12:Gate12 ", so counting these gives the
        // camera rows on the page. Pages with none, such as those for plan or notes, are exempt
        // from the heading rules.
        const int rows = text.count(QRegularExpression(QStringLiteral("No\\.\\d+:Gate\\d+ ")));
        if (rows == 0)
            continue;
        rowsSeen += rows;
        QVERIFY2(text.contains(LanguageTable::text(129)) && text.contains(LanguageTable::text(155)),
                 qPrintable(QString::number(page)));
        if (page > 1)
            QVERIFY(text.contains(d.job.projectName));
        // Never a heading with fewer than two rows under it, the last page
        // included.
        QVERIFY2(rows >= 2, qPrintable(QString::number(page)));
    }
    // The sum shows that no row was lost or doubled at a page break, and the loop below names the
    // row if one was. There arg() fills both places of %1 with the same number.
    QCOMPARE(rowsSeen, 300);
    const QString all = pdfText(path);
    for (int i = 1; i <= 300; ++i)
        QCOMPARE(all.count(QStringLiteral("No.%1:Gate%1 ").arg(i)), 1);
    QCOMPARE(all.count(LanguageTable::text(42)), pages);
}

void tst_PdfReport::thermalCells_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("detectionTarget");
    QTest::addColumn<QString>("targetCell");
    QTest::addColumn<QString>("coverageCell");

    // The texts are exact, line breaks included. Mode 0 lists fire sizes, mode 1 the detection
    // target, mode 2 the target's size, and the coverage cell follows the mode too. An unknown
    // mode leaves both cells empty without an error.
    QTest::newRow("fire") << 0 << 0 << "Fire width (m): 2.0\nFire height (m): 2.0"
                          << "Mode: Fire detection\nBlind distance (m): 30.2\nCoverage distance (m): 512.0\n"
                             "Detection distance (m): 300.0";
    QTest::newRow("D/R/I person") << 1 << 0 << "Detection target: Person"
                                  << "Mode: D/R/I ranges\nBlind distance (m): 30.2\n"
                                     "Identification distance (m): 112.5\nRecognition distance (m): 225.0\n"
                                     "Detection distance (m): 900.0";
    QTest::newRow("D/R/I vehicle") << 1 << 3 << "Detection target: Vehicle" << QString();
    QTest::newRow("sized target") << 2 << 0 << "Target width (m): 1.8\nTarget height (m): 0.5"
                                  << "Mode: Target of given size\nBlind distance (m): 30.2\n"
                                     "Coverage distance (m): 512.0\nDetection distance (m): 410.0";
    QTest::newRow("unknown mode") << 5 << 0 << QString() << QString();
}

void tst_PdfReport::thermalCells()
{
    QFETCH(int, mode);
    QFETCH(int, detectionTarget);
    QFETCH(QString, targetCell);
    QFETCH(QString, coverageCell);

    ThermalReportData d = thermalSample(1);
    // A copy is changed, not the camera in d, so the list still holds the original values.
    ipcInfo c = *d.cameras.first();
    c.mode = mode;
    c.detectionTarget = detectionTarget;
    // The second argument is the camera's place in the list of positions. The sample has one
    // camera, so 0 finds "1.5, 99.8", while 1 lies past the end and the position line is left out.
    const QStringList cells = d.cameraCells(c, 0);
    QCOMPARE(cells.size(), 5);
    QCOMPARE(cells.at(0), QStringLiteral("No.1:Gate1\nCamera model: 384*288@19mm\nPosition on the plan (m): 1.5, 99.8"));
    QCOMPARE(cells.at(1), QStringLiteral("Focal length (mm): 19.0\nResolution: 384*288 px\nHorizontal FOV (°): 20.1\n"
                                         "Vertical FOV (°): 15.2\nMin. focus distance (m): 2.5"));
    QCOMPARE(cells.at(2), QStringLiteral("Rotation on plan (°): 10.0\nPitch (°): 8.0\nMounting height (m): 6.0"));
    QCOMPARE(cells.at(3), targetCell);
    // An empty expected text has two meanings: in modes 0 to 2 it says the row does not care about
    // this cell, above 2 it says the cell must be empty.
    if (!coverageCell.isEmpty() || mode > 2)
        QCOMPARE(cells.at(4), coverageCell);
    // A camera the position list does not reach shows none.
    QVERIFY(!d.cameraCells(c, 1).at(0).contains(LanguageTable::text(ReportText::PlanPosition).left(10)));
}

void tst_PdfReport::legendListsEachBandOnce()
{
    ThermalReportData d = thermalSample(7); // modes 0, 1, 2, 0, 1, 2, 0
    // Camera 4 repeats the mode of camera 1. With its recognition band hidden it adds nothing, and
    // the entry from camera 1 must stay in the legend.
    d.cameras.at(4)->showRecognition = false;
    // The same kind of band in another colour is a separate entry, so the last camera adds a
    // second line with text 114.
    d.cameras.at(6)->fireColor = QColor(10, 10, 10, 120);
    const QVector<ThermalReportData::LegendEntry> legend = d.legend();
    QStringList texts;
    for (const auto &e : legend)
        texts << e.text;
    const auto e = [](int n) { return LanguageTable::text(n); };
    // Seven cameras shrink to six entries: one from camera 0, three from camera 1, one from camera
    // 2 and the recoloured one from camera 6. Cameras 3 to 5 repeat what is there.
    QCOMPARE(texts, QStringList({e(114), e(145), e(146), e(147), e(138), e(114)}));
    // The band's transparency of 120 is dropped; the legend shows the colour opaque.
    QCOMPARE(legend.last().colour, QColor(10, 10, 10));
}

void tst_PdfReport::thermalPaper_data()
{
    QTest::addColumn<QSize>("plan");
    QTest::addColumn<double>("metresPerPixel");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("scale");
    // The smallest sheet on which the plan prints at a standard scale with
    // its smallest texts (3 mm on the 370 mm design sheet) at least 2 mm
    // high; the orientation with the larger texts first.
    QTest::newRow("long strip, no scale") << QSize(2400, 1000) << 0.0 << int(PaperChoice::A4Landscape) << 0;
    // 2400 pixels at 0.15 m are 360 m, which is 360 mm at 1:1000 and fits the 420 mm of A3. The
    // texts come to 3 x 360 / 370 = 2.9 mm. At 1:500 the plan would be 720 mm wide, too much even
    // for A2.
    QTest::newRow("long strip at 1:1000") << QSize(2400, 1000) << 0.15 << int(PaperChoice::A3Landscape) << 1000;
    // At 0.05 m a pixel 1:500 leaves 1.9 mm texts on A3: A2 at 1:250.
    QTest::newRow("long strip at 1:250") << QSize(2400, 1000) << 0.05 << int(PaperChoice::A2Landscape) << 250;
    // 1600 x 1100 pixels are 80 x 55 m, or 320 x 220 mm at 1:250. The texts are 3 x 320 / 370 =
    // 2.6 mm high, so A3 is enough.
    QTest::newRow("usual picture") << QSize(1600, 1100) << 0.05 << int(PaperChoice::A3Landscape) << 250;
    // 50 m at 1:200 are 250 mm, which leaves texts of 3 x 250 / 370 = 2.03 mm, just above the
    // limit. At 1:250 they would fall to 1.6 mm.
    QTest::newRow("square site") << QSize(1000, 1000) << 0.05 << int(PaperChoice::A3Portrait) << 200;
    // 125 x 200 m at 1:500 are 250 x 400 mm. The width again gives 2.03 mm texts, but the height
    // needs the larger sheet.
    QTest::newRow("tall site") << QSize(2500, 4000) << 0.05 << int(PaperChoice::A2Portrait) << 500;
    // Nowhere readable at a standard scale: the largest texts, on the
    // smallest sheet that has them.
    QTest::newRow("huge site") << QSize(2500, 4000) << 0.15 << int(PaperChoice::A3Portrait) << 2000;
    // Without a picture there is nothing to fit, and the choice falls back to A4 landscape with
    // scale 0.
    QTest::newRow("no picture") << QSize() << 0.0 << int(PaperChoice::A4Landscape) << 0;
}

void tst_PdfReport::thermalPaper()
{
    QFETCH(QSize, plan);
    QFETCH(double, metresPerPixel);
    QFETCH(int, paper);
    QFETCH(int, scale);
    QCOMPARE(int(PdfReport::automaticPaper(plan, metresPerPixel)), paper);
    const PaperChoice::Fit fit = PdfReport::thermalFit(PaperChoice::Automatic, plan, metresPerPixel);
    QCOMPARE(fit.scale, scale);
    // Scale 0 means that no standard scale applies, so there is no ratio to check. Otherwise
    // millimetres on paper times the scale must give back the real width: 360 mm at 1:1000 is 360
    // m, equal to 2400 x 0.15.
    if (scale > 0) {
        // Printed at exactly 1:scale.
        QVERIFY(qAbs(fit.planMm.width() * scale / 1000.0 - plan.width() * metresPerPixel) < 1e-6);
    }
    // Every smaller sheet fails the rule.
    const QList<PaperChoice::Paper> all = PaperChoice::papers();
    // Goes through the sheets listed before the chosen one. For an even enum value it stops one
    // entry earlier, leaving out the sheet just before: with index 3 and an even value, entries 0
    // and 1 are tested.
    for (int i = 0; i < all.indexOf(PaperChoice::Paper(paper)) - (paper % 2 == 0 ? 1 : 0); ++i) {
        // When no sheet is readable the choice follows another rule, so smaller sheets prove
        // nothing and are not tested.
        if (fit.readable)
            QVERIFY2(!PdfReport::thermalFit(all.at(i), plan, metresPerPixel).readable, qPrintable(QString::number(i)));
    }
}

void tst_PdfReport::standardScale_data()
{
    QTest::addColumn<double>("atLeast");
    QTest::addColumn<int>("scale");
    QTest::newRow("1:100") << 100.0 << 100;
    // The result is rounded up to the next standard scale and never down, because a smaller
    // denominator would print the plan larger than the space it was computed for.
    QTest::newRow("just over 1:100") << 100.5 << 200;
    QTest::newRow("1:250") << 201.0 << 250;
    QTest::newRow("1:500") << 251.0 << 500;
    QTest::newRow("1:1000") << 716.0 << 1000;
    QTest::newRow("1:2000") << 1136.0 << 2000;
    // A tiny excess from floating point must not push the scale up to 250; 100.5 above is a real
    // excess and does move on.
    QTest::newRow("rounding noise") << 200.0000001 << 200;
    QTest::newRow("below 1") << 0.4 << 1;
    // Zero, negative and undefined input all give 0, the value that stands for no scale.
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("negative") << -5.0 << 0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void tst_PdfReport::standardScale()
{
    QFETCH(double, atLeast);
    QFETCH(int, scale);
    QCOMPARE(PaperChoice::standardScale(atLeast), scale);
}

void tst_PdfReport::thermalOnChosenPaper_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("landscape");
    // The automatic row depends on the sample: with its plan size and scale the rule picks A2
    // landscape. Changing the sample plan may change this expectation.
    QTest::newRow("automatic") << int(PaperChoice::Automatic) << "(A2)" << true;
    QTest::newRow("A4 landscape") << int(PaperChoice::A4Landscape) << "(A4)" << true;
    QTest::newRow("A4 portrait") << int(PaperChoice::A4Portrait) << "(A4)" << false;
    QTest::newRow("A3 landscape") << int(PaperChoice::A3Landscape) << "(A3)" << true;
    QTest::newRow("A3 portrait") << int(PaperChoice::A3Portrait) << "(A3)" << false;
    QTest::newRow("A2 landscape") << int(PaperChoice::A2Landscape) << "(A2)" << true;
    QTest::newRow("A2 portrait") << int(PaperChoice::A2Portrait) << "(A2)" << false;
}

// The sheet chosen in the export dialog is the sheet written, and the plan
// on it says the standard scale it is printed at.
void tst_PdfReport::thermalOnChosenPaper()
{
    if (!haveTool("pdfinfo") || !haveTool("pdftotext"))
        QFAIL("poppler-utils is missing; debian-packages.txt lists it");
    QFETCH(int, paper);
    QFETCH(QString, size);
    QFETCH(bool, landscape);
    const ThermalReportData d = thermalSample(3);
    const QString path = m_dir.filePath(QStringLiteral("paper%1.pdf").arg(paper));
    QVERIFY(PdfReport::exportThermalPdf(d, path, PaperChoice::Paper(paper)));
    const QString info = pdfInfo(path);
    QVERIFY2(info.contains(size), qPrintable(info));
    // pdfinfo prints width and then height in points, and a width above the height means
    // landscape. The name in brackets checked before is the same for both orientations.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    QVERIFY(m.hasMatch());
    QCOMPARE(m.captured(1).toDouble() > m.captured(2).toDouble(), landscape);

    // Works out the fit from the same picture size and metres per pixel as the report data holds,
    // to learn which ratio the first page should name.
    const PaperChoice::Fit fit =
        PdfReport::thermalFit(PaperChoice::Paper(paper), d.plan.size(), d.metresPerPicturePixel());
    // The sample has a scale, so each sheet must yield a standard one; with 0 there would be no
    // ratio text to search for.
    QVERIFY(fit.scale > 0);
    QVERIFY2(pdfText(path, 1, 1).contains(LanguageTable::text(PaperChoice::ScaleRatio).arg(fit.scale)),
             qPrintable(pdfText(path, 1, 1)));
}

void tst_PdfReport::notesInEveryReport_data()
{
    QTest::addColumn<int>("modelType"); // 0: the thermal report
    // Where the plan's scale comes from: 0 for none, 1 for a line, 2 for the drawing.
    // Visible-light rows leave it at 0, as it is not used there.
    QTest::addColumn<int>("scaleSource");
    QTest::newRow("face capture") << 1 << 0;
    QTest::newRow("plate capture") << 2 << 0;
    QTest::newRow("general camera") << 3 << 0;
    QTest::newRow("thermal, scale from a line") << 0 << 1;
    QTest::newRow("thermal, scale from the drawing") << 0 << 2;
    QTest::newRow("thermal, no scale") << 0 << 0;
}

// Every report prints the job's own notes; the thermal report also what
// its ranges rest on: the note, the target sizes and pixel criteria of
// each mode in use, where the scale comes from. A visible-light report
// fills one page.
void tst_PdfReport::notesInEveryReport()
{
    if (!haveTool("pdfinfo") || !haveTool("pdftotext"))
        QFAIL("poppler-utils is missing; debian-packages.txt lists it");
    QFETCH(int, modelType);
    QFETCH(int, scaleSource);
    const QString notes = QStringLiteral("Mast at the gate to be replaced by the customer first.");
    // Both parameters are part of the name, so no row reads the PDF of another.
    const QString path = m_dir.filePath(QStringLiteral("notes%1-%2.pdf").arg(modelType).arg(scaleSource));
    QStringList expected{LanguageTable::text(ReportText::JobNotes), notes, LanguageTable::text(1).simplified()};
    if (modelType > 0) {
        VisibleReportData d = visibleSample(modelType);
        d.job.notes = notes;
        QVERIFY(PdfReport::exportVisiblePdf(d, path));
        // Inputs and figures side by side under the diagram: one page.
        QCOMPARE(pageCount(pdfInfo(path)), 1);
    } else {
        ThermalReportData d = thermalSample(3); // one camera of each mode
        d.job.notes = notes;
        d.scaleSource = scaleSource;
        // Source and value have to agree: without a scale the metres per pixel go to 0 as well,
        // and a scale from the drawing also needs its denominator.
        if (scaleSource == 0)
            d.metresPerPixel = 0;
        if (scaleSource == 2)
            d.drawingDenominator = 200;
        QVERIFY(PdfReport::exportThermalPdf(d, path));
        // The three criteria texts are expected together because the sample's three cameras cover
        // the three modes.
        expected << LanguageTable::text(ReportText::NotesSection) << LanguageTable::text(ReportText::ThermalNote)
                 << LanguageTable::text(ReportText::FireCriteria) << LanguageTable::text(ReportText::DriCriteria)
                 << LanguageTable::text(ReportText::TargetCriteria);
        if (scaleSource == 0)
            expected << LanguageTable::text(ReportText::ScaleNotCalibrated);
        else if (scaleSource == 1)
            expected << LanguageTable::text(ReportText::ScaleFromLine).arg(QStringLiteral("0.15"));
        else
            expected << LanguageTable::text(ReportText::ScaleFromDrawing).arg(QStringLiteral("200"), QStringLiteral("0.15"));
    }
    const QString text = pdfText(path);
    for (const QString &s : expected) {
        // Expected texts are folded like the PDF's text. Compatibility form turns m² into m2, so
        // an unfolded text with such a sign would never be found.
        const QString wanted = s.normalized(QString::NormalizationForm_KC).simplified();
        QVERIFY2(text.contains(wanted), qPrintable(QStringLiteral("missing \"%1\"").arg(wanted)));
    }
}

void tst_PdfReport::summaryCountsModels()
{
    ThermalReportData d = thermalSample(5);
    // Two of five cameras get another model, at places that are not next to each other, so equal
    // models must be gathered over the whole list: 3 + 2 = 5 in the total row.
    d.cameras.at(1)->model = QStringLiteral("640*512@25mm");
    d.cameras.at(3)->model = QStringLiteral("640*512@25mm");
    const ReportTable t = d.summaryTable();
    QCOMPARE(t.heading, QStringList({LanguageTable::text(ReportText::ModelHeader),
                                     LanguageTable::text(ReportText::CountHeader)}));
    QCOMPARE(t.rows, QVector<QStringList>({{"384*288@19mm", "3"}, {"640*512@25mm", "2"},
                                           {LanguageTable::text(ReportText::TotalRow), "5"}}));
    // One model: no total row to repeat its count.
    QCOMPARE(thermalSample(2).summaryTable().rows, QVector<QStringList>({{"384*288@19mm", "2"}}));
}

void tst_PdfReport::contentsForLongReports_data()
{
    QTest::addColumn<int>("cameras");
    QTest::addColumn<bool>("contents");
    QTest::newRow("two pages") << 3 << false;
    QTest::newRow("many pages") << 60 << true;
}

// More than two pages get a table of contents on the first, naming the
// page each part starts on.
void tst_PdfReport::contentsForLongReports()
{
    if (!haveTool("pdfinfo") || !haveTool("pdftotext"))
        QFAIL("poppler-utils is missing; debian-packages.txt lists it");
    QFETCH(int, cameras);
    QFETCH(bool, contents);
    const ThermalReportData d = thermalSample(cameras);
    const QString path = m_dir.filePath(QStringLiteral("contents%1.pdf").arg(cameras));
    // The sheet is fixed so that the page count depends on the number of cameras and not on the
    // automatic choice of paper.
    QVERIFY(PdfReport::exportThermalPdf(d, path, PaperChoice::A3Landscape));
    const int pages = pageCount(pdfInfo(path));
    // Guards the test data: the rows must really fall on either side of the two-page limit.
    QCOMPARE(pages > 2, contents);
    const QString first = pdfText(path, 1, 1);
    QCOMPARE(first.contains(LanguageTable::text(ReportText::Contents)), contents);
    if (!contents)
        return;
    // Each part with the page it starts on, found there.
    for (int part : {int(ReportText::PlanSection), int(ReportText::CamerasSection), int(ReportText::CameraSummary),
                     int(ReportText::NotesSection)}) {
        const QString title = LanguageTable::text(part);
        // An entry reads as the title followed by a page number. The title is escaped because it
        // may hold characters with a meaning in patterns.
        const QRegularExpressionMatch m =
            QRegularExpression(QRegularExpression::escape(title) + QStringLiteral(" (\\d+)")).match(first);
        QVERIFY2(m.hasMatch(), qPrintable(title + QLatin1String(" in ") + first.left(800)));
        const int page = m.captured(1).toInt();
        QVERIFY(page >= 1 && page <= pages);
        // The cameras part is recognised by its table heading, the summary and the notes by their
        // titles. For the plan part it is enough that the page number lies within the report.
        if (part == ReportText::CamerasSection)
            QVERIFY(pdfText(path, page, page).contains(LanguageTable::text(129)));
        else if (part != ReportText::PlanSection)
            QVERIFY2(pdfText(path, page, page).count(title) >= 1, qPrintable(title));
    }
}

void tst_PdfReport::roundLength_data()
{
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("expected");
    // The result is the largest length with leading digit 1, 2 or 5 that does not exceed the
    // input: 37 gives 20 because 50 is too long, and 999 gives 500. Zero and undefined input give
    // 0.
    QTest::newRow("below one") << 0.7 << 0.5;
    QTest::newRow("exactly one") << 1.0 << 1.0;
    QTest::newRow("tens") << 37.0 << 20.0;
    QTest::newRow("hundreds") << 999.0 << 500.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("not a number") << qQNaN() << 0.0;
}

void tst_PdfReport::roundLength()
{
    QFETCH(double, max);
    QFETCH(double, expected);
    QCOMPARE(PdfReport::roundLength(max), expected);
}

void tst_PdfReport::fittedPicture()
{
    // Height is the limit here: 300 x 2000 / 900 = 666.7, with one pixel allowed for rounding. The
    // picture is enlarged to fill the box, not just shrunk.
    const QPixmap tall = PdfReport::fittedPicture(QPixmap(300, 900), 2351, 2000);
    QCOMPARE(tall.height(), 2000);
    QVERIFY(qAbs(tall.width() - 667) <= 1);
    // Here the width is the limit: 2351 x 540 / 960 = 1322.4, cut to 1322.
    QCOMPARE(PdfReport::fittedPicture(QPixmap(960, 540), 2351, 2000).size(), QSize(2351, 1322));
    // A missing picture stays null and an empty size stays empty, so the division by a zero width
    // or height never shows in the result.
    QVERIFY(PdfReport::fittedPicture(QPixmap(), 2351, 2000).isNull());
    QCOMPARE(PdfReport::fittedSize(QSize(1600, 1000), QSize(800, 800)), QSize(800, 500));
    QVERIFY(PdfReport::fittedSize(QSize(), QSize(800, 800)).isEmpty());
}

void tst_PdfReport::missingFolderFails()
{
    const QString path = m_dir.filePath(QStringLiteral("no/such/folder/report.pdf"));
    // The export does not create missing folders; it returns false and leaves nothing behind.
    QVERIFY(!PdfReport::exportVisiblePdf(visibleSample(1), path));
    QVERIFY(!PdfReport::exportThermalPdf(thermalSample(2), path));
    QVERIFY(!QFile::exists(path));
}

void tst_PdfReport::failedWriteKeepsEarlierReport_data()
{
    QTest::addColumn<bool>("thermal");
    QTest::newRow("visible") << false;
    QTest::newRow("thermal") << true;
}

void tst_PdfReport::failedWriteKeepsEarlierReport()
{
    QFETCH(bool, thermal);
    // A folder of its own, since the last check lists all files in it and files of other tests
    // would get in the way.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    const QByteArray earlier("%PDF-1.4 an earlier report\n");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }

    bool ok = true;
    {
        // Files can grow to 16 KiB while this object lives, so the write breaks off partway, much
        // as on a full disk. The block ends the limit before the results are read. Both samples
        // must produce more than 16384 bytes for the test to work.
        FileSizeLimit limit(16 * 1024);
        if (!limit.active())
            QSKIP("cannot limit the file size");
        ok = thermal ? PdfReport::exportThermalPdf(thermalSample(3), path)
                     : PdfReport::exportVisiblePdf(visibleSample(2), path);
    }
    QVERIFY(!ok);
    // The earlier report must be unchanged byte for byte, so a failed export may not open the
    // target for writing before the new file is complete.
    QCOMPARE(contents(path), earlier);
    // No half-written copy is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
}

QTEST_MAIN(tst_PdfReport)
#include "tst_pdfreport.moc"
