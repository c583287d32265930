// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageTexts.h"
#include "CalibrateCommand.h"
#include "DocumentTexts.h"
#include "DrawingTexts.h"
#include "FileSizeLimit.h"
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "PlanDocument.h"
#include "PlanFixture.h"
#include "PlanQuestionDialog.h"
#include "PlanFileLock.h"
#include "PlanReader.h"
#include "PlanModel.h"
#include "PanelMode.h"
#include "PdfReport.h"
#include "PlanWriter.h"
#include "RecoveryStore.h"
#include "ThermalGraphicsView.h"
#include "ThermalModel.h"
#include "ThermalRangeCalculator.h"
#include "cameraSelectedModel.h"
#include "cameraSelectedWidget.h"
#include "ThermalReportData.h"
#include "Widget.h"
#include "ThermalPanel.h"
#include "DocumentMenu.h"
#include "customMenuBar.h"
#include "customPixmapItem.h"
#include "ipcGraphicsItem.h"
#include "ipcListModel.h"
#include "lineGraphicsItem.h"
#include "polygonAssistedDrawingItem.h"
#include "polygonGraphicsItem.h"
#include "scaleBarItem.h"
#include "thermalIPCinstallWidget.h"

#include <QAction>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsPixmapItem>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

QString languageFile(const char *code)
{
    return QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(QLatin1String(code));
}

// Looks the box up by its object name, so renaming the widget breaks these tests: findChild()
// returns null when nothing matches.
QDoubleSpinBox *focal(QWidget *w)
{
    return w->findChild<QDoubleSpinBox *>(QStringLiteral("m_dSpinBoxFocalLength"));
}

// The main window with its dialogs answered by the test.
class TestWindow : public Widget
{
public:
    QString openPath;
    QString savePath;
    int saveAnswer = PlanQuestionDialog::Cancel;
    int saveQuestions = 0;
    bool restore = false;
    int recoveryQuestions = 0;
    QString askedPlanName;
    JobDetails details;
    bool acceptDetails = false;
    // The questions about files in use, changed or read-only.
    bool openReadOnly = false;
    int inUseQuestions = 0;
    PlanFileLock::Holder askedHolder;
    int changedAnswer = ChangedCancel;
    int changedQuestions = 0;
    bool saveReadOnlyAs = false;
    int readOnlyQuestions = 0;

    using Widget::planFolder;

    // The folder the real export dialog opens in; the dialog is closed at once.
    QString exportDialogFolder()
    {
        QString folder;
        // askExportPath() does not return while its dialog is open, so a repeating timer looks
        // every 20 ms for the modal file dialog, notes its folder and rejects it. The timer is a
        // local, so the reference to folder does not outlive this call.
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&folder] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                folder = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        timer.start();
        QString filter;
        Widget::askExportPath(QStringLiteral("(*.pdf)"), &filter);
        return folder;
    }

protected:
    QString askOpenPlanPath() override { return openPath; }
    QString askSavePlanPath() override { return savePath; }
    int askSaveChanges() override
    {
        ++saveQuestions;
        return saveAnswer;
    }
    bool askRestoreRecovery(const QString &, const QString &planName) override
    {
        ++recoveryQuestions;
        askedPlanName = planName;
        return restore;
    }
    bool askOpenInUse(const QString &, const PlanFileLock::Holder &holder) override
    {
        ++inUseQuestions;
        askedHolder = holder;
        return openReadOnly;
    }
    int askReplaceChanged(const QString &) override
    {
        ++changedQuestions;
        return changedAnswer;
    }
    bool askSaveReadOnlyAs(const QString &) override
    {
        ++readOnlyQuestions;
        return saveReadOnlyAs;
    }
    bool askJobDetails(JobDetails *d) override
    {
        if (acceptDetails)
            *d = details;
        return acceptDetails;
    }
};

// What the plan shows, in a form that compares: each kind of item with
// its place, and the report's camera table.
struct SceneSummary
{
    // The lists keep the order in which the view returns its items, so two summaries are equal
    // only if that order matches as well as the places.
    QList<QPointF> cameras;
    QList<QLineF> lines;
    QList<QPolygonF> polygons;
    QList<QPair<int, QPointF>> icons;
    bool picture = false;
    QRectF pictureRect;
    QStringList reportTexts;
};

SceneSummary summary(Widget *w)
{
    SceneSummary s;
    ThermalGraphicsView *view = w->thermalPage()->view();
    for (GraphicsItemBase *item : view->items()) {
        // An item is counted under the first kind it matches; items of none of these four kinds
        // are left out of the summary.
        if (auto *c = dynamic_cast<ipcGraphicsItem *>(item))
            s.cameras << c->pos();
        else if (auto *l = dynamic_cast<lineGraphicsItem *>(item))
            s.lines << l->sceneLine();
        else if (auto *p = dynamic_cast<polygonGraphicsItem *>(item))
            s.polygons << p->scenePolygon();
        else if (auto *i = dynamic_cast<customPixmapItem *>(item))
            s.icons << qMakePair(i->kind(), i->pos());
    }
    s.picture = view->backgroundItem()->isVisible();
    s.pictureRect = view->backgroundItem()->sceneBoundingRect();
    // Just the cameras are filled in here, and the other report fields keep their defaults, so
    // these texts compare the camera table and nothing else of the report.
    ThermalReportData data;
    data.cameras = w->thermalPage()->listModel()->cameras();
    s.reportTexts = data.cameraTexts();
    return s;
}

// A failing QCOMPARE returns from this helper, not from the test that called it: the test is
// marked as failed, but its next lines still run. The same goes for the checks in applyFixture().
void compareSummaries(const SceneSummary &a, const SceneSummary &b)
{
    QCOMPARE(a.cameras, b.cameras);
    QCOMPARE(a.lines, b.lines);
    QCOMPARE(a.polygons, b.polygons);
    QCOMPARE(a.icons, b.icons);
    QCOMPARE(a.picture, b.picture);
    QCOMPARE(a.pictureRect, b.pictureRect);
    QCOMPARE(a.reportTexts, b.reportTexts);
}

} // namespace

namespace {

// Every row of every table of a plan file, as text, table by table in
// name order and row by row in stored order.
QStringList fileRows(const QString &path, const QStringList &leftOut = QStringList())
{
    QStringList rows;
    const QString connection = QStringLiteral("rows-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            return {QStringLiteral("cannot open ") + path};
        QSqlQuery tables(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), db);
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        for (const QString &table : qAsConst(names)) {
            QSqlQuery q(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table), db);
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i) {
                    if (leftOut.contains(q.record().fieldName(i)))
                        continue;
                    const QVariant v = q.value(i);
                    cells << q.record().fieldName(i) + QLatin1Char('=')
                                 + (v.type() == QVariant::ByteArray ? QString::fromLatin1(v.toByteArray().toHex().left(64))
                                                                     : v.toString());
                }
                rows << table + QLatin1String(": ") + cells.join(QLatin1Char(' '));
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

} // namespace

