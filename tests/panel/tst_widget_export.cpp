// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseLabel.h"
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "PlanModel.h"
#include "ThermalGraphicsView.h"
#include "ThermalGraphicsView.h"
#include "Widget.h"
#include "ThermalPanel.h"
#include "ipcListModel.h"
#include "thermalIPCinstallWidget.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {

// Builds the path of one language file from the source directory macro, so the tests can run from
// any build directory. The macro has to be a string literal, because it is joined to the text next
// to it at compile time. "ENU" gives <source dir>/language/ENU.xml.
QString languageFile(const char *code)
{
    return QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(QLatin1String(code));
}

// The main window with the save dialog replaced by a prepared answer.
class ExportWidget : public Widget
{
public:
    // The path the dialog "returns". An empty string stands for a cancelled dialog; exportTo()
    // sets it before each click.
    QString answer;
    // The filter the user picks in the dialog; empty leaves it to the program.
    QString chosenFilter;
    // One entry per time the dialog was asked for, so its size tells a test whether the export got
    // as far as the dialog. It is not cleared; a new window per test starts it empty.
    QStringList filtersAsked;

protected:
    // Stands in for the modal dialog, which would otherwise block the test. It notes the filter
    // list, hands back the prepared filter and then the prepared path.
    QString askExportPath(const QString &translatedFilter, QString *selectedFilter) override
    {
        filtersAsked << translatedFilter;
        // The caller may pass no filter pointer. When it does pass one, its value is overwritten
        // even if chosenFilter is empty.
        if (selectedFilter)
            *selectedFilter = chosenFilter;
        return answer;
    }
};

// Runs a helper program to its end and returns its standard output. A program that cannot start,
// takes longer than 60 seconds or exits with a code other than 0 gives an empty string and a
// warning, so callers see a failure as missing output.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << program << p.readAllStandardError();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns what pdfinfo prints after "Page size:". That prefix is 10 characters long, hence
// mid(10), so a line ending in "pts (A4)" keeps the paper name the tests look for. Without such a
// line the result is empty and their checks fail.
QString pageSize(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Page size:")))
            return line.mid(10).trimmed();
    }
    return QString();
}

// The final "-" sends the text to standard output instead of a file beside the PDF. With -layout
// the text comes padded with spaces, so callers run simplified() on it before they search.
QString pdfText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Every non-empty cell (numbers as numbers), and the number of pictures, as a
// spreadsheet program reads the workbook.
QJsonObject readWorkbook(const QString &path)
{
    // Looks at the active sheet only. Empty cells are dropped, and json.dumps keeps numbers and
    // texts apart, which lets visibleReport() tell a number cell from a text that looks like one.
    const char *script = R"PY(
import json, sys
import openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
cells = [c.value for row in ws.iter_rows() for c in row if c.value is not None]
print(json.dumps({"cells": cells, "images": len(ws._images)}))
)PY";
    // With -c the script sees the workbook path as sys.argv[1]. -I keeps Python environment
    // variables and the user's own packages out, so openpyxl must be installed for this system
    // interpreter.
    const QString out = run(QStringLiteral("/usr/bin/python3"),
                            {QStringLiteral("-I"), QStringLiteral("-c"), QString::fromLatin1(script), path});
    // If the script failed, the output is empty, parsing gives a null document and the caller
    // receives an empty object, which it checks for first.
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

} // namespace

// Drives the main window through its export button and then inspects what reached the disk and the
// popup. Every data row runs between its own init() and cleanup(), so it has a fresh window and an
// empty directory, and a directory listing shows exactly what that one export wrote.
class tst_WidgetExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void visibleReport_data();
    void visibleReport();
    void thermalReport();
    void thermalWithoutCamera();
    void thermalPlanFitsPrintArea_data();
    void thermalPlanFitsPrintArea();
    void nothingWritten_data();
    void nothingWritten();
    void suffixFromDialog_data();
    void suffixFromDialog();
    void noResultNoReport();
    void unwritablePath();

private:
    // Finds a control of the window by object name and type. A missing one ends the whole test
    // program through qFatal, so callers may use the result without a null check.
    template<class T>
    T *child(const char *name) const
    {
        T *found = w->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    QString label(const char *name) const { return child<KXClientBaseLabel>(name)->text(); }
    void exportTo(const QString &path);

    // Created in init() and deleted in cleanup(); valid only between the two, like dir.
    ExportWidget *w = nullptr;
    QTemporaryDir *dir = nullptr;
};

