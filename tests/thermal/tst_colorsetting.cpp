// SPDX-License-Identifier: GPL-3.0-or-later
#include "colorSelectedWidget.h"
#include "colorSettingWidget.h"
#include "driColorSelectWidget.h"

#include "KXClientBaseLabel.h"
#include "KXClientIconPushBtn.h"
#include "KXClientToolButton.h"
#include "LanguageTable.h"
#include "ipcInfo.h"

#include <QGuiApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds the path of a language table at run time: "ENU" gives <source dir>/language/ENU.xml.
// CAMSITE_SOURCE_DIR has to be defined as a string literal, because it is joined to the rest of
// the path by literal concatenation.
QString languageFile(const QString &code)
{
    return QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(code);
}

// Border colours are compared as text, so these must match the #aarrggbb form, in lower case and
// with the alpha digits, that KXClientIconPushBtn::Color() returns.
const QString kGrey = QStringLiteral("#ffcccccc");
const QString kBlack = QStringLiteral("#ff000000");

// Finds swatch n by object name and gives null if there is none. findChild searches recursively,
// and each of the three pickers in the D/R/I popup has its own m_btn1 to m_btn15, so pass the
// inner picker rather than the whole popup.
KXClientIconPushBtn *swatch(QWidget *picker, int n)
{
    return picker->findChild<KXClientIconPushBtn *>(QStringLiteral("m_btn%1").arg(n));
}

// Numbers (1..15) of the swatches with a black border.
QList<int> markedSwatches(QWidget *picker)
{
    // Expects all 15 swatches to exist, as the result of swatch() is used without a null check.
    // The result is in ascending order, so it can be compared directly with a list such as {9}. An
    // empty list means that every border is grey.
    QList<int> marked;
    for (int n = 1; n <= 15; ++n) {
        const QString border = swatch(picker, n)->Color(KXClientIconPushBtn::ColorBorder);
        if (border == kBlack)
            marked << n;
        else if (border != kGrey)
            marked << -n; // neither look: shows up as a failure
    }
    return marked;
}

// What a swatch label of the strip shows.
bool labelShows(KXClientBaseLabel *label, const QColor &color)
{
    // Looks for the exact declaration in the style sheet, including the space and the semicolon.
    // QColor(111, 232, 182) is searched for as "background: #ff6fe8b6;", so a label that writes
    // its colour in another notation does not match.
    return label->styleSheet().contains(QStringLiteral("background: %1;").arg(color.name(QColor::HexArgb)));
}

} // namespace

// Tests the colour pickers from the inside out: first the single picker with its 15 swatches, then
// the D/R/I popup that holds three of them, then the settings strip that opens the popups and
// writes picks to the current camera. Widgets are reached by object name, so renaming one in the
// UI breaks these tests. A slot with a _data partner runs once per row. The language table is the
// state that the tests share.
class tst_ColorSetting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void swatchColours_data();
    void swatchColours();
    void clickingMarkedSwatchEmitsAgain();
    void setColorMarksMatchingSwatch_data();
    void setColorMarksMatchingSwatch();
    void titleHiddenUntilSet();

    void driPickerForwardsAndHides_data();
    void driPickerForwardsAndHides();
    void driTitlesFollowLanguage();

    void panelStartsWithInitialColours();
    void stripFollowsFactorBothWays();
    void pickRecolours_data();
    void pickRecolours();
    void selectingCameraAdoptsItsColours();
    void nullCameraChangesNothing();
    void popupsDieWithPanel();
    void popupOpensNearButtonInsidePlan();
    void popupStaysOnScreen_data();
    void popupStaysOnScreen();

    void grabForReview();
};

// Qt Test calls this once before the first test. The table has to be loaded before any widget is
// built, since the title tests compare widget texts with LanguageTable::text().
void tst_ColorSetting::initTestCase()
{
    LanguageTable::load(languageFile(QStringLiteral("ENU")));
}

void tst_ColorSetting::cleanupTestCase()
{
    LanguageTable::release();
}

