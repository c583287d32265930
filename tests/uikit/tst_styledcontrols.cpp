// SPDX-License-Identifier: GPL-3.0-or-later
// Style sheets, fixed sizes, fonts and margins of the kit's styled controls.

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"
#include "KXClientBaseCheckBox.h"
#include "KXClientBaseComboBox.h"
#include "KXClientBaseDoubleSpinBox.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseLineEdit.h"
#include "KXClientBaseListView.h"
#include "KXClientBaseSpinBox.h"
#include "KXClientBaseTableView.h"
#include "KXClientScrollArea.h"
#include "KXClientScrollBar.h"
#include "KXClientStackedWidget.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScopedPointer>
#include <QtTest>

namespace {

// Builds the control named by kind, configured where the name says so.
QWidget *makeControl(const QString &kind)
{
    // Prefix matching lets a kind carry options after its base name: "combo fixed configured"
    // takes both branches below. The widget is returned without a parent, so the caller owns it;
    // the tests hold it in a QScopedPointer.
    if (kind.startsWith(QLatin1String("combo"))) {
        auto *combo = new KXClientBaseComboBox;
        // A non-editable combo has no inner line edit, and its expected sheet gains a padding
        // rule.
        if (kind.contains(QLatin1String("fixed")))
            combo->SetEditable(false);
        if (kind.contains(QLatin1String("configured"))) {
            // In the expected sheet these appear as border, hover border, background and enabled
            // text colour, in that order. Border and hover are equal, so hovering does not change
            // the look.
            combo->SetColors(QColor(0x9e, 0xb2, 0xc0), QColor(0x9e, 0xb2, 0xc0),
                             QColor(0xf5, 0xf7, 0xf8), QColor(0, 0, 0));
            // Border width 1, radius 2 and a 20 px arrow, as the "combo configured 1" row shows.
            combo->SetMetrics(1, 2, 20);
        }
        return combo;
    }
    if (kind == QLatin1String("checkbox"))
        return new KXClientBaseCheckBox;
    // Compared as a whole, like the other kinds without options, so "doublespin" and "spin" cannot
    // be mistaken for each other.
    if (kind == QLatin1String("doublespin"))
        return new KXClientBaseDoubleSpinBox;
    if (kind == QLatin1String("spin"))
        return new KXClientBaseSpinBox;
    if (kind.startsWith(QLatin1String("lineedit"))) {
        auto *edit = new KXClientBaseLineEdit;
        if (kind.contains(QLatin1String("configured"))) {
            // Distinct small numbers make every channel recognisable in the sheet: they come out
            // as #ff010203, #ff040506 and #0a070809, where the leading pair is the alpha (10 is
            // 0a).
            edit->SetColors(QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9, 10));
            // Border 1 and radius 4, which the 1.5 row expects as 1.5px and 6px.
            edit->SetMetrics(1, 4);
        }
        return edit;
    }
    if (kind.startsWith(QLatin1String("label"))) {
        auto *label = new KXClientBaseLabel;
        if (kind.contains(QLatin1String("configured"))) {
            // Alpha 128 is hex 80, so the sheet must contain #8001b9d1. The alpha has to survive,
            // or the label would turn opaque.
            label->SetBackgroundColor(QColor(1, 185, 209, 128));
            label->SetTextColor(QColor(80, 80, 80));
        }
        return label;
    }
    if (kind.startsWith(QLatin1String("listview"))) {
        auto *view = new KXClientBaseListView;
        // 35 replaces the default item height of 20 and gives 52.5px at 1.5.
        if (kind.contains(QLatin1String("35")))
            view->SetItemHeight(35);
        return view;
    }
    if (kind.startsWith(QLatin1String("table"))) {
        auto *table = new KXClientBaseTableView;
        if (kind.contains(QLatin1String("configured"))) {
            // Header and selection get the same colour but end up in two different sheets, the
            // header's own and the table's. The two "configured" table rows check one each.
            table->SetHeaderBackground(QColor(1, 170, 193));
            table->SetSelectionBackground(QColor(1, 170, 193));
        }
        return table;
    }
    if (kind == QLatin1String("scrollbar"))
        return new KXClientScrollBar;
    if (kind == QLatin1String("scrollarea"))
        return new KXClientScrollArea;
    if (kind == QLatin1String("stacked"))
        return new KXClientStackedWidget;
    // An unknown kind gives null. A new kind used in any data table needs its branch here first.
    return nullptr;
}

