// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "PlanModel.h"
#include "ThermalGraphicsScene.h"
#include "ThermalGraphicsView.h"
#include "toolWidget.h"
#include "ThermalRangeCalculator.h"
#include "Widget.h"
#include "ThermalPanel.h"
#include "VisiblePanel.h"
#include "cameraSelectedModel.h"
#include "cameraSelectedWidget.h"
#include "colorSettingWidget.h"
#include "customMenuBar.h"
#include "ipcListModel.h"
#include "thermalIPCinstallWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

namespace {

using Record = QSharedPointer<ipcInfo>;

// Path of a language file by its code, as "RUS" gives <source dir>/language/RUS.xml. The directory
// macro must be a string literal to join with the text beside it.
QString languageFile(const char *code)
{
    return QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(QLatin1String(code));
}

// The figures the plan item computes when it is redrawn.
QList<double> coverage(const ipcInfo &info)
{
    // Puts the computed figures into one list so that a single comparison covers them all.
    // expectedCoverage() builds its list here too, which keeps the order the same on both sides.
    return {info.blindDistance,     info.coverageDistance,    info.fireDistance,
            info.targetDistance,    info.detectionDistance,   info.recognitionDistance,
            info.identificationDistance, info.pixelsPerMetre};
}

// Takes the record by value and calculates on that copy. The camera under test stays untouched, so
// comparing the two shows whether the program itself had already recalculated it.
QList<double> expectedCoverage(ipcInfo info)
{
    ThermalRangeCalculator::calculate(info);
    return coverage(info);
}

// The record fields the panel edits, by name, for the table-driven tests.
QVariant field(const ipcInfo &info, const QString &name)
{
    // Each value keeps its own type inside the QVariant, so the expected values in the data tables
    // have to be given as double, int, bool or text to match. A misspelt name ends the program
    // instead of comparing nothing.
    if (name == "pitchAngle") return info.pitchAngle;
    if (name == "horizontalAngle") return info.horizontalAngle;
    if (name == "installHeight") return info.installHeight;
    if (name == "name") return info.name;
    if (name == "firePointWidth") return info.firePointWidth;
    if (name == "firePointHeight") return info.firePointHeight;
    if (name == "targetWidth") return info.targetWidth;
    if (name == "targetHeight") return info.targetHeight;
    if (name == "detectionTarget") return info.detectionTarget;
    if (name == "showDetection") return info.showDetection;
    if (name == "showRecognition") return info.showRecognition;
    if (name == "showIdentification") return info.showIdentification;
    qFatal("unknown field %s", qPrintable(name));
    return {};
}

} // namespace

// Tests how the side panel and the thermal cameras on the plan follow each other. Most tests
// choose a mode, add a camera with the page's button, change something in the panel and read the
// camera's record. Page, panel and test hold the same record through a shared pointer, so an edit
// shows in the test's own variable at once. init() and cleanup() give every data row a window of
// its own.
class tst_WidgetThermal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void thermalStartValues_data();
    void thermalStartValues();
    void addedCameraFromPanel_data();
    void addedCameraFromPanel();
    void selectionLoadsCamera();
    void selectionSwitchesMode();
    void editWritesCamera_data();
    void editWritesCamera();
    void emptyNameRejected();
    void modeIndexWritesMode();
    void visibleModeLeavesCameraAlone();
    void typeRoundTripKeepsMode_data();
    void typeRoundTripKeepsMode();
    void noCameraEditsNothing();
    void pickerChoosesModel();
    void languageSwitch();
    void defaultNameFollowsLanguage();
    void planMarksFollowFactor();

private:
    // Searches the window's children by type and object name and ends the program if there is no
    // match, so callers use the pointer directly.
    template<class T>
    T *child(const char *name) const
    {
        T *found = w->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    void selectThermal(int modelIndex);
    Record addCamera();
    void doubleClickPickerRow(int row);

    Widget *w = nullptr;
};

// Loads English first because default names such as "Camera-1" and the message texts come from the
// table. The plan gets a scale before the window is shown.
void tst_WidgetThermal::init()
{
    LanguageTable::load(languageFile("ENU"));
    QVERIFY(LanguageTable::count() >= 161);
    // A calibrated plan: cameras can be added.
    w = new Widget;
    // A calibrated plan: cameras can be added.
    w->findChild<ThermalGraphicsView *>()->applyPlanScale(0.05, false);
    w->resize(1280, 720);
    w->show();
    // Clicks and visibility checks need the window on screen.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->SetScale(1.0);
    QCoreApplication::processEvents();
}

// Removes the window and proves that nothing of it remains. The picker has no parent widget, so
// Qt's parent ownership does not delete it and the window has to see to that itself.
void tst_WidgetThermal::cleanup()
{
    KXClientMsgPopup::Instance()->ClosePopup();
    // A QPointer turns null when its object is destroyed, which makes the check at the end
    // possible after the window is gone.
    QPointer<cameraSelectedWidget> picker = w->picker();
    delete w;
    w = nullptr;
    // Runs pending deleteLater() calls; without this an object waiting for deletion would still
    // exist when the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(picker.isNull());
}