// Prepares a known start: English texts, an empty directory, a plan with a scale and a visible
// window at factor 1.0.
void tst_WidgetExport::init()
{
    LanguageTable::load(languageFile("ENU"));
    // Stops here if the table did not load, since the tests compare popup texts by their number in
    // it.
    QVERIFY(LanguageTable::count() >= 161);
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    w = new ExportWidget;
    // A calibrated plan: cameras can be added.
    w->findChild<ThermalGraphicsView *>()->applyPlanScale(0.05, false);
    w->resize(1280, 720);
    w->show();
    // The clicks and the isVisible() checks need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->SetScale(1.0);
    QCoreApplication::processEvents();
}

// The popup is reached through Instance() and shared by the tests, so one left open would show up
// in the next test's visibility checks. It is closed before the window goes.
void tst_WidgetExport::cleanup()
{
    KXClientMsgPopup::Instance()->ClosePopup();
    delete w;
    w = nullptr;
    // Carries out pending deleteLater() calls now; processEvents() alone would leave them waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleting the QTemporaryDir also removes the directory with the exported files.
    delete dir;
    dir = nullptr;
}

// Stores the dialog's answer and clicks the export button. The click is handled before
// mouseClick() returns, so callers check file and popup straight afterwards without waiting.
void tst_WidgetExport::exportTo(const QString &path)
{
    w->answer = path;
    QTest::mouseClick(child<QPushButton>("m_btnExport"), Qt::LeftButton);
}

// modelIndex is the entry of m_comboModel. The suffix of the file selects both the report format
// and the branch of checks in visibleReport().
void tst_WidgetExport::visibleReport_data()
{
    QTest::addColumn<int>("modelIndex");
    QTest::addColumn<QString>("file");

    QTest::newRow("face capture PDF") << 0 << "face.pdf";
    QTest::newRow("general camera PDF") << 2 << "general.pdf";
    QTest::newRow("plate capture workbook") << 1 << "plate.xlsx";
}

// Exports a visible-light result, reads the report back with outside tools and compares it with
// the figures the window shows at that moment.
void tst_WidgetExport::visibleReport()
{
    QFETCH(int, modelIndex);
    QFETCH(QString, file);

    child<QComboBox>("m_comboModel")->setCurrentIndex(modelIndex);
    child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->setValue(16.5);
    QCoreApplication::processEvents();
    // repaint() paints at once instead of at the next pass of the event loop, so the diagram
    // already shows the 16.5 focal length when the export starts.
    child<QWidget>("m_painterWidget")->repaint();

    const QString path = dir->filePath(file);
    exportTo(path);

    // Comparing the whole list also proves that the dialog was asked for exactly once.
    QCOMPARE(w->filtersAsked, QStringList{QStringLiteral("Excel workbook (*.xlsx);;PDF report (*.pdf)")});
    QVERIFY(QFile::exists(path));
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QVERIFY(popup->Msg().startsWith(LanguageTable::text(38)));
    QVERIFY(popup->Msg().contains(path));
    QVERIFY(w->exportPopupShown());
    // The result stays on screen while the diagram reports its state.
    w->showError(QString());
    w->showError(QStringLiteral("geometry"));
    QVERIFY(popup->isVisible());
    QVERIFY(popup->Msg().startsWith(LanguageTable::text(38)));

    const QString model = child<QComboBox>("m_comboModel")->currentText();
    const QString l1 = label("m_labL1Size");
    QVERIFY(!l1.isEmpty());
    // The window and the reports write a figure apart from its unit, in
    // the same words: "5.55 m", "180 – 948 px".
    const auto spaced = [](const QString &v) { return v; };
    if (file.endsWith(QLatin1String(".pdf"))) {
        QVERIFY2(pageSize(path).contains(QLatin1String("(A4)")), qPrintable(pageSize(path)));
        // Both sides are simplified because the layout text may spread one phrase over several
        // spaces or lines.
        const QString text = pdfText(path).simplified();
        QVERIFY2(text.contains(LanguageTable::text(42).simplified()), qPrintable(text));
        QVERIFY(text.contains(model));
        QVERIFY(text.contains(QStringLiteral("16.5")));
        QVERIFY2(text.contains(spaced(l1)), qPrintable(spaced(l1)));
        if (modelIndex == 2) {
            QVERIFY(text.contains(spaced(label("m_labVehicleValue"))));
        } else {
            // The PDF gives each end of the range its own unit. A label "2.50 – 5.55 m" loses "
            // m", splits at the dash into "2.50" and "5.55", and the report must contain "2.50 m"
            // and "5.55 m".
            const QStringList ends = label("m_labL23Size").remove(QStringLiteral(" m")).split(QStringLiteral(" \u2013 "));
            QCOMPARE(ends.size(), 2);
            for (const QString &end : ends)
                QVERIFY2(text.contains(end + QStringLiteral(" m")), qPrintable(end));
        }
    } else {
        const QJsonObject book = readWorkbook(path);
        QVERIFY(!book.isEmpty());
        QStringList cells;
        QList<double> numbers;
        for (const QJsonValue &v : book.value("cells").toArray()) {
            if (v.isDouble())
                numbers << v.toDouble();
            else
                cells << v.toString();
        }
        QVERIFY2(cells.contains(model), qPrintable(cells.join('|')));
        // Figures a planner computes with are number cells.
        const auto hasNumber = [&numbers](double wanted, double within) {
            return std::any_of(numbers.begin(), numbers.end(),
                               [&](double v) { return qAbs(v - wanted) <= within; });
        };
        // The label is rounded to two decimals while the cell may hold the full figure: 5.546 is
        // shown as 5.55, a difference of 0.004, which is within 0.005.
        QVERIFY2(hasNumber(QString(l1).remove(QStringLiteral(" m")).toDouble(), 0.005), qPrintable(l1));
        // 16.5 is exact in binary, so no tolerance is needed.
        QVERIFY(hasNumber(16.5, 0));
        // A range is no single number, so it is expected as a text cell worded like the label.
        QVERIFY(cells.contains(spaced(label("m_labL23Size"))));
        QCOMPARE(book.value("images").toInt(), 1);
    }

    // Closing the popup must also clear the window's note that an export result is showing, which
    // held back geometry messages above.
    popup->ClosePopup();
    QVERIFY(!w->exportPopupShown());
}