// The sheet the kind's test looks at: some controls style a part of theirs.
QString sheetOf(const QString &kind, QWidget *control)
{
    // The suffix after the slash names the part to look at. The static casts rely on the word
    // before the slash having created that type of control in makeControl.
    if (kind.endsWith(QLatin1String("/lineedit"))) {
        QLineEdit *edit = static_cast<QComboBox *>(control)->lineEdit();
        // lineEdit() is null for a non-editable combo. The placeholder text then makes the
        // comparison fail with a readable message instead of dereferencing null.
        return edit ? edit->styleSheet() : QStringLiteral("<no line edit>");
    }
    // The header is a widget of its own with its own sheet, so the table's styleSheet() does not
    // contain these rules.
    if (kind.endsWith(QLatin1String("/header")))
        return static_cast<QTableView *>(control)->horizontalHeader()->styleSheet();
    return control->styleSheet();
}

// Everything that follows the head of the default combo sheet at factor 1, shared by the editable
// and non-editable rows. The comparison is on the exact text, so spaces, missing semicolons and
// rule order all count.
const char *const kComboTail1 =
    "QComboBox:hover,QComboBox:focus{border:2px solid #666666;}"
    "QComboBox::drop-down{subcontrol-origin: padding;subcontrol-position: top right;"
    "outline: 0px;border:0px;width: 16px;}"
    "QComboBox::down-arrow{width: 16px;height: 16px;"
    "image: url(:/res/darkgreen/png/playback/TimeDown.svg);border: 0px;}"
    "QComboBox QAbstractItemView{background-color:#f5f7f8;outline: 0px;"
    "border: 2px solid #b3b3b3;border-radius: 5px;}"
    "QComboBox QAbstractItemView:item{height:35px;outline: 0px;}"
    "QComboBox QAbstractItemView::item:selected,QComboBox QAbstractItemView::item:hover"
    "{color:#000000;background:#01b9d1}"
    "QComboBox:enabled{color:#000000;}";

// The same rules at 1.5: border 2 to 3, arrow 16 to 24, list radius 5 to 7.5 and item height 35 to
// 52.5. Sheets keep the fraction, while the fixed size of the same control truncates 52.5 to 52.
// Colours do not change with the factor.
const char *const kComboTail15 =
    "QComboBox:hover,QComboBox:focus{border:3px solid #666666;}"
    "QComboBox::drop-down{subcontrol-origin: padding;subcontrol-position: top right;"
    "outline: 0px;border:0px;width: 24px;}"
    "QComboBox::down-arrow{width: 24px;height: 24px;"
    "image: url(:/res/darkgreen/png/playback/TimeDown.svg);border: 0px;}"
    "QComboBox QAbstractItemView{background-color:#f5f7f8;outline: 0px;"
    "border: 3px solid #b3b3b3;border-radius: 7.5px;}"
    "QComboBox QAbstractItemView:item{height:52.5px;outline: 0px;}"
    "QComboBox QAbstractItemView::item:selected,QComboBox QAbstractItemView::item:hover"
    "{color:#000000;background:#01b9d1}"
    "QComboBox:enabled{color:#000000;}";

// Holds no lengths, so it serves both checkbox rows unchanged. A checked and disabled box matches
// :checked, :disabled and :checked:disabled; the rule with two states is the more specific one and
// wins, which is why the combined rules are needed.
const char *const kCheckImages =
    "QCheckBox::indicator{image: url(:/res/darkgreen/png/playback/Checkbox_unselected.png);}"
    "QCheckBox::indicator:checked{image: url(:/res/darkgreen/png/playback/Checkbox_selected.png);}"
    "QCheckBox::indicator:indeterminate"
    "{image: url(:/res/darkgreen/png/playback/Checkbox_partialselected.png);}"
    "QCheckBox::indicator:disabled"
    "{image: url(:/res/darkgreen/png/playback/Checkbox_unselected_disabled.png);}"
    "QCheckBox::indicator:checked:disabled"
    "{image: url(:/res/darkgreen/png/playback/Checkbox_selected_disabled.png);}"
    "QCheckBox::indicator:indeterminate:disabled"
    "{image: url(:/res/darkgreen/png/playback/Checkbox_partialselected_disabled.png);}";