// One row per swatch, named after its button. The array counts from 0 and the buttons from 1, so
// m_btn9 takes colors[8], which is 129, 211, 245. Other tests refer to swatches by these numbers,
// so a change of order here affects their expected values too.
void tst_ColorSetting::swatchColours_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QColor>("color");
    const QColor colors[] = {
        {227, 103, 119}, {255, 218, 117}, {239, 229, 102}, {185, 154, 128}, {111, 232, 182},
        {107, 182, 151}, {215, 112, 236}, {188, 113, 254}, {129, 211, 245}, {150, 238, 218},
        {212, 242, 183}, {102, 102, 102}, {163, 163, 163}, {194, 194, 194}, {224, 224, 224},
    };
    for (int n = 1; n <= 15; ++n)
        QTest::newRow(qPrintable(QStringLiteral("m_btn%1").arg(n))) << n << colors[n - 1];
}

void tst_ColorSetting::swatchColours()
{
    QFETCH(int, number);
    QFETCH(QColor, color);

    colorSelectedWidget picker;
    // The 24 x 24 size checked below holds for scale 1.0, so the scale is set explicitly.
    picker.SetScale(1.0);
    KXClientIconPushBtn *btn = swatch(&picker, number);
    QVERIFY(btn);
    QCOMPARE(btn->Color(KXClientIconPushBtn::ColorBackground), color.name(QColor::HexArgb));
    QCOMPARE(btn->size(), QSize(24, 24));
    // A new picker has no marked swatch until a colour is clicked or set.
    QCOMPARE(markedSwatches(&picker), QList<int>());

    QSignalSpy spy(&picker, &colorSelectedWidget::colorChanged);
    QTest::mouseClick(btn, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QColor>(), color);
    QCOMPARE(markedSwatches(&picker), QList<int>{number});
    QCOMPARE(picker.selectedColor(), color);
    // The border has to be in the sheet the user sees, not only stored.
    QVERIFY(btn->styleSheet().contains(kBlack));
}

// A click on the swatch that is already marked still counts as a pick. Clicks on 7, 12 and 12 give
// three signals, and the third carries the colour of swatch 12. The mark has moved, so 7 is grey
// again.
void tst_ColorSetting::clickingMarkedSwatchEmitsAgain()
{
    colorSelectedWidget picker;
    QSignalSpy spy(&picker, &colorSelectedWidget::colorChanged);
    swatch(&picker, 7)->click();
    swatch(&picker, 12)->click();
    swatch(&picker, 12)->click();
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).at(0).value<QColor>(), QColor(102, 102, 102));
    QCOMPARE(markedSwatches(&picker), QList<int>{12});
}

void tst_ColorSetting::setColorMarksMatchingSwatch_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QList<int>>("marked");

    QTest::newRow("swatch colour") << QColor(129, 211, 245) << QList<int>{9};
    // Alpha plays no part in the match: 129, 211, 245 with alpha 60 still marks swatch 9.
    QTest::newRow("translucent swatch colour") << QColor(129, 211, 245, 60) << QList<int>{9};
    // QColor's == also compares the colour model, so an HSV colour is unequal to its RGB twin. The
    // row passes only if the picker compares the RGB values.
    QTest::newRow("same colour given as HSV") << QColor(129, 211, 245).toHsv() << QList<int>{9};
    QTest::newRow("not a swatch") << QColor(1, 2, 3) << QList<int>();
    // An invalid QColor must clear the mark without choosing any swatch.
    QTest::newRow("invalid") << QColor() << QList<int>();
}

void tst_ColorSetting::setColorMarksMatchingSwatch()
{
    QFETCH(QColor, color);
    QFETCH(QList<int>, marked);

    colorSelectedWidget picker;
    swatch(&picker, 3)->click(); // something marked before
    // The spy is created after the click on swatch 3, so the signal from that click is not
    // counted. The count of 0 below then shows that setColor() itself is silent, which lets a
    // caller load a colour without it looking like a user's pick.
    QSignalSpy spy(&picker, &colorSelectedWidget::colorChanged);
    picker.setColor(color);
    QCOMPARE(spy.count(), 0);
    // For the rows that expect an empty list, this also shows that the earlier mark on swatch 3
    // was removed.
    QCOMPARE(markedSwatches(&picker), marked);
}

