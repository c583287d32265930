// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTimer>
#include <QFileDialog>
#include <QComboBox>
#include <QApplication>
#include "PaperChoice.h"
#include "FileDialog.h"
#include "ExportFlow.h"
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "ThermalReportData.h"
#include "VisibleReportData.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

// Drives ExportFlow from the save dialog to the result popup: file filters, the choice of writer
// from suffix and mode, the written file and the message shown. Sources stands in for the pages
// that deliver report data and counts how often it is asked, which shows that refused exports
// never collect any. The popup is one instance shared by all tests, so cleanup() closes and
// empties it after each data row. Both enums are declared as metatypes because the data tables
// carry them as columns, which Qt stores in variants.
Q_DECLARE_METATYPE(ExportFlow::Target)
Q_DECLARE_METATYPE(ExportFlow::Outcome)

namespace {

// Little more than a model type, a diagram and one caption pair; the job fields stay at their
// defaults, so the writers also have to cope with those.
VisibleReportData visibleData()
{
    VisibleReportData d;
    d.modelType = 1;
    QPixmap diagram(200, 100);
    diagram.fill(Qt::darkBlue);
    d.diagram = diagram;
    d.labModel = QStringLiteral("Working mode:");
    d.comboModel = QStringLiteral("Face capture");
    return d;
}

// One camera and a plan picture without a scale set here; enough for the thermal writer to produce
// a file.
ThermalReportData thermalData()
{
    ThermalReportData d;
    QPixmap plan(300, 200);
    plan.fill(Qt::darkGreen);
    d.plan = plan;
    auto camera = QSharedPointer<ipcInfo>::create();
    camera->number = 1;
    camera->name = QStringLiteral("North gate");
    d.cameras << camera;
    return d;
}

// Counts how often the flow asked for each kind of data.
struct Sources
{
    int visibleCalls = 0;
    int thermalCalls = 0;
    // Set to false, the thermal source refuses, as for a plan that has no cameras.
    bool thermalHasCameras = true;

    // The returned function keeps a pointer to this object, so the Sources must outlive it and
    // stay in place. The tests hold it as a local variable around run().
    ExportFlow::VisibleSource visible()
    {
        return [this] {
            ++visibleCalls;
            return visibleData();
        };
    }
    ExportFlow::ThermalSource thermal()
    {
        // The call is counted before the refusal, so a refused request still shows as 1, and d is
        // left untouched in that case.
        return [this](ThermalReportData &d) {
            ++thermalCalls;
            if (!thermalHasCameras)
                return false;
            d = thermalData();
            return true;
        };
    }
};

// The link targets of a rich-text message, as the label would hand them on.
QStringList anchors(const QString &html)
{
    // Parsing with QTextDocument decodes entities, so a link written with &amp; comes back with a
    // plain &. The result has one entry per text fragment: a link whose text changes format
    // halfway would be listed twice.
    QTextDocument doc;
    doc.setHtml(html);
    QStringList hrefs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty())
                hrefs << href;
        }
    }
    return hrefs;
}

QString plainText(const QString &html)
{
    // Gives the message as a reader sees it: tags gone, entities decoded, line breaks as \n.
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and the ending _data, and
// calls cleanup() after each row. A failed check in initTestCase() keeps the tests from running at
// all.
class tst_ExportFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogOffersPaper_data();
    void dialogOffersPaper();
    void cleanupTestCase();
    void cleanup();

    void fileFilter_data();
    void fileFilter();
    void targetFor_data();
    void targetFor();
    void nothingHappensWithoutTarget_data();
    void nothingHappensWithoutTarget();
    void thermalWithoutCamerasTouchesNothing();
    void nameWithoutSuffixGetsOffered_data();
    void nameWithoutSuffixGetsOffered();
    void writesAndReports_data();
    void writesAndReports();
    void failureIsReported();
    void messageKeepsOddPathsIntact();

private:
    // Shared by the tests and kept until the test object goes, so a test that checks for a missing
    // file needs a name no other test writes.
    QTemporaryDir m_dir;
};

void tst_ExportFlow::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    QVERIFY(LanguageTable::count() >= 161);
    QVERIFY(m_dir.isValid());
}

void tst_ExportFlow::cleanupTestCase()
{
    LanguageTable::release();
}

void tst_ExportFlow::cleanup()
{
    // Visibility and message are both reset: the next test reads them to tell whether its own run
    // reported something, and a leftover message would fail thermalWithoutCamerasTouchesNothing().
    KXClientMsgPopup::Instance()->ClosePopup();
    KXClientMsgPopup::Instance()->SetMsg(QString());
}