// Index 0 is the vertical half and index 1 the horizontal half. The lengths in them are all 0px,
// so they are the same at every factor and need no parameters.
const char *const kScrollFixedParts[] = {
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background: transparent;}"
    "QScrollBar::add-line:vertical{height: 0px;subcontrol-position:bottom;"
    "subcontrol-origin: margin;margin: 0px 0px 0px 0px;background: transparent;}"
    "QScrollBar::sub-line:vertical{height: 0px;subcontrol-position:top;"
    "subcontrol-origin: margin;margin: 0px 0px 0px 0px;background: transparent;}",
    "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background: transparent;}"
    "QScrollBar::add-line:horizontal{width: 0px;subcontrol-position:right;"
    "subcontrol-origin: margin;margin: 0px 0px 0px 0px;background: transparent;}"
    "QScrollBar::sub-line:horizontal{width: 0px;subcontrol-position:left;"
    "subcontrol-origin: margin;margin: 0px 0px 0px 0px;background: transparent;}",
};

// Builds the whole expected sheet, vertical bar first and then horizontal. The lengths are passed
// as ready-made text so the rows state the exact digits to expect, and no scaling is repeated in
// the test. The two radii are separate because they differ: 4 and 2 at factor 1.
QString scrollBarSheet(const QString &radiusV, const QString &radiusH, const QString &thickness,
                       const QString &handleRadius, const QString &handleLength,
                       const QString &handleMargin)
{
    return QStringLiteral("QScrollBar::vertical{border-radius: ") + radiusV
        + QStringLiteral("px;background: #00000000;min-width: ") + thickness
        + QStringLiteral("px;max-width: ") + thickness
        + QStringLiteral("px;margin-top:0px;margin-bottom:0px;}"
                         "QScrollBar::handle:vertical{border-radius:")
        + handleRadius + QStringLiteral("px;min-height: ") + handleLength
        + QStringLiteral("px;margin-left:  ") + handleMargin
        + QStringLiteral("px;margin-right: ") + handleMargin
        + QStringLiteral("px;}"
                         "QScrollBar::handle:vertical:enabled{background-color: #b2b7c2;}"
                         "QScrollBar::handle:vertical:pressed{background-color: #7d8a93;}")
        + QLatin1String(kScrollFixedParts[0])
        + QStringLiteral("QScrollBar::horizontal{border-radius: ") + radiusH
        + QStringLiteral("px;background: #00000000;min-height: ") + thickness
        + QStringLiteral("px;max-height: ") + thickness
        + QStringLiteral("px;margin-left:0px;margin-right:0px;}"
                         "QScrollBar::handle:horizontal{border-radius:")
        + handleRadius + QStringLiteral("px;min-width: ") + handleLength
        + QStringLiteral("px;margin-top: ") + handleMargin
        + QStringLiteral("px;margin-bottom: ") + handleMargin
        + QStringLiteral("px;}"
                         "QScrollBar::handle:horizontal:enabled{background-color: #b2b7c2;}"
                         "QScrollBar::handle:horizontal:pressed{background-color: #7d8a93;}")
        + QLatin1String(kScrollFixedParts[1]);
}

} // namespace

// The slots with a _data partner run once per row, and settersWaitForTheNextScale runs once. A new
// control usually needs a branch in makeControl and then rows in the tables, with no change to the
// test bodies.
class tst_StyledControls : public QObject
{
    Q_OBJECT

private slots:
    void styleSheet_data();
    void styleSheet();
    void settersWaitForTheNextScale();

    void fixedSize_data();
    void fixedSize();
    void fontAndTextMargins_data();
    void fontAndTextMargins();

    void interfaces_data();
    void interfaces();
};

