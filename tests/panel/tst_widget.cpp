// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontSet.h"
#include "KXClientBaseLabel.h"
#include "VisiblePlanTexts.h"
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "Widget.h"
#include "ThermalPanel.h"
#include "VisiblePanel.h"
#include "aboutWidget.h"
#include "customMenuBar.h"
#include "painterWidget.h"
#include "CoverageEngine.h"
#include "CurrentLanguage.h"
#include "DiagramUnits.h"
#include "SceneDiagram.h"
#include "StartupLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Builds the path from the source directory compiled into the test, so the tests need the source
// tree in place when they run: "RUS" gives language/RUS.xml under CAMSITE_SOURCE_DIR.
QString languageFile(const char *code)
{
    return QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(QLatin1String(code));
}

// Every control whose visibility depends on the working mode.
const QStringList &modeDependent()
{
    // These are object names, looked up at run time. modes() walks this list and compares each
    // control with the names its data row expects to see. A control missing here is therefore not
    // checked in any mode, even if a row names it, so a new mode-dependent control has to be added
    // to this list as well as to its rows.
    static const QStringList names = {
        "m_toolBtnReset", "m_labSensorSize", "m_comboSensorSize", "m_labFocalLength",
        "m_dSpinBoxFocalLength", "m_labResolution", "m_comboResolution", "m_labIpcHeightTips",
        "m_labCamera", "m_lineCamera", "m_btnSelectCamera", "m_labIpcName", "m_lineIpcName",
        "m_labIpcHeightTips2", "m_labInstallModel", "m_comboInstallModel", "m_labLanesNum",
        "m_spinBoxLanesNum", "m_labLanesWidth", "m_dSpinBoxLanesWidth", "m_labHorizontAlangle",
        "m_spinBoxHorizontalAngle", "m_labTargetHeight", "m_dSpinBoxTargetHeight",
        "m_labCaptureDistance", "m_dSpinBoxCaptureDistanceValue", "m_labLicensePlateType",
        "m_comboLicensePlateType", "m_labMinPixels", "m_spinBoxMinPixels", "m_labMaxPixels",
        "m_spinBoxMaxPixels", "m_labFirePWidth", "m_dSpinBoxFirePWidth", "m_labFirePHeight",
        "m_dSpinBoxFirePHeight", "m_labDetectionTarget", "m_comboDetectionTarget",
        "m_cboxDetection", "m_cboxRecognition", "m_cboxIdentifcation", "m_labIpcScreenWidth",
        "m_labIpcScreenWidthValue", "m_labL2", "m_labL2Size", "m_labLicensePlate",
        "m_labLicensePlateValue", "m_labVehicle", "m_labVehicleValue", "m_labHumanFace",
        "m_labHumanFaceValue", "m_labHuman", "m_labHumanValue", "m_labL23", "m_labL23Size",
        "m_labW23", "m_labW23Size",
    };
    return names;
}

const QStringList &alwaysShown()
{
    // modes() requires these to be shown in every mode it visits, on both the visible and the
    // thermal pages, so a control that disappears in even one mode belongs in the list above
    // instead.
    static const QStringList names = {"m_labType", "m_comboType", "m_labModel", "m_comboModel",
                                      "m_labPitchAngle", "m_spinBoxPitchAngle",
                                      "m_dSpinBoxIpcHeight", "m_labL1", "m_labL1Size",
                                      "m_btnExport"};
    return names;
}

} // namespace

// Drives the real window through its controls, found by object name, and reads the results from
// the labels and from the last scene parameters the visible panel handed on. Each test function
// and each data row gets a fresh window from init(), but the message popup, the language table,
// currentLanguage and the stored settings are shared by the whole process. A test that changes one
// of those has to leave it fit for the next test.
class tst_Widget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsInFaceCapture();
    void plateCaptureExample();
    void generalCameraExample();
    void noFarEdge();
    void resultRowsFit_data();
    void resultRowsFit();
    void modes_data();
    void modes();
    void pixelLimitSettles_data();
    void pixelLimitSettles();
    void twoClashesSettleOnce();
    void resolutionCapsPixelLimits_data();
    void resolutionCapsPixelLimits();
    void sensorChangeResets();
    void installationMode();
    void languageSwitch_data();
    void languageSwitch();
    void wheelScrollsPanel_data();
    void wheelScrollsPanel();
    void borderDrag_data();
    void borderDrag();
    void errorPopup();
    void errorTextFollowsInputs();
    void popupOverPage_data();
    void popupOverPage();
    void hiddenPanIgnored();
    void resultsFollowInputsUnpainted();
    void earlyStopShowsNoResult();
    void minimumFollowsFactor();
    void closeHidesAbout();
    void opensWhereLeft();
    void visiblePageLegible_data();
    void visiblePageLegible();

private:
    template<class T>
    T *child(const char *name) const
    {
        // A missing child ends the whole run through qFatal, because QVERIFY returns without a
        // value and so cannot be used in a function that has to return a pointer. The type counts
        // as well as the name: asking for a QSpinBox finds nothing if the control is a
        // QDoubleSpinBox.
        T *found = w->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    QString text(const char *label) const { return child<KXClientBaseLabel>(label)->Text(); }
    void selectMode(int typeIndex, int modelIndex);
    // Uses repaint(), not update(), so the painting is done when the call returns and the checks
    // after it need no event loop.
    void repaintDiagram() { child<painterWidget>("m_painterWidget")->repaint(); }

    // Made in init() and deleted in cleanup(). A test that replaces the window must leave here
    // either a live window or null, since cleanup() deletes whatever it finds.
    Widget *w = nullptr;
};

// Loads English before building the window, so that the controls are filled from the table as they
// are made. The expected strings in the tests, such as "10.22 m", rely on that language.
void tst_Widget::init()
{
    LanguageTable::load(languageFile("ENU"));
    QVERIFY(LanguageTable::count() >= 161);
    w = new Widget;
    w->resize(1280, 720);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // No DPI watcher in the test: size the window as a 96 DPI screen would.
    w->SetScale(1.0);
    // Lets the layout changes caused by the new size and scale take effect before a test measures
    // anything.
    QCoreApplication::processEvents();
}

// The popup is a single object that outlives the window, so it is closed here; otherwise a message
// from one test would still be up in the next. The last check holds the window to its part of the
// bargain: deleting it must also release the language table that init() loaded, so that the next
// load starts from nothing.
void tst_Widget::cleanup()
{
    KXClientMsgPopup::Instance()->ClosePopup();
    delete w;
    w = nullptr;
    QCOMPARE(LanguageTable::instance(), nullptr);
}

// The type has to be set before the model, because the model list holds different entries for each
// type. The pairs lead to these modes: (0,0), (0,1) and (0,2) to 1, 2 and 3; (1,0), (1,1) and
// (1,2) to 4, 6 and 5. A combo box sends no change signal for the index it already has, so
// selecting the current mode again does nothing.
void tst_Widget::selectMode(int typeIndex, int modelIndex)
{
    child<QComboBox>("m_comboType")->setCurrentIndex(typeIndex);
    child<QComboBox>("m_comboModel")->setCurrentIndex(modelIndex);
    QCoreApplication::processEvents();
}

