// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "PlanModel.h"
#include "VisiblePlanTexts.h"
#include "ThermalGraphicsView.h"
#include "PlanDocument.h"
#include "ThermalGraphicsView.h"
#include "VisiblePanel.h"
#include "Widget.h"
#include "ThermalPanel.h"
#include "cameraSelectedWidget.h"
#include "ipcGraphicsItem.h"
#include "ipcInfo.h"
#include "ipcListModel.h"
#include "thermalIPCinstallWidget.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include "VisibleCameraFields.h"
#include "KXClientBaseComboBox.h"
#include "KXClientBaseDoubleSpinBox.h"
#include "KXClientBaseLineEdit.h"
#include "EditCameraFieldCommand.h"
#include <QtTest>

namespace {

using Record = QSharedPointer<ipcInfo>;

// Types a value into a spin box as a user does: select it, type, Enter.
void typeInto(QDoubleSpinBox *spin, const QString &text)
{
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The main window with its file dialog answered by the test.
class SavingWidget : public Widget
{
public:
    QString savePath;

protected:
    QString askSavePlanPath() override { return savePath; }
};

} // namespace

class tst_WidgetUndo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldEditsMerge();
    void undoShowsTheEditedCamera();
    void modeUndoPushesNothing();
    void undoTouchesOnlyItsFields();
    void modelChoiceIsOneStep();
    void keysAndMenu();
    void undoAfterSaveIsAChange();
    void visiblePageCameraOnThePlan();
    void planVisibleCameraInThePanel();

private:
    template <class T>
    T *child(const char *name) const
    {
        T *found = w->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    Record addCamera();

    Widget *w = nullptr;
};

void tst_WidgetUndo::init()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    w = new Widget;
    // A calibrated plan: cameras can be added.
    w->findChild<ThermalGraphicsView *>()->applyPlanScale(0.05, false);
    w->resize(1280, 720);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->SetScale(1.0);
    child<QComboBox>("m_comboType")->setCurrentIndex(1);
    child<QComboBox>("m_comboModel")->setCurrentIndex(0);
    QCoreApplication::processEvents();
}

void tst_WidgetUndo::cleanup()
{
    KXClientMsgPopup::Instance()->ClosePopup();
    delete w;
    w = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Record tst_WidgetUndo::addCamera()
{
    QTest::mouseClick(w->thermalPage()->findChild<QPushButton *>(QStringLiteral("m_btnAdd")),
                      Qt::LeftButton);
    return w->thermalPage()->currentIpc();
}

void tst_WidgetUndo::visiblePageCameraOnThePlan()
{
    // On the visible page: plate capture, 8 mm, a 4.5 m pole; placed on
    // the plan, which is then shown with the camera current.
    child<QComboBox>("m_comboType")->setCurrentIndex(0);
    child<QComboBox>("m_comboModel")->setCurrentIndex(1);
    child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->setValue(8);
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(4.5);
    QCoreApplication::processEvents();
    const sceneParam page = w->visiblePanel()->lastSceneParam();
    auto *place = child<QPushButton>("m_btnPlaceOnPlan");
    QVERIFY(place->isVisible());
    QCOMPARE(place->text(), LanguageTable::text(VisiblePlanTexts::PlaceOnPlan));
    QTest::mouseClick(place, Qt::LeftButton);
    QCOMPARE(child<QComboBox>("m_comboType")->currentIndex(), 1);
    QVERIFY(!place->isVisible());
    PlanModel *plan = w->thermalPage()->planModel();
    QCOMPARE(plan->cameraCount(), 1);
    const PlanId id = plan->cameraIds().at(0);
    QCOMPARE(plan->cameraKind(id), PlanCamera::Visible);
    QCOMPARE(plan->camera(id).visible.use, 2);
    QCOMPARE(plan->camera(id).visible.focalLength, 8.0);
    QCOMPARE(plan->camera(id).visible.poleHeight, 4.5);
    QCOMPARE(w->thermalPage()->currentIpc(), plan->cameraRecord(id));

    // The camera current, the visible page shows it: its road diagram.
    child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->setValue(12);  // not linked yet
    QCOMPARE(plan->camera(id).visible.focalLength, 8.0);
    child<QComboBox>("m_comboType")->setCurrentIndex(1);
    child<QComboBox>("m_comboType")->setCurrentIndex(0);
    QCOMPARE(w->linkedVisibleCamera(), id);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->value(), 8.0);
    QCOMPARE(w->visiblePanel()->lastSceneParam().focalLength, 8.0);
    QCOMPARE(w->visiblePanel()->lastSceneParam().modelType, page.modelType);

    // An edit there is the camera's, one undo step for steps of one field.
    QUndoStack *stack = w->findChild<QUndoStack *>();
    const int steps = stack->count();
    auto *pole = child<QDoubleSpinBox>("m_dSpinBoxIpcHeight");
    pole->setValue(5);
    pole->setValue(5.5);
    QCOMPARE(plan->camera(id).visible.poleHeight, 5.5);
    QCOMPARE(plan->cameraRecord(id)->installHeight, 5.5);
    QCOMPARE(stack->count(), steps + 1);
    stack->undo();
    QCOMPARE(plan->camera(id).visible.poleHeight, 4.5);
}