void tst_StyledControls::styleSheet_data()
{
    // Holds a makeControl kind, optionally followed by a slash and the part whose sheet is
    // compared, as in "table configured/header".
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("expected");

    // Only the head differs from the tail constants in being a separate string, because the
    // non-editable rows insert their padding rule between the two.
    const QString comboHead1 =
        QStringLiteral("QComboBox{border:2px solid #b3b3b3;border-radius:5px;background:#f5f7f8;}");
    const QString comboHead15 =
        QStringLiteral("QComboBox{border:3px solid #b3b3b3;border-radius:7.5px;background:#f5f7f8;}");
    QTest::newRow("combo editable 1") << "combo" << 1.0
                                      << comboHead1 + QLatin1String(kComboTail1);
    QTest::newRow("combo editable 1.5") << "combo" << 1.5
                                        << comboHead15 + QLatin1String(kComboTail15);
    QTest::newRow("combo non-editable 1")
        << "combo fixed" << 1.0
        << comboHead1 + QStringLiteral("QComboBox{padding: 0px 0px 0px 10px;}")
            + QLatin1String(kComboTail1);
    // The left padding of 10 becomes 15 and the three zero sides stay 0.
    QTest::newRow("combo non-editable 1.5")
        << "combo fixed" << 1.5
        << comboHead15 + QStringLiteral("QComboBox{padding: 0px 0px 0px 15px;}")
            + QLatin1String(kComboTail15);
    // The inner line edit has a sheet without a selector, so the declarations apply to that widget
    // directly. The radius 2 becomes 3.
    QTest::newRow("combo line edit 1") << "combo/lineedit" << 1.0
                                       << "border-radius:2px;background: #f5f7f8";
    QTest::newRow("combo line edit 1.5") << "combo/lineedit" << 1.5
                                         << "border-radius:3px;background: #f5f7f8";
    // The panel's look: thin border, hover colour equal to the border.
    QTest::newRow("combo configured 1")
        << "combo fixed configured" << 1.0
        << "QComboBox{border:1px solid #ff9eb2c0;border-radius:2px;background:#fff5f7f8;}"
           "QComboBox{padding: 0px 0px 0px 10px;}"
           "QComboBox:hover,QComboBox:focus{border:1px solid #ff9eb2c0;}"
           "QComboBox::drop-down{subcontrol-origin: padding;subcontrol-position: top right;"
           "outline: 0px;border:0px;width: 20px;}"
           "QComboBox::down-arrow{width: 20px;height: 20px;"
           "image: url(:/res/darkgreen/png/playback/TimeDown.svg);border: 0px;}"
           "QComboBox QAbstractItemView{background-color:#f5f7f8;outline: 0px;"
           "border: 2px solid #b3b3b3;border-radius: 5px;}"
           "QComboBox QAbstractItemView:item{height:35px;outline: 0px;}"
           "QComboBox QAbstractItemView::item:selected,QComboBox QAbstractItemView::item:hover"
           "{color:#000000;background:#01b9d1}"
           "QComboBox:enabled{color:#ff000000;}";

    // The image rules come first, then the indicator size, the spacing and the text colour. Only
    // the size and the spacing depend on the factor.
    QTest::newRow("checkbox 1") << "checkbox" << 1.0
                                << QLatin1String(kCheckImages)
            + QStringLiteral("QCheckBox::indicator{width:16px; height:16px;}"
                             "QCheckBox{spacing: 5px}QCheckBox:enabled{color:#505050;}");
    // Indicator 16 to 24 and spacing 5 to 7.5.
    QTest::newRow("checkbox 1.5") << "checkbox" << 1.5
                                  << QLatin1String(kCheckImages)
            + QStringLiteral("QCheckBox::indicator{width:24px; height:24px;}"
                             "QCheckBox{spacing: 7.5px}QCheckBox:enabled{color:#505050;}");

    // The three spaces before the border colour belong to the expected text.
    QTest::newRow("double spin 1")
        << "doublespin" << 1.0
        << "QDoubleSpinBox{border: 1px solid   #9eb2c0;border-radius: 2px;background-color: #f5f7f8;}"
           "QDoubleSpinBox:enabled{color: #000000;}"
           "QDoubleSpinBox::up-button{image: url(:/res/darkgreen/png/playback/TimeUp.svg);width: 16px;}"
           "QDoubleSpinBox::down-button{image: url(:/res/darkgreen/png/playback/TimeDown.svg);width: 16px;}";
    // The 1 px border becomes 1.5px and is not rounded, the radius 2 becomes 3, and the buttons go
    // from 16 to 24.
    QTest::newRow("double spin 1.5")
        << "doublespin" << 1.5
        << "QDoubleSpinBox{border: 1.5px solid   #9eb2c0;border-radius: 3px;background-color: #f5f7f8;}"
           "QDoubleSpinBox:enabled{color: #000000;}"
           "QDoubleSpinBox::up-button{image: url(:/res/darkgreen/png/playback/TimeUp.svg);width: 24px;}"
           "QDoubleSpinBox::down-button{image: url(:/res/darkgreen/png/playback/TimeDown.svg);width: 24px;}";
    // Same values as the double spin box; only the class name in the selectors changes.
    QTest::newRow("spin 1")
        << "spin" << 1.0
        << "QSpinBox{border: 1px solid   #9eb2c0;border-radius: 2px;background-color: #f5f7f8;}"
           "QSpinBox:enabled{color: #000000;}"
           "QSpinBox::up-button{image: url(:/res/darkgreen/png/playback/TimeUp.svg);width: 16px;}"
           "QSpinBox::down-button{image: url(:/res/darkgreen/png/playback/TimeDown.svg);width: 16px;}";
    QTest::newRow("spin 1.5")
        << "spin" << 1.5
        << "QSpinBox{border: 1.5px solid   #9eb2c0;border-radius: 3px;background-color: #f5f7f8;}"
           "QSpinBox:enabled{color: #000000;}"
           "QSpinBox::up-button{image: url(:/res/darkgreen/png/playback/TimeUp.svg);width: 24px;}"
           "QSpinBox::down-button{image: url(:/res/darkgreen/png/playback/TimeDown.svg);width: 24px;}";

    QTest::newRow("line edit 1")
        << "lineedit" << 1.0
        << "QLineEdit{border:2px solid #b3b3b3;border-radius:5px;background:#f5f7f8}"
           "QLineEdit:hover,QLineEidt:focus{border:2px solid #666666;}"
           "QLineEdit:enabled{color:#000000;}";
    QTest::newRow("line edit 1.5")
        << "lineedit" << 1.5
        << "QLineEdit{border:3px solid #b3b3b3;border-radius:7.5px;background:#f5f7f8}"
           "QLineEdit:hover,QLineEidt:focus{border:3px solid #666666;}"
           "QLineEdit:enabled{color:#000000;}";
    // The colours given through the setter are written with their alpha, as #aarrggbb, while the
    // built-in defaults above use the short #rrggbb form. The text colour was not set and keeps
    // the short form.
    QTest::newRow("line edit configured 1.5")
        << "lineedit configured" << 1.5
        << "QLineEdit{border:1.5px solid #ff010203;border-radius:6px;background:#0a070809}"
           "QLineEdit:hover,QLineEidt:focus{border:1.5px solid #ff040506;}"
           "QLineEdit:enabled{color:#000000;}";

    // One string serves both factors, since the only lengths in it are zero. The font size is
    // checked in fontAndTextMargins instead.
    const QString labelDefault =
        QStringLiteral("QLabel{background: #00000000;border-radius:0px;padding: 0px;}"
                       "QLabel::enabled{color: #ff000000;}QLabel::disabled{color: #858585;}");
    QTest::newRow("label 1") << "label" << 1.0 << labelDefault;
    QTest::newRow("label 1.5") << "label" << 1.5 << labelDefault;
    QTest::newRow("label configured 1.5")
        << "label configured" << 1.5
        << "QLabel{background: #8001b9d1;border-radius:0px;padding: 0px;}"
           "QLabel::enabled{color: #ff505050;}QLabel::disabled{color: #858585;}";

    QTest::newRow("list view 1")
        << "listview" << 1.0
        << "QListView{background-color: #f5f7f8;border:0px;outline: 0px;color: #000000}"
           "QListView::item{height:20px;}"
           "QListView::item:hover,QListView::item:selected{background-color: #01b9d1;color: #000000;}";
    // The item height of 20 becomes 30; border and outline are zero and stay so.
    QTest::newRow("list view 1.5")
        << "listview" << 1.5
        << "QListView{background-color: #f5f7f8;border:0px;outline: 0px;color: #000000}"
           "QListView::item{height:30px;}"
           "QListView::item:hover,QListView::item:selected{background-color: #01b9d1;color: #000000;}";
    QTest::newRow("list view item height 35 at 1.5")
        << "listview 35" << 1.5
        << "QListView{background-color: #f5f7f8;border:0px;outline: 0px;color: #000000}"
           "QListView::item{height:52.5px;}"
           "QListView::item:hover,QListView::item:selected{background-color: #01b9d1;color: #000000;}";

    // The table's own sheet has no length to scale, so the rows for 1 and 1.5 expect the same
    // text. The factor shows in the header sheet.
    QTest::newRow("table 1")
        << "table" << 1.0
        << "QTableView{border: none;background: #f5f7f8;alternate-background-color: #e7eff4;"
           "selection-background-color: #98b7c4;}";
    QTest::newRow("table 1.5")
        << "table" << 1.5
        << "QTableView{border: none;background: #f5f7f8;alternate-background-color: #e7eff4;"
           "selection-background-color: #98b7c4;}";
    // Only the selection colour changes here; the header colour set along with it must not leak
    // into this sheet.
    QTest::newRow("table configured")
        << "table configured" << 1.0
        << "QTableView{border: none;background: #f5f7f8;alternate-background-color: #e7eff4;"
           "selection-background-color: #ff01aac1;}";
    QTest::newRow("table header 1")
        << "table/header" << 1.0
        << "QHeaderView,QHeaderView::section{height: 32px;background-color: #97b7c4;"
           "color: #ffffff;font: bold;font-size: 12px;"
           "border-left:0px;border-bottom:0px;border-top:0px;border-right:1px solid #c1c1c1;}";
    // Height 32 to 48, font size 12 to 18 and the right border 1 to 1.5.
    QTest::newRow("table header 1.5")
        << "table/header" << 1.5
        << "QHeaderView,QHeaderView::section{height: 48px;background-color: #97b7c4;"
           "color: #ffffff;font: bold;font-size: 18px;"
           "border-left:0px;border-bottom:0px;border-top:0px;border-right:1.5px solid #c1c1c1;}";
    // The header background takes the configured colour, and the remaining values stay at their
    // defaults.
    QTest::newRow("table header configured")
        << "table configured/header" << 1.0
        << "QHeaderView,QHeaderView::section{height: 32px;background-color: #ff01aac1;"
           "color: #ffffff;font: bold;font-size: 12px;"
           "border-left:0px;border-bottom:0px;border-top:0px;border-right:1px solid #c1c1c1;}";

    QTest::newRow("scroll bar 1") << "scrollbar" << 1.0
                                  << scrollBarSheet("4", "2", "8", "2", "20", "2");
    // Each length is the one from the row above times 1.5: 4 to 6, 2 to 3, 8 to 12 and 20 to 30.
    QTest::newRow("scroll bar 1.5") << "scrollbar" << 1.5
                                    << scrollBarSheet("6", "3", "12", "3", "30", "3");
}