void tst_ColorSetting::titleHiddenUntilSet()
{
    colorSelectedWidget picker;
    auto *title = picker.findChild<KXClientBaseLabel *>(QStringLiteral("m_labTitle"));
    QVERIFY(title);
    // isHidden() reads the label's own hidden state. isVisible() would be no use here, because the
    // picker is never shown and so it would return false both before and after setTitle().
    QVERIFY(title->isHidden());
    QVERIFY(title->Text().isEmpty());
    picker.setTitle(QStringLiteral("Ring"));
    QVERIFY(!title->isHidden());
    QCOMPARE(title->Text(), QStringLiteral("Ring"));
}

// signalIndex is the position of the expected spy in the spies array of the test, so both must
// keep the order D, R, I.
void tst_ColorSetting::driPickerForwardsAndHides_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("signalIndex"); // 0 D, 1 R, 2 I
    QTest::newRow("D") << QStringLiteral("m_dWidget") << 0;
    QTest::newRow("R") << QStringLiteral("m_rWidget") << 1;
    QTest::newRow("I") << QStringLiteral("m_iWidget") << 2;
}

void tst_ColorSetting::driPickerForwardsAndHides()
{
    QFETCH(QString, picker);
    QFETCH(int, signalIndex);

    driColorSelectWidget dri;
    dri.SetFloating();
    dri.show();
    QVERIFY(dri.isVisible());

    QSignalSpy d(&dri, &driColorSelectWidget::dColorChanged);
    QSignalSpy r(&dri, &driColorSelectWidget::rColorChanged);
    QSignalSpy i(&dri, &driColorSelectWidget::iColorChanged);
    QSignalSpy *spies[] = {&d, &r, &i};
    // Starts as false and is set inside the signal handlers, so it ends up true only if the popup
    // was still visible when its signal went out. Together with the last check this fixes the
    // order: signal first, hide afterwards.
    bool visibleWhenSignalled = false;
    connect(&dri, &driColorSelectWidget::dColorChanged, this, [&] { visibleWhenSignalled = dri.isVisible(); });
    connect(&dri, &driColorSelectWidget::rColorChanged, this, [&] { visibleWhenSignalled = dri.isVisible(); });
    connect(&dri, &driColorSelectWidget::iColorChanged, this, [&] { visibleWhenSignalled = dri.isVisible(); });

    auto *inner = dri.findChild<colorSelectedWidget *>(picker);
    QVERIFY(inner);
    swatch(inner, 8)->click();

    // Exactly one of the three signals may fire. For row "R" the expected counts are 0, 1, 0.
    for (int k = 0; k < 3; ++k)
        QCOMPARE(spies[k]->count(), k == signalIndex ? 1 : 0);
    QCOMPARE(spies[signalIndex]->at(0).at(0).value<QColor>(), QColor(188, 113, 254));
    QVERIFY(visibleWhenSignalled);
    QVERIFY(!dri.isVisible());
}

void tst_ColorSetting::driTitlesFollowLanguage()
{
    driColorSelectWidget dri;
    const char *names[] = {"m_dWidget", "m_rWidget", "m_iWidget"};
    // Every inner picker has a label called m_labTitle, so the picker is looked up first and the
    // label only inside it.
    auto titleOf = [&](int k) {
        return dri.findChild<colorSelectedWidget *>(QString::fromLatin1(names[k]))
            ->findChild<KXClientBaseLabel *>(QStringLiteral("m_labTitle"));
    };
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(titleOf(k)->Text(), LanguageTable::text(145 + k));
        QVERIFY(!titleOf(k)->isHidden());
    }

    // The old table is released before the next one is loaded. Existing titles are expected to
    // change through the explicit retranslateUi() call.
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("RUS")));
    dri.retranslateUi();
    for (int k = 0; k < 3; ++k)
        QCOMPARE(titleOf(k)->Text(), LanguageTable::text(145 + k));
    // Puts ENU back, because the table is shared and later tests expect the one loaded by
    // initTestCase().
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("ENU")));
}

