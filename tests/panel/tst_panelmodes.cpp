// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "PanelMode.h"
#include "VisiblePanel.h"
#include "Widget.h"
#include "customMenuBar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QtTest>

// A mode travels as a test data column below, and Qt can only store a custom type in one once it
// is declared as a meta-type. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(CameraType)
Q_DECLARE_METATYPE(PanelMode)

namespace {

// The raw bytes of a language file from the source tree. A missing file ends the run with
// qFatal(), because QVERIFY returns without a value and cannot be used in a function that has to
// give one back.
QByteArray languageData(const QString &code)
{
    QFile file(QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(code));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no language file %s", qPrintable(code));
    return file.readAll();
}

// English with two entries made to read the same, as a careless translation
// might have them: the panel must still tell the two choices apart.
QByteArray englishWithTwins(int copied, int into)
{
    QString text = QString::fromUtf8(languageData(QStringLiteral("ENU")));
    // The lazy match ends at the nearest closing tag, and the option lets an entry run over
    // several lines.
    const QRegularExpression element(QStringLiteral("<string>(.*?)</string>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    QList<QRegularExpressionMatch> entries;
    // Position in this list serves as the entry number, so it holds only while every entry is a
    // plain element with opening and closing tags. A self-closing one would not match and would
    // shift all later numbers.
    for (auto it = element.globalMatch(text); it.hasNext();)
        entries.append(it.next());
    const QString twin = entries.at(copied).captured(1);
    const QRegularExpressionMatch target = entries.at(into);
    // Replaced by position and not by wording, so another entry with the same text stays as it is.
    // The offsets are still valid because nothing was changed before this.
    text.replace(target.capturedStart(1), target.capturedLength(1), twin);
    return text.toUtf8();
}

} // namespace

// Checks the mapping between selector items and modes on its own first, then through the real
// window, where the test works the selectors and fields as a user would.
class tst_PanelModes : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void selectorOrder();
    void texts_data();
    void texts();
    void languageSwitchKeepsMode_data();
    void languageSwitchKeepsMode();
    void modesKeepTheirInputs();
};

// Runs after each test function and each data row. The window is a local of the test and is
// destroyed by then, so none is left to read from the released table.
void tst_PanelModes::cleanup()
{
    LanguageTable::release();
}

void tst_PanelModes::selectorOrder()
{
    // The thermal selector lists fire, D/R/I, sized target: item index and
    // mode number differ there, and plans store the index.
    QCOMPARE(PanelModes::modesOf(CameraType::Visible),
             (QList<PanelMode>{ModeFaceCapture, ModePlateCapture, ModeGeneral}));
    QCOMPARE(PanelModes::modesOf(CameraType::Thermal),
             (QList<PanelMode>{ModeFireDetection, ModeDetectRecogniseIdentify, ModeSizedTarget}));
    // The lookups must undo each other for every type and mode. For example, item 2 of the thermal
    // selector gives ModeSizedTarget, and that mode gives index 2 and type Thermal back. No
    // language is loaded, so none of this may depend on texts.
    for (CameraType type : PanelModes::cameraTypes()) {
        QCOMPARE(PanelModes::typeAt(PanelModes::indexOf(type)), type);
        const QList<PanelMode> modes = PanelModes::modesOf(type);
        for (int i = 0; i < modes.size(); ++i) {
            QCOMPARE(PanelModes::modeAt(type, i), modes.at(i));
            QCOMPARE(PanelModes::indexOf(modes.at(i)), i);
            QCOMPARE(PanelModes::typeOf(modes.at(i)), type);
            QCOMPARE(PanelModes::isThermal(modes.at(i)), type == CameraType::Thermal);
        }
        // A selector without a choice stands for its first item.
        QCOMPARE(PanelModes::modeAt(type, -1), modes.constFirst());
        // One past the last item, 3 for a list of three modes, falls back to the first item just
        // as -1 does.
        QCOMPARE(PanelModes::modeAt(type, modes.size()), modes.constFirst());
    }
    // The diagram is still computed on the thermal page, as for plates.
    QCOMPARE(PanelModes::sceneModelType(ModeGeneral), 3);
    QCOMPARE(PanelModes::sceneModelType(ModeSizedTarget), 2);
}

// The wording is spelled out instead of looked up, so a changed or shifted entry in a language
// file shows up here. Each list is in selector order, which texts() relies on when it picks items
// by index.
void tst_PanelModes::texts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("typeTexts");
    QTest::addColumn<QStringList>("visibleModes");
    QTest::addColumn<QStringList>("thermalModes");