// Touches no input: everything checked here comes from building the window and from the scale of
// 1.0 set in init(). Other tests start from these values, so a changed default shows up here
// first.
void tst_Widget::startsInFaceCapture()
{
    QCOMPARE(mainWindow, w);
    QCOMPARE(w->panelMode(), int(ModeFaceCapture));
    // The plan's name, then the program's.
    QCOMPARE(w->windowTitle(), LanguageTable::text(176) + QStringLiteral(" \u2014 ") + LanguageTable::text(48));
    // The title bar shows the plan's name centred, with nothing hanging in front.
    QCOMPARE(child<QLabel>("m_labTitleStr")->text(), LanguageTable::text(176));
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(w->hasMouseTracking());
    // The design size, as far as the (small, offscreen) screen has room.
    QCOMPARE(w->minimumSize(),
             QSize(1280, 720).boundedTo(w->screen()->availableGeometry().size()));

    auto *sensor = child<QComboBox>("m_comboSensorSize");
    const QStringList formats = {"1/1.8''", "1/2.7''", "1/2.8''", "1/3''"};
    QStringList items;
    for (int i = 0; i < sensor->count(); ++i)
        items << sensor->itemText(i);
    QCOMPARE(items, formats);
    QCOMPARE(sensor->currentText(), QStringLiteral("1/3''"));

    // The reset values, as the user sees them after start-up.
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->value(), 12.0);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->value(), 2.5);
    QCOMPARE(child<QSpinBox>("m_spinBoxMinPixels")->minimum(), 0);
    // The starting resolution is 1728 pixels high, yet the limit stops at 1080. The pixel limits
    // are capped at the picture height or 1080, whichever is smaller; resolutionCapsPixelLimits()
    // covers both cases.
    QCOMPARE(child<QSpinBox>("m_spinBoxMaxPixels")->maximum(), 1080);
    QCOMPARE(child<QComboBox>("m_comboResolution")->currentText(), QStringLiteral("3072 * 1728"));
    QCOMPARE(child<QLineEdit>("m_lineIpcName")->text(), LanguageTable::text(121) + "-1");
    // The pan can be edited in the visible modes only with the side installation of plate capture,
    // and on the thermal page; see installationMode() and modes().
    QVERIFY(!child<QDoubleSpinBox>("m_spinBoxHorizontalAngle")->isEnabled());

    // For the visible modes the model type passed to the diagram is the same number as the panel
    // mode, here 1 for face capture.
    QCOMPARE(w->visiblePanel()->lastSceneParam().modelType, 1);
    QCOMPARE(w->visiblePanel()->lastSceneParam().focalLength, 12.0);
    QCOMPARE(w->visiblePanel()->lastSceneParam().sensorWidth, 5.088);
    QCOMPARE(w->visiblePanel()->lastSceneParam().resolutionWidth, 3072);
    QCOMPARE(w->visiblePanel()->lastSceneParam().resolutionHeight, 1728);

    // The scale protocol reaches into the panel and the title bar.
    QCOMPARE(child<QWidget>("m_menuBar")->height(), 40);
    // These sizes hold at scale 1.0 only.
    QCOMPARE(child<QScrollArea>("scrollArea")->width(), 330);
    QCOMPARE(child<QWidget>("m_dSpinBoxFocalLength")->size(), QSize(305, 35));
    QCOMPARE(child<QWidget>("m_labIpcHeightTips")->height(), 60);
}

// A worked example with fixed figures. The pitch and the plate type are left at their defaults, 10
// degrees and the first entry, and are checked so that a changed default is not mistaken for a
// change in the calculation.
void tst_Widget::plateCaptureExample()
{
    selectMode(0, 1);
    QCOMPARE(w->panelMode(), int(ModePlateCapture));
    // The sensor change resets the panel, so it comes first.
    child<QComboBox>("m_comboSensorSize")->setCurrentText("1/2.8''");
    child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->setValue(10);
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(3.5);
    child<QComboBox>("m_comboResolution")->setCurrentText("1920 * 1080");
    child<QSpinBox>("m_spinBoxMinPixels")->setValue(120);
    child<QSpinBox>("m_spinBoxMaxPixels")->setValue(320);
    QCOMPARE(child<QDoubleSpinBox>("m_spinBoxPitchAngle")->value(), 10.0);
    QCOMPARE(child<QComboBox>("m_comboLicensePlateType")->currentText(), LanguageTable::text(29));
    repaintDiagram();

    QCOMPARE(w->visiblePanel()->lastSceneParam().plateType, 1);
    QCOMPARE(w->visiblePanel()->lastSceneParam().resolutionWidth, 1920);
    // The far figures fit a plate 0.52 m wide: 120 of 1920 pixels across 8.32 m. At the upper
    // limit of 320 pixels the same plate would need a view only 3.12 m wide, but the nearest view
    // is 5.94 m wide. So the range is cut at the near edge of the view, which is why L1 and the
    // start of L23 are both 10.22 m, and message 53 comes up.
    QCOMPARE(text("m_labL23Size"), QStringLiteral("10.22 – 14.56 m"));
    QCOMPARE(text("m_labW23Size"), QStringLiteral("5.94 – 8.32 m"));
    QCOMPARE(text("m_labL1Size"), QStringLiteral("10.22 m"));

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), LanguageTable::text(53));
    // Zero seconds means that the message does not close by itself; it stays until the inputs no
    // longer call for it.
    QCOMPARE(popup->AutoCloseSeconds(), 0);

    // Moving the range inside the view clears the message.
    child<QSpinBox>("m_spinBoxMaxPixels")->setValue(160);
    repaintDiagram();
    QTRY_VERIFY(!popup->isVisible());
}

// Only the resolution is changed, so the figures rest on the defaults: height 2.5 m, pitch 10
// degrees, focal length 12 and a sensor 5.088 wide. A change to one of these defaults changes the
// expected strings below.
void tst_Widget::generalCameraExample()
{
    selectMode(0, 2);
    QCOMPARE(w->panelMode(), int(ModeGeneral));
    child<QComboBox>("m_comboResolution")->setCurrentText("1920 * 1080");
    repaintDiagram();

    QCOMPARE(w->visiblePanel()->lastSceneParam().modelType, 3);
    QCOMPARE(w->visiblePanel()->lastSceneParam().captureDistance, 40.0);
    // The edges can be checked by hand. At 16:9 the sensor is 2.862 high, so half the vertical
    // view is atan(1.431 / 12), about 6.8 degrees. The near edge is 2.5 / tan(16.8°) = 8.28 m and
    // the far edge 2.5 / tan(3.2°) = 44.72 m.
    QCOMPARE(text("m_labL1Size"), QStringLiteral("8.28 m"));
    QCOMPARE(text("m_labL2Size"), QStringLiteral("44.72 m"));
    // The width grows with the distance by 5.088 / 12 = 0.424: 8.28 m gives 3.51 m and 44.72 m
    // gives 18.96 m.
    QCOMPARE(text("m_labIpcScreenWidthValue"), QStringLiteral("3.51 – 18.96 m"));
    QCOMPARE(text("m_labLicensePlateValue"), QStringLiteral("52 – 274 px"));
    QCOMPARE(text("m_labVehicleValue"), QStringLiteral("180 – 948 px"));
    QCOMPARE(text("m_labHumanFaceValue"), QStringLiteral("20 – 108 px"));
    QCOMPARE(text("m_labHumanValue"), QStringLiteral("50 – 864 px"));
    QVERIFY(!KXClientMsgPopup::Instance()->isVisible());
}

void tst_Widget::noFarEdge()
{
    // Feeds the labels directly, without the calculation. The order of the arguments is easy to
    // get wrong: L1, the near screen width, then the near distance and width of the capture range,
    // its far distance and width, and last L2 and the far screen width. The distinct numbers 1.5
    // to 6 make a swapped pair show up in the labels.
    w->visiblePanel()->updateRangeValue(1.5, 2.25, 3, 4, 5, 6, -1, -1);
    const QString infinity = LanguageTable::text(41);
    QCOMPARE(text("m_labL2Size"), infinity);
    QCOMPARE(text("m_labIpcScreenWidthValue"), QStringLiteral("2.25 \u2013 ") + infinity + " m");
    QCOMPARE(text("m_labL1Size"), QStringLiteral("1.50 m"));
    QCOMPARE(text("m_labL23Size"), QStringLiteral("3.00 – 5.00 m"));
    QCOMPARE(text("m_labW23Size"), QStringLiteral("4.00 – 6.00 m"));

    // Only exactly -1 marks the missing edge.
    w->visiblePanel()->updateRangeValue(0, 0, 0, 0, 0, 0, -1.004, 7);
    // -1.004 also rounds to -1.00, so this tells a test on the value itself from one that goes by
    // the rounded text or allows a tolerance.
    QCOMPARE(text("m_labL2Size"), QStringLiteral("-1.00 m"));
}