// Without a camera the panel starts with five default colours, and each is also a swatch. The same
// colour must appear in three places: newCameraColors(), the label on the strip and the mark in
// the picker. Target, for example, is 111, 232, 182, which is swatch 5.
void tst_ColorSetting::panelStartsWithInitialColours()
{
    colorSettingWidget panel;
    panel.SetScale(1.0);

    const QColor target(111, 232, 182), fire(227, 103, 119), detection(107, 182, 151),
        recognition(150, 238, 218), identification(212, 242, 183);
    QCOMPARE(panel.newCameraColors().target, target);
    QCOMPARE(panel.newCameraColors().fire, fire);
    QCOMPARE(panel.newCameraColors().detection, detection);
    QCOMPARE(panel.newCameraColors().recognition, recognition);
    QCOMPARE(panel.newCameraColors().identification, identification);

    auto label = [&](const char *name) {
        return panel.findChild<KXClientBaseLabel *>(QString::fromLatin1(name));
    };
    QVERIFY(labelShows(label("m_labVca"), target));
    QVERIFY(labelShows(label("m_labFire"), fire));
    QVERIFY(labelShows(label("m_labD"), detection));
    QVERIFY(labelShows(label("m_labR"), recognition));
    QVERIFY(labelShows(label("m_labI"), identification));

    QCOMPARE(markedSwatches(panel.targetPopup()), QList<int>{5});
    QCOMPARE(markedSwatches(panel.firePopup()), QList<int>{1});
    QCOMPARE(markedSwatches(panel.driPopup()->findChild<colorSelectedWidget *>("m_dWidget")), QList<int>{6});
    QCOMPARE(markedSwatches(panel.driPopup()->findChild<colorSelectedWidget *>("m_rWidget")), QList<int>{10});
    QCOMPARE(markedSwatches(panel.driPopup()->findChild<colorSelectedWidget *>("m_iWidget")), QList<int>{11});

    QCOMPARE(label("m_labVcaStr")->Text(), LanguageTable::text(138));
    QCOMPARE(label("m_labFireStr")->Text(), LanguageTable::text(154));
    QCOMPARE(label("m_labDriStr")->Text(), LanguageTable::text(137));
    QVERIFY(!panel.currentIpc());
}

void tst_ColorSetting::stripFollowsFactorBothWays()
{
    colorSettingWidget panel;
    panel.SetScale(1.0);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The size at scale 1.0 is kept as the reference. The height is then expected to double from
    // 36 to 72, while for the width it is enough that it grows.
    const QSize atOne = panel.size();
    QCOMPARE(atOne.height(), 36);
    panel.SetScale(2.0);
    QCOMPARE(panel.height(), 72);
    QVERIFY(panel.width() > atOne.width());
    // Back on a normal screen the strip must not keep the large width, or
    // its frames stretch.
    panel.SetScale(1.0);
    QCOMPARE(panel.size(), atOne);
    QCoreApplication::sendPostedEvents(); // the layout runs deferred
    auto *frame = panel.findChild<KXClientBaseFrame *>("m_frameVca");
    QCOMPARE(frame->width(), frame->sizeHint().width());
}

