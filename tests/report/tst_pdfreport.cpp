#include "LanguageTable.h"
#include "PdfReport.h"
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

#include <csignal>
#include <sys/resource.h>

#include "FileSizeLimit.h"

namespace {

QByteArray contents(const QString &path) { return FileSizeLimit::contents(path); }

QPixmap diagramPicture(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(40, 60, 80));
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::yellow, 4));
    painter.drawLine(0, size.height(), size.width() / 2, 0);
    painter.drawLine(size.width(), size.height(), size.width() / 2, 0);
    return pixmap;
}

VisibleReportData visibleSample(int modelType)
{
    VisibleReportData d;
    d.modelType = modelType;
    d.diagram = diagramPicture(QSize(960, 540));
    d.labModel = QStringLiteral("Working mode:");
    d.comboModel = QStringLiteral("Chosen mode");
    d.labSensorSize = QStringLiteral("Sensor format:");
    d.comboSensorSize = QStringLiteral("1/2.8''");
    d.ipcHeight = 3.5;
    d.focalLength = 12.25;
    d.pitchAngle = 11;
    d.labResolution = QStringLiteral("Resolution:");
    d.comboResolution = QStringLiteral("1920*1080");
    d.labL1 = QStringLiteral("Far edge L1 (m):");
    d.labL1Size = QStringLiteral("41.37");
    d.targetHeight = 1.65;
    d.minPixels = 80;
    d.maxPixels = 240;
    d.labW23 = QStringLiteral("Capture width W23 (m):");
    d.labW23Size = QStringLiteral("5.44");
    d.labL23 = QStringLiteral("Capture range L23 (m):");
    d.labL23Size = QStringLiteral("6.10-9.80");
    d.labInstallModel = QStringLiteral("Mounting:");
    d.comboInstallModel = QStringLiteral("Side of the road");
    d.labHorizontAlangle = QStringLiteral("Pan   angle:");
    d.horizontalAngle = 14;
    d.labLanesNum = QStringLiteral("Lanes:");
    d.lanesNum = 3;
    d.labLanesWidth = QStringLiteral("Lane width (m):");
    d.lanesWidth = 3.75;
    d.labLicensePlateType = QStringLiteral("Plate type:");
    d.comboLicensePlateType = QStringLiteral("European plate");
    d.labLicensePlate = QStringLiteral("Plate width (px):");
    d.labLicensePlateValue = QStringLiteral("118");
    d.labVehicle = QStringLiteral("Vehicle width (px):");
    d.labVehicleValue = QStringLiteral("413");
    d.captureDistance = 18.5;
    d.labHumanFace = QStringLiteral("Face width (px):");
    d.labHumanFaceValue = QStringLiteral("37");
    d.labHuman = QStringLiteral("Person height (px):");
    d.labHumanValue = QStringLiteral("391");
    d.labIpcScreenWidth = QStringLiteral("Picture width (m):");
    d.labIpcScreenWidthValue = QStringLiteral("9.72");
    d.labL2 = QStringLiteral("Near edge L2 (m):");
    d.labL2Size = QStringLiteral("2.08");
    return d;
}

ThermalReportData thermalSample(int cameras)
{
    ThermalReportData d;
    d.plan = diagramPicture(QSize(1600, 1000));
    d.labFocalLength = QStringLiteral("Focal length (mm): ");
    d.labResolution = QStringLiteral("Resolution: ");
    d.labPitchAngle = QStringLiteral("Pitch (°): ");
    d.labHorizontAlangle = QStringLiteral("Rotation on plan (°): ");
    d.labIpcHeightTips2 = QStringLiteral("Mounting height (m): ");
    for (int i = 1; i <= cameras; ++i) {
        auto c = QSharedPointer<ipcInfo>::create();
        c->number = i;
        c->name = QStringLiteral("Gate%1").arg(i);
        c->mode = (i - 1) % 3;
        c->detectionTarget = i % 2;
        c->focalLength = 19;
        c->resolutionWidth = 384;
        c->resolutionHeight = 288;
        c->horizontalFov = 20.1;
        c->verticalFov = 15.2;
        c->specValue = 2.5;
        c->pitchAngle = 8;
        c->horizontalAngle = 10.0 * i;
        c->installHeight = 6;
        c->firePointWidth = 2;
        c->firePointHeight = 2;
        c->targetWidth = 1.8;
        c->targetHeight = 0.5;
        c->blindDistance = 30.24;
        c->coverageDistance = 512;
        c->fireDistance = 300.04;
        c->detectionDistance = 900;
        d.cameras.append(c);
    }
    return d;
}

bool haveTool(const char *tool)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
}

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

int pageCount(const QString &info)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The page's text with all white space (line ends of wrapped cells too)
// folded to single spaces.
QString pdfText(const QString &path, int first = 0, int last = 0)
{
    QStringList args;
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    args << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args).simplified();
}



} // namespace