void tst_Widget::resultRowsFit_data()
{
    // An empty figures column keeps the calculated values; otherwise the text replaces all four
    // pixel ranges. captionsWhole says whether every caption still fits uncut beside its value,
    // which is compared only when pinnedFonts() is true.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<bool>("captionsWhole");

    QTest::newRow("English") << "ENU" << QString() << true;
    QTest::newRow("Russian") << "RUS" << QString() << true;
    QTest::newRow("Russian, long figures") << "RUS" << "1234567 – 12345678 px" << false;
}

void tst_Widget::resultRowsFit()
{
    QFETCH(QString, language);
    QFETCH(QString, figures);
    QFETCH(bool, captionsWhole);

    if (language != QLatin1String("ENU")) {
        // The table loaded by init() is released before the other one is loaded, and the signal
        // then makes the window read its texts again. Loading alone would leave the old words on
        // the controls.
        LanguageTable::release();
        LanguageTable::load(languageFile(language.toLatin1().constData()));
        emit child<customMenuBar>("m_menuBar")->updateLanguage();
    }
    selectMode(0, 2);
    child<QComboBox>("m_comboResolution")->setCurrentText("1920 * 1080");
    repaintDiagram();
    if (!figures.isEmpty()) {
        // The method is found by name at run time, so the compiler does not notice if it is
        // renamed or its arguments change. All four pixel rows get the same long text, which is
        // the worst case for the width of the panel.
        QMetaObject::invokeMethod(w->visiblePanel(), "showPixelRanges", Q_ARG(QString, figures),
                                  Q_ARG(QString, figures), Q_ARG(QString, figures),
                                  Q_ARG(QString, figures));
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Distances carry the unit as the language writes it.
    if (language == QLatin1String("RUS")) {
        QVERIFY2(text("m_labL1Size").endsWith(QString::fromUtf8(" м")), qPrintable(text("m_labL1Size")));
        QVERIFY2(text("m_labIpcScreenWidthValue").endsWith(QString::fromUtf8(" м")),
                 qPrintable(text("m_labIpcScreenWidthValue")));
    }

    // The panel stays where it belongs, whatever the figures.
    QCOMPARE(w->width(), 1280);
    // The panel ends 10 pixels short of the window edge. QRect::right() is the last column inside
    // the rectangle, hence the extra 1: 1280 - 10 - 1 = 1269. Text that pushed the panel wider
    // would move this edge or stretch the window.
    const QRect panel = child<QWidget>("scrollArea")->geometry();
    QCOMPARE(panel.right(), w->width() - 10 - 1);

    const char *values[] = {"m_labIpcScreenWidthValue", "m_labL2Size", "m_labL1Size",
                            "m_labLicensePlateValue", "m_labVehicleValue",
                            "m_labHumanFaceValue", "m_labHumanValue"};
    for (const char *name : values) {
        auto *label = child<QLabel>(name);
        // Values must never be cut, not even the overlong ones. When a row is too narrow it is the
        // caption that gives way, as checked below.
        QVERIFY2(label->width() >= label->minimumSizeHint().width(), name);
    }
    const char *captions[] = {"m_labIpcScreenWidth", "m_labL2", "m_labL1", "m_labLicensePlate",
                              "m_labVehicle", "m_labHumanFace", "m_labHuman"};
    bool allWhole = true;
    for (const char *name : captions) {
        auto *label = child<QLabel>(name);
        allWhole = allWhole && label->width() >= label->minimumSizeHint().width();
        QCOMPARE(label->toolTip(), label->text());
    }
    // Which captions fit whole depends on the font; that a cut one carries
    // its full text as a tooltip does not.
    if (pinnedFonts())
        QCOMPARE(allWhole, captionsWhole);
}

// Each row gives the two combo indices, the mode they must lead to, the mode-dependent controls
// that must be shown and the text entries of seven labels. Every name in modeDependent() that a
// row leaves out must be hidden, so the lists state what is absent as much as what is present.
void tst_Widget::modes_data()
{
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<int>("modelIndex");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QList<int>>("labelEntries"); // min, max, height tip, pitch, pan, width, height

    const QStringList visibleCommon = {"m_toolBtnReset", "m_labSensorSize", "m_comboSensorSize",
                                       "m_labFocalLength", "m_dSpinBoxFocalLength",
                                       "m_labResolution", "m_comboResolution",
                                       "m_labIpcHeightTips"};
    const QStringList thermalCommon = {"m_labCamera", "m_lineCamera", "m_btnSelectCamera",
                                       "m_labIpcName", "m_lineIpcName", "m_labIpcHeightTips2",
                                       "m_labHorizontAlangle", "m_spinBoxHorizontalAngle"};
    const QStringList pixels = {"m_labMinPixels", "m_spinBoxMinPixels", "m_labMaxPixels",
                                "m_spinBoxMaxPixels"};
    const QStringList rangeResults = {"m_labL23", "m_labL23Size", "m_labW23", "m_labW23Size"};
    const QStringList targetSize = {"m_labFirePWidth", "m_dSpinBoxFirePWidth", "m_labFirePHeight",
                                    "m_dSpinBoxFirePHeight"};

    QTest::newRow("face capture")
        << 0 << 0 << 1
        << visibleCommon + pixels + rangeResults
               + QStringList{"m_labTargetHeight", "m_dSpinBoxTargetHeight"}
        << QList<int>{32, 33, 27, 20, 21, 139, 140};
    QTest::newRow("plate capture")
        << 0 << 1 << 2
        << visibleCommon + pixels + rangeResults
               + QStringList{"m_labInstallModel", "m_comboInstallModel", "m_labLanesNum",
                             "m_spinBoxLanesNum", "m_labLanesWidth", "m_dSpinBoxLanesWidth",
                             "m_labHorizontAlangle", "m_spinBoxHorizontalAngle",
                             "m_labLicensePlateType", "m_comboLicensePlateType"}
        << QList<int>{34, 35, 28, 20, 21, 139, 140};
    // The two pixel-limit labels are hidden in this mode, but their texts are compared all the
    // same, hence 34 and 35 at the head of the list. The other rows without pixel limits do
    // likewise.
    QTest::newRow("general camera")
        << 0 << 2 << 3
        << visibleCommon
               + QStringList{"m_labTargetHeight", "m_dSpinBoxTargetHeight",
                             "m_labCaptureDistance", "m_dSpinBoxCaptureDistanceValue",
                             "m_labLicensePlateType", "m_comboLicensePlateType",
                             "m_labIpcScreenWidth", "m_labIpcScreenWidthValue", "m_labL2",
                             "m_labL2Size", "m_labLicensePlate", "m_labLicensePlateValue",
                             "m_labVehicle", "m_labVehicleValue", "m_labHumanFace",
                             "m_labHumanFaceValue", "m_labHuman", "m_labHumanValue"}
        << QList<int>{34, 35, 28, 20, 21, 139, 140};
    QTest::newRow("fire detection")
        << 1 << 0 << 4 << thermalCommon + targetSize
        << QList<int>{34, 35, 28, 122, 123, 119, 120};
    // The mode numbers do not follow the order of the list: the second thermal model is mode 6 and
    // the third is mode 5.
    QTest::newRow("detection, recognition, identification")
        << 1 << 1 << 6
        << thermalCommon
               + QStringList{"m_labDetectionTarget", "m_comboDetectionTarget", "m_cboxDetection",
                             "m_cboxRecognition", "m_cboxIdentifcation"}
        << QList<int>{34, 35, 28, 122, 123, 139, 140};
    QTest::newRow("sized target")
        << 1 << 2 << 5 << thermalCommon + targetSize
        << QList<int>{34, 35, 28, 122, 123, 139, 140};
}

void tst_Widget::modes()
{
    QFETCH(int, typeIndex);
    QFETCH(int, modelIndex);
    QFETCH(int, mode);
    QFETCH(QStringList, shown);
    QFETCH(QList<int>, labelEntries);

    // Come from another mode of the other type, so every switch really happens.
    selectMode(typeIndex == 0 ? 1 : 0, 1);
    // The detour means that the rows of the visible type arrive from mode 6 and those of the
    // thermal type from mode 2, so both the page and the model list are exchanged before the
    // checks.
    selectMode(typeIndex, modelIndex);
    QCOMPARE(w->panelMode(), mode);
    const bool thermal = mode >= 4;
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), thermal ? 1 : 0);

    for (const QString &name : modeDependent()) {
        QWidget *control = w->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        // isHidden() looks at the control's own flag, not at whether it can be seen at the moment,
        // so a control scrolled out of the panel still counts as shown. The comparison fails both
        // ways: for an expected control that is hidden and for an unexpected one that is not.
        QVERIFY2(control->isHidden() != shown.contains(name), qPrintable(name));
    }
    for (const QString &name : alwaysShown())
        QVERIFY2(!w->findChild<QWidget *>(name)->isHidden(), qPrintable(name));

    const char *labels[] = {"m_labMinPixels", "m_labMaxPixels",      "m_labIpcHeightTips",
                            "m_labPitchAngle", "m_labHorizontAlangle", "m_labFirePWidth",
                            "m_labFirePHeight"};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(text(labels[i]), LanguageTable::text(labelEntries.at(i)));

    auto *pan = child<QDoubleSpinBox>("m_spinBoxHorizontalAngle");
    // Visible cameras turn at most 45 degrees from the road, and the box is locked here because
    // the installation starts at its first entry. Thermal cameras turn all the way round, so 359.9
    // is the last step before 0 comes again.
    QCOMPARE(pan->maximum(), thermal ? 359.9 : 45.0);
    QCOMPARE(pan->isEnabled(), thermal);

    auto *resolution = child<QComboBox>("m_comboResolution");
    QCOMPARE(resolution->count(), thermal ? 1 : 14);
    if (thermal) {
        QCOMPARE(resolution->currentText(), QStringLiteral("256 * 192"));
        // Without a selected camera the thermal inputs start from their defaults.
        QCOMPARE(child<QDoubleSpinBox>("m_spinBoxPitchAngle")->value(), 10.0);
        QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->value(), 2.5);
        // Mode 4 starts with a target of 1 by 1 m, the other two thermal modes with one of 0.5 by
        // 1.8 m.
        QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFirePWidth")->value(), mode == 4 ? 1.0 : 0.5);
        QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFirePHeight")->value(), mode == 4 ? 1.0 : 1.8);
        QVERIFY(child<QCheckBox>("m_cboxDetection")->isChecked());
        QVERIFY(child<QCheckBox>("m_cboxRecognition")->isChecked());
        QVERIFY(child<QCheckBox>("m_cboxIdentifcation")->isChecked());
    } else {
        // Checked for the visible modes only, where the model type of the diagram and the panel
        // mode share their numbers.
        QCOMPARE(w->visiblePanel()->lastSceneParam().modelType, mode);
    }
}