namespace {

// The order matters: the values index the names array in pickRecolours_data(), and loops run from
// Target to Identification. A new group has to be added in both places and in groupInfo().
enum Group { Target, Fire, Detection, Recognition, Identification };

// Describes one colour group so that a single test body can serve all five. The two member
// pointers select the matching colour in a camera and in the panel's defaults, and the names are
// string literals, so nothing has to be freed.
struct GroupInfo
{
    const char *button;
    const char *picker; // inside the D/R/I popup; null for the single pickers
    const char *label;
    QColor ipcInfo::*field;
    QColor PlanColors::*defaultColor;
};

// Detection, recognition and identification share the button m_btnDri and differ in the picker
// inside its popup. Identification is handled by the default branch, so any value without a case
// of its own also ends up there.
GroupInfo groupInfo(int group)
{
    switch (group) {
    case Target:
        return {"m_btnVca", nullptr, "m_labVca", &ipcInfo::targetColor,
                &PlanColors::target};
    case Fire:
        return {"m_btnFire", nullptr, "m_labFire", &ipcInfo::fireColor,
                &PlanColors::fire};
    case Detection:
        return {"m_btnDri", "m_dWidget", "m_labD", &ipcInfo::detectionColor,
                &PlanColors::detection};
    case Recognition:
        return {"m_btnDri", "m_rWidget", "m_labR", &ipcInfo::recognitionColor,
                &PlanColors::recognition};
    default:
        return {"m_btnDri", "m_iWidget", "m_labI", &ipcInfo::identificationColor,
                &PlanColors::identification};
    }
}

QWidget *popupOf(colorSettingWidget &panel, int group)
{
    if (group == Target)
        return panel.targetPopup();
    if (group == Fire)
        return panel.firePopup();
    return panel.driPopup();
}

} // namespace

// Five groups, each with and without a camera, give ten rows.
void tst_ColorSetting::pickRecolours_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("withCamera");
    const char *names[] = {"target", "fire", "detection", "recognition", "identification"};
    for (int g = Target; g <= Identification; ++g) {
        QTest::newRow(qPrintable(QStringLiteral("%1, camera").arg(QLatin1String(names[g])))) << g << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, no camera").arg(QLatin1String(names[g])))) << g << false;
    }
}

void tst_ColorSetting::pickRecolours()
{
    QFETCH(int, group);
    QFETCH(bool, withCamera);
    const GroupInfo info = groupInfo(group);

    colorSettingWidget panel;
    panel.SetScale(1.0);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    // The camera gets the same five colours that a new panel starts with. That lets the closing
    // loop compare the panel's defaults with the copy in before, even in the rows where the camera
    // is never given to the panel.
    auto camera = QSharedPointer<ipcInfo>::create();
    camera->targetColor = QColor(111, 232, 182);
    camera->fireColor = QColor(227, 103, 119);
    camera->detectionColor = QColor(107, 182, 151);
    camera->recognitionColor = QColor(150, 238, 218);
    camera->identificationColor = QColor(212, 242, 183);
    const ipcInfo before = *camera;
    if (withCamera)
        panel.setCurrentIpc(camera);

    // Created after setCurrentIpc(), so that only signals caused by the pick are counted.
    QSignalSpy updates(&panel, &colorSettingWidget::updateCurIpc);
    QWidget *popup = popupOf(panel, group);
    QVERIFY(!popup->isVisible());
    QTest::mouseClick(panel.findChild<KXClientToolButton *>(QString::fromLatin1(info.button)),
                      Qt::LeftButton);
    QVERIFY(popup->isVisible());

    // The target and fire popups are pickers themselves, while the D/R/I popup holds three, of
    // which the right one is looked up by name.
    QWidget *picker = info.picker ? popup->findChild<colorSelectedWidget *>(QString::fromLatin1(info.picker))
                                  : popup;
    // This is the colour of swatch 8. None of the five starting colours equals it, so a change
    // cannot be mistaken for the old value.
    const QColor chosen(188, 113, 254);
    swatch(picker, 8)->click();

    QVERIFY(!popup->isVisible());
    QCOMPARE(panel.newCameraColors().*info.defaultColor, chosen);
    QVERIFY(labelShows(panel.findChild<KXClientBaseLabel *>(QString::fromLatin1(info.label)), chosen));
    QCOMPARE(markedSwatches(picker), QList<int>{8});

    if (withCamera) {
        QCOMPARE(updates.count(), 1);
        // QSharedPointer has no ->* operator, so the camera is dereferenced first and the member
        // pointer applied with .* afterwards.
        QCOMPARE((*camera).*info.field, chosen);
    } else {
        QCOMPARE(updates.count(), 0);
        // Without a current camera the pick changes the panel's defaults, while this camera, which
        // the panel never received, keeps its colour.
        QCOMPARE((*camera).*info.field, before.*info.field);
    }
    // Only the picked colour moves.
    for (int g = Target; g <= Identification; ++g) {
        if (g == group)
            continue;
        const GroupInfo other = groupInfo(g);
        QCOMPARE((*camera).*other.field, before.*other.field);
        QCOMPARE(panel.newCameraColors().*other.defaultColor, before.*other.field);
    }
}