void tst_StyledControls::styleSheet()
{
    QFETCH(QString, kind);
    QFETCH(double, scale);
    QFETCH(QString, expected);

    // Cuts off the part name: "table configured/header" creates a "table configured". The full
    // kind is still needed for sheetOf, which reads the part from it.
    const QString controlKind = kind.section(QLatin1Char('/'), 0, 0);
    QScopedPointer<QWidget> control(makeControl(controlKind));
    QVERIFY(control);
    // Scaling goes through the interface, as a container would do it, and not through the concrete
    // control type.
    IWidgetBase *scalable = IWidgetBase::FromObject(control.data());
    QVERIFY(scalable);
    // A different factor first: the sheet must come from the base values
    // alone, not from an earlier scaled one.
    scalable->SetScale(2.5);
    scalable->SetScale(scale);
    QCOMPARE(sheetOf(kind, control.data()), expected);
}

void tst_StyledControls::settersWaitForTheNextScale()
{
    KXClientBaseLineEdit edit;
    // Builds the first sheet, so that the next comparison has something to compare with.
    edit.SetScale(1);
    const QString before = edit.styleSheet();
    edit.SetMetrics(4, 4);
    // The setter only stores the new border. The sheet keeps its old text until the next SetScale.
    QCOMPARE(edit.styleSheet(), before);
    // The factor is the same as before, yet the sheet must be rebuilt. Returning early on an
    // unchanged factor would leave the old border in place.
    edit.SetScale(1);
    QVERIFY(edit.styleSheet().startsWith(QLatin1String("QLineEdit{border:4px solid")));

    // The label can rebuild at once, at the factor it was last scaled with.
    KXClientBaseLabel label;
    // Called before any SetScale, so it must produce the default sheet without a factor having
    // been given.
    label.RefreshStyle();
    QVERIFY(label.styleSheet().startsWith(QLatin1String("QLabel{background: #00000000;")));
    label.SetScale(1.5);
    label.SetBackgroundColor(Qt::red);
    // Still the transparent default: the colour set on the line before is waiting for a rebuild.
    QVERIFY(label.styleSheet().contains(QLatin1String("#00000000")));
    label.RefreshStyle();
    // Qt::red is opaque, so it appears as #ffff0000, with the alpha pair first.
    QVERIFY(label.styleSheet().startsWith(QLatin1String("QLabel{background: #ffff0000;")));
}