void tst_Widget::pixelLimitSettles_data()
{
    QTest::addColumn<bool>("editMin");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expectedMin");
    QTest::addColumn<int>("expectedMax");

    // What the user typed stays; the other limit moves next to it.
    QTest::newRow("minimum above maximum") << true << 400 << 400 << 401;
    QTest::newRow("maximum below minimum") << false << 100 << 99 << 100;
    // At the ends of the ranges the other limit can only come level.
    QTest::newRow("minimum at the top") << true << 1080 << 1080 << 1080;
    QTest::newRow("maximum at the bottom") << false << 0 << 0 << 0;
}

void tst_Widget::pixelLimitSettles()
{
    QFETCH(bool, editMin);
    QFETCH(int, value);
    QFETCH(int, expectedMin);
    QFETCH(int, expectedMax);

    auto *minBox = child<QSpinBox>("m_spinBoxMinPixels");
    auto *maxBox = child<QSpinBox>("m_spinBoxMaxPixels");
    QCOMPARE(minBox->value(), 120);
    QCOMPARE(maxBox->value(), 320);

    (editMin ? minBox : maxBox)->setValue(value);
    // The clash stays on screen while the user may still be typing.
    QCOMPARE((editMin ? minBox : maxBox)->value(), value);
    // The diagram keeps working with the last valid pair, 120 and 320, while the boxes show a
    // clash. A minimum above the maximum must not reach the calculation, not even for the two
    // seconds before it is settled.
    QCOMPARE(w->visiblePanel()->lastSceneParam().minPixels, 120);
    QCOMPARE(w->visiblePanel()->lastSceneParam().maxPixels, 320);

    QSpinBox *moved = editMin ? maxBox : minBox;
    // The correction comes from a timer of 2000 ms, so the wait allows twice that. With a minimum
    // of 400 the maximum becomes 401; with a maximum of 100 the minimum becomes 99. A minimum of
    // 1080 would need 1081, which the box does not take, so both end at 1080.
    QTRY_COMPARE_WITH_TIMEOUT(moved->value(), editMin ? expectedMax : expectedMin, 4000);
    QCOMPARE(minBox->value(), expectedMin);
    QCOMPARE(maxBox->value(), expectedMax);
    QCOMPARE(w->visiblePanel()->lastSceneParam().minPixels, expectedMin);
    QCOMPARE(w->visiblePanel()->lastSceneParam().maxPixels, expectedMax);
}

// Two clashing edits within one countdown must lead to a single correction. The second edit
// changes which box is kept but does not start the countdown again.
void tst_Widget::twoClashesSettleOnce()
{
    auto *minBox = child<QSpinBox>("m_spinBoxMinPixels");
    auto *maxBox = child<QSpinBox>("m_spinBoxMaxPixels");
    auto *timer = child<QTimer>("pixelLimitTimer");
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 2000);

    minBox->setValue(500);
    QVERIFY(timer->isActive());
    QTest::qWait(1000);
    maxBox->setValue(100);
    // Still the first edit's countdown: a restart would leave about 2 s.
    QVERIFY2(timer->remainingTime() < 1500, qPrintable(QString::number(timer->remainingTime())));

    // The last clash came from the maximum, so the maximum stays and the
    // minimum moves.
    QTRY_COMPARE_WITH_TIMEOUT(minBox->value(), 99, 4000);
    QCOMPARE(maxBox->value(), 100);
    QCOMPARE(w->visiblePanel()->lastSceneParam().minPixels, 99);
    QVERIFY(!timer->isActive());

    // Waits longer than one full interval, so that a second correction, had one been queued, would
    // have changed the values by now.
    QTest::qWait(2200);
    QCOMPARE(minBox->value(), 99);
    QCOMPARE(maxBox->value(), 100);
}

void tst_Widget::resolutionCapsPixelLimits_data()
{
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("height");

    // The cap is the smaller of the picture height and 1080, while the diagram is given the true
    // height: 2160 lines cap the limits at 1080 but are passed on as 2160.
    QTest::newRow("1920 * 1080") << 0 << "1920 * 1080" << 1080 << 1080;
    QTest::newRow("3840 * 2160 capped") << 0 << "3840 * 2160" << 1080 << 2160;
    QTest::newRow("256 * 192") << 0 << "256 * 192" << 192 << 192;
    QTest::newRow("thermal list") << 1 << "256 * 192" << 192 << 192;
}