void tst_WidgetExport::thermalReport()
{
    child<QComboBox>("m_comboType")->setCurrentIndex(1);
    auto *add = w->thermalPage()->findChild<QPushButton *>(QStringLiteral("m_btnAdd"));
    QVERIFY(add);
    QTest::mouseClick(add, Qt::LeftButton);
    child<QDoubleSpinBox>("m_spinBoxPitchAngle")->setValue(17.5);
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(w->thermalPage()->listModel()->rowCount(), 2);

    const QString path = dir->filePath(QStringLiteral("plan.pdf"));
    exportTo(path);

    // The thermal report has no workbook form, so only the PDF filter is offered.
    QCOMPARE(w->filtersAsked, QStringList{QStringLiteral("PDF report (*.pdf)")});
    QVERIFY(QFile::exists(path));
    // The paper follows the plan's proportions: A2, A3 or A4.
    QVERIFY2(QRegularExpression(QStringLiteral("\\(A[234]\\)")).match(pageSize(path)).hasMatch(),
             qPrintable(pageSize(path)));
    const QString text = pdfText(path).simplified();
    QVERIFY2(text.contains(QStringLiteral("No.1:Camera-1")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("No.2:Camera-2")));
    QVERIFY(text.contains(LanguageTable::text(128).simplified()));
    // Where each camera stands, and the plan's scale.
    QCOMPARE(text.count(LanguageTable::text(278).section(QLatin1Char(':'), 0, 0)), 2);
    // The table text contains a placeholder that the report fills in. Only the words before the
    // first '%' can be found literally.
    QVERIFY(text.contains(LanguageTable::text(282).section(QLatin1Char('%'), 0, 0)));
    // The second camera is a copy of the first with its own pitch.
    QVERIFY(text.contains(QStringLiteral("17.5")));
    QVERIFY(KXClientMsgPopup::Instance()->Msg().startsWith(LanguageTable::text(38)));
    QVERIFY(w->exportPopupShown());
}

// Sizes in pixels. The ratios 1.5, 7.5 and 0.14 make sure that both the width and the height of
// the print area get to be the limiting side.
void tst_WidgetExport::thermalPlanFitsPrintArea_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::newRow("small") << QSize(300, 200);
    QTest::newRow("wide") << QSize(6000, 800);
    QTest::newRow("tall") << QSize(700, 5000);
}