    QTest::newRow("ENU") << "ENU" << QStringList{"Visible-light calculator", "Site plan"}
                         << QStringList{"Face capture", "Licence plate capture",
                                        "General camera"}
                         << QStringList{"Fire detection", "D/R/I ranges",
                                        "Target of given size"};
    QTest::newRow("RUS") << "RUS"
                         << QStringList{"Расчёт видеокамеры", "План объекта"}
                         << QStringList{"Съёмка лиц", "Съёмка номеров", "Обзорная камера"}
                         << QStringList{"Обнаружение огня", "Дальности D/R/I",
                                        "Цель заданного размера"};
    QTest::newRow("CHS") << "CHS" << QStringList{"可见光摄像机计算", "场地平面图"}
                         << QStringList{"人脸抓拍", "车牌抓拍", "通用摄像机"}
                         << QStringList{"火点检测", "DRI距离", "指定尺寸目标"};
}

void tst_PanelModes::texts()
{
    QFETCH(QString, language);
    QFETCH(QStringList, typeTexts);
    QFETCH(QStringList, visibleModes);
    QFETCH(QStringList, thermalModes);

    LanguageTable::loadData(languageData(language));
    QCOMPARE(PanelModes::typeTexts(), typeTexts);
    QCOMPARE(PanelModes::text(CameraType::Thermal), typeTexts.at(1));
    QCOMPARE(PanelModes::modeTexts(CameraType::Visible), visibleModes);
    QCOMPARE(PanelModes::modeTexts(CameraType::Thermal), thermalModes);
    // The text of a single mode has to agree with its place in the list: plate capture is visible
    // item 1, D/R/I thermal item 1 and the sized target thermal item 2.
    QCOMPARE(PanelModes::text(ModePlateCapture), visibleModes.at(1));
    QCOMPARE(PanelModes::text(ModeSizedTarget), thermalModes.at(2));
    QCOMPARE(PanelModes::text(ModeDetectRecogniseIdentify), thermalModes.at(1));
}

// Edits the fields in one mode, goes away to another mode and to the thermal page, and expects
// each mode's own values on return.
void tst_PanelModes::modesKeepTheirInputs()
{
    LanguageTable::loadData(languageData(QStringLiteral("ENU")));
    Widget w;
    w.resize(1280, 720);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *typeCombo = w.findChild<QComboBox *>(QStringLiteral("m_comboType"));
    auto *modeCombo = w.findChild<QComboBox *>(QStringLiteral("m_comboModel"));
    auto *focal = w.findChild<QDoubleSpinBox *>(QStringLiteral("m_dSpinBoxFocalLength"));
    auto *pitch = w.findChild<QDoubleSpinBox *>(QStringLiteral("m_spinBoxPitchAngle"));
    auto *height = w.findChild<QDoubleSpinBox *>(QStringLiteral("m_dSpinBoxIpcHeight"));
    auto *reset = w.findChild<QAbstractButton *>(QStringLiteral("m_toolBtnReset"));
    // The widgets are found by object name. After a rename this fails cleanly instead of using a
    // null pointer.
    QVERIFY(typeCombo && modeCombo && focal && pitch && height && reset);

    // Type before mode, here and below, because an item index only has meaning within a type: item
    // 0 is face capture on the visible page but fire detection on the thermal one.
    typeCombo->setCurrentIndex(PanelModes::indexOf(CameraType::Visible));
    modeCombo->setCurrentIndex(PanelModes::indexOf(ModeFaceCapture));
    // Read before the first edit, for the comparison after the reset at the end.
    const double defaultFocal = focal->value();
    const double defaultPitch = pitch->value();
    focal->setValue(16);
    pitch->setValue(25);
    height->setValue(3.5);

    // Plate capture has its own values, and keeps them in turn.
    modeCombo->setCurrentIndex(PanelModes::indexOf(ModePlateCapture));
    QCOMPARE(w.panelMode(), int(ModePlateCapture));
    focal->setValue(22);
    // Not edited, only noted, to show later that a field the user left alone also survives the
    // changes of mode.
    const double platePitch = pitch->value();

    // Back to face capture, and through the thermal page: the user's values.
    modeCombo->setCurrentIndex(PanelModes::indexOf(ModeFaceCapture));
    QCOMPARE(focal->value(), 16.0);
    QCOMPARE(pitch->value(), 25.0);
    QCOMPARE(height->value(), 3.5);
    typeCombo->setCurrentIndex(PanelModes::indexOf(CameraType::Thermal));
    QVERIFY(PanelModes::isThermal(PanelMode(w.panelMode())));
    typeCombo->setCurrentIndex(PanelModes::indexOf(CameraType::Visible));
    modeCombo->setCurrentIndex(PanelModes::indexOf(ModeFaceCapture));
    QCOMPARE(w.panelMode(), int(ModeFaceCapture));
    QCOMPARE(focal->value(), 16.0);
    QCOMPARE(pitch->value(), 25.0);
    QCOMPARE(height->value(), 3.5);
    modeCombo->setCurrentIndex(PanelModes::indexOf(ModePlateCapture));
    QCOMPARE(focal->value(), 22.0);
    QCOMPARE(pitch->value(), platePitch);

    // Reset gives the mode's defaults.
    modeCombo->setCurrentIndex(PanelModes::indexOf(ModeFaceCapture));
    QTest::mouseClick(reset, Qt::LeftButton);
    // Compared with what the window showed at the start, so a change of the defaults needs no
    // change here.
    QCOMPARE(focal->value(), defaultFocal);
    QCOMPARE(pitch->value(), defaultPitch);
}