void tst_Widget::resolutionCapsPixelLimits()
{
    QFETCH(int, typeIndex);
    QFETCH(QString, resolution);
    QFETCH(int, cap);
    QFETCH(int, height);

    selectMode(typeIndex, 0);
    auto *minBox = child<QSpinBox>("m_spinBoxMinPixels");
    auto *maxBox = child<QSpinBox>("m_spinBoxMaxPixels");
    auto *combo = child<QComboBox>("m_comboResolution");
    combo->setCurrentText(resolution);
    // setCurrentText() on a combo box that cannot be edited ignores a text that is not in the
    // list. This check catches that, so the caps below are not compared for the wrong resolution.
    QCOMPARE(combo->currentText(), resolution);
    QCOMPARE(minBox->maximum(), cap);
    QCOMPARE(maxBox->maximum(), cap);
    QVERIFY(maxBox->value() <= cap);
    if (typeIndex == 0) {
        QCOMPARE(minBox->value(), 120);
        // The default maximum of 320 is cut to 192 by the smallest resolution and otherwise stays.
        // The minimum of 120 fits under every cap in the table, so it must not move.
        QCOMPARE(maxBox->value(), std::min(320, cap));
    }
    QCOMPARE(w->visiblePanel()->lastSceneParam().resolutionHeight, height);
}

void tst_Widget::sensorChangeResets()
{
    selectMode(0, 1);
    // Moves the inputs away from their defaults, so that the values checked after the sensor
    // change can only come from the reset. Target height and capture distance are not touched and
    // must simply hold their defaults.
    child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->setValue(55);
    child<QDoubleSpinBox>("m_spinBoxPitchAngle")->setValue(30);
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(7);
    child<QSpinBox>("m_spinBoxLanesNum")->setValue(3);
    child<QDoubleSpinBox>("m_dSpinBoxLanesWidth")->setValue(5);
    child<QComboBox>("m_comboLicensePlateType")->setCurrentIndex(2);
    child<QComboBox>("m_comboResolution")->setCurrentIndex(5);
    child<QSpinBox>("m_spinBoxMaxPixels")->setValue(600);
    child<QSpinBox>("m_spinBoxMinPixels")->setValue(200);

    child<QComboBox>("m_comboSensorSize")->setCurrentText("1/1.8''");

    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->value(), 12.0);
    QCOMPARE(child<QDoubleSpinBox>("m_spinBoxPitchAngle")->value(), 10.0);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->value(), 2.5);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxTargetHeight")->value(), 1.6);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxCaptureDistanceValue")->value(), 40.0);
    QCOMPARE(child<QSpinBox>("m_spinBoxLanesNum")->value(), 1);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxLanesWidth")->value(), 3.75);
    QCOMPARE(child<QComboBox>("m_comboLicensePlateType")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>("m_comboResolution")->currentIndex(), 0);
    QCOMPARE(child<QSpinBox>("m_spinBoxMinPixels")->value(), 120);
    QCOMPARE(child<QSpinBox>("m_spinBoxMaxPixels")->value(), 320);

    // The reset has to reach the diagram and not just the boxes. The plate type passed on is the
    // combo index plus one, so the first entry arrives as 1.
    const sceneParam &p = w->visiblePanel()->lastSceneParam();
    QCOMPARE(p.sensorWidth, 7.68);
    QCOMPARE(p.sensorHeight, 4.32);
    QCOMPARE(p.focalLength, 12.0);
    QCOMPARE(p.poleHeight, 2.5);
    QCOMPARE(p.maxPixels, 320);
    QCOMPARE(p.plateType, 1);
}

void tst_Widget::installationMode()
{
    selectMode(0, 1);
    auto *install = child<QComboBox>("m_comboInstallModel");
    auto *pan = child<QDoubleSpinBox>("m_spinBoxHorizontalAngle");
    QCOMPARE(install->currentIndex(), 0);
    QVERIFY(!pan->isEnabled());
    QVERIFY(!w->visiblePanel()->lastSceneParam().sideMount);
    // Any value other than the default of 12 will do: it shows below that changing the
    // installation also resets the focal length. A test therefore has to choose the installation
    // before it sets the other inputs.
    child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->setValue(30);

    install->setCurrentIndex(1);
    QVERIFY(pan->isEnabled());
    QCOMPARE(pan->value(), 10.0);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->value(), 12.0);
    QVERIFY(w->visiblePanel()->lastSceneParam().sideMount);
    QCOMPARE(w->visiblePanel()->lastSceneParam().horizontalAngle, 10.0);

    pan->setValue(15);
    QCOMPARE(w->visiblePanel()->lastSceneParam().horizontalAngle, 15.0);

    // Going back to the first installation sets the pan to 0 as well as locking it; otherwise the
    // 15 degrees typed for the side position would stay in the calculation with no way to edit
    // them.
    install->setCurrentIndex(0);
    QVERIFY(!pan->isEnabled());
    QCOMPARE(pan->value(), 0.0);
    QVERIFY(!w->visiblePanel()->lastSceneParam().sideMount);
    QCOMPARE(w->visiblePanel()->lastSceneParam().horizontalAngle, 0.0);
}

void tst_Widget::languageSwitch_data()
{
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<int>("modelIndex");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("labelEntries"); // min, max, height tip, pitch, pan

    QTest::newRow("face capture") << 0 << 0 << 1 << QList<int>{32, 33, 27, 20, 21};
    QTest::newRow("plate capture") << 0 << 1 << 2 << QList<int>{34, 35, 28, 20, 21};
    QTest::newRow("sized target") << 1 << 2 << 5 << QList<int>{34, 35, 28, 122, 123};
}

void tst_Widget::languageSwitch()
{
    QFETCH(int, typeIndex);
    QFETCH(int, modelIndex);
    QFETCH(int, mode);
    QFETCH(QList<int>, labelEntries);

    // The thermal page first, as a user looking around would.
    selectMode(1, 0);
    selectMode(typeIndex, modelIndex);
    // Each input gets a value that is not its default, so a language switch that refilled the
    // lists or reset the panel would show. The last resolution is chosen by count because the
    // thermal list has a single entry; there the index stays 0.
    child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->setValue(33);
    child<QComboBox>("m_comboLicensePlateType")->setCurrentIndex(2);
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(6.5);
    child<QComboBox>("m_comboResolution")->setCurrentIndex(
        child<QComboBox>("m_comboResolution")->count() - 1);
    const int resolution = child<QComboBox>("m_comboResolution")->currentIndex();
    const QString englishTitle = w->windowTitle();

    // There and back, then once more.
    for (const char *code : {"RUS", "ENU", "RUS"}) {
        // The old table must be gone before the next is loaded, and the signal comes last because
        // its handlers read from the new table. Ending on Russian lets the title be told from the
        // English one; the way through English shows that texts can be replaced more than once.
        LanguageTable::release();
        LanguageTable::load(languageFile(code));
        emit child<customMenuBar>("m_menuBar")->updateLanguage();
    }

    QVERIFY(w->windowTitle() != englishTitle);
    QVERIFY(w->windowTitle().startsWith(LanguageTable::text(176)));
    QVERIFY(w->windowTitle().endsWith(LanguageTable::text(48)));
    QCOMPARE(w->panelMode(), mode);
    QCOMPARE(child<QComboBox>("m_comboType")->currentIndex(), typeIndex);
    // The second page is the site plan, named for what it holds.
    QCOMPARE(child<QComboBox>("m_comboType")->currentText(),
             LanguageTable::text(typeIndex == 0 ? VisiblePlanTexts::CalculatorPage : VisiblePlanTexts::SitePlanPage));
    QCOMPARE(child<QComboBox>("m_comboModel")->currentIndex(), modelIndex);
    // Text entries of the model names, by type and then by model. They follow the order of the
    // list, not the mode numbers.
    const int modelEntries[2][3] = {{12, 13, 14}, {114, 137, 138}};
    QCOMPARE(child<QComboBox>("m_comboModel")->currentText(),
             LanguageTable::text(modelEntries[typeIndex][modelIndex]));

    const char *labels[] = {"m_labMinPixels", "m_labMaxPixels", "m_labIpcHeightTips",
                            "m_labPitchAngle", "m_labHorizontAlangle"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(text(labels[i]), LanguageTable::text(labelEntries.at(i)));
    QCOMPARE(text("m_labL1"), LanguageTable::text(2));
    QCOMPARE(child<QWidget>("m_labL1")->toolTip(), LanguageTable::text(2));
    QCOMPARE(child<QComboBox>("m_comboLicensePlateType")->itemText(0), LanguageTable::text(29));

    // Only the texts changed: every input stays as the user left it.
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->value(), 33.0);
    QCOMPARE(child<QComboBox>("m_comboLicensePlateType")->currentIndex(), 2);
    QCOMPARE(child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->value(), 6.5);
    QCOMPARE(child<QComboBox>("m_comboResolution")->currentIndex(), resolution);
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), mode < 4 ? 0 : 1);
    if (mode < 4) {
        QCOMPARE(w->visiblePanel()->lastSceneParam().modelType, mode);
        // Index 2 of the plate combo is type 3 in the diagram, so the choice survived the
        // refilling of the list.
        QCOMPARE(w->visiblePanel()->lastSceneParam().plateType, 3);
        QCOMPARE(w->visiblePanel()->lastSceneParam().focalLength, 33.0);
    }
}

