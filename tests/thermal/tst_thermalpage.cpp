// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientIconPushBtn.h"
#include "DocumentTexts.h"
#include "KXClientMsgPopup.h"
#include "KXClientToolButton.h"
#include "LanguageTable.h"
#include "PlanModel.h"
#include "ThermalCameraRecord.h"
#include "ThermalGraphicsView.h"
#include "colorSettingWidget.h"
#include "ipcGraphicsItem.h"
#include "ipcInfo.h"
#include "ipcListDelegate.h"
#include "ipcListModel.h"
#include "thermalIPCinstallWidget.h"
#include "VisiblePlanTexts.h"
#include "ViewDrag.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QUndoStack>
#include <QComboBox>
#include <QIcon>
#include <QtTest>

#include <memory>

namespace {

using Record = QSharedPointer<ipcInfo>;

// CAMSITE_SOURCE_DIR has to be a string literal set by the build, because it is joined to the rest
// of the path at compile time. The code "ENU" gives the path ending in /language/ENU.xml.
QString languageFile(const QString &code)
{
    return QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(code);
}

// The records of the cameras on the plan, in the order the view keeps them.
QList<Record> planCameras(const thermalIPCinstallWidget &page)
{
    // The view can hold items that are not cameras. The cast gives null for those, so only cameras
    // are collected, and the result can be compared directly with the list model's records.
    QList<Record> cameras;
    for (GraphicsItemBase *item : page.view()->items()) {
        if (auto *camera = dynamic_cast<ipcGraphicsItem *>(item))
            cameras << camera->info();
    }
    return cameras;
}

// Gives a null record when no camera is current, so a test can compare the result without checking
// the item first.
Record currentOnPlan(const thermalIPCinstallWidget &page)
{
    ipcGraphicsItem *item = page.view()->currentIpcItem();
    return item ? item->info() : Record();
}

// Shared pointers compare by address, so only the very record the item holds is found, not a copy
// with equal fields. The result is null when the record is not on the plan, and the tests use it
// unchecked, so pass a record that is known to be there.
ipcGraphicsItem *itemOf(const thermalIPCinstallWidget &page, const Record &info)
{
    for (GraphicsItemBase *item : page.view()->items()) {
        auto *camera = dynamic_cast<ipcGraphicsItem *>(item);
        if (camera && camera->info() == info)
            return camera;
    }
    return nullptr;
}

// data() without a role reads the display role, so these are the full row texts with padding and
// number, not the bare camera names.
QStringList rowTexts(const thermalIPCinstallWidget &page)
{
    QStringList texts;
    const ipcListModel *model = page.listModel();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row).data().toString();
    return texts;
}

// Found by object name, so renaming the list in the page makes this return null.
QListView *listOf(thermalIPCinstallWidget &page)
{
    return page.findChild<QListView *>(QStringLiteral("listView"));
}

// The search matches both the object name and the class T. If either differs the result is null,
// and most callers use it at once without a check.
template <typename T>
T *child(thermalIPCinstallWidget &page, const char *name)
{
    return page.findChild<T *>(QLatin1String(name));
}

// A negative position means the latest emission. The spy must have caught at least one signal,
// since an empty one has no last entry. A null record comes back when the signal carried one,
// which the tests use to see that nothing is selected.
Record signalRecord(const QSignalSpy &spy, int at = -1)
{
    return spy.at(at < 0 ? spy.count() - 1 : at).at(0).value<Record>();
}

} // namespace

// Tests of the whole page each build their own through makePage(), so cameras, numbers and undo
// steps do not carry over. Two things are shared by the process: the language table, loaded once
// in initTestCase(), and the message popup, closed after each test by cleanup(). A test that loads
// another language has to put English back.
class tst_ThermalPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listModelRows();
    void addChosenKind();
    void listModelHover();

    void startsCollapsed();
    void showAndHide();

    void addRefusedWithoutScale_data();
    void addRefusedWithoutScale();
    void addTwoCameras();
    void addRefusedWhenThePlanIsFull();
    void addCopiesCurrentCamera();
    void addUsesRecordFactory();
    void addWithoutFactory();
    void numbersNotReused();

    void rowClickMakesCurrent();
    void planSelectionSelectsRow();
    void deleteFromList();
    void deleteFromPlan();
    void planEditsGoOnPageStack();
    void hoverFollowsPointer();

    void updateCurrentIpc();
    void exportData();
    void retranslate();

    void renderPage();

private:
    std::unique_ptr<thermalIPCinstallWidget> makePage();
};

// Many checks fetch their expected text by entry number, so a missing or short language file would
// blur every one of them. Failing here instead keeps Qt Test from running the test functions at
// all.
void tst_ThermalPage::initTestCase()
{
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("ENU")));
    QVERIFY(LanguageTable::count() >= 161);
}

void tst_ThermalPage::init()
{
}

// Runs after a failed test as well. The popup is a single shared instance, so one left open would
// make the next test's visibility check pass or fail for the wrong reason.
void tst_ThermalPage::cleanup()
{
    KXClientMsgPopup::Instance()->ClosePopup();
}

void tst_ThermalPage::cleanupTestCase()
{
    LanguageTable::release();
}