class tst_PlanDocumentWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveAndReopenGivesSamePlan();
    void savedAgainIsTheSameFile();
    void scaleSourceSurvivesReopen();
    void reportPlanReachesItemsOffThePicture();
    void titleShowsNameAndChanges();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void closeWithChanges_data();
    void closeWithChanges();
    void brokenFileLeavesPlanAlone();
    void failedSaveKeepsChanges();
    void saveAsLeavesSourceAlone();
    void recentFilesKeepLastEight();
    void dialogsOpenWherePlansAre();
    void jobDetailsAreStoredAndReported();
    void recoveryCopyRestored();
    void runningCopiesKeepTheirOwn();
    void menuAndKeys();
    void exampleOpensReadOnly();
    void planOpenInAnotherCopy();
    void fileChangedOnDiskAsksFirst();
    void readOnlyFileOffersSaveAs();
    void undoTakesBackPointsFirst();
    void planCarriesItsModels();
    void visiblePageKeptInFile_data();
    void visiblePageKeptInFile();

private:
    void applyFixture();
    // Created in init() and deleted in cleanup(), so a pointer taken from the window must not be
    // kept from one test to the next.
    TestWindow *w = nullptr;
    // Replaced in init(); replacing it deletes the previous test's folder with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QTemporaryDir m_dataHome;
};

void tst_PlanDocumentWindow::initTestCase()
{
    // A data folder of this run's own for the recovery copy: test runs in
    // parallel must not see each other's.
    QVERIFY(m_dataHome.isValid());
    // This has to be set before a window looks for its recovery folder. The check below fails if
    // the folder does not follow the variable, and a failed initTestCase() keeps the tests from
    // running.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
    QVERIFY(PlanDocument::recoveryFolder().startsWith(m_dataHome.path()));
}

void tst_PlanDocumentWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The list of recent plans is kept in the settings and outlives a window, so it is emptied
    // before the new window is built; otherwise files of earlier tests would show up in it.
    QSettings(QStringLiteral("NORVALE"), QStringLiteral("camSitePlanner")).remove(QStringLiteral("recentPlans"));
    LanguageTable::load(languageFile("ENU"));
    w = new TestWindow;
    w->resize(1280, 720);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->SetScale(1.0);
    QCoreApplication::processEvents();
}