void tst_Widget::wheelScrollsPanel_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("double spin box") << "m_dSpinBoxFocalLength";
    QTest::newRow("spin box") << "m_spinBoxMaxPixels";
    QTest::newRow("combo box") << "m_comboResolution";
}

void tst_Widget::wheelScrollsPanel()
{
    QFETCH(QString, control);

    // Plate capture is used because its panel is taller than the window; without a scroll range
    // the test could not tell a scrolled panel from an ignored wheel.
    selectMode(0, 1);
    QWidget *input = w->findChild<QWidget *>(control);
    QVERIFY(input);
    // Reads the value whichever of the three kinds of control the row names. For a combo box the
    // index stands for the value.
    auto valueOf = [input]() -> QVariant {
        if (auto *box = qobject_cast<QDoubleSpinBox *>(input))
            return box->value();
        if (auto *box = qobject_cast<QSpinBox *>(input))
            return box->value();
        return qobject_cast<QComboBox *>(input)->currentIndex();
    };
    const QVariant before = valueOf();
    QScrollBar *bar = child<QScrollArea>("scrollArea")->verticalScrollBar();
    QVERIFY2(bar->maximum() > 0, "the plate-capture panel must not fit into 720 pixels");
    bar->setValue(0);

    const QPoint centre = input->rect().center();
    // One notch of the wheel towards the user, which would lower a spin box or move a combo box to
    // its next entry. An input that ignores the event lets Qt pass it on to its parents, and so to
    // the scroll area.
    QWheelEvent wheel(centre, input->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(input, &wheel);

    QCOMPARE(valueOf(), before);
    QVERIFY(bar->value() > 0);
}

void tst_Widget::borderDrag_data()
{
    QTest::addColumn<QPoint>("press"); // from the bottom-right corner
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<QSize>("growth");

    // Press points count from the bottom-right corner of a 1280 x 720 window, so (-5, -360) is
    // (1275, 360), halfway down the right edge. A move of 3 pixels is too short to count as a
    // drag, while one of 6 makes the window grow by the full 6, not just by the part beyond the
    // threshold.
    QTest::newRow("right edge 3 px") << QPoint(-5, -360) << QPoint(3, 0) << QSize(0, 0);
    QTest::newRow("right edge 6 px") << QPoint(-5, -360) << QPoint(6, 0) << QSize(6, 0);
    QTest::newRow("bottom edge 8 px") << QPoint(-640, -5) << QPoint(0, 8) << QSize(0, 8);
    QTest::newRow("corner 7 px") << QPoint(-5, -5) << QPoint(7, 7) << QSize(7, 7);
    // Shrinking is stopped by the minimum size, which the test sets to the current size. The top
    // edge in the next row does not resize at all, so that drag leaves the size alone too.
    QTest::newRow("corner inwards") << QPoint(-5, -5) << QPoint(-20, -20) << QSize(0, 0);
    QTest::newRow("top edge") << QPoint(-640, -715) << QPoint(0, -30) << QSize(0, 0);
}

void tst_Widget::borderDrag()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, move);
    QFETCH(QSize, growth);

    const QSize before = w->size();
    QCOMPARE(before, QSize(1280, 720));
    // The window cannot be dragged smaller than its design size.
    w->setMinimumSize(before);
    const QPoint start = QPoint(before.width(), before.height()) + press;
    const QPoint end = start + move;

    // The three events are made by hand and sent straight to the window, each with a local and a
    // global position, so the result depends neither on the real pointer nor on the platform. The
    // move carries the left button as held, though no button caused it.
    QMouseEvent down(QEvent::MouseButtonPress, start, w->mapToGlobal(start), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent drag(QEvent::MouseMove, end, w->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &drag);
    QMouseEvent up(QEvent::MouseButtonRelease, end, w->mapToGlobal(end), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);

    QCOMPARE(w->size(), before + growth);
    // A resize cursor set during the drag has to be taken back on release, since an override
    // cursor applies to the whole application.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Widget::errorPopup()
{
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->ClosePopup();

    w->showError(QStringLiteral("first"));
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), QStringLiteral("first"));
    QCOMPARE(popup->AutoCloseSeconds(), 0);
    QVERIFY(!popup->IsCountingDown());

    // A message already up takes the new text where it is, without
    // sliding in again.
    QTRY_VERIFY(!popup->IsSliding());
    // Taken only once the popup has stopped sliding, as a position read on the way would differ
    // from the later one for no good reason.
    const QPoint restingAt = popup->pos();
    w->showError(QStringLiteral("second"));
    QCOMPARE(popup->Msg(), QStringLiteral("second"));
    QCOMPARE(popup->TextLabel()->Text(), QStringLiteral("second"));
    QVERIFY(popup->isVisible());
    QVERIFY(!popup->IsSliding());
    QCOMPARE(popup->pos().x(), restingAt.x());

    // An empty text is the way to say that nothing is wrong any more: it closes the popup.
    w->showError(QString());
    QVERIFY(!popup->isVisible());

    // The export result must not be pushed aside by a geometry message.
    w->setExportPopupShown(true);
    w->showError(QStringLiteral("third"));
    QVERIFY(!popup->isVisible());
    // Clearing the error must leave the export flag as it is. Only closing the popup resets it, as
    // the steps below show, and from then on error messages get through again.
    w->showError(QString());
    QVERIFY(w->exportPopupShown());
    popup->SetMsg(QStringLiteral("export"));
    popup->ShowPopup();
    popup->ClosePopup();
    QVERIFY(!w->exportPopupShown());
    w->showError(QStringLiteral("fourth"));
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), QStringLiteral("fourth"));
}