class tst_PdfReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void parameterRows_data();
    void parameterRows();
    void visibleReport_data();
    void visibleReport();
    void thermalReportRunsOverPages();
    void thermalCells_data();
    void thermalCells();
    void tallPictureKeptOnFirstPage();
    void missingFolderFails();
    void failedWriteKeepsEarlierReport_data();
    void failedWriteKeepsEarlierReport();

private:
    QTemporaryDir m_dir;
};

void tst_PdfReport::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    QVERIFY(LanguageTable::count() >= 161);
    QVERIFY(m_dir.isValid());
}

void tst_PdfReport::cleanupTestCase()
{
    LanguageTable::release();
}

void tst_PdfReport::parameterRows_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<int>("rows");
    QTest::newRow("face capture") << 1 << 11;
    QTest::newRow("plate capture") << 2 << 15;
    QTest::newRow("general camera") << 3 << 15;
    QTest::newRow("unknown type") << 7 << 6;
}

void tst_PdfReport::parameterRows()
{
    QFETCH(int, modelType);
    QFETCH(int, rows);
    const VisibleReportData d = visibleSample(modelType);
    const QStringList texts = d.parameterTexts();
    QCOMPARE(texts.size(), 2 * rows);
    QCOMPARE(texts.at(8), LanguageTable::text(45).simplified());
    QCOMPARE(texts.at(9), QStringLiteral("11"));
    QCOMPARE(texts.at(7), QStringLiteral("12.25"));
    QCOMPARE(d.resultTexts(), QStringList({d.labL1, d.labL1Size}));
    if (modelType == 2) {
        QCOMPARE(texts.at(16), QStringLiteral("Pan angle:"));
        QCOMPARE(texts.at(17), QStringLiteral("14"));
    }
}

void tst_PdfReport::visibleReport_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QStringList>("expected");
    const VisibleReportData d1 = visibleSample(1);
    QTest::newRow("face capture")
        << 1 << QStringList{d1.labModel, d1.comboModel, d1.labW23, d1.labW23Size, d1.labL23Size,
                            LanguageTable::text(32), QStringLiteral("80"), QStringLiteral("240"),
                            QStringLiteral("1.65"), d1.labL1, d1.labL1Size};
    QTest::newRow("plate capture")
        << 2 << QStringList{d1.comboInstallModel, d1.comboLicensePlateType, QStringLiteral("Pan angle:"),
                            LanguageTable::text(34), LanguageTable::text(35), d1.labLanesWidth,
                            QStringLiteral("3.75"), d1.labL1Size};
    QTest::newRow("general camera")
        << 3 << QStringList{d1.labLicensePlateValue, d1.labVehicle, d1.labHumanFaceValue, d1.labHuman,
                            LanguageTable::text(23), QStringLiteral("18.5"), d1.labIpcScreenWidthValue,
                            d1.labL2, d1.labL2Size, d1.labL1};
}

void tst_PdfReport::visibleReport()
{
    if (!haveTool("pdfinfo") || !haveTool("pdftotext"))
        QFAIL("poppler-utils is missing; debian-packages.txt lists it");
    QFETCH(int, modelType);
    QFETCH(QStringList, expected);

    const QString path = m_dir.filePath(QStringLiteral("visible%1.pdf").arg(modelType));
    QVERIFY(PdfReport::exportVisiblePdf(visibleSample(modelType), path));

    const QString info = pdfInfo(path);
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    QVERIFY(pageCount(info) >= 1);

    const QString text = pdfText(path);
    QVERIFY(text.contains(LanguageTable::text(42)));
    const QStringList common{LanguageTable::text(43), QStringLiteral("3.5"), LanguageTable::text(44),
                             QStringLiteral("Sensor format:"), QStringLiteral("1/2.8''"),
                             QStringLiteral("1920*1080")};
    for (const QString &s : common + expected)
        QVERIFY2(text.contains(s), qPrintable(QStringLiteral("missing \"%1\" in: %2").arg(s, text)));
    // The title appears once, on the first page only.
    QCOMPARE(text.count(LanguageTable::text(42)), 1);
}