void tst_PlanDocumentWindow::cleanup()
{
    // The popup is a single shared instance that outlives the window. Closed here, a message of
    // one test cannot satisfy the next test's check that a popup is visible.
    KXClientMsgPopup::Instance()->ClosePopup();
    // The recovery folder serves the whole run, so a copy left here could be offered to a later
    // test. It must go while the document still exists, before the window is deleted.
    w->document()->removeRecovery();
    delete w;
    w = nullptr;
    // Objects passed to deleteLater() while the window was taken down are deleted now, before the
    // next test builds its window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_PlanDocumentWindow::applyFixture()
{
    const QString path = m_dir->filePath(QStringLiteral("fixture.camplan"));
    QVERIFY(PlanWriter::write(PlanFixture::plan(), path));
    QVERIFY(w->openPlan(path));
}

void tst_PlanDocumentWindow::saveAndReopenGivesSamePlan()
{
    applyFixture();
    const SceneSummary shown = summary(w);
    QCOMPARE(shown.cameras.size(), 2);
    QCOMPARE(shown.lines.size(), 2);
    QCOMPARE(shown.polygons.size(), 1);
    QCOMPARE(shown.icons.size(), 3);
    QVERIFY(shown.picture);
    QCOMPARE(w->thermalPage()->planModel()->metresPerPixel(), 0.0625);
    QVERIFY(w->thermalPage()->planModel()->scale().set);
    QCOMPARE(w->panelMode(), int(ModeDetectRecogniseIdentify));
    // The first camera is current and the panel shows it.
    QCOMPARE(w->thermalPanel()->currentIpc()->name, PlanFixture::camera(1).name);

    w->savePath = m_dir->filePath(QStringLiteral("copy.camplan"));
    QVERIFY(w->savePlanAs());
    QVERIFY(w->newPlan());
    QCOMPARE(summary(w).cameras.size(), 0);
    QVERIFY(!w->thermalPage()->view()->backgroundItem()->isVisible());
    QVERIFY(!w->thermalPage()->planModel()->scale().set);
    // As at the start, icons can be placed before any calibration.
    w->thermalPage()->view()->operationSlot(ThermalGraphicsView::OpCar);
    QCOMPARE(w->thermalPage()->view()->operation(), int(ThermalGraphicsView::OpCar));
    w->thermalPage()->view()->abandonTool();

    QVERIFY(w->openPlan(w->savePath));
    compareSummaries(summary(w), shown);
    const PlanData again = w->capturePlan();
    const PlanData fixture = PlanFixture::plan();
    QCOMPARE(again.picture.data, fixture.picture.data);
    QCOMPARE(again.picture.format, fixture.picture.format);
    QCOMPARE(again.cameraCount, 5);
    QCOMPARE(again.cameras.size(), 2);
    QCOMPARE(again.cameras[1].info.horizontalAngle, fixture.cameras[1].info.horizontalAngle);
    QCOMPARE(again.viewZoom, fixture.viewZoom);
    QCOMPARE(again.lines[0].color, fixture.lines[0].color);
    QCOMPARE(again.lines[0].width, fixture.lines[0].width);
    QCOMPARE(again.panel.sensorFormat, fixture.panel.sensorFormat);
    // The panel shows the current camera's catalogue model.
    QCOMPARE(again.panel.catalogueModel, fixture.cameras[0].info.model);
    QVERIFY(again.job == fixture.job);
    // A camera added now carries on the numbering.
    w->thermalPage()->addIpc();
    QCOMPARE(w->thermalPage()->listModel()->cameras().last()->number, 6);
}

void tst_PlanDocumentWindow::savedAgainIsTheSameFile()
{
    // A plan file opened and saved is the same file, row by row: the plan
    // makes its way into the model and back unchanged. Only what is worked
    // out on reading differs from the fixture, which leaves it at 0: the
    // cameras' ranges and the paper resolution the picture's file stores.
    applyFixture();
    const QString fixture = m_dir->filePath(QStringLiteral("fixture.camplan"));
    w->savePath = m_dir->filePath(QStringLiteral("first.camplan"));
    QVERIFY(w->savePlanAs());
    const QString first = w->savePath;
    const QStringList computed = {"blind_distance", "coverage_distance", "fire_distance", "target_distance",
                                  "detection_distance", "recognition_distance", "identification_distance",
                                  "pixels_per_metre", "dots_per_metre"};
    QCOMPARE(fileRows(first, computed), fileRows(fixture, computed));
    const QStringList saved = fileRows(first);
    QVERIFY(saved.size() >= 8);
    QVERIFY(saved != fileRows(fixture));

    // Saved again after a reopen: every row, figures included.
    QVERIFY(w->openPlan(first));
    w->savePath = m_dir->filePath(QStringLiteral("again.camplan"));
    QVERIFY(w->savePlanAs());
    QCOMPARE(fileRows(w->savePath), saved);
}

void tst_PlanDocumentWindow::scaleSourceSurvivesReopen()
{
    applyFixture();
    ThermalGraphicsView *view = w->thermalPage()->view();
    const QString lineCaption = LanguageTable::text(DrawingTexts::ScaleBarLine);
    const QString drawingCaption = LanguageTable::text(DrawingTexts::ScaleBarDrawing).arg(250);
    QCOMPARE(view->scaleSource(), ThermalGraphicsView::ScaleFromLine);
    QCOMPARE(view->scaleBar()->caption(), lineCaption);

    w->undoStack()->push(new CalibrateCommand(view->planModel(), 0.05, ThermalGraphicsView::ScaleFromDrawing, 250));
    QCOMPARE(view->scaleBar()->caption(), drawingCaption);
    const QImage planBefore = view->renderPlan().toImage();
    ThermalReportData reportBefore;
    QVERIFY(w->thermalReportData(reportBefore));

    w->savePath = m_dir->filePath(QStringLiteral("drawing-scale.camplan"));
    QVERIFY(w->savePlanAs());
    QVERIFY(w->newPlan());
    QCOMPARE(view->scaleSource(), ThermalGraphicsView::ScaleUnset);
    QVERIFY(!view->scaleBar()->isVisible());

    QVERIFY(w->openPlan(w->savePath));
    QCOMPARE(view->scaleSource(), ThermalGraphicsView::ScaleFromDrawing);
    QCOMPARE(view->drawingDenominator(), 250.0);
    QVERIFY(view->scaleBar()->isVisible());
    QCOMPARE(view->scaleBar()->caption(), drawingCaption);
    // The plan picture of the report, scale bar and caption included.
    QCOMPARE(view->renderPlan().toImage(), planBefore);
    ThermalReportData reportAfter;
    QVERIFY(w->thermalReportData(reportAfter));
    QCOMPARE(reportAfter.metresPerPixel, reportBefore.metresPerPixel);
    QCOMPARE(reportAfter.positions, reportBefore.positions);

    // The next calibration, undone, goes back to the scale as reopened.
    w->undoStack()->push(new CalibrateCommand(view->planModel(), 0.02, ThermalGraphicsView::ScaleFromLine));
    QCOMPARE(view->scaleBar()->caption(), lineCaption);
    w->undoStack()->undo();
    QCOMPARE(w->thermalPage()->planModel()->metresPerPixel(), 0.05);
    QCOMPARE(view->scaleSource(), ThermalGraphicsView::ScaleFromDrawing);
    QCOMPARE(view->drawingDenominator(), 250.0);
    QCOMPARE(view->scaleBar()->caption(), drawingCaption);
    QVERIFY(!w->document()->isModified());
}

void tst_PlanDocumentWindow::reportPlanReachesItemsOffThePicture()
{
    applyFixture();
    ThermalGraphicsView *view = w->thermalPage()->view();
    ThermalReportData before;
    QVERIFY(w->thermalReportData(before));
    const QRectF site = view->planArea();
    // With the fixture's items alone, the printed area is exactly the plan area. This is the
    // starting point for showing that the icon added below widens it.
    QCOMPARE(view->printedArea(), site);

    // A person well past the picture's right edge.
    customPixmapItem *person =
        view->addIcon(customPixmapItem::Person, QString(), site.topRight() + QPointF(site.width() / 2, site.height() / 3));
    // For a picture 400 wide and 300 high, the icon's place is 200 beyond the right edge and 100
    // below the top, so it clearly lies outside the picture.
    ThermalReportData after;
    QVERIFY(w->thermalReportData(after));
    const QRectF area = view->printedArea();
    QVERIFY(area.contains(person->scenePos()));
    QVERIFY(area.contains(site));
    // The same scale on the page, and the cameras measured from the same
    // corner as before.
    QVERIFY(std::fabs(after.planPixelsPerUnit - after.plan.width() / area.width()) < 1e-9);
    // Positions in the report must not shift when the printed area grows, or a camera that nobody
    // moved would be listed with other coordinates.
    QCOMPARE(after.positions, before.positions);
    // Wider than the site picture alone.
    QVERIFY(qint64(after.plan.width()) * before.plan.height() > qint64(before.plan.width()) * after.plan.height());

    const QString pdf = m_dir->filePath(QStringLiteral("report.pdf"));
    QVERIFY(PdfReport::exportThermalPdf(after, pdf));
    // The checks on the report's data and on the export have passed by now, so a machine without
    // the tool skips just the rasterising.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm is not installed");
    // The first page drawn at 20 dpi: the person icon is dark ink in the
    // plan's right part, where the page was blank before.
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"), { QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-f"),
                                               QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                               QStringLiteral("-png"), pdf, m_dir->filePath(QStringLiteral("page")) });
    QVERIFY(raster.waitForFinished(60000));
    QCOMPARE(raster.exitCode(), 0);
    // The tool adds the page number to the given prefix, and how many digits it uses depends on
    // the length of the document, so the file is found by a pattern.
    const QStringList pages = QDir(m_dir->path()).entryList({ QStringLiteral("page*.png") });
    QCOMPARE(pages.size(), 1);
    QVERIFY(!QImage(m_dir->filePath(pages.first())).isNull());
    // The temporary folder is deleted after the test. When the variable names a folder, the report
    // is kept there to be looked at; QFile::copy() does not overwrite a file already there.
    if (!qEnvironmentVariableIsEmpty("CAMSITE_PLAN_SCREENSHOTS"))
        QFile::copy(pdf, qEnvironmentVariable("CAMSITE_PLAN_SCREENSHOTS") + QStringLiteral("/report-off-picture.pdf"));
}

void tst_PlanDocumentWindow::titleShowsNameAndChanges()
{
    customMenuBar *bar = w->findChild<customMenuBar *>(QStringLiteral("m_menuBar"));
    QVERIFY(!w->document()->isModified());
    // Before the first save the title starts with table entry 176, in the place where a file name
    // stands later.
    QVERIFY(w->windowTitle().startsWith(LanguageTable::text(176)));

    // A visible-light input is an edit; a language switch is not.
    focal(w)->setValue(20);
    QVERIFY(w->document()->isModified());
    QVERIFY(w->windowTitle().contains(QStringLiteral(" *")));
    w->savePath = m_dir->filePath(QStringLiteral("named.camplan"));
    // The plan has no file yet, so this plain save asks for a path and gets savePath.
    QVERIFY(w->savePlan());
    QVERIFY(!w->document()->isModified());
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("named.camplan \u2014")));
    emit bar->updateLanguage();
    QVERIFY(!w->document()->isModified());

    // Edits on the undo stack count until they are undone.
    w->undoStack()->push(new QUndoCommand(QStringLiteral("edit")));
    // A bare QUndoCommand changes nothing in the plan, so the modified state seen here comes from
    // the position of the undo stack alone.
    QVERIFY(w->document()->isModified());
    w->undoStack()->undo();
    QVERIFY(!w->document()->isModified());
}

void tst_PlanDocumentWindow::unsavedChangesQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("proceeds");
    QTest::addColumn<bool>("saved");
    // proceeds is what New or Open returns, and saved tells whether the bytes of the plan's file
    // change.
    QTest::newRow("save") << int(PlanQuestionDialog::Save) << true << true;
    QTest::newRow("don't save") << int(PlanQuestionDialog::DontSave) << true << false;
    QTest::newRow("cancel") << int(PlanQuestionDialog::Cancel) << false << false;
}