void tst_StyledControls::fixedSize_data()
{
    // The expected sizes are whole pixels, since a widget's fixed size is an int, so each product
    // is cut to its integer part.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("scale");
    // -1: the dimension is left free.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("combo 1") << "combo" << 1.0 << 200 << 35;
    // 200 x 1.5 is exactly 300, and 35 x 1.5 = 52.5 is cut to 52.
    QTest::newRow("combo 1.5 truncates 52.5") << "combo" << 1.5 << 300 << 52;
    QTest::newRow("line edit 1.5") << "lineedit" << 1.5 << 300 << 52;
    QTest::newRow("spin 1.5 truncates 37.5") << "spin" << 1.5 << 165 << 37;
    // 62.5 is cut to 62. With the row above this fits a base of 110 x 25, which gives 165 x 37 at
    // 1.5.
    QTest::newRow("double spin 2.5") << "doublespin" << 2.5 << 275 << 62;
    // The width is left free so that the box can grow with its text; only the height is fixed, to
    // 30.
    QTest::newRow("check box keeps its width free") << "checkbox" << 1.5 << -1 << 30;
    QTest::newRow("label is free") << "label" << 2.0 << -1 << -1;
    QTest::newRow("list view is free") << "listview" << 2.0 << -1 << -1;
    QTest::newRow("table is free") << "table" << 2.0 << -1 << -1;
}