// Selects the thermal type before the entry of the mode box. Entries 0, 1 and 2 lead to panel
// modes 4, 6 and 5, so the two numberings must not be mixed up.
void tst_WidgetThermal::selectThermal(int modelIndex)
{
    child<QComboBox>("m_comboType")->setCurrentIndex(1);
    child<QComboBox>("m_comboModel")->setCurrentIndex(modelIndex);
    QCoreApplication::processEvents();
}

// Presses the real add button and returns the record the page then has selected. The result can be
// null if nothing was added, so tests that depend on it check it first.
Record tst_WidgetThermal::addCamera()
{
    auto *add = w->thermalPage()->findChild<QPushButton *>(QStringLiteral("m_btnAdd"));
    if (!add)
        qFatal("no add button");
    QTest::mouseClick(add, Qt::LeftButton);
    return w->thermalPage()->currentIpc();
}

// Chooses a catalogue row as a user would. The cell's rectangle is in viewport coordinates, so the
// events go to the viewport rather than the table. The picker must be shown and the row scrolled
// into view, or the point lies outside.
void tst_WidgetThermal::doubleClickPickerRow(int row)
{
    auto *table = w->picker()->findChild<QTableView *>(QStringLiteral("tableView"));
    QVERIFY(table);
    const QRect cell = table->visualRect(table->model()->index(row, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// width and height are the contents of the two shared size boxes: the fire size of 1.0 x 1.0 in
// fire mode, the target size of 0.5 x 1.8 in the other two.
void tst_WidgetThermal::thermalStartValues_data()
{
    QTest::addColumn<int>("modelIndex");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");

    QTest::newRow("fire") << 0 << 4 << 1.0 << 1.0;
    QTest::newRow("D/R/I") << 1 << 6 << 0.5 << 1.8;
    QTest::newRow("sized target") << 2 << 5 << 0.5 << 1.8;
}

// Fills the panel with other values first, then enters a thermal mode and expects every one of
// them to be set back.
void tst_WidgetThermal::thermalStartValues()
{
    QFETCH(int, modelIndex);
    QFETCH(int, mode);
    QFETCH(double, width);
    QFETCH(double, height);

    // Leave values behind that the thermal start must replace.
    child<QDoubleSpinBox>("m_spinBoxPitchAngle")->setValue(30);
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(7);
    child<QDoubleSpinBox>("m_dSpinBoxFirePWidth")->setValue(9);
    child<QDoubleSpinBox>("m_dSpinBoxFirePHeight")->setValue(9);
    child<QComboBox>("m_comboDetectionTarget")->setCurrentIndex(1);
    for (const char *box : {"m_cboxDetection", "m_cboxRecognition", "m_cboxIdentifcation"})
        child<QCheckBox>(box)->setChecked(false);

    // Everything set above has to be replaced by this switch.
    selectThermal(modelIndex);

    QCOMPARE(w->panelMode(), mode);
    // The start values belong to the panel alone, as no camera exists yet.
    QVERIFY(!w->thermalPanel()->currentIpc());
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    QVERIFY(w->thermalPage()->isVisible());
    QCOMPARE(child<QDoubleSpinBox>("m_spinBoxPitchAngle")->value(), 10.0);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->value(), 2.5);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFirePWidth")->value(), width);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFirePHeight")->value(), height);
    QCOMPARE(child<QComboBox>("m_comboDetectionTarget")->currentIndex(), 0);
    for (const char *box : {"m_cboxDetection", "m_cboxRecognition", "m_cboxIdentifcation"})
        QVERIFY2(child<QCheckBox>(box)->isChecked(), box);
    // The hidden optics follow the catalogue model.
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->value(),
             w->thermalPanel()->catalogueCamera().focalLength);
    // Resolution and lens text both come from the first catalogue model, 256*192 with a 3.2 mm
    // lens.
    QCOMPARE(child<QComboBox>("m_comboResolution")->currentText(), QStringLiteral("256 * 192"));
    QCOMPARE(child<QLineEdit>("m_lineCamera")->text(), QStringLiteral("256*192@3.2mm"));
}

// The two size boxes are set to 2.5 and 3.5 in each row. Fire mode puts them into the fire size
// and leaves the target at 0.5 x 1.8; the other modes put them into the target size and leave the
// fire at 1.0 x 1.0.
void tst_WidgetThermal::addedCameraFromPanel_data()
{
    QTest::addColumn<int>("modelIndex");
    QTest::addColumn<QList<double>>("sizes"); // fire w, fire h, target w, target h

    QTest::newRow("fire") << 0 << QList<double>{2.5, 3.5, 0.5, 1.8};
    // The size boxes are hidden in D/R/I but still give the target size.
    QTest::newRow("D/R/I") << 1 << QList<double>{1.0, 1.0, 2.5, 3.5};
    QTest::newRow("sized target") << 2 << QList<double>{1.0, 1.0, 2.5, 3.5};
}