void tst_Widget::errorTextFollowsInputs()
{
    // Plate capture with the range cut to the view (53), then a pan so wide
    // that the view reaches the road's direction (52): the popup has to say
    // the second thing, not keep advice for the first.
    selectMode(0, 1);
    // Installation and sensor come first because changing either puts the other inputs back to
    // their defaults. Set later, they would undo the focal length and height that lead to message
    // 53.
    child<QComboBox>("m_comboInstallModel")->setCurrentIndex(1);
    child<QComboBox>("m_comboSensorSize")->setCurrentText("1/2.8''");
    child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->setValue(10);
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(3.5);
    child<QComboBox>("m_comboResolution")->setCurrentText("1920 * 1080");
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), LanguageTable::text(53));
    QTRY_VERIFY(!popup->IsSliding());

    child<QDoubleSpinBox>("m_spinBoxHorizontalAngle")->setValue(45);
    child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->setValue(2.7);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), LanguageTable::text(52));
    QCOMPARE(popup->TextLabel()->Text(), LanguageTable::text(52));
    QVERIFY(!popup->IsSliding());

    // The words follow a language switch too.
    LanguageTable::release();
    // The message has to be looked up again by its entry, not kept as a string, or the popup would
    // go on showing English.
    LanguageTable::load(languageFile("RUS"));
    emit child<customMenuBar>("m_menuBar")->updateLanguage();
    QCOMPARE(popup->Msg(), LanguageTable::text(52));

    // A thermal page has nothing to do with the diagram's complaint.
    child<QComboBox>("m_comboType")->setCurrentIndex(1);
    QVERIFY(!popup->isVisible());
}

void tst_Widget::popupOverPage_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("design size") << QSize(1280, 720);
    QTest::newRow("large window") << QSize(1900, 1000);
}

void tst_Widget::popupOverPage()
{
    QFETCH(QSize, window);
    w->resize(window);
    QCoreApplication::processEvents();

    for (int type : {0, 1}) {
        child<QComboBox>("m_comboType")->setCurrentIndex(type);
        QCoreApplication::processEvents();
        w->showError(QStringLiteral("over the page"));
        KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
        QVERIFY(popup->isVisible());
        QTRY_VERIFY(!popup->IsSliding());

        // The popup is a window of its own with its frame in screen coordinates, so the page,
        // panel and button are brought into the same coordinates before they are compared.
        auto globalRect = [](QWidget *widget) {
            return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        };
        const QRect shown = popup->frameGeometry();
        const QRect page = globalRect(child<QWidget>("stackedWidget"));
        const QRect panel = globalRect(child<QWidget>("scrollArea"));
        QVERIFY2(page.contains(shown), qPrintable(QStringLiteral("type %1").arg(type)));
        QVERIFY(!shown.intersects(panel));
        QVERIFY(!shown.intersects(globalRect(child<QWidget>("m_btnExport"))));
        // Takes the message down, so that on the next page the popup is shown and placed anew
        // instead of just changing its text.
        w->showError(QString());
    }
}

void tst_Widget::hiddenPanIgnored()
{
    // Plate capture beside the lanes sets a pan of 10 degrees.
    selectMode(0, 1);
    child<QComboBox>("m_comboInstallModel")->setCurrentIndex(1);
    QCOMPARE(child<QDoubleSpinBox>("m_spinBoxHorizontalAngle")->value(), 10.0);
    QCOMPARE(w->visiblePanel()->lastSceneParam().horizontalAngle, 10.0);

    // The general camera shows no pan field, so no pan enters its figures.
    selectMode(0, 2);
    QVERIFY(child<QWidget>("m_spinBoxHorizontalAngle")->isHidden());
    QCOMPARE(w->visiblePanel()->lastSceneParam().horizontalAngle, 0.0);
    // Calculates the expected distance from the same parameters that were passed on. With the pan
    // already checked to be 0, this shows that the label holds the figure for a camera looking
    // straight ahead.
    sceneParam straight = w->visiblePanel()->lastSceneParam();
    CoverageEngine engine;
    const CoverageResult expected = engine.compute(straight);
    QCOMPARE(text("m_labL1Size"), QString::number(expected.L1, 'f', 2) + " m");

    // Nor does a face-capture camera, even after a direct edit of the box.
    selectMode(0, 0);
    // setValue() works on a box that is hidden or disabled, so the value can change without the
    // user. The mode, not the content of the box, decides whether a pan is passed on.
    child<QDoubleSpinBox>("m_spinBoxHorizontalAngle")->setValue(20);
    QCOMPARE(w->visiblePanel()->lastSceneParam().horizontalAngle, 0.0);

    // A new thermal camera's rotation is its own, not the visible pan.
    selectMode(0, 1);
    child<QComboBox>("m_comboInstallModel")->setCurrentIndex(1);
    selectMode(1, 0);
    QCOMPARE(child<QDoubleSpinBox>("m_spinBoxHorizontalAngle")->value(), 0.0);
    QCOMPARE(w->thermalPanel()->ipcInfoFromPanel().horizontalAngle, 0.0);
}

void tst_Widget::resultsFollowInputsUnpainted()
{
    // A diagram without room is never painted; the labels must still hold
    // the figures of what the panel shows, not of an earlier state.
    auto *diagram = child<painterWidget>("m_painterWidget");
    // With a maximum height of 0 the diagram gets no paint event, so any figure that appears in
    // the labels must have come from the input changes themselves.
    diagram->setMaximumHeight(0);
    QCoreApplication::processEvents();
    selectMode(0, 2);
    child<QDoubleSpinBox>("m_dSpinBoxFocalLength")->setValue(4);
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(6);
    child<QDoubleSpinBox>("m_dSpinBoxCaptureDistanceValue")->setValue(7);

    // The expected figures come from a separate engine fed with the panel's parameters. The test
    // therefore checks that the labels are up to date, not that the formulas are right; the two
    // worked examples above do that.
    CoverageEngine engine;
    const CoverageResult expected = engine.compute(w->visiblePanel()->lastSceneParam());
    QVERIFY(expected.computed);
    QCOMPARE(w->visiblePanel()->lastSceneParam().focalLength, 4.0);
    QCOMPARE(text("m_labL1Size"), QString::number(expected.L1, 'f', 2) + " m");
    QCOMPARE(text("m_labLicensePlateValue"),
             DiagramUnits::pixelRange(expected.plateFar, expected.plateNear));

    // Also while the thermal page is showing (the panel still feeds the
    // diagram there, e.g. the catalogue camera's focal length).
    diagram->setMaximumHeight(QWIDGETSIZE_MAX);
    selectMode(1, 0);
    const CoverageResult thermal = engine.compute(w->visiblePanel()->lastSceneParam());
    // The thermal page may leave the panel with parameters that give no result, and then there is
    // no figure to compare.
    if (thermal.computed)
        QCOMPARE(text("m_labL1Size"), QString::number(thermal.L1, 'f', 2) + " m");
}

void tst_Widget::earlyStopShowsNoResult()
{
    // Face capture, pole 4 m, target 4.5 m: the early checks stop the run.
    child<QToolButton>("m_toolBtnReset")->click();
    child<QDoubleSpinBox>("m_dSpinBoxIpcHeight")->setValue(4.0);
    // Makes sure there was a real figure first, so the dashes below are shown to replace it. The
    // target at 4.5 m is higher than the camera at 4 m, and the results must not keep the numbers
    // of the last valid state. Labels hidden in this mode are cleared too.
    QVERIFY(text("m_labL1Size").contains(QLatin1Char('.')));
    child<QDoubleSpinBox>("m_dSpinBoxTargetHeight")->setValue(4.5);
    for (const char *value : {"m_labL1Size", "m_labL23Size", "m_labW23Size", "m_labL2Size",
                              "m_labIpcScreenWidthValue", "m_labHumanFaceValue"}) {
        QCOMPARE(text(value), QStringLiteral("-"));
    }
    QCOMPARE(KXClientMsgPopup::Instance()->Msg(), LanguageTable::text(51));
}

void tst_Widget::minimumFollowsFactor()
{
    const QSize available = w->screen()->availableGeometry().size();
    for (double factor : {1.0, 1.5, 2.0}) {
        w->SetScale(factor);
        // Factor 1.5 asks for 1920 x 1080 and factor 2 for 2560 x 1440. Where the screen is
        // smaller its free area is the limit, or the window could not be fitted on it.
        const QSize wanted(int(1280 * factor), int(720 * factor));
        QCOMPARE(w->minimumSize(), wanted.boundedTo(available));
        QVERIFY(w->width() >= w->minimumWidth());
        QVERIFY(w->height() >= w->minimumHeight());
    }
    w->SetScale(1.0);
}