void tst_WidgetUndo::planVisibleCameraInThePanel()
{
    // A thermal camera and a visible-light one on the plan. With the
    // visible-light one current the panel shows its own fields in place of
    // the thermal ones; each edit is an undo step that redraws its
    // footprint, and undo shows in the fields and on the visible page.
    const Record thermal = addCamera();
    QVERIFY(thermal);
    auto *kind = w->thermalPage()->addKindBox();
    kind->setCurrentIndex(1);
    const Record visible = addCamera();
    PlanModel *plan = w->thermalPage()->planModel();
    const PlanId id = plan->cameraIdOf(visible);
    QCOMPARE(plan->cameraKind(id), PlanCamera::Visible);
    VisibleCameraFields *fields = w->planVisibleFields();
    QVERIFY(fields->isVisible());
    QCOMPARE(fields->camera(), id);
    for (const char *thermalField : {"m_comboModel", "m_lineCamera", "m_dSpinBoxIpcHeight", "m_spinBoxPitchAngle",
                                     "m_spinBoxHorizontalAngle", "m_comboDetectionTarget"})
        QVERIFY2(!child<QWidget>(thermalField)->isVisible(), thermalField);
    const VisibleCameraSettings start = plan->camera(id).visible;
    QCOMPARE(fields->focalLengthBox()->value(), start.focalLength);
    QCOMPARE(fields->heightBox()->value(), start.poleHeight);
    QCOMPARE(fields->nameEdit()->text(), visible->name);

    // Typed digit by digit: one step; the footprint follows.
    QUndoStack *stack = w->undoStack();
    const int steps = stack->count();
    const double near0 = plan->footprint(id).nearEdge();
    typeInto(fields->heightBox(), QStringLiteral("6.5"));
    QCOMPARE(plan->camera(id).visible.poleHeight, 6.5);
    QCOMPARE(stack->count(), steps + 1);
    QVERIFY(plan->footprint(id).nearEdge() > near0);
    auto *item = static_cast<ipcGraphicsItem *>(w->thermalPage()->view()->itemFor(id));
    QVERIFY(std::abs(item->footprint().nearEdge() - plan->footprint(id).nearEdge()) < 1e-9);
    // The sensor, the resolution and the rotation are steps of their own;
    // the thermal camera is never touched.
    const ipcInfo thermalBefore = *thermal;
    fields->sensorBox()->setCurrentText(QStringLiteral("1/1.8''"));
    QCOMPARE(plan->camera(id).visible.sensorWidth, 7.68);
    fields->resolutionBox()->setCurrentText(QStringLiteral("3840 * 2160"));
    QCOMPARE(plan->camera(id).visible.resolutionWidth, 3840);
    fields->rotationBox()->setValue(135);
    QCOMPARE(plan->camera(id).info.horizontalAngle, 135.0);
    QCOMPARE(stack->count(), steps + 4);
    QVERIFY(!EditCameraFieldCommand::differs(*thermal, thermalBefore));

    // Undo comes back into the fields.
    stack->undo();
    stack->undo();
    QCOMPARE(fields->resolutionBox()->currentText(), QStringLiteral("%1 * %2").arg(start.resolutionWidth).arg(start.resolutionHeight));
    stack->undo();
    stack->undo();
    QCOMPARE(fields->heightBox()->value(), start.poleHeight);
    QCOMPARE(plan->camera(id).visible, start);

    // The visible page shows the camera; an undo there shows on the page.
    child<QComboBox>("m_comboType")->setCurrentIndex(0);
    QCOMPARE(w->linkedVisibleCamera(), id);
    QVERIFY(!fields->isVisible());
    child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->setValue(start.focalLength + 2);
    QCOMPARE(plan->camera(id).visible.focalLength, start.focalLength + 2);
    stack->undo();
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->value(), start.focalLength);
    stack->redo();
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->value(), start.focalLength + 2);

    // Back on the plan, the thermal camera made current brings its fields back.
    child<QComboBox>("m_comboType")->setCurrentIndex(1);
    QVERIFY(fields->isVisible());
    plan->showItem(plan->cameraIdOf(thermal));
    QVERIFY(!fields->isVisible());
    QVERIFY(child<QWidget>("m_dSpinBoxIpcHeight")->isVisible());
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->value(), thermal->installHeight);
}