// Every panel value differs from its start value, apart from the two boxes left ticked, so a
// camera built from defaults instead of the panel would fail.
void tst_WidgetThermal::addedCameraFromPanel()
{
    QFETCH(int, modelIndex);
    QFETCH(QList<double>, sizes);

    selectThermal(modelIndex);
    child<QDoubleSpinBox>("m_spinBoxPitchAngle")->setValue(15);
    child<QDoubleSpinBox>("m_spinBoxHorizontalAngle")->setValue(200);
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(4);
    child<QDoubleSpinBox>("m_dSpinBoxFirePWidth")->setValue(2.5);
    child<QDoubleSpinBox>("m_dSpinBoxFirePHeight")->setValue(3.5);
    child<QComboBox>("m_comboDetectionTarget")->setCurrentIndex(1);
    child<QCheckBox>("m_cboxRecognition")->setChecked(false);

    // The spy is set up before the click so that it sees the selection made by adding. Exactly one
    // signal is expected.
    QSignalSpy selected(w->thermalPage(), &thermalIPCinstallWidget::selectedIpcSig);
    const Record camera = addCamera();
    QVERIFY(camera);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(w->thermalPanel()->currentIpc(), camera);

    const ipcInfo &c = *camera;
    QCOMPARE(c.name, QStringLiteral("Camera-1"));
    QCOMPARE(c.number, 1);
    // From here to the resolution the values come from the catalogue model, not from the controls
    // above.
    QCOMPARE(c.pixelSize, 12);
    QCOMPARE(c.model, QStringLiteral("256*192@3.2mm"));
    QCOMPARE(c.focalLength, 3.2);
    QCOMPARE(c.horizontalFov, 56.0);
    QCOMPARE(c.verticalFov, 42.2);
    QCOMPARE(c.specValue, 0.5);
    QCOMPARE(c.resolutionWidth, 256);
    QCOMPARE(c.resolutionHeight, 192);
    QCOMPARE(c.pitchAngle, 15.0);
    QCOMPARE(c.horizontalAngle, 200.0);
    QCOMPARE(c.installHeight, 4.0);
    // The record stores the index of the mode box, 0 to 2, while panelMode() uses its own numbers,
    // as the last check of this test shows.
    QCOMPARE(c.mode, modelIndex);
    QCOMPARE(c.detectionTarget, 1);
    QVERIFY(c.showDetection);
    QVERIFY(!c.showRecognition);
    QVERIFY(c.showIdentification);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE((QList<double>{c.firePointWidth, c.firePointHeight, c.targetWidth, c.targetHeight}),
             sizes);

    // The plan's model supplies the colours of a new camera. The validity check comes first
    // because two unset colours would also compare equal.
    const PlanColors colors = w->findChild<ThermalGraphicsView *>()->planModel()->newCameraColors();
    QVERIFY(colors.target.isValid());
    QCOMPARE(c.targetColor, colors.target);
    QCOMPARE(c.fireColor, colors.fire);
    QCOMPARE(c.detectionColor, colors.detection);
    QCOMPARE(c.recognitionColor, colors.recognition);
    QCOMPARE(c.identificationColor, colors.identification);

    // The panel now shows the new camera, under the name the page gave it.
    QCOMPARE(child<QLineEdit>("m_lineIpcName")->text(), QStringLiteral("Camera-1"));
    QCOMPARE(w->panelMode(), (QList<int>{4, 6, 5}).at(modelIndex));
}

// Switches between two cameras and checks that the panel shows each one's values while both
// records stay as they were.
void tst_WidgetThermal::selectionLoadsCamera()
{
    selectThermal(0);
    const Record first = addCamera();
    // Adding selects the new camera, so the edits that follow go to the second one.
    const Record second = addCamera();
    QVERIFY(first && second && first != second);

    // Give the second camera values that differ in every field from the first.
    child<QDoubleSpinBox>("m_spinBoxPitchAngle")->setValue(25);
    child<QDoubleSpinBox>("m_spinBoxHorizontalAngle")->setValue(90);
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(6);
    child<QDoubleSpinBox>("m_dSpinBoxFirePWidth")->setValue(3);
    child<QDoubleSpinBox>("m_dSpinBoxFirePHeight")->setValue(4);
    child<QComboBox>("m_comboDetectionTarget")->setCurrentIndex(1);
    child<QCheckBox>("m_cboxDetection")->setChecked(false);
    child<QCheckBox>("m_cboxIdentifcation")->setChecked(false);
    QCOMPARE(second->pitchAngle, 25.0);
    QCOMPARE(second->firePointWidth, 3.0);
    QVERIFY(!second->showDetection);
    // These are copies of the records, not more pointers to them. Compared through the shared
    // pointers, a record would only be compared with itself.
    const ipcInfo firstBefore = *first;
    const ipcInfo secondBefore = *second;

    // From here the panel must show the start values again, since the first camera was added
    // before any edit.
    w->thermalPage()->view()->setCurrentIpc(first);
    QCOMPARE(w->thermalPanel()->currentIpc(), first);
    QCOMPARE(child<QDoubleSpinBox>("m_spinBoxPitchAngle")->value(), 10.0);
    QCOMPARE(child<QDoubleSpinBox>("m_spinBoxHorizontalAngle")->value(), 0.0);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->value(), 2.5);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFirePWidth")->value(), 1.0);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFirePHeight")->value(), 1.0);
    QCOMPARE(child<QLineEdit>("m_lineIpcName")->text(), QStringLiteral("Camera-1"));
    QCOMPARE(child<QComboBox>("m_comboDetectionTarget")->currentIndex(), 0);
    QVERIFY(child<QCheckBox>("m_cboxDetection")->isChecked());
    QVERIFY(child<QCheckBox>("m_cboxIdentifcation")->isChecked());

    // Loading one camera into the panel writes into neither of them.
    w->thermalPage()->view()->setCurrentIpc(second);
    QCOMPARE(child<QDoubleSpinBox>("m_spinBoxPitchAngle")->value(), 25.0);
    QCOMPARE(child<QComboBox>("m_comboDetectionTarget")->currentIndex(), 1);
    QVERIFY(!child<QCheckBox>("m_cboxDetection")->isChecked());
    QVERIFY(child<QCheckBox>("m_cboxRecognition")->isChecked());
    QVERIFY(!child<QCheckBox>("m_cboxIdentifcation")->isChecked());
    // Setting a control while loading can look like an edit by the user. If it were taken as one,
    // values of one camera would end up in the other, and one of these fields would differ from
    // its copy.
    for (const char *name : {"pitchAngle", "horizontalAngle", "installHeight", "name",
                             "firePointWidth", "firePointHeight", "detectionTarget",
                             "showDetection", "showRecognition", "showIdentification"}) {
        QCOMPARE(field(*first, name), field(firstBefore, name));
        QCOMPARE(field(*second, name), field(secondBefore, name));
    }

    // A cleared selection only forgets the camera; the panel keeps showing it.
    w->thermalPanel()->selectedIpcSlot(Record());
    QVERIFY(!w->thermalPanel()->currentIpc());
    QCOMPARE(child<QDoubleSpinBox>("m_spinBoxPitchAngle")->value(), 25.0);
}