// Walks through both entries of the kind box with three adds: the first takes the page's settings,
// the second copies the current visible-light camera, and the third switches to thermal while a
// visible-light one is still current.
void tst_ThermalPage::addChosenKind()
{
    auto page = makePage();
    VisibleCameraSettings fromPage;
    fromPage.focalLength = 6;
    fromPage.poleHeight = 5;
    // The settings are captured by value, so the factory goes on returning them unchanged after
    // the camera on the plan is edited.
    page->setVisibleFactory([fromPage] { return fromPage; });
    PlanModel *plan = page->planModel();
    auto *kind = page->findChild<QComboBox *>(QStringLiteral("m_comboAddKind"));
    QVERIFY(kind);
    QCOMPARE(kind->currentIndex(), 0);
    QCOMPARE(kind->itemText(1), LanguageTable::text(VisiblePlanTexts::AddKindVisible));

    // Visible light chosen: the page's settings, then a copy of the current.
    kind->setCurrentIndex(1);
    QTest::mouseClick(child<KXClientIconPushBtn>(*page, "m_btnAdd"), Qt::LeftButton);
    QCOMPARE(plan->cameraCount(), 1);
    const PlanId first = plan->cameraIds().at(0);
    QCOMPARE(plan->cameraKind(first), PlanCamera::Visible);
    QCOMPARE(plan->camera(first).visible, fromPage);
    QCOMPARE(page->currentIpc(), plan->cameraRecord(first));
    VisibleCameraSettings edited = fromPage;
    edited.pitchAngle = 33;
    // Only the camera on the plan gets the pitch of 33, not the factory's settings. The next add
    // therefore shows whether it copied the current camera or asked the factory again.
    plan->setVisibleSettings(first, edited);
    page->addChosenKind();
    QCOMPARE(plan->camera(plan->cameraIds().at(1)).visible, edited);

    // Thermal chosen with a visible-light camera current: a thermal camera
    // of its own, not the visible one's record.
    kind->setCurrentIndex(0);
    page->addChosenKind();
    const PlanId thermal = plan->cameraIds().at(2);
    QCOMPARE(plan->cameraKind(thermal), PlanCamera::Thermal);
    QVERIFY(plan->camera(thermal).info.horizontalFov > 0);
    // The model has to be the default record's, which shows that the thermal camera was built
    // afresh and took nothing from the visible-light one.
    QCOMPARE(plan->camera(thermal).info.model, thermalIPCinstallWidget::defaultRecord().model);
    QCOMPARE(page->listModel()->rowCount(), 3);
    // Each row shows the icon of its kind.
    auto icon = [&](int row) {
        // QIcon has no comparison operator. Copies of one icon share a cache key, while icons
        // built separately get different keys even from the same picture.
        return page->listModel()->index(row).data(Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    // Equal keys require the model to hand out one kept icon per kind. Building a new icon on each
    // call would fail here although the rows looked alike.
    QCOMPARE(icon(0), icon(1));
    QVERIFY(icon(0) != icon(2));
}

// The page has no parent, so the returned pointer is its only owner. The fixed size and the scale
// of 1.0 are what the pixel sizes checked in the tests rest on. The second argument of
// applyPlanScale is the "not set" flag; false with a positive scale is what lets addIpc() accept a
// camera.
std::unique_ptr<thermalIPCinstallWidget> tst_ThermalPage::makePage()
{
    auto page = std::make_unique<thermalIPCinstallWidget>(nullptr);
    page->resize(977, 610);
    page->SetScale(1.0);
    // A calibrated plan, unless a test says otherwise.
    page->view()->applyPlanScale(0.1, false);
    return page;
}

// Uses the model alone, without page or plan, to fix the row text, the roles, and the rule that a
// record is known by its address.
void tst_ThermalPage::listModelRows()
{
    ipcListModel model;
    auto a = Record::create();
    a->name = QStringLiteral("Gate");
    auto b = Record::create();
    b->name = QStringLiteral("Yard");
    // Only the second record gets a number. It differs from the row position, so the text tells
    // the two sources apart: "7." comes from the record, while the first row falls back on its
    // position, "1.".
    b->number = 7;

    model.addIpc(a);
    model.addIpc(b);
    model.addIpc(Record());
    // Three adds but two rows: a null record is dropped, so readers of the model need not expect
    // null entries.
    QCOMPARE(model.rowCount(), 2);
    // Three spaces, the camera's number (as on the plan and in the
    // report), then the name; a camera with no number yet shows its row.
    QCOMPARE(model.index(0).data().toString(), QStringLiteral("   1. Gate"));
    QCOMPARE(model.index(1).data().toString(), QStringLiteral("   7. Yard"));
    QCOMPARE(model.index(1).data(ipcListModel::RecordRole).value<Record>(), b);
    QCOMPARE(QString(model.index(1).data(ipcListModel::RecordRole).typeName()),
             QStringLiteral("QSharedPointer<ipcInfo>"));
    QCOMPARE(model.index(0).data(ipcListModel::HoverRole).toBool(), false);
    // Without a plan to ask, every row carries the thermal camera's icon.
    QVERIFY(!model.index(0).data(Qt::DecorationRole).value<QIcon>().isNull());
    // Row 5 does not exist in a model of two rows, and asking for it must give an empty variant.
    QVERIFY(!model.data(model.index(5), Qt::DisplayRole).isValid());

    // Rows are found by the record itself, not by an equal copy.
    auto copy = Record::create(*b);
    // The copy has the same name and number as the second record but another address, so it is not
    // found, and removing it below changes nothing.
    QCOMPARE(model.indexOf(copy), -1);
    QCOMPARE(model.indexOf(Record()), -1);
    model.removeIpc(copy);
    QCOMPARE(model.rowCount(), 2);

    // The spy is attached after the removal that had no effect, so the one signal counted belongs
    // to the real removal.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.removeIpc(a);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    // Its number stays with it when the camera before it goes.
    QCOMPARE(model.index(0).data().toString(), QStringLiteral("   7. Yard"));
    QCOMPARE(model.indexOf(b), 0);
    // The hover flags are a list parallel to the cameras. Both must shrink together, or a flag
    // would end up on the wrong row.
    QCOMPARE(model.hoverFlags().size(), model.cameras().size());
}

void tst_ThermalPage::listModelHover()
{
    ipcListModel model;
    for (int i = 0; i < 3; ++i)
        model.addIpc(Record::create());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Rows 9 and -1 lie outside the three rows and are ignored, leaving true, false, true. The
    // change is announced once, as a range from row 0 to row 2, not row by row.
    model.setHoverRows({0, 2, 9, -1});
    QCOMPARE(model.hoverFlags(), (QList<bool>{true, false, true}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 2);

    // Each call replaces the whole set of marked rows: 0 and 2 lose their marks when only 1 is
    // given, and a set with nothing but -1 clears them all.
    model.setHoverRows({1});
    QCOMPARE(model.hoverFlags(), (QList<bool>{false, true, false}));
    model.setHoverRows({-1});
    QCOMPARE(model.hoverFlags(), (QList<bool>{false, false, false}));

    // Removing a row takes its mark with it.
    model.setHoverRows({2});
    model.removeIpc(model.cameras().at(0));
    // The flags were false, false, true. Taking out row 0 moves the mark from row 2 to row 1
    // together with its camera.
    QCOMPARE(model.hoverFlags(), (QList<bool>{false, true}));
}

void tst_ThermalPage::startsCollapsed()
{
    auto page = makePage();
    QCOMPARE(page->objectName(), QStringLiteral("thermalIPCinstallWidget"));
    QCOMPARE(page->cameraCount(), 0);
    QVERIFY(!page->currentIpc());
    QVERIFY(!page->isListShown());
    // The page is not shown in this test, so isVisible() would be false for every child.
    // isHidden() reports the child's own state and works without a window.
    QVERIFY(child<QWidget>(*page, "m_ipListWidget")->isHidden());
    QVERIFY(!child<QWidget>(*page, "m_simpleWidget")->isHidden());
    QCOMPARE(child<QWidget>(*page, "m_ipListWidget")->width(), 220);
    QCOMPARE(child<QWidget>(*page, "m_btnAdd")->size(), QSize(90, 25));
    QCOMPARE(listOf(*page)->model(), page->listModel());
    QCOMPARE(listOf(*page)->itemDelegate(), page->listDelegate());
    // Item views emit entered() for a plain pointer move only with mouse tracking on, and the
    // hover marks depend on that signal.
    QVERIFY(listOf(*page)->hasMouseTracking());
}

// The list and the narrow strip take turns: exactly one of them is visible after each click. Two
// buttons open the list, m_btnShow and m_btnipcIcon. The page is shown first because isVisible()
// needs every parent to be visible.
void tst_ThermalPage::showAndHide()
{
    auto page = makePage();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto *list = child<QWidget>(*page, "m_ipListWidget");
    auto *strip = child<QWidget>(*page, "m_simpleWidget");

    QTest::mouseClick(child<KXClientToolButton>(*page, "m_btnShow"), Qt::LeftButton);
    QVERIFY(list->isVisible());
    QVERIFY(!strip->isVisible());
    QTest::mouseClick(child<KXClientToolButton>(*page, "m_btnHide"), Qt::LeftButton);
    QVERIFY(!list->isVisible());
    QVERIFY(strip->isVisible());
    QTest::mouseClick(child<KXClientToolButton>(*page, "m_btnipcIcon"), Qt::LeftButton);
    QVERIFY(list->isVisible());
    QVERIFY(!strip->isVisible());
}

// Each row breaks one condition only. The first has a usable scale of 0.15 but is flagged as not
// set; the second is flagged as set but has a scale of zero. Either alone must stop the add.
void tst_ThermalPage::addRefusedWithoutScale_data()
{
    QTest::addColumn<bool>("notSet");
    QTest::addColumn<double>("scale");

    QTest::newRow("never calibrated") << true << 0.15;
    QTest::newRow("zero scale") << false << 0.0;
}

void tst_ThermalPage::addRefusedWithoutScale()
{
    QFETCH(bool, notSet);
    QFETCH(double, scale);
    auto page = makePage();
    // Replaces the calibration that makePage() has already applied.
    page->view()->applyPlanScale(scale, notSet);
    QSignalSpy selected(page.get(), &thermalIPCinstallWidget::selectedIpcSig);

    page->addIpc();
    // A refused add must leave no trace: no row, no item on the plan, no count and no selection
    // signal, only the popup.
    QCOMPARE(page->listModel()->rowCount(), 0);
    QVERIFY(planCameras(*page).isEmpty());
    QCOMPARE(page->cameraCount(), 0);
    QCOMPARE(selected.count(), 0);
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), LanguageTable::text(97));
    QCOMPARE(popup->AutoCloseSeconds(), 10);
}

void tst_ThermalPage::addTwoCameras()
{
    auto page = makePage();
    QSignalSpy selected(page.get(), &thermalIPCinstallWidget::selectedIpcSig);

    // One camera is added by the button and one by a direct call; both have to give the same kind
    // of result, with numbers following on.
    QTest::mouseClick(child<KXClientIconPushBtn>(*page, "m_btnAdd"), Qt::LeftButton);
    page->addIpc();

    const QList<Record> rows = page->listModel()->cameras();
    QCOMPARE(rows.size(), 2);
    // Compares addresses and order at once: list and plan hold the same records, not copies, in
    // the same sequence.
    QCOMPARE(planCameras(*page), rows);
    QCOMPARE(rowTexts(*page), (QStringList{QStringLiteral("   1. Camera-1"),
                                           QStringLiteral("   2. Camera-2")}));
    QCOMPARE(rows.at(0)->number, 1);
    QCOMPARE(rows.at(1)->number, 2);
    QCOMPARE(rows.at(1)->name, QStringLiteral("Camera-2"));
    QCOMPARE(page->cameraCount(), 2);

    // The newest camera is current everywhere and the panel was told.
    QCOMPARE(currentOnPlan(*page), rows.at(1));
    QCOMPARE(page->currentIpc(), rows.at(1));
    QCOMPARE(listOf(*page)->currentIndex().row(), 1);
    QCOMPARE(page->listModel()->hoverFlags(), (QList<bool>{false, true}));
    // The number of signals per add is left open here. What matters is that the last one carries
    // the newest camera.
    QVERIFY(selected.count() >= 2);
    QCOMPARE(signalRecord(selected), rows.at(1));
}

void tst_ThermalPage::planEditsGoOnPageStack()
{
    // The view tells what the user did with the mouse; the page records it
    // on the stack it was given, as one step each.
    auto page = makePage();
    // This stack stands in for the one the page's owner supplies. Steps are counted on it, not on
    // the view's own.
    QUndoStack stack;
    page->setUndoStack(&stack);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    ThermalGraphicsView *v = page->view();
    QWidget *vp = v->viewport();
    page->addIpc();
    ipcGraphicsItem *camera = v->currentIpcItem();
    QVERIFY(camera);
    // The id is kept so that the position can be read from the plan model before the drag, after
    // it and after undo.
    const PlanId id = page->planModel()->cameraIdOf(camera->info());
    const QPointF from = page->planModel()->camera(id).position;

    QSignalSpy moved(v, &ThermalGraphicsView::itemMoved);
    QSignalSpy finished(v, &ThermalGraphicsView::shapeFinished);
    // Taken after the camera was added, so whatever that add put on the stack does not enter the
    // counts below.
    const int steps = stack.count();
    // The middle of the camera's icon in viewport pixels. The drag goes 60 pixels right and 40
    // down from there, turned into scene points at both ends because the drag helper is given
    // scene positions.
    const QPoint grip = v->mapFromScene(camera->cameraIcon()->sceneBoundingRect().center());
    ViewDrag::drag(v, v->mapToScene(grip), v->mapToScene(grip + QPoint(60, 40)));
    // A drag is many mouse moves but must come out as one signal and one undo step.
    QCOMPARE(moved.count(), 1);
    QCOMPARE(stack.count(), steps + 1);
    const QPointF to = page->planModel()->camera(id).position;
    QVERIFY(to != from);
    QCOMPARE(camera->pos(), to);

    v->operationSlot(ThermalGraphicsView::OpLine);
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // The second click ends the line, so the shape is reported once and becomes the second step on
    // the page's stack.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(300, 120));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(stack.count(), steps + 2);
    QCOMPARE(page->planModel()->shapeIds().size(), 1);
    // The view's own stack took none of it.
    v->setUndoStack(nullptr);
    // Giving the view a null stack sends it back to its own, which is why undoStack() can still be
    // used here.
    QCOMPARE(v->undoStack()->count(), 0);

    // Steps come off in reverse order: first the line disappears, then the camera returns to where
    // it stood before the drag.
    stack.undo();
    QVERIFY(page->planModel()->shapeIds().isEmpty());
    stack.undo();
    QCOMPARE(page->planModel()->camera(id).position, from);
}

// A plan that holds as many cameras as a plan may: the Add button puts no
// camera on it, takes no number and says why, naming the limit.
void tst_ThermalPage::addRefusedWhenThePlanIsFull()
{
    auto page = makePage();
    PlanModel *plan = page->planModel();
    PlanCamera camera;
    // The record is copied into the plan camera, so every camera added in the loop starts from the
    // same values.
    camera.info = *thermalCameraRecord(false);
    plan->beginReset();
    for (int i = 0; i < PlanLimits::MaxCameras; ++i) {
        // Lays the cameras out in a grid of 100 columns, 50 units apart. Integer division gives
        // the row: camera 250 has column 50 and row 2, so it stands at (2500, 100).
        camera.position = QPointF(i % 100, i / 100) * 50.0;
        plan->addCamera(camera);
    }
    plan->endReset();
    // The number counter is set by hand to match the cameras put straight into the model, so that
    // a number taken by the refused add would show below.
    plan->setCamerasNumbered(PlanLimits::MaxCameras);
    const int items = page->view()->items().size();

    QTest::mouseClick(child<KXClientIconPushBtn>(*page, "m_btnAdd"), Qt::LeftButton);
    QCOMPARE(plan->cameraCount(), PlanLimits::MaxCameras);
    QCOMPARE(page->view()->items().size(), items);
    QCOMPARE(plan->camerasNumbered(), PlanLimits::MaxCameras);
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    // The limit is written out as 5000 for both places in the message, while the loop uses the
    // constant. Changing PlanLimits::MaxCameras therefore means changing these checks too.
    QCOMPARE(popup->Msg(), LanguageTable::text(DocumentTexts::LimitCameras).arg(5000).arg(5000));
    QVERIFY(popup->Msg().contains(QStringLiteral("at most 5000 cameras")));
    // Filling the plan through the model leaves no undo step, so one found here would have come
    // from the refused add.
    QVERIFY(!page->view()->undoStack()->canUndo());
}

void tst_ThermalPage::addCopiesCurrentCamera()
{
    auto page = makePage();
    page->addIpc();
    const Record first = page->currentIpc();
    // The record is shared with the page: const fixes only the pointer, and these writes change
    // the very camera the next add copies from.
    first->pitchAngle = 33;
    first->horizontalAngle = 120;
    first->installHeight = 7.5;
    first->mode = 2;
    first->targetWidth = 3;
    first->fireColor = QColor(10, 20, 30);
    first->model = QStringLiteral("256*192@7mm");
    first->focalLength = 7.0;
    itemOf(*page, first)->setPos(100, 50);

    page->addIpc();
    const Record second = page->currentIpc();
    QVERIFY(second);
    QVERIFY(second != first);
    QCOMPARE(second->pitchAngle, 33.0);
    QCOMPARE(second->horizontalAngle, 120.0);
    QCOMPARE(second->installHeight, 7.5);
    QCOMPARE(second->mode, 2);
    QCOMPARE(second->targetWidth, 3.0);
    QCOMPARE(second->fireColor, QColor(10, 20, 30));
    QCOMPARE(second->model, QStringLiteral("256*192@7mm"));
    // Name and number are the two fields that are not copied; the page gives each camera its own.
    QCOMPARE(second->name, QStringLiteral("Camera-2"));
    QCOMPARE(second->number, 2);
    // Not a shared record: editing the copy leaves the original alone.
    second->pitchAngle = 5;
    QCOMPARE(first->pitchAngle, 33.0);
    // Placed beside the original, not on it.
    const qreal gap = QLineF(itemOf(*page, second)->pos(), QPointF(100, 50)).length();
    // The clearance is divided by the zoom to get plan units, so the gap looks the same on screen
    // at any zoom; at zoom 2 it is half as long on the plan. The new camera may lie between 1 and
    // 1.5 clearances away, with 1e-6 allowed for rounding.
    const qreal clearance = ThermalGraphicsView::NewCameraClearance / page->view()->zoom();
    QVERIFY2(gap >= clearance - 1e-6 && gap <= 1.5 * clearance, qPrintable(QString::number(gap)));
}

void tst_ThermalPage::addUsesRecordFactory()
{
    auto page = makePage();
    int calls = 0;
    // The counter shows when the page asks the factory. Name and number are filled in on purpose,
    // to prove that the page overrides them.
    page->setRecordFactory([&calls] {
        ++calls;
        ipcInfo info;
        info.model = QStringLiteral("256*192@7mm");
        info.focalLength = 7.0;
        info.pixelSize = 12;
        info.pitchAngle = 20;
        info.name = QStringLiteral("from the panel");
        info.number = 99;
        return info;
    });

    page->addIpc();
    QCOMPARE(calls, 1);
    const Record first = page->currentIpc();
    QCOMPARE(first->model, QStringLiteral("256*192@7mm"));
    QCOMPARE(first->pitchAngle, 20.0);
    // The page names and numbers its cameras itself.
    QCOMPARE(first->name, QStringLiteral("Camera-1"));
    QCOMPARE(first->number, 1);

    // With a camera current the copy wins over the panel.
    first->pitchAngle = 44;
    page->addIpc();
    // The count stays at 1: with a camera current the factory is not even called, and the pitch of
    // 44 comes from the edited record, not the factory's 20.
    QCOMPARE(calls, 1);
    QCOMPARE(page->currentIpc()->pitchAngle, 44.0);
}

// With no factory set and no current camera, the add falls back on the built-in thermal values,
// with the colours taken from the plan model.
void tst_ThermalPage::addWithoutFactory()
{
    auto page = makePage();
    page->addIpc();
    const Record info = page->currentIpc();
    QVERIFY(info);
    QCOMPARE(info->model, QStringLiteral("256*192@3.2mm"));
    QCOMPARE(info->focalLength, 3.2);
    QCOMPARE(info->resolutionWidth, 256);
    QCOMPARE(info->pixelSize, 12);
    QVERIFY(info->installHeight > 0);
    QCOMPARE(info->targetColor, page->planModel()->newCameraColors().target);
    QCOMPARE(info->fireColor, page->planModel()->newCameraColors().fire);
    QCOMPARE(info->detectionColor, page->planModel()->newCameraColors().detection);
    QCOMPARE(info->recognitionColor, page->planModel()->newCameraColors().recognition);
    QCOMPARE(info->identificationColor, page->planModel()->newCameraColors().identification);
    // Two invalid colours would compare equal, so the comparisons above prove little unless at
    // least one colour is known to be valid.
    QVERIFY(info->fireColor.isValid());
    // The plan drew a real coverage for it.
    QVERIFY(info->fireDistance > 0);
    QVERIFY(info->coverageDistance > 0);
}

void tst_ThermalPage::numbersNotReused()
{
    auto page = makePage();
    for (int i = 0; i < 3; ++i)
        page->addIpc();
    const Record second = page->listModel()->cameras().at(1);
    page->view()->removeIpc(second);
    page->addIpc();

    const QList<Record> rows = page->listModel()->cameras();
    QCOMPARE(rows.size(), 3);
    // Two cameras remain after the removal, so numbering by count would give 3 again and clash
    // with Camera-3. The counter only goes up, hence 4.
    QCOMPARE(rows.at(2)->number, 4);
    // Each row shows the camera's own number, the one on its plan label.
    QCOMPARE(rowTexts(*page), (QStringList{QStringLiteral("   1. Camera-1"),
                                           QStringLiteral("   3. Camera-3"),
                                           QStringLiteral("   4. Camera-4")}));
    for (const Record &r : rows)
        QVERIFY(page->view()->ipcItemFor(r)->nameLabel()->text().contains(QString::number(r->number)));
    QCOMPARE(planCameras(*page), rows);
}

void tst_ThermalPage::rowClickMakesCurrent()
{
    auto page = makePage();
    page->addIpc();
    page->addIpc();
    page->show();
    // The list has to be open before the click, as the row's position is read from the laid-out
    // view.
    QTest::mouseClick(child<KXClientToolButton>(*page, "m_btnShow"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QSignalSpy selected(page.get(), &thermalIPCinstallWidget::selectedIpcSig);

    QListView *list = listOf(*page);
    const Record first = page->listModel()->cameras().at(0);
    const QRect row = list->visualRect(page->listModel()->index(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center() - QPoint(40, 0));

    QCOMPARE(currentOnPlan(*page), first);
    QCOMPARE(page->currentIpc(), first);
    QCOMPARE(list->currentIndex().row(), 0);
    QCOMPARE(page->listModel()->hoverFlags(), (QList<bool>{true, false}));
    // The click changes the selection in the list and on the plan, yet the panel must hear of it
    // just once.
    QCOMPARE(selected.count(), 1);
    QCOMPARE(signalRecord(selected), first);
    QCOMPARE(planCameras(*page).size(), 2);

    // A camera far out of view is brought to the middle of the plan.
    ThermalGraphicsView *view = page->view();
    itemOf(*page, first)->setPos(view->viewCentre() + QPointF(5000, -3000));
    const QPointF far = itemOf(*page, first)->pos();
    // The row is already current at this point, so the click also shows that choosing the current
    // camera again still brings it into view.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center() - QPoint(40, 0));
    // Allows two screen pixels, turned into plan units by the zoom, since the centre cannot be set
    // more finely than the view scrolls.
    QVERIFY2(QLineF(view->viewCentre(), far).length() < 2.0 / view->zoom(),
             qPrintable(QStringLiteral("%1,%2").arg(view->viewCentre().x()).arg(view->viewCentre().y())));
}

// The opposite direction to a row click: the choice starts on the plan, and the list, its marks
// and the panel follow, again with a single signal.
void tst_ThermalPage::planSelectionSelectsRow()
{
    auto page = makePage();
    for (int i = 0; i < 3; ++i)
        page->addIpc();
    QSignalSpy selected(page.get(), &thermalIPCinstallWidget::selectedIpcSig);
    const Record first = page->listModel()->cameras().at(0);

    // The user takes hold of the first camera on the plan.
    emit itemOf(*page, first)->focusSig();

    QCOMPARE(currentOnPlan(*page), first);
    QCOMPARE(page->currentIpc(), first);
    QCOMPARE(listOf(*page)->currentIndex().row(), 0);
    QCOMPARE(page->listModel()->hoverFlags(), (QList<bool>{true, false, false}));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(signalRecord(selected), first);

    // A record the list does not hold is still passed on to the panel.
    emit page->view()->selectedIpcSig(Record());
    QCOMPARE(selected.count(), 2);
    // The null record arrives as null and leaves the page without a current camera, though the
    // cameras are still there.
    QVERIFY(!signalRecord(selected));
    QVERIFY(!page->currentIpc());
}

void tst_ThermalPage::deleteFromList()
{
    auto page = makePage();
    for (int i = 0; i < 3; ++i)
        page->addIpc();
    page->show();
    QTest::mouseClick(child<KXClientToolButton>(*page, "m_btnShow"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QSignalSpy selected(page.get(), &thermalIPCinstallWidget::selectedIpcSig);
    const QList<Record> before = page->listModel()->cameras();

    // The current camera (the third) carries the delete icon.
    QListView *list = listOf(*page);
    // The spot comes from the delegate's own function, so the test follows the icon if its place
    // in the row changes.
    QRect icon = ipcListDelegate::deleteIconRect(list->visualRect(page->listModel()->index(2)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, icon.center());

    // The other two records keep their order, and the plan loses the same camera as the list.
    QCOMPARE(page->listModel()->cameras(), (QList<Record>{before.at(0), before.at(1)}));
    QCOMPARE(planCameras(*page), page->listModel()->cameras());
    // The first remaining camera took over, on both sides.
    QCOMPARE(currentOnPlan(*page), before.at(0));
    QCOMPARE(page->currentIpc(), before.at(0));
    QCOMPARE(signalRecord(selected), before.at(0));
    QCOMPARE(list->currentIndex().row(), 0);

    // A row without the icon is not deleted by a press at that spot.
    icon = ipcListDelegate::deleteIconRect(list->visualRect(page->listModel()->index(1)));
    QCOMPARE(page->listModel()->hoverFlags().at(1), false);
    // Row 1 is neither current nor marked, so the press there counts as an ordinary row click:
    // nothing is deleted and that camera becomes current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, icon.center());
    QCOMPARE(page->listModel()->rowCount(), 2);
    QCOMPARE(page->currentIpc(), before.at(1));
}

void tst_ThermalPage::deleteFromPlan()
{
    auto page = makePage();
    page->addIpc();
    page->addIpc();
    QSignalSpy selected(page.get(), &thermalIPCinstallWidget::selectedIpcSig);
    const QList<Record> before = page->listModel()->cameras();

    // Deleting on the plan as the delete button does.
    page->view()->removeIpc(before.at(0));
    QCOMPARE(page->listModel()->cameras(), (QList<Record>{before.at(1)}));
    QCOMPARE(planCameras(*page), page->listModel()->cameras());
    // The second camera was current before, and deleting another one does not change that.
    QCOMPARE(page->currentIpc(), before.at(1));

    page->view()->removeIpc(before.at(1));
    QCOMPARE(page->listModel()->rowCount(), 0);
    QVERIFY(planCameras(*page).isEmpty());
    QVERIFY(!page->currentIpc());
    // When the last camera goes, the panel is sent a null record, so it does not keep showing one
    // that is no longer there.
    QVERIFY(!signalRecord(selected));
    QVERIFY(!listOf(*page)->currentIndex().isValid());

    // The count goes on after the list ran empty.
    page->addIpc();
    // Two cameras were added before, so the next number is 3 even though the plan is empty.
    QCOMPARE(page->currentIpc()->number, 3);
}

void tst_ThermalPage::hoverFollowsPointer()
{
    auto page = makePage();
    for (int i = 0; i < 3; ++i)
        page->addIpc();
    QListView *list = listOf(*page);
    QCOMPARE(list->currentIndex().row(), 2);

    // Emitting the signal directly spares the test a shown window and a real pointer. The marks
    // are the pointer's row 0 plus the current row 2.
    emit list->entered(page->listModel()->index(0));
    QCOMPARE(page->listModel()->hoverFlags(), (QList<bool>{true, false, true}));
    // An invalid index changes nothing; the mark on row 0 stays until the pointer moves to another
    // row or leaves.
    emit list->entered(QModelIndex());
    QCOMPARE(page->listModel()->hoverFlags(), (QList<bool>{true, false, true}));

    QEvent leave(QEvent::Leave);
    // Leaving the list clears the pointer's mark only. Row 2 keeps its own because it is still the
    // current camera.
    QCoreApplication::sendEvent(list, &leave);
    QCOMPARE(page->listModel()->hoverFlags(), (QList<bool>{false, false, true}));
}

void tst_ThermalPage::updateCurrentIpc()
{
    auto page = makePage();
    page->addIpc();
    page->addIpc();
    const Record current = page->currentIpc();
    QSignalSpy changed(page->listModel(), &QAbstractItemModel::dataChanged);

    // The record is edited in place, as the page cannot notice a write to a plain field.
    // updateCurrentIpc() is the call that makes list and plan catch up.
    current->name = QStringLiteral("North gate");
    current->installHeight = 12;
    page->updateCurrentIpc();

    // Only the current camera's row is announced as changed, not the whole list.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(rowTexts(*page).at(1), QStringLiteral("   2. North gate"));
    // The plan recomputed the coverage from the new height.
    const double blind = current->blindDistance;
    // Raising the camera from 12 to 24 has to enlarge the blind distance, which shows that the
    // plan calculates again on each call.
    current->installHeight = 24;
    page->updateCurrentIpc();
    QVERIFY(current->blindDistance > blind);
}

void tst_ThermalPage::exportData()
{
    auto page = makePage();
    QPixmap plan;
    // The list starts with one record so that the failed export can be seen to empty it, not
    // merely leave it alone.
    QList<Record> cameras{Record::create()};
    QVERIFY(!page->getExportData(plan, cameras));
    QVERIFY(cameras.isEmpty());
    QVERIFY(KXClientMsgPopup::Instance()->isVisible());
    QCOMPARE(KXClientMsgPopup::Instance()->Msg(), LanguageTable::text(127));
    // Closed here because the successful export below is checked for showing no popup.
    KXClientMsgPopup::Instance()->ClosePopup();

    page->addIpc();
    page->addIpc();
    QVERIFY(page->getExportData(plan, cameras));
    // The export hands out the records themselves in row order, not copies.
    QCOMPARE(cameras, page->listModel()->cameras());
    QVERIFY(!plan.isNull());
    QVERIFY(!KXClientMsgPopup::Instance()->isVisible());
}

void tst_ThermalPage::retranslate()
{
    auto page = makePage();
    page->addIpc();
    auto *title = child<QLabel>(*page, "m_labList");
    auto *add = child<KXClientIconPushBtn>(*page, "m_btnAdd");
    QCOMPARE(title->text(), LanguageTable::text(115));
    QCOMPARE(add->text(), LanguageTable::text(118));
    QCOMPARE(child<QWidget>(*page, "m_btnHide")->toolTip(), LanguageTable::text(116));

    // Loading another language alters only the table; the widgets and the default names change in
    // retranslateUi().
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("RUS")));
    page->retranslateUi();
    QCOMPARE(title->text(), LanguageTable::text(115));
    QCOMPARE(add->text(), LanguageTable::text(118));
    QCOMPARE(child<QWidget>(*page, "m_btnHide")->toolTip(), LanguageTable::text(116));
    QCOMPARE(child<QWidget>(*page, "m_btnShow")->toolTip(), LanguageTable::text(117));
    QCOMPARE(child<QWidget>(*page, "m_btnipcIcon")->toolTip(), LanguageTable::text(115));
    // A default name is the program's text and follows the language; a
    // name the user typed is the user's.
    const QSharedPointer<ipcInfo> first = page->currentIpc();
    QCOMPARE(first->name, QString::fromUtf8("Камера-1"));
    page->addIpc();
    const QSharedPointer<ipcInfo> second = page->currentIpc();
    QCOMPARE(second->name, QString::fromUtf8("Камера-2"));
    // Written straight into the record, as a typed name would be. With number 2 the default would
    // be "Камера-2", so "Gate" must outlast the language changes.
    second->name = QStringLiteral("Gate");
    page->addIpc();
    const QSharedPointer<ipcInfo> third = page->currentIpc();
    // Typed to look like a default name of another number: still typed.
    third->name = QString::fromUtf8("Камера-7");

    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("ENU")));
    page->retranslateUi();
    QCOMPARE(first->name, QStringLiteral("Camera-1"));
    QCOMPARE(second->name, QStringLiteral("Gate"));
    // This camera has number 3, so its default name would be "Камера-3". The 7 does not fit, and
    // the name is left alone.
    QCOMPARE(third->name, QString::fromUtf8("Камера-7"));
    // The list and the plan show the new name.
    QCOMPARE(page->listModel()->index(0).data().toString(), QStringLiteral("   1. Camera-1"));
    // Only cameras were added to this plan, so the first item can be cast without a check.
    auto *item = static_cast<ipcGraphicsItem *>(page->view()->items().first());
    QCOMPARE(item->nameLabel()->text(), QStringLiteral("No.1:Camera-1"));

    // Every label on the plan takes the new language's form, typed names too.
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("RUS")));
    page->retranslateUi();
    QStringList labels;
    for (GraphicsItemBase *planItem : page->view()->items()) {
        // The flag is tested before the static cast, which makes no check of its own.
        if (planItem->isIpc)
            labels << static_cast<ipcGraphicsItem *>(planItem)->nameLabel()->text();
    }
    // Sorting makes the check independent of the order of the view's items. Each label starts with
    // its number, so the result runs from 1 to 3.
    labels.sort();
    QCOMPARE(labels, (QStringList{QString::fromUtf8("№1: Камера-1"), QString::fromUtf8("№2: Gate"),
                                  QString::fromUtf8("№3: Камера-7")}));
    // English goes back in because the table is loaded only once for all tests, and those that
    // follow rely on it.
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("ENU")));
}