void tst_PlanDocumentWindow::unsavedChangesQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, proceeds);
    QFETCH(bool, saved);

    applyFixture();
    focal(w)->setValue(33);
    w->document()->markEdited();
    QVERIFY(w->document()->isModified());
    // Noted now because New leaves the document without this path, and the file is read and opened
    // again afterwards.
    const QString source = w->document()->filePath();
    w->saveAnswer = answer;
    double edited = 33;

    // The first round asks through New and the second through Open, which here opens the very file
    // that has unsaved changes.
    for (int command = 0; command < 2; ++command) {
        const QByteArray before = FileSizeLimit::contents(source);
        const int questions = w->saveQuestions;
        const bool done = command == 0 ? w->newPlan() : w->openPlan(source);
        // The counter runs on over both rounds, so it is compared with its value just before the
        // command: exactly one question more.
        QCOMPARE(w->saveQuestions, questions + 1);
        QCOMPARE(done, proceeds);
        // Comparing whole files works in both directions: the Save row must change the bytes, and
        // the other rows must not touch them.
        QCOMPARE(FileSizeLimit::contents(source) != before, saved);
        // Cancel leaves the plan and its changes in place. The row ends here, since the window was
        // never emptied and there is nothing to set up again.
        if (!proceeds) {
            QCOMPARE(summary(w).cameras.size(), 2);
            QVERIFY(w->document()->isModified());
            return;
        }
        if (saved)
            QCOMPARE(PlanReader::read(source).plan.panel.focalLength, edited);
        QVERIFY(!w->document()->isModified());
        // Set up the same question for the second command.
        if (command == 0) {
            // New has emptied the window, so the plan is opened again, without a question because
            // nothing is unsaved. The value becomes 34 because in the Save row the file already
            // holds 33, and setting 33 again would change neither the box nor the file.
            QVERIFY(w->openPlan(source));
            edited = 34;
            focal(w)->setValue(edited);
            w->document()->markEdited();
        }
    }
}

void tst_PlanDocumentWindow::closeWithChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("don't save") << int(PlanQuestionDialog::DontSave) << true;
    QTest::newRow("cancel") << int(PlanQuestionDialog::Cancel) << false;
}

void tst_PlanDocumentWindow::closeWithChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    w->document()->markEdited();
    // Written directly instead of waiting for the timer, so that there surely is a copy for the
    // closing window to remove or keep.
    QVERIFY(w->document()->writeRecovery());
    w->saveAnswer = answer;
    // close() returns false when the window refuses the close event, which is how Cancel shows
    // itself here.
    QCOMPARE(w->close(), closes);
    QCOMPARE(w->isVisible(), !closes);
    QCOMPARE(w->saveQuestions, 1);
    // A normal end leaves no recovery copy; a cancelled one keeps it.
    QCOMPARE(w->document()->recoveryExists(), !closes);
}

void tst_PlanDocumentWindow::brokenFileLeavesPlanAlone()
{
    applyFixture();
    const QString good = w->document()->filePath();
    // The name contains an ampersand and angle brackets because the popup's message is HTML:
    // unescaped, the part in brackets would be taken for a tag and vanish from the text.
    const QString broken = m_dir->filePath(QStringLiteral("notes & <draft>.camplan"));
    {
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // These 15 characters are the start of an SQLite header without its closing zero byte and
        // without any content after it, so the file looks right at first but cannot be read as a
        // database.
        f.write("SQLite format 3");
    }
    QVERIFY(!w->openPlan(broken));
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QVERIFY(popup->Msg().contains(QStringLiteral("notes &amp; &lt;draft&gt;.camplan")));
    QVERIFY(popup->Msg().contains(LanguageTable::text(188).toHtmlEscaped()));
    // The refused file must leave the earlier plan as it was: its items, its path and its
    // unmodified state.
    QCOMPARE(summary(w).cameras.size(), 2);
    QCOMPARE(w->document()->filePath(), good);
    QVERIFY(!w->document()->isModified());
}

void tst_PlanDocumentWindow::failedSaveKeepsChanges()
{
    applyFixture();
    focal(w)->setValue(40);
    w->document()->markEdited();
    // The plan's folder went away meanwhile (its parent is now a file).
    const QString blocked = m_dir->filePath(QStringLiteral("fixture.camplan")) + QStringLiteral("/x.camplan");
    // The path leads through fixture.camplan, which is a file and not a folder, so nothing can be
    // created below it.
    w->savePath = blocked;
    QVERIFY(!w->savePlanAs());
    QVERIFY(KXClientMsgPopup::Instance()->Msg().contains(LanguageTable::text(186).toHtmlEscaped()));
    // After a failed save the document must still count as changed and keep its old path.
    // Otherwise the window could be closed without a question, and the edit would be lost.
    QVERIFY(w->document()->isModified());
    QCOMPARE(QFileInfo(w->document()->filePath()).fileName(), QStringLiteral("fixture.camplan"));
}

void tst_PlanDocumentWindow::saveAsLeavesSourceAlone()
{
    applyFixture();
    const QString source = w->document()->filePath();
    // The bytes are taken before the edit, so the comparison below shows that saving under another
    // name wrote nothing to the first file.
    const QByteArray before = FileSizeLimit::contents(source);
    focal(w)->setValue(41);
    w->savePath = m_dir->filePath(QStringLiteral("other"));
    QVERIFY(w->savePlanAs());
    QCOMPARE(FileSizeLimit::contents(source), before);
    // A name without a suffix gets the plan suffix.
    QCOMPARE(w->document()->filePath(), m_dir->filePath(QStringLiteral("other.camplan")));
    QCOMPARE(PlanReader::read(w->document()->filePath()).plan.panel.focalLength, 41.0);
}

void tst_PlanDocumentWindow::dialogsOpenWherePlansAre()
{
    // Nothing used yet: the documents folder where there is one, else home;
    // never the folder the program runs from.
    w->document()->clearRecentFiles();
    // writableLocation() can return an empty string or name a folder that does not exist, so both
    // cases fall back to the home folder, as the window is expected to do.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QDir(documents).exists())
        documents = QDir::homePath();
    QCOMPARE(w->planFolder(), documents);

    // Beside the open plan, and after New beside the one used last.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("site a")));
    w->savePath = m_dir->filePath(QStringLiteral("site a/plan.camplan"));
    QVERIFY(w->savePlanAs());
    QCOMPARE(w->planFolder(), QFileInfo(w->savePath).absolutePath());
    // Reports are exported beside the plan too.
    QCOMPARE(w->exportDialogFolder(), QFileInfo(w->savePath).absolutePath());
    QVERIFY(w->newPlan());
    // There is no open plan after New, so the folder now comes from the list of recent files.
    QCOMPARE(w->planFolder(), QFileInfo(w->savePath).absolutePath());

    // A folder that has gone since is not offered.
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("site a"))).removeRecursively());
    QCOMPARE(w->planFolder(), documents);
}