void tst_StyledControls::fixedSize()
{
    QFETCH(QString, kind);
    QFETCH(double, scale);
    QFETCH(int, width);
    QFETCH(int, height);

    // The kind goes straight to makeControl, so the rows of this table must not carry a "/part"
    // suffix.
    QScopedPointer<QWidget> control(makeControl(kind));
    IWidgetBase::FromObject(control.data())->SetScale(scale);
    // A dimension left free must show the untouched limits of a new widget. A fixed one must have
    // both limits at the expected value.
    if (width < 0) {
        QCOMPARE(control->minimumWidth(), 0);
        QCOMPARE(control->maximumWidth(), QWIDGETSIZE_MAX);
    } else {
        QCOMPARE(control->minimumWidth(), width);
        QCOMPARE(control->maximumWidth(), width);
    }
    if (height < 0) {
        QCOMPARE(control->minimumHeight(), 0);
        QCOMPARE(control->maximumHeight(), QWIDGETSIZE_MAX);
    } else {
        QCOMPARE(control->minimumHeight(), height);
        QCOMPARE(control->maximumHeight(), height);
    }
}

void tst_StyledControls::fontAndTextMargins_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("pixelSize");
    // Left and right text margins of the (inner) line edit; -1 when none.
    QTest::addColumn<int>("leftMargin");
    QTest::addColumn<int>("rightMargin");

    // Shows two rules side by side: margins round, so 5 x 1.5 = 7.5 gives 8, while the same
    // control's height of 37.5 is cut to 37. The font goes from 14 to 21.
    QTest::newRow("spin 1.5 rounds 7.5 up") << "spin" << 1.5 << 21 << 8 << 8;
    // 12.5 rounds up to 13, and the font is 14 x 2.5 = 35.
    QTest::newRow("double spin 2.5 rounds 12.5 up") << "doublespin" << 2.5 << 35 << 13 << 13;
    QTest::newRow("line edit 1") << "lineedit" << 1.0 << 14 << 10 << 10;
    QTest::newRow("line edit 1.5") << "lineedit" << 1.5 << 21 << 15 << 15;
    // Only the left margin is set for a combo: 10 x 1.5 = 15, with the right one at 0.
    QTest::newRow("editable combo 1.5") << "combo" << 1.5 << 21 << 15 << 0;
    QTest::newRow("check box 2.5") << "checkbox" << 2.5 << 35 << -1 << -1;
    // A factor below 1 shrinks the font as well, from 14 to 7.
    QTest::newRow("list view 0.5") << "listview" << 0.5 << 7 << -1 << -1;
    QTest::newRow("table 1.5") << "table" << 1.5 << 21 << -1 << -1;
    QTest::newRow("label 1.5") << "label" << 1.5 << 21 << -1 << -1;
}