void tst_ExportFlow::fileFilter_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("filter");
    // The visible-light modes 1 to 3 offer both writers with the workbook first; the thermal modes
    // 4 to 6 below offer the PDF alone.
    for (int mode = 1; mode <= 3; ++mode)
        QTest::addRow("visible %d", mode) << mode << QStringLiteral("Excel workbook (*.xlsx);;PDF report (*.pdf)");
    for (int mode = 4; mode <= 6; ++mode)
        QTest::addRow("thermal %d", mode) << mode << QStringLiteral("PDF report (*.pdf)");
}

void tst_ExportFlow::fileFilter()
{
    QFETCH(int, mode);
    QFETCH(QString, filter);
    QCOMPARE(ExportFlow::fileFilter(mode), filter);
}

void tst_ExportFlow::targetFor_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("mode");
    QTest::addColumn<ExportFlow::Target>("target");

    // Suffix and mode decide together: .pdf gives VisiblePdf in modes 1 to 3 and ThermalPdf in
    // modes 4 to 6, while .xlsx in thermal mode 6 has no target. Case is ignored and only the last
    // suffix counts, so r.xlsx.pdf is a PDF.
    QTest::newRow("workbook") << "/tmp/r.xlsx" << 2 << ExportFlow::Workbook;
    QTest::newRow("visible pdf") << "/tmp/r.pdf" << 1 << ExportFlow::VisiblePdf;
    QTest::newRow("thermal pdf, fire") << "/tmp/r.pdf" << 4 << ExportFlow::ThermalPdf;
    QTest::newRow("thermal pdf, target") << "/tmp/r.pdf" << 5 << ExportFlow::ThermalPdf;
    QTest::newRow("thermal pdf, D/R/I") << "/tmp/r.pdf" << 6 << ExportFlow::ThermalPdf;
    QTest::newRow("last suffix counts") << "/tmp/r.xlsx.pdf" << 3 << ExportFlow::VisiblePdf;
    QTest::newRow("capital PDF") << "/tmp/REPORT.PDF" << 1 << ExportFlow::VisiblePdf;
    QTest::newRow("capital XLSX") << "/tmp/r.XLSX" << 1 << ExportFlow::Workbook;
    QTest::newRow("workbook, thermal") << "/tmp/plan.xlsx" << 6 << ExportFlow::NoTarget;
    QTest::newRow("mixed case, thermal") << "/tmp/plan.Pdf" << 5 << ExportFlow::ThermalPdf;
    QTest::newRow("no suffix") << "/tmp/report" << 1 << ExportFlow::NoTarget;
    QTest::newRow("other suffix") << "/tmp/r.xls" << 1 << ExportFlow::NoTarget;
    QTest::newRow("cancelled") << "" << 1 << ExportFlow::NoTarget;
}

void tst_ExportFlow::targetFor()
{
    QFETCH(QString, path);
    QFETCH(int, mode);
    QFETCH(ExportFlow::Target, target);
    QCOMPARE(ExportFlow::targetFor(path, mode), target);
}

void tst_ExportFlow::nothingHappensWithoutTarget_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ExportFlow::Outcome>("outcome");
    // A name no writer takes is refused with the failure message, so the
    // button never does nothing without a word.
    QTest::newRow("text file") << "report.txt" << ExportFlow::Failed;
    // An empty name means the dialog was cancelled; that ends quietly, without a popup.
    QTest::newRow("cancelled") << "" << ExportFlow::NotExported;
}

void tst_ExportFlow::nothingHappensWithoutTarget()
{
    QFETCH(QString, name);
    QFETCH(ExportFlow::Outcome, outcome);
    Sources sources;
    // For an empty name filePath() would return the folder itself, so the cancelled case needs a
    // truly empty string.
    const QString path = name.isEmpty() ? QString() : m_dir.filePath(name);
    QCOMPARE(ExportFlow::run(path, 1, sources.visible(), sources.thermal()), outcome);
    // The target is settled before any data is asked for, so neither source has been called.
    QCOMPARE(sources.visibleCalls + sources.thermalCalls, 0);
    QVERIFY(path.isEmpty() || !QFile::exists(path));
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QCOMPARE(popup->isVisible(), outcome == ExportFlow::Failed);
    if (outcome == ExportFlow::Failed)
        QCOMPARE(popup->Msg(), LanguageTable::text(39));
}