// Selecting a camera stored in another mode must bring the panel into that mode and not push the
// panel's mode onto the camera.
void tst_WidgetThermal::selectionSwitchesMode()
{
    selectThermal(2);
    child<QDoubleSpinBox>("m_dSpinBoxFirePWidth")->setValue(0.7);
    child<QDoubleSpinBox>("m_dSpinBoxFirePHeight")->setValue(1.2);
    const Record sized = addCamera();
    QCOMPARE(sized->mode, 2);
    QCOMPARE(sized->targetWidth, 0.7);

    // The selection is cleared first; with the camera still selected, the change to fire mode
    // would be written into it.
    w->thermalPanel()->selectedIpcSlot(Record());
    selectThermal(0);
    QCOMPARE(w->panelMode(), 4);
    QSignalSpy refreshed(w->thermalPage()->listModel(), &QAbstractItemModel::dataChanged);
    w->thermalPage()->view()->setCurrentIpc(sized);

    // The panel follows the camera into sized-target mode.
    QCOMPARE(child<QComboBox>("m_comboModel")->currentIndex(), 2);
    QCOMPARE(w->panelMode(), 5);
    QCOMPARE(sized->mode, 2);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFirePWidth")->value(), 0.7);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFirePHeight")->value(), 1.2);
    // The shared size boxes went from the fire size to 0.7 x 1.2 while loading. The camera's own
    // fire size must not pick that up.
    QCOMPARE(sized->firePointWidth, 1.0);
    QVERIFY(refreshed.count() >= 1);
    QVERIFY(!child<QWidget>("m_dSpinBoxFirePWidth")->isHidden());
}

// Each row changes one control and names one field to look at. In most rows that field takes the
// new value. Rows such as "fire size is not the target" look at a field that must stay: the width
// box goes to 2.0 while targetWidth remains 0.5.
void tst_WidgetThermal::editWritesCamera_data()
{
    QTest::addColumn<int>("modelIndex");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("pitch") << 0 << "m_spinBoxPitchAngle" << QVariant(22.5) << "pitchAngle"
                           << QVariant(22.5);
    QTest::newRow("pole height") << 1 << "m_dSpinBoxIpcHeight" << QVariant(6.0)
                                 << "installHeight" << QVariant(6.0);
    QTest::newRow("rotation") << 2 << "m_spinBoxHorizontalAngle" << QVariant(300.0)
                              << "horizontalAngle" << QVariant(300.0);
    QTest::newRow("name") << 0 << "m_lineIpcName" << QVariant("Gate") << "name"
                          << QVariant("Gate");
    QTest::newRow("fire width") << 0 << "m_dSpinBoxFirePWidth" << QVariant(2.0)
                                << "firePointWidth" << QVariant(2.0);
    QTest::newRow("fire height") << 0 << "m_dSpinBoxFirePHeight" << QVariant(3.0)
                                 << "firePointHeight" << QVariant(3.0);
    QTest::newRow("fire size is not the target") << 0 << "m_dSpinBoxFirePWidth" << QVariant(2.0)
                                                 << "targetWidth" << QVariant(0.5);
    QTest::newRow("target width") << 2 << "m_dSpinBoxFirePWidth" << QVariant(2.0)
                                  << "targetWidth" << QVariant(2.0);
    QTest::newRow("target height") << 2 << "m_dSpinBoxFirePHeight" << QVariant(3.0)
                                   << "targetHeight" << QVariant(3.0);
    QTest::newRow("target size is not the fire") << 2 << "m_dSpinBoxFirePHeight"
                                                 << QVariant(3.0) << "firePointHeight"
                                                 << QVariant(1.0);
    // The box sets the target size of a new camera in this mode, but an edit of it does not change
    // the target of a camera already placed.
    QTest::newRow("D/R/I keeps its target") << 1 << "m_dSpinBoxFirePWidth" << QVariant(2.0)
                                            << "targetWidth" << QVariant(0.5);
    QTest::newRow("detection target") << 1 << "m_comboDetectionTarget" << QVariant(1)
                                      << "detectionTarget" << QVariant(1);
    QTest::newRow("detection band") << 1 << "m_cboxDetection" << QVariant(false)
                                    << "showDetection" << QVariant(false);
    QTest::newRow("recognition band") << 1 << "m_cboxRecognition" << QVariant(false)
                                      << "showRecognition" << QVariant(false);
    QTest::newRow("identification band") << 1 << "m_cboxIdentifcation" << QVariant(false)
                                         << "showIdentification" << QVariant(false);
}