// Five different colours are used, so two groups that were mixed up would show. Fire gets a colour
// that no swatch has: it must still be stored and shown on the label, and the initial mark on
// swatch 1 must go.
void tst_ColorSetting::selectingCameraAdoptsItsColours()
{
    colorSettingWidget panel;
    panel.SetScale(1.0);

    auto camera = QSharedPointer<ipcInfo>::create();
    camera->targetColor = QColor(255, 218, 117);         // swatch 2
    camera->fireColor = QColor(1, 2, 3);                 // no swatch
    camera->detectionColor = QColor(129, 211, 245);      // 9
    camera->recognitionColor = QColor(102, 102, 102);    // 12
    camera->identificationColor = QColor(224, 224, 224); // 15
    panel.setCurrentIpc(camera);

    QCOMPARE(panel.currentIpc(), camera);
    QCOMPARE(panel.newCameraColors().target, camera->targetColor);
    QCOMPARE(panel.newCameraColors().fire, camera->fireColor);
    QCOMPARE(panel.newCameraColors().detection, camera->detectionColor);
    QCOMPARE(panel.newCameraColors().recognition, camera->recognitionColor);
    QCOMPARE(panel.newCameraColors().identification, camera->identificationColor);

    QVERIFY(labelShows(panel.findChild<KXClientBaseLabel *>("m_labVca"), camera->targetColor));
    QVERIFY(labelShows(panel.findChild<KXClientBaseLabel *>("m_labFire"), camera->fireColor));
    QVERIFY(labelShows(panel.findChild<KXClientBaseLabel *>("m_labD"), camera->detectionColor));
    QVERIFY(labelShows(panel.findChild<KXClientBaseLabel *>("m_labR"), camera->recognitionColor));
    QVERIFY(labelShows(panel.findChild<KXClientBaseLabel *>("m_labI"), camera->identificationColor));

    QCOMPARE(markedSwatches(panel.targetPopup()), QList<int>{2});
    QCOMPARE(markedSwatches(panel.firePopup()), QList<int>());
    QCOMPARE(markedSwatches(panel.driPopup()->findChild<colorSelectedWidget *>("m_dWidget")), QList<int>{9});
    QCOMPARE(markedSwatches(panel.driPopup()->findChild<colorSelectedWidget *>("m_rWidget")), QList<int>{12});
    QCOMPARE(markedSwatches(panel.driPopup()->findChild<colorSelectedWidget *>("m_iWidget")), QList<int>{15});
}