void tst_ExportFlow::nameWithoutSuffixGetsOffered_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("selectedFilter");
    QTest::addColumn<QString>("written");
    // With no filter chosen the suffix follows the mode: workbook for a visible-light mode, PDF
    // for a thermal one.
    QTest::newRow("visible mode, no filter chosen") << 2 << QString() << QStringLiteral("plain.xlsx");
    QTest::newRow("visible mode, workbook chosen") << 3 << "Excel workbook (*.xlsx)" << QStringLiteral("plain.xlsx");
    // The type picked in the dialog decides, not the first one offered.
    QTest::newRow("visible mode, PDF chosen") << 1 << "PDF report (*.pdf)" << QStringLiteral("plain.pdf");
    // A name in another script names the same suffix.
    QTest::newRow("visible mode, Russian PDF name") << 2 << QString::fromUtf8("Отчёт PDF (*.pdf)") << QStringLiteral("plain.pdf");
    QTest::newRow("thermal mode") << 6 << "(*.pdf)" << QStringLiteral("plain.pdf");
    QTest::newRow("thermal mode, no filter chosen") << 4 << QString() << QStringLiteral("plain.pdf");
}

void tst_ExportFlow::nameWithoutSuffixGetsOffered()
{
    QFETCH(int, mode);
    QFETCH(QString, selectedFilter);
    QFETCH(QString, written);
    const QString target = ExportFlow::withDefaultSuffix(m_dir.filePath(QStringLiteral("plain")),
                                                         mode, selectedFilter);
    QCOMPARE(target, m_dir.filePath(written));
    // A suffix already typed stays, even one no writer takes. Such a name is then refused by
    // run(), as nothingHappensWithoutTarget() shows for report.txt.
    QCOMPARE(ExportFlow::withDefaultSuffix(QStringLiteral("/tmp/r.txt"), mode, selectedFilter),
             QStringLiteral("/tmp/r.txt"));
    // An empty name must stay empty; with a suffix added, a cancelled dialog would turn into an
    // export.
    QCOMPARE(ExportFlow::withDefaultSuffix(QString(), mode, selectedFilter), QString());

    Sources sources;
    // The completed name goes through the whole flow, which shows that the suffix added is one
    // that targetFor() accepts in the same mode.
    QCOMPARE(ExportFlow::run(target, mode, sources.visible(), sources.thermal()),
             ExportFlow::Saved);
    QVERIFY(QFileInfo(m_dir.filePath(written)).size() > 0);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("plain"))));
}

void tst_ExportFlow::thermalWithoutCamerasTouchesNothing()
{
    Sources sources;
    sources.thermalHasCameras = false;
    const QString path = m_dir.filePath(QStringLiteral("empty-plan.pdf"));
    // The name and mode are good, so the flow gets as far as asking the thermal source. Its
    // refusal gives NotExported, not Failed, and no file is created.
    QCOMPARE(ExportFlow::run(path, 6, sources.visible(), sources.thermal()), ExportFlow::NotExported);
    QCOMPARE(sources.thermalCalls, 1);
    QCOMPARE(sources.visibleCalls, 0);
    QVERIFY(!QFile::exists(path));
    // The thermal page shows its own message; the flow adds none.
    QVERIFY(KXClientMsgPopup::Instance()->Msg().isEmpty());
}

void tst_ExportFlow::writesAndReports_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("visibleCalls");
    QTest::addColumn<int>("thermalCalls");
    QTest::addColumn<QByteArray>("magic");
    // A workbook is a ZIP container and starts with PK; a PDF starts with %PDF. The two counts say
    // which source may be asked, exactly once, while the other stays at 0.
    QTest::newRow("workbook") << "flow.xlsx" << 1 << 1 << 0 << QByteArray("PK");
    QTest::newRow("visible pdf") << "flow-visible.pdf" << 2 << 1 << 0 << QByteArray("%PDF");
    QTest::newRow("thermal pdf") << "flow-thermal.pdf" << 4 << 0 << 1 << QByteArray("%PDF");
}

void tst_ExportFlow::writesAndReports()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(int, visibleCalls);
    QFETCH(int, thermalCalls);
    QFETCH(QByteArray, magic);

    Sources sources;
    const QString path = m_dir.filePath(name);
    QCOMPARE(ExportFlow::run(path, mode, sources.visible(), sources.thermal()), ExportFlow::Saved);
    QCOMPARE(sources.visibleCalls, visibleCalls);
    QCOMPARE(sources.thermalCalls, thermalCalls);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Reads no more bytes than the expected signature has, which shows that the writer chosen
    // matches the suffix.
    QVERIFY(file.read(magic.size()) == magic);

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), ExportFlow::resultMessage(true, path));
    QCOMPARE(popup->AutoCloseSeconds(), 5);
    // The message holds a single link whose target is the plain path, and its visible text is the
    // success line followed by that path on a line of its own.
    QCOMPARE(anchors(popup->Msg()), QStringList{path});
    QCOMPARE(plainText(popup->Msg()), LanguageTable::text(38) + QLatin1Char('\n') + path);
}