// Works one control the way its type asks for, then checks the field, the undo stack, the list row
// and the calculated figures.
void tst_WidgetThermal::editWritesCamera()
{
    QFETCH(int, modelIndex);
    QFETCH(QString, control);
    QFETCH(QVariant, value);
    QFETCH(QString, fieldName);
    QFETCH(QVariant, expected);

    selectThermal(modelIndex);
    const Record camera = addCamera();
    QVERIFY(camera);
    QSignalSpy refreshed(w->thermalPage()->listModel(), &QAbstractItemModel::dataChanged);
    const QList<double> before = coverage(*camera);
    const QVariant oldValue = field(*camera, fieldName);
    // Taken after the camera was added, so a step belonging to the adding itself is not counted.
    const int steps = w->undoStack()->count();

    // The control is fetched as a plain QWidget because its type differs between rows; the casts
    // below choose how to operate it.
    QWidget *input = child<QWidget>(qPrintable(control));
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(input)) {
        spin->setValue(value.toDouble());
    } else if (auto *combo = qobject_cast<QComboBox *>(input)) {
        combo->setCurrentIndex(value.toInt());
    } else if (auto *box = qobject_cast<QCheckBox *>(input)) {
        // Clicks 8 pixels from the left at half height, where the tick mark is. The centre of a
        // wide check box may lie beside its text and miss it. The check after it confirms that the
        // click counted.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        QCOMPARE(box->isChecked(), value.toBool());
    } else if (auto *edit = qobject_cast<QLineEdit *>(input)) {
        // Selecting everything makes the typed text replace "Camera-1" instead of adding to it.
        // The Return key then finishes the edit, which is what passes the name on.
        edit->selectAll();
        QTest::keyClicks(edit, value.toString());
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QCOMPARE(field(*camera, fieldName), expected);
    // A change is one undoable step and redraws the row.
    if (expected != oldValue) {
        QVERIFY(refreshed.count() >= 1);
        QCOMPARE(w->undoStack()->count(), steps + 1);
    }
    // The camera was redrawn from its new values, not before they were written.
    QCOMPARE(coverage(*camera), expectedCoverage(*camera));
    // Pitch and height must move the figures. Without this check, figures that never changed would
    // go unnoticed for these rows.
    if (fieldName == "pitchAngle" || fieldName == "installHeight")
        QVERIFY(coverage(*camera) != before);
    // The list shows the number and the name together, so a new name has to reach the row's text
    // as well.
    if (fieldName == "name") {
        QCOMPARE(w->thermalPage()->listModel()->index(0).data().toString(),
                 QStringLiteral("   1. Gate"));
    }
}

// An empty name is refused with a message, and the camera keeps its old one until a real name is
// entered.
void tst_WidgetThermal::emptyNameRejected()
{
    selectThermal(0);
    const Record camera = addCamera();
    auto *edit = child<QLineEdit>("m_lineIpcName");
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();

    edit->clear();
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), LanguageTable::text(126));
    QCOMPARE(camera->name, QStringLiteral("Camera-1"));
    // The box is left empty for the user to fill and is not reset to the old name.
    QCOMPARE(edit->text(), QString());

    // Other edits still reach the camera, without taking the empty name along.
    child<QDoubleSpinBox>("m_dSpinBoxFirePWidth")->setValue(2);
    // The message does not block the panel: this edit is stored while the name box is still empty.
    QCOMPARE(camera->firePointWidth, 2.0);
    QCOMPARE(camera->name, QStringLiteral("Camera-1"));

    // A name again: the complaint goes away by itself.
    QTest::keyClicks(edit, QStringLiteral("North"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(camera->name, QStringLiteral("North"));
    // The accepted name closes the popup without a click by the user.
    QVERIFY(!popup->isVisible());
}

// Changes the mode of a selected camera through the mode box and follows both sizes as the shared
// boxes switch between them.
void tst_WidgetThermal::modeIndexWritesMode()
{
    selectThermal(0);
    const Record camera = addCamera();
    // Written straight into the record, past the panel. When 0.9 and 1.4 appear in the boxes
    // later, they can only have been read from the camera.
    camera->targetWidth = 0.9;
    camera->targetHeight = 1.4;
    QSignalSpy refreshed(w->thermalPage()->listModel(), &QAbstractItemModel::dataChanged);

    auto *mode = child<QComboBox>("m_comboModel");
    mode->setCurrentIndex(2);
    QCOMPARE(camera->mode, 2);
    QCOMPARE(w->panelMode(), 5);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFirePWidth")->value(), 0.9);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFirePHeight")->value(), 1.4);
    // Showing the camera's target size is no edit of its fire size.
    QCOMPARE(camera->firePointWidth, 1.0);
    QVERIFY(refreshed.count() >= 1);
    // The figures must already match the new mode, so the recalculation has to come after the mode
    // is stored.
    QCOMPARE(coverage(*camera), expectedCoverage(*camera));

    mode->setCurrentIndex(1);
    QCOMPARE(camera->mode, 1);
    QCOMPARE(w->panelMode(), 6);
    mode->setCurrentIndex(0);
    QCOMPARE(camera->mode, 0);
    // Back in fire mode the boxes return to the fire size of 1.0, and the target width of 0.9 is
    // still in the record.
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFirePWidth")->value(), 1.0);
    QCOMPARE(camera->targetWidth, 0.9);
}