void tst_WidgetUndo::fieldEditsMerge()
{
    const Record camera = addCamera();
    QVERIFY(camera);
    QUndoStack *stack = w->undoStack();
    QCOMPARE(w->thermalPage()->view()->undoStack(), stack);
    const int start = stack->count();
    auto *height = child<QDoubleSpinBox>("m_dSpinBoxIpcHeight");
    auto *pitch = child<QDoubleSpinBox>("m_spinBoxPitchAngle");
    const double height0 = camera->installHeight;
    const double pitch0 = camera->pitchAngle;

    // Typed digit by digit, then stepped: one step for the height.
    typeInto(height, QStringLiteral("7.5"));
    height->stepUp();
    QCOMPARE(camera->installHeight, 7.6);
    QCOMPARE(stack->count(), start + 1);
    // Another field is a step of its own, and the height after it too.
    typeInto(pitch, QStringLiteral("25"));
    height->setValue(9);
    QCOMPARE(stack->count(), start + 3);

    stack->undo();
    QCOMPARE(camera->installHeight, 7.6);
    QCOMPARE(height->value(), 7.6);
    stack->undo();
    QCOMPARE(camera->pitchAngle, pitch0);
    QCOMPARE(pitch->value(), pitch0);
    stack->undo();
    QCOMPARE(camera->installHeight, height0);
    QCOMPARE(height->value(), height0);
    QCOMPARE(w->thermalPage()->view()->currentIpcItem()->info(), camera);

    stack->redo();
    stack->redo();
    stack->redo();
    QCOMPARE(camera->installHeight, 9.0);
    QCOMPARE(camera->pitchAngle, 25.0);
    QCOMPARE(height->value(), 9.0);

    // Typed back to where it started, a merged edit is no step at all.
    const int steps = stack->count();
    typeInto(height, QStringLiteral("4"));
    typeInto(height, QStringLiteral("9"));
    QCOMPARE(stack->count(), steps);
}

void tst_WidgetUndo::undoShowsTheEditedCamera()
{
    const Record first = addCamera();
    auto *height = child<QDoubleSpinBox>("m_dSpinBoxIpcHeight");
    height->setValue(12);
    const Record second = addCamera();
    QVERIFY(second != first);
    QCOMPARE(w->thermalPanel()->currentIpc(), second);
    height->setValue(3);
    QCOMPARE(second->installHeight, 3.0);

    // Undoing the second camera's edit, then its adding, then the first
    // camera's edit: each time the panel shows the camera concerned.
    QUndoStack *stack = w->undoStack();
    stack->undo();
    QCOMPARE(second->installHeight, 12.0);
    stack->undo();
    QCOMPARE(w->thermalPanel()->currentIpc(), first);
    QCOMPARE(w->thermalPage()->listModel()->rowCount(), 1);
    stack->undo();
    QCOMPARE(first->installHeight, 2.5);
    QCOMPARE(w->thermalPanel()->currentIpc(), first);
    QCOMPARE(height->value(), 2.5);
}

void tst_WidgetUndo::modeUndoPushesNothing()
{
    const Record camera = addCamera();
    auto *mode = child<QComboBox>("m_comboModel");
    QCOMPARE(camera->mode, 0);
    mode->setCurrentIndex(2);
    QCOMPARE(camera->mode, 2);
    QUndoStack *stack = w->undoStack();
    const int steps = stack->count();

    // Showing the camera again sets the panel's mode box, which must not
    // come back as an edit of its own (that would drop the redo step).
    stack->undo();
    QCOMPARE(camera->mode, 0);
    QCOMPARE(mode->currentIndex(), 0);
    QCOMPARE(w->panelMode(), int(ModeFireDetection));
    QCOMPARE(stack->count(), steps);
    QVERIFY(stack->canRedo());
    stack->redo();
    QCOMPARE(camera->mode, 2);
    QCOMPARE(mode->currentIndex(), 2);
}

void tst_WidgetUndo::undoTouchesOnlyItsFields()
{
    const Record camera = addCamera();
    const QString englishName = camera->name;
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(6);

    // A default name follows the language, whatever the undo stack holds.
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/RUS.xml"));
    QMetaObject::invokeMethod(w->findChild<QObject *>(QStringLiteral("m_menuBar")), "updateLanguage");
    const QString russianName = camera->name;
    QVERIFY(russianName != englishName);

    w->undoStack()->undo();
    QCOMPARE(camera->installHeight, 2.5);
    QCOMPARE(camera->name, russianName);
    w->undoStack()->redo();
    QCOMPARE(camera->installHeight, 6.0);
    QCOMPARE(camera->name, russianName);
}