void tst_ColorSetting::nullCameraChangesNothing()
{
    colorSettingWidget panel;
    auto camera = QSharedPointer<ipcInfo>::create();
    camera->targetColor = QColor(255, 218, 117);
    camera->fireColor = QColor(255, 218, 117);
    camera->detectionColor = QColor(255, 218, 117);
    camera->recognitionColor = QColor(255, 218, 117);
    camera->identificationColor = QColor(255, 218, 117);
    panel.setCurrentIpc(camera);

    // A null camera ends the selection, but the panel keeps the colours it took from the last one,
    // here those of swatch 2, instead of returning to its initial colours.
    panel.setCurrentIpc(QSharedPointer<ipcInfo>());
    QVERIFY(!panel.currentIpc());
    QCOMPARE(panel.newCameraColors().target, QColor(255, 218, 117));
    QVERIFY(labelShows(panel.findChild<KXClientBaseLabel *>("m_labVca"), QColor(255, 218, 117)));
    QCOMPARE(markedSwatches(panel.targetPopup()), QList<int>{2});

    // The camera that was current before is let go: picks no longer reach it.
    QSignalSpy updates(&panel, &colorSettingWidget::updateCurIpc);
    swatch(panel.targetPopup(), 4)->click();
    QCOMPARE(updates.count(), 0);
    QCOMPARE(camera->targetColor, QColor(255, 218, 117));
    QCOMPARE(panel.newCameraColors().target, QColor(185, 154, 128));
}

void tst_ColorSetting::popupsDieWithPanel()
{
    // QPointer becomes null when its object is destroyed, so the widgets can be checked after the
    // panel has gone out of scope.
    QPointer<QWidget> a, b, c;
    {
        colorSettingWidget panel;
        a = panel.targetPopup();
        b = panel.firePopup();
        c = panel.driPopup();
        QVERIFY(a && b && c);
        // The popups are top-level windows without a parent, so Qt's parent-child cleanup does not
        // delete them and the panel has to do it.
        QVERIFY(a->isWindow() && !a->parent());
        QVERIFY(qobject_cast<KXClientBaseFrame *>(c.data())->IsFloating());
        // One popup is left open on purpose, to cover the case where the panel is destroyed while
        // a popup is showing.
        panel.findChild<KXClientToolButton *>("m_btnDri")->click();
        QVERIFY(c->isVisible());
    }
    QVERIFY(!a && !b && !c);
}

void tst_ColorSetting::popupOpensNearButtonInsidePlan()
{
    // The panel lives in the plan's scene; its popups must still open next
    // to its buttons on the screen.
    QGraphicsScene scene(-1000, -1000, 2000, 2000);
    QGraphicsView view(&scene);
    view.resize(900, 600);
    // Created with new because the scene's proxy takes ownership of the widget, and the scene
    // deletes both at the end of the test.
    auto *panel = new colorSettingWidget;
    panel->SetScale(1.0);
    QGraphicsProxyWidget *proxy = scene.addWidget(panel);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    proxy->setPos(view.mapToScene(0, 0));

    for (const char *name : {"m_btnVca", "m_btnDri"}) {
        auto *button = panel->findChild<KXClientToolButton *>(QString::fromLatin1(name));
        // Follows the button through each coordinate system: button to panel, panel to scene
        // through the proxy, scene to viewport, viewport to screen. Calling mapToGlobal() on the
        // button would skip the scene and the view.
        const QPoint buttonOnScreen = view.viewport()->mapToGlobal(
            view.mapFromScene(proxy->mapToScene(button->mapTo(panel, QPoint(0, 0)))));
        button->click();
        QWidget *popup = QString::fromLatin1(name) == QLatin1String("m_btnVca")
                             ? static_cast<QWidget *>(panel->targetPopup())
                             : panel->driPopup();
        QVERIFY(popup->isVisible());
        const QRect shown = popup->frameGeometry();
        // The popup has to span the button's left edge and start between 1 and 59 pixels below its
        // top edge. With a button at y = 100, a popup top from 101 to 159 passes.
        QVERIFY2(shown.left() <= buttonOnScreen.x() && buttonOnScreen.x() < shown.right(),
                 qPrintable(QStringLiteral("button x %1, popup %2..%3")
                                .arg(buttonOnScreen.x()).arg(shown.left()).arg(shown.right())));
        QVERIFY(shown.top() > buttonOnScreen.y());
        QVERIFY(shown.top() < buttonOnScreen.y() + 60);
        popup->hide();
    }
}

void tst_ColorSetting::popupStaysOnScreen_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("x1") << 1.0;
    QTest::newRow("x2") << 2.0;
}