// The pitch box serves both the diagram and the cameras. In a visible-light mode its edits go to
// the diagram only, although a thermal camera stays selected.
void tst_WidgetThermal::visibleModeLeavesCameraAlone()
{
    selectThermal(0);
    const Record camera = addCamera();
    // Values other than the start values 10 and 0, so a reset that reached the camera would be
    // noticed.
    child<QDoubleSpinBox>("m_spinBoxPitchAngle")->setValue(30);
    child<QDoubleSpinBox>("m_spinBoxHorizontalAngle")->setValue(120);
    QCOMPARE(camera->pitchAngle, 30.0);

    // The visible-light modes reset and edit the panel for the diagram only.
    child<QComboBox>("m_comboType")->setCurrentIndex(0);
    QCOMPARE(w->panelMode(), 1);
    child<QDoubleSpinBox>("m_spinBoxPitchAngle")->setValue(12);
    // The diagram received the 12 while the camera still has its 30, so the edit went to one side
    // only.
    QCOMPARE(w->visiblePanel()->lastSceneParam().pitchAngle, 12.0);
    QCOMPARE(camera->pitchAngle, 30.0);
    QCOMPARE(camera->horizontalAngle, 120.0);
    // The selection outlives the change of type, which is why the panel can show this camera again
    // on the way back.
    QCOMPARE(w->thermalPanel()->currentIpc(), camera);

    // Back in the thermal modes the panel shows the camera as it is.
    child<QComboBox>("m_comboType")->setCurrentIndex(1);
    QCOMPARE(w->panelMode(), 4);
    QCOMPARE(child<QDoubleSpinBox>("m_spinBoxPitchAngle")->value(), 30.0);
    QCOMPARE(child<QDoubleSpinBox>("m_spinBoxHorizontalAngle")->value(), 120.0);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->value(), 2.5);
    QCOMPARE(camera->pitchAngle, 30.0);
}

void tst_WidgetThermal::typeRoundTripKeepsMode_data()
{
    QTest::addColumn<int>("modelIndex");
    QTest::addColumn<int>("panelMode");
    QTest::newRow("fire detection") << 0 << 4;
    QTest::newRow("D/R/I") << 1 << 6;
    QTest::newRow("sized target") << 2 << 5;
}

// Goes from thermal to visible and back with a camera selected. A mode index written into the
// record on the way, such as 0 for a camera placed with 2, would change both its mode and its
// figures.
void tst_WidgetThermal::typeRoundTripKeepsMode()
{
    QFETCH(int, modelIndex);
    QFETCH(int, panelMode);
    selectThermal(modelIndex);
    const Record camera = addCamera();
    QCOMPARE(camera->mode, modelIndex);
    // A copy by value, taken before the switch, to compare the shared record with.
    const ipcInfo before = *camera;

    auto *type = child<QComboBox>("m_comboType");
    type->setCurrentIndex(0);
    type->setCurrentIndex(1);

    // The camera is as it was, and the panel shows it in its own mode.
    QCOMPARE(w->panelMode(), panelMode);
    // The mode box must return to the camera's entry and not stay on the first one.
    QCOMPARE(child<QComboBox>("m_comboModel")->currentIndex(), modelIndex);
    QCOMPARE(w->thermalPanel()->currentIpc(), camera);
    QCOMPARE(camera->mode, before.mode);
    QCOMPARE(camera->firePointWidth, before.firePointWidth);
    QCOMPARE(camera->targetWidth, before.targetWidth);
    QCOMPARE(camera->targetHeight, before.targetHeight);
    // Equal figures show that the camera was not recalculated with another mode or size in
    // between.
    QCOMPARE(coverage(*camera), coverage(before));
    // Its row in the report follows the record.
    QCOMPARE(w->thermalPage()->listModel()->cameras().first()->mode, modelIndex);
}

// After the only camera is removed, the panel still accepts input but has nowhere to write it.
void tst_WidgetThermal::noCameraEditsNothing()
{
    selectThermal(0);
    const Record camera = addCamera();
    // The test's own shared pointer keeps the record alive after the removal, so it can still be
    // inspected for stray writes.
    w->thermalPage()->view()->removeIpc(camera);
    QVERIFY(!w->thermalPanel()->currentIpc());
    const ipcInfo before = *camera;

    child<QDoubleSpinBox>("m_spinBoxPitchAngle")->setValue(40);
    child<QDoubleSpinBox>("m_dSpinBoxFirePWidth")->setValue(5);
    child<QLineEdit>("m_lineIpcName")->setText(QString());
    // setText() does not send editingFinished, so the signal is emitted by hand. With no camera
    // selected, an empty name is no reason for a message.
    emit child<QLineEdit>("m_lineIpcName")->editingFinished();
    QCOMPARE(camera->pitchAngle, before.pitchAngle);
    QCOMPARE(camera->firePointWidth, before.firePointWidth);
    QVERIFY(!KXClientMsgPopup::Instance()->isVisible());
    // The panel keeps the input; it serves as the setting for the next camera.
    QCOMPARE(child<QDoubleSpinBox>("m_spinBoxPitchAngle")->value(), 40.0);
}