void tst_WidgetUndo::modelChoiceIsOneStep()
{
    const Record camera = addCamera();
    const ipcInfo before = *camera;
    QUndoStack *stack = w->undoStack();
    const int steps = stack->count();

    w->selectCameraSlot();
    cameraSelectedWidget *picker = w->picker();
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    auto *table = picker->findChild<QTableView *>(QStringLiteral("tableView"));
    QVERIFY(table);
    const QRect cell = table->visualRect(table->model()->index(1, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QVERIFY(camera->model != before.model);
    QVERIFY(camera->focalLength != before.focalLength);
    QCOMPARE(stack->count(), steps + 1);

    // The optics come back together, and the panel shows the model again.
    stack->undo();
    QCOMPARE(camera->model, before.model);
    QCOMPARE(camera->focalLength, before.focalLength);
    QCOMPARE(camera->horizontalFov, before.horizontalFov);
    QCOMPARE(camera->coverageDistance, before.coverageDistance);
    QCOMPARE(child<QLineEdit>("m_lineCamera")->text(), before.model);
    QCOMPARE(stack->count(), steps + 1);
}

void tst_WidgetUndo::keysAndMenu()
{
    QAction *undo = w->undoAction();
    QAction *redo = w->redoAction();
    QCOMPARE(undo->text(), LanguageTable::text(220));
    QCOMPARE(redo->text(), LanguageTable::text(221));
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    // In the title bar's menu, next to each other below the document's
    // commands, with a separator after them.
    QMenu *menu = child<QPushButton>("m_btnQuestion")->menu();
    QVERIFY(menu);
    const QList<QAction *> entries = menu->actions();
    const int at = entries.indexOf(undo);
    QVERIFY(at > 0);
    QVERIFY(entries.at(at - 1)->isSeparator());
    QCOMPARE(entries.mid(at, 2), (QList<QAction *>{ undo, redo }));
    QVERIFY(entries.at(at + 2)->isSeparator());

    const Record camera = addCamera();
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(6);
    QVERIFY(undo->isEnabled());
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->thermalPage()->view()->setFocus();

    QTest::keyClick(w->thermalPage()->view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(camera->installHeight, 2.5);
    QVERIFY(redo->isEnabled());
    QTest::keyClick(w->thermalPage()->view(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(camera->installHeight, 6.0);
    QTest::keyClick(w->thermalPage()->view(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w->thermalPage()->view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(camera->installHeight, 6.0);

    // The menu entry does the same, and the texts follow the language.
    entries.at(at)->trigger();
    QCOMPARE(camera->installHeight, 2.5);
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/RUS.xml"));
    QMetaObject::invokeMethod(w->findChild<QObject *>(QStringLiteral("m_menuBar")), "updateLanguage");
    QCOMPARE(undo->text(), LanguageTable::text(220));
    QVERIFY(undo->text() != redo->text());
}

// A save marks the plan unchanged; undoing past it changes it again, and
// redoing back to it makes it unchanged once more. A plan started anew has
// nothing to undo.
void tst_WidgetUndo::undoAfterSaveIsAChange()
{
    delete w;
    auto *saving = new SavingWidget;
    w = saving;
    w->findChild<ThermalGraphicsView *>()->applyPlanScale(0.05, false);
    w->resize(1280, 720);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    child<QComboBox>("m_comboType")->setCurrentIndex(1);
    QTemporaryDir dir;
    saving->savePath = dir.filePath(QStringLiteral("site.camplan"));

    const Record camera = addCamera();
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(6);
    PlanDocument *document = w->document();
    QVERIFY(document->isModified());
    QVERIFY(w->savePlan());
    QVERIFY(!document->isModified());

    QSignalSpy modified(document, &PlanDocument::modifiedChanged);
    w->undoStack()->undo();
    QCOMPARE(camera->installHeight, 2.5);
    QVERIFY(document->isModified());
    w->undoStack()->redo();
    QVERIFY(!document->isModified());
    QCOMPARE(modified.count(), 2);

    // Undone past the save and edited otherwise: the saved plan is out of
    // reach, whatever is undone or redone.
    w->undoStack()->undo();
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(8);
    QVERIFY(document->isModified());
    w->undoStack()->undo();
    QVERIFY(document->isModified());

    QVERIFY(w->savePlan());
    QVERIFY(w->newPlan());
    QVERIFY(!w->undoStack()->canUndo());
    QVERIFY(!w->undoAction()->isEnabled());
    QVERIFY(w->thermalPage()->view()->items().isEmpty());
}

QTEST_MAIN(tst_WidgetUndo)
#include "tst_widget_undo.moc"