void tst_PlanDocumentWindow::recentFilesKeepLastEight()
{
    QStringList saved;
    for (int i = 0; i < 10; ++i) {
        w->savePath = m_dir->filePath(QStringLiteral("plan%1.camplan").arg(i));
        QVERIFY(w->savePlanAs());
        // Newest first: saved.at(0) is plan9 and saved.at(3) is plan6.
        saved.prepend(w->savePath);
    }
    // Opening an older one brings it to the top, without a duplicate.
    QVERIFY(w->openPlan(saved.at(3)));
    // The first eight are plan9 down to plan2, so plan1 and plan0 have dropped out. Opening plan6
    // moves it to the front: 6, 9, 8, 7, 5, 4, 3, 2, still eight entries.
    QStringList expected = saved.mid(0, 8);
    expected.removeAll(saved.at(3));
    expected.prepend(saved.at(3));
    QCOMPARE(w->document()->recentFiles(), expected);

    QStringList offered;
    for (QAction *action : w->documentMenu()->recentMenu()->actions()) {
        // Entries of the menu that stand for a file carry its path as data; those without data are
        // passed over.
        if (!action->data().isNull())
            offered << action->data().toString();
    }
    QCOMPARE(offered, expected);

    // A file that has gone leaves the list when it fails to open.
    QVERIFY(QFile::remove(saved.at(0)));
    QVERIFY(!w->openPlan(saved.at(0)));
    QVERIFY(!w->document()->recentFiles().contains(saved.at(0)));
}

void tst_PlanDocumentWindow::jobDetailsAreStoredAndReported()
{
    w->details.projectName = QStringLiteral("Warehouse");
    w->details.revisionDate = QDate(2026, 1, 2);
    w->acceptDetails = true;
    QVERIFY(w->editJobDetails());
    QCOMPARE(w->jobDetails().projectName, QStringLiteral("Warehouse"));
    QVERIFY(w->document()->isModified());

    w->savePath = m_dir->filePath(QStringLiteral("job.camplan"));
    QVERIFY(w->savePlan());
    QVERIFY(w->newPlan());
    // New must clear the details too. If they stayed in the window, the checks after reopening
    // would pass even if the file did not hold them.
    QVERIFY(w->jobDetails().isEmpty());
    QVERIFY(w->openPlan(w->savePath));
    QCOMPARE(w->jobDetails().projectName, QStringLiteral("Warehouse"));
    QCOMPARE(w->jobDetails().revisionDate, QDate(2026, 1, 2));

    // Cancelling the form changes nothing.
    w->acceptDetails = false;
    QVERIFY(!w->editJobDetails());
    QVERIFY(!w->document()->isModified());
}