// Follows a choice in the model picker in turn through an empty selection, a selected camera, the
// selection of a camera with another model, and undo.
void tst_WidgetThermal::pickerChoosesModel()
{
    selectThermal(0);
    cameraSelectedWidget *picker = w->picker();
    // The picker is a window of its own and is kept hidden, not deleted, between uses; the same
    // pointer is used throughout.
    QVERIFY(!picker->parentWidget());
    QVERIFY(picker->isHidden());
    QTest::mouseClick(child<QPushButton>("m_btnSelectCamera"), Qt::LeftButton);
    QVERIFY(picker->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(picker));

    // Nothing selected: the choice is kept for the next camera.
    doubleClickPickerRow(1);
    QVERIFY(picker->isHidden());
    QCOMPARE(w->thermalPanel()->catalogueCamera().model, QStringLiteral("256*192@7mm"));
    QCOMPARE(child<QLineEdit>("m_lineCamera")->text(), QStringLiteral("256*192@7mm"));
    const Record camera = addCamera();
    QCOMPARE(camera->model, QStringLiteral("256*192@7mm"));
    QCOMPARE(camera->focalLength, 7.0);

    // With a camera selected it takes the optics and keeps everything else.
    child<QDoubleSpinBox>("m_spinBoxPitchAngle")->setValue(20);
    child<QDoubleSpinBox>("m_spinBoxHorizontalAngle")->setValue(45);
    QSignalSpy refreshed(w->thermalPage()->listModel(), &QAbstractItemModel::dataChanged);
    // Opens the picker through the slot this time, since the button was covered above.
    w->selectCameraSlot();
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    doubleClickPickerRow(0);
    QCOMPARE(w->thermalPanel()->catalogueCamera().model, QStringLiteral("256*192@3.2mm"));
    QCOMPARE(child<QLineEdit>("m_lineCamera")->text(), QStringLiteral("256*192@3.2mm"));
    QCOMPARE(camera->model, QStringLiteral("256*192@3.2mm"));
    QCOMPARE(camera->focalLength, 3.2);
    QCOMPARE(camera->horizontalFov, 56.0);
    QCOMPARE(camera->verticalFov, 42.2);
    QCOMPARE(camera->specValue, 0.5);
    QCOMPARE(camera->pixelSize, 12);
    QCOMPARE(camera->pitchAngle, 20.0);
    QCOMPARE(camera->horizontalAngle, 45.0);
    QCOMPARE(camera->name, QStringLiteral("Camera-1"));
    QVERIFY(refreshed.count() >= 1);
    QCOMPARE(coverage(*camera), expectedCoverage(*camera));

    // Selecting a camera of another model makes that model the catalogue choice.
    auto other = Record::create(*camera);
    other->model = QStringLiteral("256*192@7mm");
    other->focalLength = 7.0;
    w->thermalPanel()->selectedIpcSlot(other);
    QCOMPARE(w->thermalPanel()->catalogueCamera().model, QStringLiteral("256*192@7mm"));
    // The picker's current row follows as well, so it opens on the model of the selected camera.
    QCOMPARE(picker->currentCamera().model, QStringLiteral("256*192@7mm"));
    QCOMPARE(child<QLineEdit>("m_lineCamera")->text(), QStringLiteral("256*192@7mm"));

    // A model of another pitch and lens: the camera takes its pitch and its
    // criteria too, and its ranges follow.
    w->thermalPanel()->selectedIpcSlot(camera);
    w->selectCameraSlot();
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    const int generic = picker->tableModel()->rowOf(QStringLiteral("640*512-17um@25mm"));
    // A model that is not in the table must not pass, and a row above 1 is neither of the two used
    // so far.
    QVERIFY(generic > 1);
    auto *table = picker->findChild<QTableView *>(QStringLiteral("tableView"));
    // The row may lie below the visible part, and its rectangle would then be outside the viewport
    // that gets the clicks.
    table->scrollTo(picker->tableModel()->index(generic, 0));
    doubleClickPickerRow(generic);
    QCOMPARE(camera->model, QStringLiteral("640*512-17um@25mm"));
    QCOMPARE(camera->pixelSize, 17);
    QCOMPARE(camera->resolutionWidth, 640);
    QVERIFY(camera->criteria == ThermalCriteria::defaults());
    // Checks the range against a formula worked out separately: the square root of 0.9 is about
    // 0.9487, times 25, divided by 17 and by 8 and multiplied by 1000 gives about 174.39. The 0.9
    // equals the start target's 0.5 times 1.8.
    QVERIFY(std::fabs(camera->recognitionDistance - std::sqrt(0.9) * 25 / 17 / 8 * 1000) < 1e-6);
    // Undone, it is the model it was placed with, criteria and all (models
    // chosen one after another are one step).
    w->undoStack()->undo();
    QCOMPARE(camera->model, QStringLiteral("256*192@7mm"));
    QCOMPARE(camera->pixelSize, 12);
    QVERIFY(camera->criteria == ThermalCriteria::forLens(7.0));
}