// The plan picture draws its texts PrintTextMm high for a plan printed
// PrintWidthMm x PrintHeightMm; whatever paper the report chooses, and
// whatever the picture's shape, they must come out at least 2 mm high.
void tst_WidgetExport::thermalPlanFitsPrintArea()
{
    QFETCH(QSize, picture);
    const QString site = dir->filePath(QStringLiteral("site.png"));
    QImage image(picture, QImage::Format_RGB32);
    image.fill(QColor(200, 210, 180));
    QVERIFY(image.save(site));
    child<QComboBox>("m_comboType")->setCurrentIndex(1);
    QVERIFY(w->thermalPage()->view()->loadBackground(site));
    // The export needs at least one camera; without it thermalWithoutCamera() expects a refusal.
    QTest::mouseClick(w->thermalPage()->findChild<QPushButton *>(QStringLiteral("m_btnAdd")),
                      Qt::LeftButton);

    const QString path = dir->filePath(QStringLiteral("plan.pdf"));
    exportTo(path);
    QVERIFY(QFile::exists(path));

    // pdfimages: page num type width height color comp bpc enc interp
    // object ID x-ppi y-ppi size ratio
    const QStringList rows = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdfimages prints two heading lines first, so three rows mean at least one picture.
    QVERIFY(rows.size() >= 3);
    QSizeF printed;
    for (const QString &row : rows.mid(2)) {
        const QStringList f = row.simplified().split(QLatin1Char(' '));
        // Reading columns 12 and 13 needs at least 14 fields. Rows of another type, such as soft
        // masks, are not pictures of their own.
        if (f.size() < 14 || f.at(2) != QLatin1String("image"))
            continue;
        // Pixels divided by pixels per inch give inches, and 25.4 turns them into millimetres:
        // 1500 pixels at 150 ppi are 10 inches or 254 mm.
        const QSizeF mm(f.at(3).toDouble() / f.at(12).toDouble() * 25.4,
                        f.at(4).toDouble() / f.at(13).toDouble() * 25.4);
        // Keeps the picture with the largest printed area, which is taken as the plan. A fresh
        // QSizeF is -1 x -1 with a product of 1, so the first picture counts once it covers more
        // than 1 square millimetre; if none does, isEmpty() below fails the test.
        if (mm.width() * mm.height() > printed.width() * printed.height())
            printed = mm;
    }
    QVERIFY(!printed.isEmpty());
    // The size this picture would have if it filled the print area in its own proportions. Its
    // texts shrink with it: printed at half that width, they come out at half of PrintTextMm.
    const QSizeF design = printed.scaled(QSizeF(ThermalGraphicsView::PrintWidthMm,
                                                ThermalGraphicsView::PrintHeightMm),
                                         Qt::KeepAspectRatio);
    const double textMm = ThermalGraphicsView::PrintTextMm * printed.width() / design.width();
    // The 0.02 mm allows for the rounding of the ppi values that pdfimages prints.
    QVERIFY2(textMm >= 2.0 - 0.02,
             qPrintable(QStringLiteral("plan %1 x %2 mm, text %3 mm")
                            .arg(printed.width()).arg(printed.height()).arg(textMm)));
}

void tst_WidgetExport::thermalWithoutCamera()
{
    child<QComboBox>("m_comboType")->setCurrentIndex(1);
    const QString path = dir->filePath(QStringLiteral("empty.pdf"));
    exportTo(path);

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), LanguageTable::text(127));
    QVERIFY(!QFile::exists(path));
    // Checks the whole directory, so a partial file under some other name would be noticed too.
    QVERIFY(QDir(dir->path()).isEmpty());
    // No result was shown, so a later geometry message is not held back.
    QVERIFY(!w->exportPopupShown());
}

// refused separates a name that ends in the failure message from a cancelled dialog, which must
// end without any message.
void tst_WidgetExport::nothingWritten_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("refused");

    QTest::newRow("cancelled") << 0 << QString() << false;
    // Names no writer takes get the failure message instead of silence.
    QTest::newRow("other suffix") << 0 << "report.txt" << true;
    QTest::newRow("thermal, other suffix") << 1 << "plan.xlsx" << true;
}

void tst_WidgetExport::nothingWritten()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(bool, refused);

    child<QComboBox>("m_comboType")->setCurrentIndex(type);
    if (type == 1) {
        QTest::mouseClick(w->thermalPage()->findChild<QPushButton *>(QStringLiteral("m_btnAdd")),
                          Qt::LeftButton);
        // Without a selected camera the export would stop with a different message than the one
        // tested here.
        QVERIFY(w->thermalPanel()->currentIpc());
    }
    KXClientMsgPopup::Instance()->ClosePopup();
    // filePath() of an empty name still returns the directory's path, which is not empty, so a
    // cancelled dialog needs a plain empty string.
    exportTo(file.isEmpty() ? QString() : dir->filePath(file));

    QCOMPARE(w->filtersAsked.size(), 1);
    QVERIFY(QDir(dir->path()).isEmpty());
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QCOMPARE(popup->isVisible(), refused);
    QCOMPARE(w->exportPopupShown(), refused);
    if (refused)
        QCOMPARE(popup->Msg(), LanguageTable::text(39));
}