void tst_StyledControls::fontAndTextMargins()
{
    QFETCH(QString, kind);
    QFETCH(double, scale);
    QFETCH(int, pixelSize);
    QFETCH(int, leftMargin);
    QFETCH(int, rightMargin);

    QScopedPointer<QWidget> control(makeControl(kind));
    IWidgetBase::FromObject(control.data())->SetScale(scale);
    QCOMPARE(control->font().pixelSize(), pixelSize);
    // A row with -1 stops after the font check, because the control has no line edit to look at.
    if (leftMargin >= 0) {
        // The control is tried first because findChild looks only at descendants and would not
        // return the line edit itself. For combos and spin boxes the cast gives null and the inner
        // edit is searched for.
        auto *edit = qobject_cast<QLineEdit *>(control.data());
        if (!edit)
            edit = control->findChild<QLineEdit *>();
        QVERIFY(edit);
        QCOMPARE(edit->textMargins().left(), leftMargin);
        QCOMPARE(edit->textMargins().right(), rightMargin);
        // The text is inset only at the sides. Top and bottom must stay 0 at every factor.
        QCOMPARE(edit->textMargins().top(), 0);
        QCOMPARE(edit->textMargins().bottom(), 0);
        // The inner edit has to end up with the same font as the control around it, or the typed
        // text would be drawn at another size.
        QCOMPARE(edit->font().pixelSize(), pixelSize);
    }
}

void tst_StyledControls::interfaces_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("styled");

    // The same string serves as row name and as kind, so a failure names the control directly.
    for (const char *kind : {"combo", "checkbox", "doublespin", "spin", "lineedit", "label",
                             "listview", "table", "scrollbar"})
        QTest::newRow(kind) << kind << true;
    // These two can be scaled but must not offer the style sheet interface.
    QTest::newRow("scrollarea") << "scrollarea" << false;
    QTest::newRow("stacked") << "stacked" << false;
}

void tst_StyledControls::interfaces()
{
    QFETCH(QString, kind);
    QFETCH(bool, styled);
    QScopedPointer<QWidget> control(makeControl(kind));
    QVERIFY(control);

    // Containers and the DPI watcher find controls by these names only.
    QVERIFY(control->inherits("IWidgetBase"));
    // inherits() looks the interface up by class name and qobject_cast by its declared interface
    // id. Both work only if the class lists the interface in Q_INTERFACES, so deriving from it in
    // C++ alone is not enough.
    QVERIFY(qobject_cast<IWidgetBase *>(control.data()));
    QCOMPARE(control->inherits("IStyleSheetBase"), styled);
    // Has to agree with the name lookup above: both find the interface on a styled control and
    // neither does on the other two.
    QCOMPARE(qobject_cast<IStyleSheetBase *>(control.data()) != nullptr, styled);
}

// Defines this test's own main(), so it has to be built as a separate executable from the other
// test.
QTEST_MAIN(tst_StyledControls)
#include "tst_styledcontrols.moc"