void tst_ExportFlow::failureIsReported()
{
    Sources sources;
    // The folder "gone" is never created. Suffix and mode are valid, so this failure comes from
    // writing and not from the choice of target.
    const QString path = m_dir.filePath(QStringLiteral("gone/flow.xlsx"));
    QCOMPARE(ExportFlow::run(path, 1, sources.visible(), sources.thermal()), ExportFlow::Failed);
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), LanguageTable::text(39));

    QCOMPARE(ExportFlow::resultIcon(false), QStringLiteral(":/res/darkgreen/png/common/CustomDialog/failed.png"));
    QCOMPARE(ExportFlow::resultIcon(true), QStringLiteral(":/res/darkgreen/png/common/CustomDialog/success.png"));
    // The icon names are resource paths; if a picture is not built into the program, the popup
    // would have none to show.
    QVERIFY(QFile::exists(ExportFlow::resultIcon(false)));
    QVERIFY(QFile::exists(ExportFlow::resultIcon(true)));
}

void tst_ExportFlow::messageKeepsOddPathsIntact()
{
    // The path has to be escaped in the message's HTML: unescaped, <site> would be taken for a tag
    // and vanish, and the quotes could end the link's attribute early.
    const QString path = QStringLiteral("/tmp/Tom & \"Jerry\" <site>.pdf");
    const QString message = ExportFlow::resultMessage(true, path);
    QCOMPARE(anchors(message), QStringList{path});
    QVERIFY(plainText(message).endsWith(path));
}

void tst_ExportFlow::dialogOffersPaper_data()
{
    QTest::addColumn<bool>("withPaper");
    // A pick of -1 leaves the paper box as the dialog set it up.
    QTest::addColumn<int>("pick");
    QTest::newRow("thermal, A3 portrait") << true << int(PaperChoice::A3Portrait);
    QTest::newRow("thermal, automatic kept") << true << -1;
    QTest::newRow("visible: no paper") << false << -1;
}

// The save dialog of a thermal report offers the paper, Automatic first,
// with the rule as its tip; the sheet picked there comes back with the
// name. A visible-light report has no such choice.
void tst_ExportFlow::dialogOffersPaper()
{
    QFETCH(bool, withPaper);
    QFETCH(int, pick);
    bool seen = false;
    QStringList items;
    QString tip;
    // askPath() blocks in the dialog's own event loop, so the steps a user would take are queued
    // beforehand and run once that loop is turning. The references captured stay valid because
    // this function is still waiting.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *combo = dialog->findChild<QComboBox *>(QLatin1String(FileDialog::ChoiceName));
        seen = combo != nullptr;
        if (combo) {
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            tip = combo->toolTip();
            if (pick >= 0)
                combo->setCurrentIndex(pick);
        }
        dialog->selectFile(m_dir.filePath(QStringLiteral("plan.pdf")));
        // accept() is not public in QFileDialog, so it is called by name. Queued, it runs after
        // this function has returned and the selected name is set.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    PaperChoice::Paper paper = PaperChoice::Automatic;
    QString filter;
    // A null paper pointer asks for a dialog without the paper box.
    const QString path = ExportFlow::askPath(nullptr, m_dir.path(), QStringLiteral("PDF (*.pdf)"), &filter,
                                             withPaper ? &paper : nullptr);
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("plan.pdf"));
    QCOMPARE(seen, withPaper);
    if (!withPaper)
        return;
    // Automatic plus the A4, A3 and A2 sheets in two orientations each make seven entries. The
    // position in the list equals the enum value, which is why pick serves both as index and as
    // expected result.
    QCOMPARE(items.size(), 7);
    QCOMPARE(items.first(), LanguageTable::text(PaperChoice::AutomaticEntry));
    QCOMPARE(items.at(int(PaperChoice::A4Landscape)), LanguageTable::text(856));
    QCOMPARE(tip, LanguageTable::text(PaperChoice::RuleEntry));
    QCOMPARE(int(paper), pick >= 0 ? pick : int(PaperChoice::Automatic));
}

QTEST_MAIN(tst_ExportFlow)
#include "tst_exportflow.moc"