void tst_Widget::opensWhereLeft()
{
    // The window comes back where the user left it, as long as that fits
    // the screen; a place that does not is never taken.
    const QRect available = w->screen()->availableGeometry();
    delete w;
    w = nullptr;
    QSettings settings(QString::fromLatin1(StartupLanguage::organisation()),
                       QString::fromLatin1(StartupLanguage::application()));
    // The resize before show() is deliberate: the stored place must win over it, so the window has
    // to take up that place when it is shown and not when it is built.
    auto open = [this]() {
        w = new Widget;
        w->SetScale(1.0);
        w->resize(400, 300);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    };
    settings.setValue(QStringLiteral("windowGeometry"), available);
    settings.setValue(QStringLiteral("windowMaximised"), false);
    settings.sync();
    open();
    QCOMPARE(w->geometry(), available);
    // Closing keeps the place it has then.
    w->close();
    // sync() brings in what the window wrote through its own settings object when it was closed.
    settings.sync();
    QCOMPARE(settings.value(QStringLiteral("windowGeometry")).toRect(), w->geometry());
    delete w;

    for (const QVariant &bad : { QVariant(QRect(available.topLeft(), available.size() * 2)),
                                 QVariant(QRect(available.right() + 100, 0, 1280, 720)),
                                 QVariant(QStringLiteral("1,2,3,4")) }) {
        // The three cases are a window twice the size of the screen, one that lies wholly to the
        // right of it, and a stored value that is not a rectangle at all.
        settings.setValue(QStringLiteral("windowGeometry"), bad);
        settings.sync();
        open();
        QVERIFY2(w->geometry() != bad.toRect(), qPrintable(bad.toString()));
        delete w;
    }
    w = nullptr;
    // The settings outlive the window, so the test entries are removed before the last window is
    // opened; it starts without a stored place.
    settings.remove(QStringLiteral("windowGeometry"));
    settings.remove(QStringLiteral("windowMaximised"));
    // Left for cleanup().
    open();
}

void tst_Widget::closeHidesAbout()
{
    // The about box is a window of its own, so closing the main window does not by itself take it
    // away. Left open, it would keep the program running with no main window.
    emit child<customMenuBar>("m_menuBar")->aboutReq();
    QVERIFY(w->about()->isVisible());
    w->close();
    QVERIFY(!w->about()->isVisible());
    QVERIFY(!w->isVisible());
}

void tst_Widget::visiblePageLegible_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("modelIndex");
    QTest::addColumn<bool>("side");
    for (const char *language : {"ENU", "RUS", "CHS"}) {
        QTest::addRow("%s, face capture", language) << language << 0 << false;
        QTest::addRow("%s, plate capture", language) << language << 1 << false;
        QTest::addRow("%s, plate beside the lanes", language) << language << 1 << true;
        QTest::addRow("%s, general camera", language) << language << 2 << false;
    }
}

// The visible page at 1280 x 720 as a user sees it: every figure with its
// unit in the language in use, a space between them, on the panel and on
// the diagram; the info box whole; the target labels on their plates and
// clear of the border.
void tst_Widget::visiblePageLegible()
{
    QFETCH(QString, language);
    QFETCH(int, modelIndex);
    QFETCH(bool, side);

    LanguageTable::release();
    LanguageTable::load(languageFile(language.toLatin1().constData()));
    // The language code is held apart from the table, so both are changed before the signal makes
    // the window read its texts again.
    currentLanguage = language;
    emit child<customMenuBar>("m_menuBar")->updateLanguage();
    selectMode(0, modelIndex);
    if (side)
        child<QComboBox>("m_comboInstallModel")->setCurrentIndex(1);
    QCoreApplication::processEvents();

    // Takes the units from the texts in use and does not repeat them here: from a text such as "%1
    // m" the part after the first space, and from a pixel range the part after the last space. The
    // check below fails a language whose distance text has no space before the unit.
    const QString metresUnit = LanguageTable::text(DiagramUnits::MetresEntry).section(' ', 1);
    const QString pixelUnit = LanguageTable::text(DiagramUnits::PixelRangeEntry).section(' ', -1);
    QVERIFY(!metresUnit.isEmpty());
    const QRegularExpression glued(QStringLiteral("\\d(m|px|м|пикс|米|像素)"));
    for (const char *name : {"m_labL1Size", "m_labL23Size", "m_labW23Size", "m_labL2Size",
                             "m_labIpcScreenWidthValue"}) {
        if (child<QWidget>(name)->isHidden())
            continue;
        // The infinity mark is written without a unit and would fail here. It does not come up,
        // because the inputs are the defaults, for which the view has a far edge; for the general
        // camera it is at 44.72 m.
        QVERIFY2(text(name).endsWith(QLatin1Char(' ') + metresUnit), qPrintable(text(name)));
        QVERIFY2(!glued.match(text(name)).hasMatch(), qPrintable(text(name)));
    }
    for (const char *name : {"m_labLicensePlateValue", "m_labVehicleValue", "m_labHumanFaceValue",
                             "m_labHumanValue"}) {
        if (child<QWidget>(name)->isHidden())
            continue;
        QVERIFY2(text(name).endsWith(QLatin1Char(' ') + pixelUnit), qPrintable(text(name)));
    }

    painterWidget *diagram = child<painterWidget>("m_painterWidget");
    // grab() paints the diagram, so the texts and labels read after it belong to this very
    // picture.
    const QImage shown = diagram->grab().toImage();
    const QStringList &texts = diagram->diagram().drawnTexts();
    // Every distance and width label names its line and gives its figure,
    // beside the lanes too.
    const QRegularExpression named(QStringLiteral("^[LW][1-4](: |\uFF1A)\\d+\\.\\d\\d %1$")
                                       .arg(QRegularExpression::escape(metresUnit)));
    // Counted so that the loop cannot pass by finding nothing: if no text began with L or W and a
    // digit, no pattern would be tested.
    int figures = 0;
    for (const QString &t : texts) {
        if (t.size() >= 2 && (t.at(0) == 'L' || t.at(0) == 'W') && t.at(1).isDigit()) {
            // A full label looks like "L1: 8.28 m", with either an ordinary or a full-width colon.
            // A line without a far edge ends in the infinity mark instead and has no figure to
            // match.
            QVERIFY2(named.match(t).hasMatch() || t.endsWith(LanguageTable::text(41)), qPrintable(t));
            ++figures;
        }
    }
    QVERIFY(figures >= 3);

    const QRect area = diagram->rect();
    const int margin = 4;
    int targets = 0;
    for (const SceneDiagram::Label &label : diagram->diagram().labels()) {
        if (label.kind == SceneDiagram::InfoBox)
            QVERIFY2(area.contains(label.rect.toAlignedRect()), "info box cut off");
        if (label.kind != SceneDiagram::TargetLabel)
            continue;
        ++targets;
        const QRect r = label.rect.toAlignedRect();
        QVERIFY2(r.left() >= margin && r.top() >= margin && r.right() <= area.right() - margin
                     && r.bottom() <= area.bottom() - margin,
                 "target label flush against the border");
        // A light plate under the text, whatever it lies on.
        const QColor inside = shown.pixelColor(r.left() + 2, r.center().y());
        QVERIFY2(inside.lightness() > 230, qPrintable(inside.name()));
    }
    QVERIFY(targets >= 2);

    // currentLanguage belongs to the process and not to the window, so it is set back to English
    // together with the table. The window made for the next row would otherwise start with an
    // English table and the code of another language.
    LanguageTable::release();
    LanguageTable::load(languageFile("ENU"));
    currentLanguage = QStringLiteral("ENU");
    emit child<customMenuBar>("m_menuBar")->updateLanguage();
}

QTEST_MAIN(tst_Widget)
#include "tst_widget.moc"