// magic holds the first bytes expected in the file: "%PDF" for a PDF, "PK" for the zip container
// of a workbook.
void tst_WidgetExport::suffixFromDialog_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("magic");

    QTest::newRow("bare name, PDF chosen") << 0 << "report" << "(*.pdf)" << "report.pdf"
                                           << QByteArray("%PDF");
    QTest::newRow("bare name, workbook chosen") << 0 << "report" << "(*.xlsx)" << "report.xlsx"
                                                << QByteArray("PK");
    // A typed suffix wins over the filter, whatever its case.
    QTest::newRow("capital suffix") << 0 << "REPORT.PDF" << "(*.xlsx)" << "REPORT.PDF"
                                    << QByteArray("%PDF");
    QTest::newRow("thermal capital suffix") << 1 << "PLAN.PDF" << "(*.pdf)" << "PLAN.PDF"
                                            << QByteArray("%PDF");
}

// Checks that name, filter and content agree, whether the suffix was typed or came from the
// filter.
void tst_WidgetExport::suffixFromDialog()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, magic);

    child<QComboBox>("m_comboType")->setCurrentIndex(type);
    if (type == 1) {
        QTest::mouseClick(w->thermalPage()->findChild<QPushButton *>(QStringLiteral("m_btnAdd")),
                          Qt::LeftButton);
        QVERIFY(w->thermalPanel()->currentIpc());
    }
    w->chosenFilter = filter;
    exportTo(dir->filePath(typed));

    // The list must hold this one name, so a second file such as a bare "report" next to
    // "report.pdf" fails as well.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{written});
    QFile file(dir->filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The content decides, not the name: "REPORT.PDF" with the workbook filter chosen must still
    // begin like a PDF.
    QVERIFY(file.read(magic.size()) == magic);
    QVERIFY(KXClientMsgPopup::Instance()->Msg().startsWith(LanguageTable::text(38)));
}

void tst_WidgetExport::noResultNoReport()
{
    // Face capture with the target above the camera: the early checks
    // stop, the diagram is empty and there are no figures to report.
    child<QToolButton>("m_toolBtnReset")->click();
    child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->setValue(16.5);
    // A decimal point shows that there were figures before, so the dashes below come from the new
    // heights.
    QVERIFY(label("m_labL23Size").contains(QLatin1Char('.')));
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(4.0);
    child<QDoubleSpinBox>("m_dSpinBoxTargetHeight")->setValue(4.5);
    for (const char *value : {"m_labL1Size", "m_labL23Size", "m_labW23Size"})
        QCOMPARE(label(value), QStringLiteral("-"));

    exportTo(dir->filePath(QStringLiteral("stale.pdf")));
    // Refused before the dialog, with the reason.
    QVERIFY(w->filtersAsked.isEmpty());
    QVERIFY(QDir(dir->path()).isEmpty());
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    // Text 230 is a frame with a placeholder, and text 51 is the reason put into it.
    QCOMPARE(popup->Msg(), LanguageTable::text(230).arg(LanguageTable::text(51)));

    // Once the inputs work again the figures and the export are back.
    popup->ClosePopup();
    // A target at 1.6 m is below the camera at 4.0 m again.
    child<QDoubleSpinBox>("m_dSpinBoxTargetHeight")->setValue(1.6);
    QVERIFY(label("m_labL23Size").contains(QLatin1Char('.')));
    exportTo(dir->filePath(QStringLiteral("fresh.pdf")));
    QVERIFY(QFile::exists(dir->filePath(QStringLiteral("fresh.pdf"))));
}

// The directory "missing" does not exist, so the file cannot be created. Unlike a cancelled dialog
// this must be reported, and the message counts as an export result that stays on screen.
void tst_WidgetExport::unwritablePath()
{
    const QString path = dir->filePath(QStringLiteral("missing/report.pdf"));
    exportTo(path);
    QVERIFY(!QFile::exists(path));
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), LanguageTable::text(39));
    QVERIFY(w->exportPopupShown());
}

QTEST_MAIN(tst_WidgetExport)
#include "tst_widget_export.moc"