void tst_PdfReport::thermalReportRunsOverPages()
{
    if (!haveTool("pdfinfo") || !haveTool("pdftotext"))
        QFAIL("poppler-utils is missing; debian-packages.txt lists it");
    const QString path = m_dir.filePath(QStringLiteral("thermal.pdf"));
    QVERIFY(PdfReport::exportThermalPdf(thermalSample(30), path));

    const QString info = pdfInfo(path);
    QVERIFY2(info.contains(QStringLiteral("(A2)")), qPrintable(info));
    const int pages = pageCount(info);
    QVERIFY(pages >= 2);

    const QString first = pdfText(path, 1, 1);
    QVERIFY(first.contains(LanguageTable::text(42)));
    for (int n : {128, 129, 130, 131, 155})
        QVERIFY(first.contains(LanguageTable::text(n)));
    QVERIFY(first.contains(QStringLiteral("No.1:Gate1")));
    QVERIFY(!first.contains(QStringLiteral("No.30:Gate30")));

    // The table goes on at the top of the next page, without a new title.
    const QString rest = pdfText(path, 2, pages);
    QVERIFY(rest.contains(QStringLiteral("No.30:Gate30")));
    QVERIFY(!rest.contains(LanguageTable::text(42)));
    QVERIFY(!rest.contains(LanguageTable::text(129)));

    const QString all = pdfText(path);
    for (int i = 1; i <= 30; ++i)
        QCOMPARE(all.count(QStringLiteral("No.%1:Gate%1 ").arg(i)), 1);
}

void tst_PdfReport::thermalCells_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("detectionTarget");
    QTest::addColumn<QString>("targetCell");
    QTest::addColumn<QString>("coverageCell");

    const auto e = [](int n) { return LanguageTable::text(n); };
    QTest::newRow("fire") << 0 << 0 << e(119) + "2.0\n" + e(120) + "2.0"
                          << e(134) + ":" + e(114) + "\n" + e(156) + "30.2\n" + e(157) + "512.0\n"
                                 + e(158) + "300.0";
    QTest::newRow("D/R/I person") << 1 << 0 << e(143)
                                  << e(134) + ":" + e(137) + "\n" + e(156) + "30.2\n" + e(160) + "0.0\n"
                                         + e(159) + "0.0\n" + e(158) + "900.0";
    QTest::newRow("D/R/I vehicle") << 1 << 3 << e(144) << QString();
    QTest::newRow("sized target") << 2 << 0 << e(139) + "1.8\n" + e(140) + "0.5"
                                  << e(134) + ":" + e(138) + "\n" + e(156) + "30.2\n" + e(157) + "512.0\n"
                                         + e(158) + "0.0";
    QTest::newRow("unknown mode") << 5 << 0 << QString() << QString();
}

void tst_PdfReport::thermalCells()
{
    QFETCH(int, mode);
    QFETCH(int, detectionTarget);
    QFETCH(QString, targetCell);
    QFETCH(QString, coverageCell);

    ThermalReportData d = thermalSample(1);
    ipcInfo c = *d.cameras.first();
    c.mode = mode;
    c.detectionTarget = detectionTarget;
    const QStringList cells = d.cameraCells(c);
    QCOMPARE(cells.size(), 5);
    QCOMPARE(cells.at(0), QStringLiteral("No.1:Gate1"));
    QCOMPARE(cells.at(1), QStringLiteral("Focal length (mm): 19.0\nResolution: 384*288\n")
                              + LanguageTable::text(150) + ":20.1\n" + LanguageTable::text(151)
                              + ":15.2\n" + LanguageTable::text(152) + ":2.5");
    QCOMPARE(cells.at(2), QStringLiteral("Pitch (°): 8.0\nRotation on plan (°): 10.0\nMounting height (m): 6.0"));
    QCOMPARE(cells.at(3), targetCell);
    if (!coverageCell.isEmpty() || mode > 2)
        QCOMPARE(cells.at(4), coverageCell);
}

void tst_PdfReport::tallPictureKeptOnFirstPage()
{
    const int pageHeight = 3312;
    const QPixmap tall(300, 900);
    const QPixmap fitted = PdfReport::fittedPicture(tall, 2351, pageHeight);
    QCOMPARE(fitted.height(), pageHeight - PdfReport::PictureTop);
    QCOMPARE(fitted.width(), qRound(300.0 * fitted.height() / 900));

    const QPixmap wide = PdfReport::fittedPicture(QPixmap(960, 540), 2351, pageHeight);
    QCOMPARE(wide.size(), QSize(2351, 1322));
    QVERIFY(PdfReport::fittedPicture(QPixmap(), 2351, pageHeight).isNull());
}

void tst_PdfReport::missingFolderFails()
{
    const QString path = m_dir.filePath(QStringLiteral("no/such/folder/report.pdf"));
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
        FileSizeLimit limit(16 * 1024);
        if (!limit.active())
            QSKIP("cannot limit the file size");
        ok = thermal ? PdfReport::exportThermalPdf(thermalSample(3), path)
                     : PdfReport::exportVisiblePdf(visibleSample(2), path);
    }
    QVERIFY(!ok);
    QCOMPARE(contents(path), earlier);
    // No half-written copy is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
}

QTEST_MAIN(tst_PdfReport)
#include "tst_pdfreport.moc"