// Saves pictures of the page with three cameras for a look by eye; run with
// CAMSITE_GRAB_DIR set, on a real display.
void tst_ThermalPage::renderPage()
{
    // Without the variable the test is skipped, so an ordinary run writes no files.
    const QString dir = qEnvironmentVariable("CAMSITE_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("CAMSITE_GRAB_DIR not set");
    QDir().mkpath(dir);

    auto page = makePage();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QVERIFY(page->grab().save(dir + QStringLiteral("/page-collapsed.png")));

    QTest::mouseClick(child<KXClientToolButton>(*page, "m_btnShow"), Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        page->addIpc();
    // A name longer than the list is wide, on a row showing the delete icon.
    page->listModel()->cameras().at(0)->name = QStringLiteral("Loading bay, north-east corner");
    QListView *list = listOf(*page);
    // Marks the first row as if the pointer were over it, so that the picture shows both a marked
    // row and the current one.
    emit list->entered(page->listModel()->index(0));
    // Runs the event loop for a moment so that pending layout and painting are done before the
    // picture is taken.
    QTest::qWait(200);
    QVERIFY(page->grab().save(dir + QStringLiteral("/page-three.png")));
}

// QTEST_MAIN supplies main() with an application object, which widgets need. The moc file is
// included below it because the Q_OBJECT class is defined in this source file and has no header.
QTEST_MAIN(tst_ThermalPage)
#include "tst_thermalpage.moc"