void tst_PlanDocumentWindow::recoveryCopyRestored()
{
    applyFixture();
    const QString source = w->document()->filePath();
    PlanDocument *doc = w->document();
    // A short interval, so the test does not wait for the usual one. Each edit that follows lets
    // the timer write the copy by itself; nothing here calls writeRecovery().
    doc->recoveryTimer()->setInterval(20);
    focal(w)->setValue(42);
    doc->markEdited();
    QVERIFY(doc->recoveryTimer()->isActive());
    QTRY_VERIFY(doc->recoveryExists());
    QCOMPARE(PlanReader::read(doc->recoveryPath()).plan.panel.focalLength, 42.0);

    // Not while an edit is under way: the copy waits until it has ended.
    bool busy = true;
    doc->setBusyProbe([&busy] { return busy; });
    focal(w)->setValue(43);
    doc->markEdited();
    // Long enough for several 20 ms intervals to pass. The copy must still hold 42, and the timer
    // must stay active, or the postponed value would wait for another edit.
    QTest::qWait(100);
    QCOMPARE(PlanReader::read(doc->recoveryPath()).plan.panel.focalLength, 42.0);
    QVERIFY(doc->recoveryTimer()->isActive());
    busy = false;
    // No edit is made after busy is cleared: the running timer has to write the 43 by itself.
    QTRY_COMPARE(PlanReader::read(doc->recoveryPath()).plan.panel.focalLength, 43.0);

    // As if the program had ended abnormally and started again: a copy is
    // left whose program is gone.
    w->saveAnswer = PlanQuestionDialog::DontSave;
    // Dropping the changes removes the window's own copy, so the folder is clear before a foreign
    // one is put there.
    QVERIFY(w->newPlan());
    QVERIFY(!doc->recoveryExists());
    PlanData lost = PlanFixture::plan();
    lost.panel.focalLength = 42;
    const QString folder = PlanDocument::recoveryFolder();
    auto leaveCopy = [&] {
        // The store goes out of scope without remove(), so the file stays behind while nobody
        // holds it any more, which is what makes it a leftover that can be offered.
        RecoveryStore gone(folder);
        QVERIFY(gone.write(lost, source));
    };
    leaveCopy();

    w->restore = true;
    QVERIFY(w->offerRecovery());
    QCOMPARE(w->recoveryQuestions, 1);
    // The question gets the file name of the plan the copy was made from, not the name of the
    // copy.
    QCOMPARE(w->askedPlanName, QStringLiteral("fixture.camplan"));
    QCOMPARE(summary(w).cameras.size(), 2);
    QCOMPARE(focal(w)->value(), 42.0);
    // Restored work is unsaved work of its plan, and the copy is this
    // program's own until it is saved.
    QVERIFY(doc->isModified());
    QCOMPARE(doc->filePath(), source);
    QVERIFY(doc->recoveryExists());
    QCOMPARE(PlanReader::read(doc->recoveryPath()).plan.panel.focalLength, 42.0);
    // One file, not two: the leftover became the window's own copy instead of being copied beside
    // it.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.camplan")}, QDir::Files).size(), 1);

    // Saving removes the copy; declining one removes it too.
    w->savePath = m_dir->filePath(QStringLiteral("restored.camplan"));
    QVERIFY(w->savePlanAs());
    QVERIFY(!doc->recoveryExists());
    leaveCopy();
    w->restore = false;
    QVERIFY(!w->offerRecovery());
    QCOMPARE(w->recoveryQuestions, 2);
    // Hidden files are listed too, so a lock file left behind by the declined copy would be
    // noticed.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_PlanDocumentWindow::runningCopiesKeepTheirOwn()
{
    // Another copy of the program, running, with unsaved work of its own.
    const QString folder = PlanDocument::recoveryFolder();
    // This store stays alive until the end of the test and so keeps hold of its copy, even though
    // it belongs to the same process as the window.
    RecoveryStore other(folder);
    PlanData theirs = PlanFixture::plan();
    theirs.panel.focalLength = 77;
    QVERIFY(other.write(theirs, QStringLiteral("/plans/theirs.camplan")));
    const QByteArray theirBytes = FileSizeLimit::contents(other.copyPath());

    // It is not offered at a start, as if it had crashed.
    w->restore = true;
    // restore is set to true so that a wrong offer would really load the other plan; the counter
    // shows that the question was not even asked.
    QVERIFY(!w->offerRecovery());
    QCOMPARE(w->recoveryQuestions, 0);

    // This window's copy lies beside it and leaves it alone, written,
    // saved away or closed.
    PlanDocument *doc = w->document();
    focal(w)->setValue(21);
    doc->markEdited();
    QVERIFY(doc->writeRecovery());
    QVERIFY(doc->recoveryPath() != other.copyPath());
    QCOMPARE(PlanReader::read(doc->recoveryPath()).plan.panel.focalLength, 21.0);
    QCOMPARE(FileSizeLimit::contents(other.copyPath()), theirBytes);
    w->savePath = m_dir->filePath(QStringLiteral("mine.camplan"));
    QVERIFY(w->savePlan());
    QVERIFY(!doc->recoveryExists());
    focal(w)->setValue(22);
    // The saved plan is edited again to get a second copy, this time for closing without saving
    // instead of for a save.
    QVERIFY(doc->writeRecovery());
    w->saveAnswer = PlanQuestionDialog::DontSave;
    QVERIFY(w->close());
    QVERIFY(!doc->recoveryExists());
    QCOMPARE(FileSizeLimit::contents(other.copyPath()), theirBytes);
    QCOMPARE(other.copySource(), QStringLiteral("/plans/theirs.camplan"));
    // cleanup() removes the window's copy alone, so this one has to be taken away here, or it
    // would be left in the folder for the tests that follow.
    other.remove();
}

// A second copy of the program opening a plan the first has open is told
// who has it and opens it read-only; saves then go to another file.
void tst_PlanDocumentWindow::planOpenInAnotherCopy()
{
    const QString path = m_dir->filePath(QStringLiteral("shared.camplan"));
    QVERIFY(PlanWriter::write(PlanFixture::plan(), path));
    PlanFileLock other;
    QVERIFY(other.take(path));
    QVERIFY(QFileInfo::exists(PlanFileLock::lockPath(path)));

    // Declined: nothing opens.
    w->openReadOnly = false;
    QVERIFY(!w->openPlan(path));
    QCOMPARE(w->inUseQuestions, 1);
    QCOMPARE(w->askedHolder.pid, QCoreApplication::applicationPid());
    QVERIFY(!w->askedHolder.user.isEmpty());
    QVERIFY(!w->askedHolder.host.isEmpty());
    QVERIFY(w->document()->filePath().isEmpty());

    w->openReadOnly = true;
    QVERIFY(w->openPlan(path));
    QVERIFY(w->document()->isReadOnly());
    QVERIFY(w->windowTitle().contains(LanguageTable::text(DocumentTexts::ReadOnlyMark)));
    const QByteArray before = FileSizeLimit::contents(path);
    focal(w)->setValue(20);
    w->document()->markEdited();
    // Save asks for another name; cancelled, the shared file is untouched.
    w->savePath.clear();
    QVERIFY(!w->savePlan());
    QCOMPARE(FileSizeLimit::contents(path), before);
    // Saving as the shared file itself is refused, naming the other copy.
    w->savePath = path;
    QVERIFY(!w->savePlanAs());
    QCOMPARE(FileSizeLimit::contents(path), before);
    QVERIFY(KXClientMsgPopup::Instance()->Msg().contains(QString::number(QCoreApplication::applicationPid())));
    // Another name: saved, and no longer read-only.
    w->savePath = m_dir->filePath(QStringLiteral("mine.camplan"));
    QVERIFY(w->savePlan());
    QVERIFY(!w->document()->isReadOnly());
    QCOMPARE(PlanReader::read(w->savePath).plan.panel.focalLength, 20.0);
    QVERIFY(w->document()->fileLock()->holds(w->savePath));

    // Once the other copy lets go, the plan opens as usual and is locked
    // for this one.
    other.release();
    QVERIFY(w->openPlan(path));
    QCOMPARE(w->inUseQuestions, 2);
    QVERIFY(!w->document()->isReadOnly());
    PlanFileLock::Holder holder;
    PlanFileLock third;
    QVERIFY(!third.take(path, &holder));
    QCOMPARE(holder.pid, QCoreApplication::applicationPid());
}

void tst_PlanDocumentWindow::fileChangedOnDiskAsksFirst()
{
    applyFixture();
    const QString path = w->document()->filePath();
    focal(w)->setValue(20);
    w->document()->markEdited();
    // Another program saves over the file meanwhile.
    PlanData theirs = PlanFixture::plan();
    theirs.panel.focalLength = 33;
    QVERIFY(PlanWriter::write(theirs, path));

    w->changedAnswer = Widget::ChangedCancel;
    QVERIFY(!w->savePlan());
    QCOMPARE(w->changedQuestions, 1);
    QCOMPARE(PlanReader::read(path).plan.panel.focalLength, 33.0);
    QVERIFY(w->document()->isModified());

    w->changedAnswer = Widget::ChangedSaveAs;
    w->savePath = m_dir->filePath(QStringLiteral("copy.camplan"));
    QVERIFY(w->savePlan());
    QCOMPARE(PlanReader::read(path).plan.panel.focalLength, 33.0);
    QCOMPARE(PlanReader::read(w->savePath).plan.panel.focalLength, 20.0);

    // Saved here last, the file is as this window left it: no question.
    focal(w)->setValue(22);
    w->document()->markEdited();
    QVERIFY(w->savePlan());
    QCOMPARE(w->changedQuestions, 2);
    QCOMPARE(PlanReader::read(w->savePath).plan.panel.focalLength, 22.0);

    // Replace, when the user says so.
    QVERIFY(PlanWriter::write(theirs, w->savePath));
    w->changedAnswer = Widget::ChangedReplace;
    QVERIFY(w->savePlan());
    QCOMPARE(w->changedQuestions, 3);
    QCOMPARE(PlanReader::read(w->savePath).plan.panel.focalLength, 22.0);
}

void tst_PlanDocumentWindow::readOnlyFileOffersSaveAs()
{
    applyFixture();
    const QString path = w->document()->filePath();
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = FileSizeLimit::contents(path);
    KXClientMsgPopup::Instance()->ClosePopup();
    focal(w)->setValue(20);
    w->document()->markEdited();

    w->saveReadOnlyAs = false;
    QVERIFY(!w->savePlan());
    QCOMPARE(w->readOnlyQuestions, 1);
    QCOMPARE(FileSizeLimit::contents(path), before);
    QVERIFY(w->document()->isModified());
    // No word of a save that did not happen.
    QVERIFY(!KXClientMsgPopup::Instance()->isVisible());

    w->saveReadOnlyAs = true;
    w->savePath = m_dir->filePath(QStringLiteral("writable.camplan"));
    QVERIFY(w->savePlan());
    QCOMPARE(FileSizeLimit::contents(path), before);
    QCOMPARE(PlanReader::read(w->savePath).plan.panel.focalLength, 20.0);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void tst_PlanDocumentWindow::menuAndKeys()
{
    customMenuBar *bar = w->findChild<customMenuBar *>(QStringLiteral("m_menuBar"));
    DocumentMenu *menu = w->documentMenu();
    QCOMPARE(menu->newAction()->text(), LanguageTable::text(170));
    QCOMPARE(menu->newAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(menu->openAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(menu->saveAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(menu->saveAsAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    // The commands head the title bar's menu, in this order.
    QMenu *barMenu = bar->findChild<QPushButton *>(QStringLiteral("m_btnQuestion"))->menu();
    QVERIFY(barMenu);
    QCOMPARE(barMenu->actions().mid(0, menu->actions().size()), menu->actions());
    QCOMPARE(menu->exampleAction()->text(), LanguageTable::text(CoverageTexts::OpenExample));

    // Ctrl+S on the window saves (here: asks for a name first).
    w->savePath = m_dir->filePath(QStringLiteral("keys.camplan"));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(w->document()->filePath(), w->savePath);
    QVERIFY(QFileInfo::exists(w->savePath));

    // The texts follow the language.
    LanguageTable::release();
    LanguageTable::load(languageFile("RUS"));
    emit bar->updateLanguage();
    QCOMPARE(menu->saveAction()->text(), LanguageTable::text(172));
    QCOMPARE(menu->saveAction()->text(), QStringLiteral("\u0421\u043e\u0445\u0440\u0430\u043d\u0438\u0442\u044c \u043f\u043b\u0430\u043d"));
}

void tst_PlanDocumentWindow::exampleOpensReadOnly()
{
    // The example lies beside the program; here, the build puts it beside
    // the test. Both runs of the test (two font sets) share it, so it is
    // only read.
    const QString example = QCoreApplication::applicationDirPath() + QStringLiteral("/examples/Depot.camplan");
    const QByteArray before = FileSizeLimit::contents(example);
    QVERIFY(!before.isEmpty());

    w->documentMenu()->exampleAction()->trigger();
    QVERIFY(w->thermalPage()->planModel()->cameraCount() > 0);
    QVERIFY(w->document()->isReadOnly());
    // Nothing is written beside it, not even a lock.
    QVERIFY(!QFile::exists(PlanFileLock::lockPath(example)));

    // Save asks for a name of the user's own; the example stays as it came.
    w->savePath = m_dir->filePath(QStringLiteral("my-depot.camplan"));
    QVERIFY(w->savePlan());
    QCOMPARE(w->document()->filePath(), w->savePath);
    QCOMPARE(FileSizeLimit::contents(example), before);
    QVERIFY(PlanReader::read(w->savePath).ok());
}

void tst_PlanDocumentWindow::undoTakesBackPointsFirst()
{
    applyFixture();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    ThermalGraphicsView *view = w->thermalPage()->view();
    // Mouse events go to the viewport, as they do in a Qt scroll area, while keys are sent to the
    // view, which has the focus.
    QWidget *vp = view->viewport();
    // Places are given as parts of the viewport, so they stay inside it at any size: in one of
    // 1000 by 500, spot(0.6, 0.8) is the point 600, 400.
    auto spot = [vp](double x, double y) { return QPoint(int(vp->width() * x), int(vp->height() * y)); };
    auto click = [vp](const QPoint &at) {
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, at);
    };
    QAction *undo = w->findChild<QAction *>(QStringLiteral("undoAction"));
    QVERIFY(undo);

    // With nothing to undo on the plan, the menu still offers to take a
    // point back.
    QVERIFY(!undo->isEnabled());
    view->operationSlot(ThermalGraphicsView::OpPolygon);
    click(spot(0.6, 0.6));
    click(spot(0.7, 0.6));
    QMenu *menu = w->findChild<customMenuBar *>(QStringLiteral("m_menuBar"))
                      ->findChild<QPushButton *>(QStringLiteral("m_btnQuestion"))
                      ->menu();
    // Emitted by hand, so that the window brings the entry up to date as it would for an opening
    // menu, without a menu actually being shown.
    emit menu->aboutToShow();
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(view->drawingGuide()->points().size(), 1);
    // Leaves the polygon with its one remaining point, so that the line tool starts with no shape
    // under way.
    QTest::keyClick(view, Qt::Key_Escape);

    view->operationSlot(ThermalGraphicsView::OpLine);
    click(spot(0.6, 0.8));
    click(spot(0.8, 0.8));
    // Two clicks finish a line, which is one command on the stack. The points of the dropped
    // polygon were never commands.
    QCOMPARE(w->undoStack()->count(), 1);
    // Counted with the finished line and before the next polygon is begun, so a change in this
    // number would show that the line was undone by mistake.
    const int items = view->items().size();

    view->operationSlot(ThermalGraphicsView::OpPolygon);
    click(spot(0.6, 0.6));
    click(spot(0.7, 0.6));
    click(spot(0.7, 0.7));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));
    QVERIFY(undo->isEnabled());

    // The window's undo key and its menu entry take back points, not the
    // line drawn before.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view->drawingGuide()->points().size(), 2);
    undo->trigger();
    QCOMPARE(view->drawingGuide()->points().size(), 1);
    QCOMPARE(view->items().size(), items);
    undo->trigger();
    // The three points go one by one, 3, 2, 1 and none. Taking back the last one ends the drawing,
    // and the stack index below is still 1 because the line was not touched.
    QCOMPARE(view->mouseState(), int(ThermalGraphicsView::StateIdle));
    QCOMPARE(view->items().size(), items);
    QCOMPARE(w->undoStack()->index(), 1);

    // With no shape under way, the key is the plan's undo again.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->undoStack()->index(), 0);
    // One item fewer: now that the view is idle, the same key has removed the line. The plan is
    // back to its state on opening, so it no longer counts as changed.
    QCOMPARE(view->items().size(), items - 1);
    QVERIFY(!w->document()->isModified());

    // Redo keys and the menu entry bring nothing back under a shape being
    // drawn, and leave the shape as it is.
    QAction *redo = w->findChild<QAction *>(QStringLiteral("redoAction"));
    QVERIFY(redo);
    view->operationSlot(ThermalGraphicsView::OpPolygon);
    click(spot(0.6, 0.6));
    click(spot(0.7, 0.6));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    redo->trigger();
    // The undone line is waiting on the stack and could be redone, so an index still at 0 shows
    // that neither key nor the menu entry got through to it.
    QCOMPARE(w->undoStack()->index(), 0);
    QCOMPARE(view->items().size(), items - 1);
    QCOMPARE(view->drawingGuide()->points().size(), 2);
    QCOMPARE(view->mouseState(), int(ThermalGraphicsView::StatePolygonDrawing));
    // Once the drawing is left, redo is the plan's again.
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // The same key that did nothing during the drawing brings the line back now, and the count of
    // items returns to the one noted above.
    QCOMPARE(w->undoStack()->index(), 1);
    QCOMPARE(view->items().size(), items);
}

void tst_PlanDocumentWindow::visiblePageKeptInFile_data()
{
    // Where the plan is saved from, and a value the file is then given by
    // hand (key, SQL value) that the page must not take.
    QTest::addColumn<bool>("savedOnSitePlan");
    QTest::addColumn<QString>("badKey");
    QTest::addColumn<QString>("badValue");
    QTest::newRow("saved on the site plan") << true << QString() << QString();
    QTest::newRow("saved on the visible page") << false << QString() << QString();
    QTest::newRow("focal length as text") << true << "visible_focal_length" << "'long'";
    QTest::newRow("pole height out of range") << true << "visible_pole_height" << "1e300";
    QTest::newRow("mode out of range") << true << "visible_mode_index" << "7";
    QTest::newRow("pixels the wrong way round") << true << "visible_min_pixels" << "99999";
    QTest::newRow("pitch missing") << true << "visible_pitch_angle" << "NULL";
}

void tst_PlanDocumentWindow::visiblePageKeptInFile()
{
    QFETCH(bool, savedOnSitePlan);
    QFETCH(QString, badKey);
    QFETCH(QString, badValue);
    auto *type = w->findChild<QComboBox *>(QStringLiteral("m_comboType"));
    auto *mode = w->findChild<QComboBox *>(QStringLiteral("m_comboModel"));
    auto *focal = w->findChild<QDoubleSpinBox *>(QStringLiteral("m_dSpinBoxFocalLength"));
    auto *pitch = w->findChild<QDoubleSpinBox *>(QStringLiteral("m_spinBoxPitchAngle"));
    auto *height = w->findChild<QDoubleSpinBox *>(QStringLiteral("m_dSpinBoxIpcHeight"));
    QVERIFY(type && mode && focal && pitch && height);
    const int visible = PanelModes::indexOf(CameraType::Visible);
    const int thermal = PanelModes::indexOf(CameraType::Thermal);

    // The visible page's defaults for plate capture, then the user's values.
    type->setCurrentIndex(visible);
    mode->setCurrentIndex(PanelModes::indexOf(ModePlateCapture));
    const double defaultFocal = focal->value();
    const double defaultHeight = height->value();
    focal->setValue(16);
    pitch->setValue(25);
    height->setValue(3.5);
    if (savedOnSitePlan)
        type->setCurrentIndex(thermal);
    w->savePath = m_dir->filePath(QStringLiteral("pages.camplan"));
    QVERIFY(w->savePlanAs());

    // What an outside reader finds in the file.
    auto sqlite = [](const QStringList &args) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    const QString rows = sqlite({ w->savePath, QStringLiteral("SELECT key || '=' || value FROM panel WHERE key IN "
                                                              "('visible_mode_index', 'visible_focal_length', "
                                                              "'visible_pitch_angle', 'visible_pole_height') "
                                                              "ORDER BY key") });
    QCOMPARE(rows.split(QLatin1Char('\n')),
             QStringList({ QStringLiteral("visible_focal_length=16.0"), QStringLiteral("visible_mode_index=1"),
                           QStringLiteral("visible_pitch_angle=25.0"), QStringLiteral("visible_pole_height=3.5") }));
    if (!badKey.isEmpty()) {
        const QString sql = badValue == QLatin1String("NULL")
            ? QStringLiteral("DELETE FROM panel WHERE key = '%1'").arg(badKey)
            : QStringLiteral("UPDATE panel SET value = %2 WHERE key = '%1'").arg(badKey, badValue);
        QCOMPARE(sqlite({ w->savePath, sql }), QString());
    }

    // A new plan forgets them; the saved one brings them back, on whichever
    // page it opens.
    QVERIFY(w->newPlan());
    QVERIFY(w->openPlan(w->savePath));
    QCOMPARE(type->currentIndex(), savedOnSitePlan ? thermal : visible);
    type->setCurrentIndex(visible);
    if (!badKey.isEmpty()) {
        // Opened all the same, the visible page at its defaults.
        QCOMPARE(w->panelMode(), int(ModeFaceCapture));
        mode->setCurrentIndex(PanelModes::indexOf(ModePlateCapture));
        QCOMPARE(focal->value(), defaultFocal);
        QCOMPARE(height->value(), defaultHeight);
        return;
    }
    QCOMPARE(w->panelMode(), int(ModePlateCapture));
    QCOMPARE(focal->value(), 16.0);
    QCOMPARE(pitch->value(), 25.0);
    QCOMPARE(height->value(), 3.5);
}

QTEST_MAIN(tst_PlanDocumentWindow)
#include "tst_plandocument_window.moc"

void tst_PlanDocumentWindow::planCarriesItsModels()
{
    // A plan from another machine, with a camera of a model this machine's
    // catalogue has never seen.
    QVERIFY(w->picker()->catalogue().userModels().isEmpty());
    ThermalModel foreign;
    foreign.name = QStringLiteral("Harbour 640/25");
    foreign.maker = QStringLiteral("Elsewhere");
    foreign.resolutionWidth = 640;
    foreign.resolutionHeight = 512;
    foreign.pixelSize = 17;
    foreign.focalLength = 25;
    foreign.horizontalFov = ThermalModel::fieldOfView(640, 17, 25);
    foreign.verticalFov = ThermalModel::fieldOfView(512, 17, 25);
    foreign.minimumFocus = 4;
    foreign.criteria = ThermalCriteria::defaults();
    foreign.criteria.personDetection = 3;
    PlanData plan = PlanFixture::plan();
    for (PlanCamera &c : plan.cameras) {
        foreign.applyTo(c.info);
        c.info.mode = 1;
        c.info.detectionTarget = 0;
    }
    plan.panelMode = 6;
    const QString path = m_dir->filePath(QStringLiteral("foreign.camplan"));
    QVERIFY(PlanWriter::write(plan, path));
    QVERIFY(w->openPlan(path));
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(!popup->isVisible() || !popup->Msg().contains(foreign.name));

    // Its figures, computed with its own criteria.
    QSharedPointer<ipcInfo> current = w->thermalPanel()->currentIpc();
    QVERIFY(current);
    QCOMPARE(current->pixelSize, 17);
    QCOMPARE(current->maker, foreign.maker);
    QCOMPARE(current->criteria.personDetection, 3.0);
    const double detection = std::sqrt(0.9) * 25 / 17 / 3 * 1000;
    QVERIFY(std::fabs(current->detectionDistance - detection) < 1e-6);
    // A camera added next to it is of the same model.
    w->thermalPage()->addIpc();
    const QSharedPointer<ipcInfo> added = w->thermalPage()->listModel()->cameras().last();
    QVERIFY(ThermalModel::fromRecord(*added) == foreign);
    // The picker lists the plan's model, marked as the plan's, and the
    // panel's model can be chosen again from there.
    cameraSelectedWidget *picker = w->picker();
    QCOMPARE(picker->planModels().size(), 1);
    const int row = picker->tableModel()->rowOf(foreign.name);
    QVERIFY(row >= 0);
    QCOMPARE(picker->tableModel()->index(row, cameraSelectedModel::ColumnSource).data().toString(),
             QStringLiteral("From the plan"));
    picker->selectCamera(QStringLiteral("256*192@7mm"));
    picker->selectCamera(foreign.name);
    QVERIFY(ThermalModel::fromRecord(picker->currentCamera()) == foreign);

    // Now this machine has a model of that name with other figures: the
    // plan keeps its own and the user is told.
    ThermalModel local = foreign;
    local.criteria.personDetection = 2;
    QVERIFY(w->picker()->putUserModel(local));
    w->saveAnswer = PlanQuestionDialog::DontSave;
    QVERIFY(w->newPlan());
    QVERIFY(w->openPlan(path));
    QVERIFY(popup->isVisible());
    QVERIFY2(popup->Msg().contains(foreign.name.toHtmlEscaped()), qPrintable(popup->Msg()));
    QCOMPARE(w->thermalPanel()->currentIpc()->criteria.personDetection, 3.0);
    QVERIFY(std::fabs(w->thermalPanel()->currentIpc()->detectionDistance - detection) < 1e-6);
    // Both are listed: the catalogue's and the plan's.
    QCOMPARE(picker->planModels().size(), 1);
    QVERIFY(w->picker()->deleteUserModel(local.name));
    // A new plan carries no models.
    QVERIFY(w->newPlan());
    QVERIFY(picker->planModels().isEmpty());
}