void tst_PanelModes::languageSwitchKeepsMode_data()
{
    QTest::addColumn<PanelMode>("mode");
    for (CameraType type : PanelModes::cameraTypes()) {
        // One row for each mode that PanelModes lists, so a mode added there is covered without
        // touching this test.
        for (PanelMode mode : PanelModes::modesOf(type))
            QTest::addRow("mode %d", int(mode)) << mode;
    }
}

void tst_PanelModes::languageSwitchKeepsMode()
{
    QFETCH(PanelMode, mode);
    const CameraType type = PanelModes::typeOf(mode);

    LanguageTable::loadData(languageData(QStringLiteral("ENU")));
    Widget w;
    w.resize(1280, 720);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *typeCombo = w.findChild<QComboBox *>(QStringLiteral("m_comboType"));
    auto *modeCombo = w.findChild<QComboBox *>(QStringLiteral("m_comboModel"));
    auto *pages = w.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    auto *bar = w.findChild<customMenuBar *>(QStringLiteral("m_menuBar"));
    QVERIFY(typeCombo && modeCombo && pages && bar);
    typeCombo->setCurrentIndex(PanelModes::indexOf(type));
    modeCombo->setCurrentIndex(PanelModes::indexOf(mode));
    QCOMPARE(w.panelMode(), int(mode));

    // Through every language, and through one whose two plate and face
    // texts, and whose D/R/I and sized-target texts, read the same.
    const QList<QByteArray> languages = {
        languageData(QStringLiteral("RUS")), languageData(QStringLiteral("CHS")),
        englishWithTwins(12, 13), englishWithTwins(137, 138), languageData(QStringLiteral("ENU")),
    };
    for (const QByteArray &data : languages) {
        // The new table must be in place before the signal, since the window renews its texts in
        // answer to it.
        LanguageTable::release();
        LanguageTable::loadData(data);
        emit bar->updateLanguage();
        // Lets anything the switch has queued run before the checks.
        QCoreApplication::processEvents();

        QCOMPARE(w.panelMode(), int(mode));
        QCOMPARE(typeCombo->currentIndex(), PanelModes::indexOf(type));
        QCOMPARE(typeCombo->currentText(), PanelModes::text(type));
        // This is where the twin texts matter. With plate capture chosen and both items reading
        // the same, a search by text would stop at item 0, face capture, while the index has to
        // stay 1.
        QCOMPARE(modeCombo->currentIndex(), PanelModes::indexOf(mode));
        QCOMPARE(modeCombo->currentText(), PanelModes::text(mode));
        QCOMPARE(pages->currentIndex(), type == CameraType::Thermal ? 1 : 0);
        // Holds for thermal modes as well: under ModeSizedTarget the visible panel's last record
        // must have model type 2.
        QCOMPARE(w.visiblePanel()->lastSceneParam().modelType, PanelModes::sceneModelType(mode));
    }
    // The popup is one shared instance that outlives this window, so it is closed before the next
    // row starts.
    KXClientMsgPopup::Instance()->ClosePopup();
}

QTEST_MAIN(tst_PanelModes)
#include "tst_panelmodes.moc"