// Changes the language while the program runs. The texts must change, while the mode, the
// selection and the camera stay.
void tst_WidgetThermal::languageSwitch()
{
    selectThermal(0);
    const Record camera = addCamera();
    auto *add = w->thermalPage()->findChild<QPushButton *>(QStringLiteral("m_btnAdd"));
    QCOMPARE(add->text(), LanguageTable::text(118));
    // Kept from before the switch. Comparing the header with the table alone would also pass if
    // the second language had never been loaded.
    const QString englishHeader =
        w->picker()->tableModel()->headerData(1, Qt::Horizontal).toString();

    // The old table is released before the new one is loaded. Nothing on screen changes until the
    // signal below tells the window to read its texts again.
    LanguageTable::release();
    LanguageTable::load(languageFile("RUS"));
    emit child<customMenuBar>("m_menuBar")->updateLanguage();

    QCOMPARE(add->text(), LanguageTable::text(118));
    const QString header = w->picker()->tableModel()->headerData(1, Qt::Horizontal).toString();
    QCOMPARE(header, LanguageTable::text(148));
    QVERIFY(header != englishHeader);
    // The mode is applied again to the selected camera, which keeps its values.
    QCOMPARE(w->panelMode(), 4);
    QCOMPARE(w->thermalPanel()->currentIpc(), camera);
    // The camera's default name is a text of the program and follows.
    QCOMPARE(camera->name, QString::fromUtf8("Камера-1"));
    // The name box has to change along with the record; otherwise the next edit in the panel could
    // write the old name back.
    QCOMPARE(child<QLineEdit>("m_lineIpcName")->text(), QString::fromUtf8("Камера-1"));
}

void tst_WidgetThermal::defaultNameFollowsLanguage()
{
    // Started in Russian, switched to English before any camera exists: the
    // name box and the first camera are named in English.
    delete w;
    LanguageTable::load(languageFile("RUS"));
    // Replaces the window made in init(), because the start language only matters while a window
    // is being built. cleanup() deletes this one instead.
    w = new Widget;
    w->findChild<ThermalGraphicsView *>()->applyPlanScale(0.05, false);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto *name = child<QLineEdit>("m_lineIpcName");
    // The box already proposes a name before there is a camera.
    QCOMPARE(name->text(), QString::fromUtf8("Камера-1"));

    LanguageTable::release();
    LanguageTable::load(languageFile("ENU"));
    // Sent while no camera exists, so the proposed name itself has to be translated, and the
    // camera added next takes it over.
    emit child<customMenuBar>("m_menuBar")->updateLanguage();
    selectThermal(0);
    QCOMPARE(name->text(), QStringLiteral("Camera-1"));
    const Record camera = addCamera();
    QCOMPARE(camera->name, QStringLiteral("Camera-1"));
    QCOMPARE(name->text(), QStringLiteral("Camera-1"));

    // A name the user typed stays in every language.
    name->setText(QStringLiteral("North gate"));
    // Finishes the edit by hand, as setText() alone does not. From here on the name counts as the
    // user's and not as a default.
    emit name->editingFinished();
    QCOMPARE(camera->name, QStringLiteral("North gate"));
    LanguageTable::release();
    LanguageTable::load(languageFile("RUS"));
    emit child<customMenuBar>("m_menuBar")->updateLanguage();
    // A name is only translated while it is still the default one; "North gate" must come through
    // the switch to Russian unchanged.
    QCOMPARE(camera->name, QStringLiteral("North gate"));
    QCOMPARE(name->text(), QStringLiteral("North gate"));
}

void tst_WidgetThermal::planMarksFollowFactor()
{
    // The window's factor reaches the plan in its column beside the gap
    // list: its marks, its grid and its floating tool bar grow with it.
    auto *view = w->findChild<ThermalGraphicsView *>();
    // Height and pen width are measured at the factor 1.0 set in init() and serve as the base for
    // the doubled values.
    const int barHeight = view->toolBar()->height();
    const qreal pen = view->planScene()->gridPenWidth();
    w->SetScale(2.0);
    QCoreApplication::processEvents();
    QCOMPARE(view->markScale(), 2.0);
    QCOMPARE(view->planScene()->gridStep(), 2 * ThermalGraphicsScene::GridStep);
    QCOMPARE(view->planScene()->gridPenWidth(), 2 * pen);
    // One pixel of slack allows for rounding when the tool bar's parts are scaled: a bar of 40
    // pixels must reach at least 79.
    QVERIFY2(view->toolBar()->height() >= 2 * barHeight - 1, qPrintable(QString::number(view->toolBar()->height())));
    // Going back shows that the factor is applied to the base sizes and does not add up from one
    // call to the next.
    w->SetScale(1.0);
    QCoreApplication::processEvents();
    QCOMPARE(view->markScale(), 1.0);
    QCOMPARE(view->planScene()->gridStep(), int(ThermalGraphicsScene::GridStep));
}

// Creates the application object and runs the private slots as tests. The generated moc code is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(tst_WidgetThermal)
#include "tst_widget_thermal.moc"