void tst_ColorSetting::popupStaysOnScreen()
{
    QFETCH(double, scale);

    // The strip against the right edge of the screen.
    colorSettingWidget panel;
    panel.SetScale(scale);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Places the strip at the right edge of the available area, so that a popup simply aligned
    // with its button could run off the screen. The popup has to be moved to the left to fit.
    panel.move(area.right() - panel.width(), area.top());
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    panel.findChild<KXClientToolButton *>("m_btnDri")->click();
    QWidget *popup = panel.driPopup();
    QVERIFY(popup->isVisible());
    // Only the panel was given a scale, yet its popup must open at the scaled width: 550 pixels at
    // scale 1 and 1100 at scale 2.
    QCOMPARE(popup->width(), int(550 * scale));
    const QRect shown = popup->frameGeometry();
    // A popup wider than the screen cannot fit, so that case is let through here. The next check
    // then still requires its left edge to be on the screen.
    QVERIFY2(area.contains(shown) || shown.width() > area.width(),
             qPrintable(QStringLiteral("popup %1,%2 %3x%4 outside the screen")
                            .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    QVERIFY(shown.left() >= area.left());
    popup->hide();
}

// Saves pictures for checking by eye and is skipped unless CAMSITE_GRAB_DIR is set. Two languages,
// two scales and five pictures per combination make 20 files. The directory must already exist,
// since saving a pixmap does not create it.
void tst_ColorSetting::grabForReview()
{
    const QString dir = qEnvironmentVariable("CAMSITE_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("set CAMSITE_GRAB_DIR to save pictures");
    for (const char *code : {"ENU", "RUS"}) {
        LanguageTable::release();
        LanguageTable::load(languageFile(QString::fromLatin1(code)));
        for (double scale : {1.0, 2.0}) {
            // Keeps the file names of the combinations apart: ENU at scale 2.0 gives
            // "_ENU_x2.png".
            const QString suffix = QStringLiteral("_%1_x%2.png").arg(QLatin1String(code)).arg(scale);
            colorSettingWidget panel;
            panel.SetScale(scale);
            // In the program the DPI watcher scales the popups, windows of
            // their own, when they are shown.
            panel.targetPopup()->SetScale(scale);
            panel.driPopup()->SetScale(scale);
            panel.show();
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            QVERIFY(panel.grab().save(QDir(dir).filePath(QStringLiteral("colorSetting") + suffix)));

            const QPair<const char *, QWidget *> popups[] = {
                {"m_btnVca", panel.targetPopup()}, {"m_btnDri", panel.driPopup()}};
            for (const auto &p : popups) {
                QTest::mouseClick(panel.findChild<KXClientToolButton *>(QString::fromLatin1(p.first)),
                                  Qt::LeftButton);
                QVERIFY(QTest::qWaitForWindowExposed(p.second));
                // An exposed window may not have finished painting, so the event loop runs a
                // little longer before the picture is taken.
                QTest::qWait(50);
                // Whole screen, so the popup's place beside the strip shows too.
                QScreen *screen = p.second->screen();
                // The smallest rectangle around strip and popup, with a margin of 20 pixels on
                // each side.
                const QRect around = panel.frameGeometry().united(p.second->frameGeometry()).adjusted(-20, -20, 20, 20);
                QVERIFY(screen->grabWindow(0, around.x(), around.y(), around.width(), around.height())
                            .save(QDir(dir).filePath(QStringLiteral("colorPopup_%1").arg(QLatin1String(p.first)) + suffix)));
                QVERIFY(p.second->grab().save(QDir(dir).filePath(QStringLiteral("colorPopupOnly_%1").arg(QLatin1String(p.first)) + suffix)));
                // Hidden again so that this popup does not appear in the next picture.
                p.second->hide();
            }
        }
    }
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("ENU")));
}

// Supplies main(), which creates the application object and runs the slots. The moc file is
// included below because a class with Q_OBJECT is defined in this source file instead of a header.
QTEST_MAIN(tst_ColorSetting)
#include "tst_colorsetting.moc"
