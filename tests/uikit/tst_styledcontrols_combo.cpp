// SPDX-License-Identifier: GPL-3.0-or-later
// Behaviour of the kit's combo box: editing mode, cursor, tool tips, popup.

#include "KXClientBaseComboBox.h"
#include "KXClientBaseListView.h"
#include "KXClientScrollBar.h"
#include "comboboxCustomModel.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// Too long for the unscaled 200-pixel box, so a cursor left at its end would scroll the start of
// the text out of view.
const QString kLong = QStringLiteral("A rather long entry that does not fit into the box at all");

} // namespace

// Each test builds its own combo on the stack and shares no state with the others, so they can run
// singly or in any order. They drive the box through SetEditable, SetScale and SetFont, then read
// the result back from plain Qt getters: style sheet, text margins, fonts, tool tip and popup
// view. Expected pixel values are the unscaled value times the factor.
class tst_StyledControlsCombo : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void editingMode_data();
    void editingMode();
    void cursorGoesHome();
    void cursorGoesHomeAfterEditableAgain();
    void toolTips();
    void popupFollowsTheBox();
    void scalesAndLogsScalableChildren();
};

void tst_StyledControlsCombo::construction()
{
    KXClientBaseComboBox combo;
    QVERIFY(combo.isEditable());
    QVERIFY(combo.lineEdit());
    QVERIFY(combo.lineEdit()->isReadOnly());
    QVERIFY(qobject_cast<comboboxCustomModel *>(combo.model()));
    QVERIFY(qobject_cast<KXClientBaseListView *>(combo.view()));
    QCOMPARE(combo.GetBaseWidth(), 200.0);
    QCOMPARE(combo.GetBaseHeight(), 35.0);
}

void tst_StyledControlsCombo::editingMode_data()
{
    // An empty paddingRule means the sheet must hold no padding at all, because an editable box
    // gets its inset from the line edit's text margin. A non-editable box has no line edit, so its
    // inset sits in the sheet and leftMargin is -1, a value that is not compared.
    QTest::addColumn<bool>("editable");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("paddingRule");
    QTest::addColumn<int>("leftMargin");

    // The inset is 10 pixels before scaling: 10 * 1.5 = 15 and 10 * 2.5 = 25, the same numbers in
    // both modes.
    QTest::newRow("editable 1") << true << 1.0 << QString() << 10;
    QTest::newRow("editable 1.5") << true << 1.5 << QString() << 15;
    QTest::newRow("editable 2.5") << true << 2.5 << QString() << 25;
    QTest::newRow("non-editable 1") << false << 1.0
                                    << "QComboBox{padding: 0px 0px 0px 10px;}" << -1;
    QTest::newRow("non-editable 2.5") << false << 2.5
                                      << "QComboBox{padding: 0px 0px 0px 25px;}" << -1;
}

void tst_StyledControlsCombo::editingMode()
{
    QFETCH(bool, editable);
    QFETCH(double, scale);
    QFETCH(QString, paddingRule);
    QFETCH(int, leftMargin);

    KXClientBaseComboBox combo;
    // The mode is set before scaling because the sheet is read after SetScale, which has to write
    // the rule for the current mode.
    combo.SetEditable(editable);
    combo.SetScale(scale);

    const QString sheet = combo.styleSheet();
    if (paddingRule.isEmpty()) {
        QVERIFY(!sheet.contains(QLatin1String("padding:")));
    } else {
        QVERIFY(sheet.contains(paddingRule));
        // Right after the frame rule, before the hover rule.
        QCOMPARE(sheet.indexOf(paddingRule), sheet.indexOf(QLatin1String("}")) + 1);
    }

    // QComboBox returns null here when it is not editable, so the pointer itself tells which mode
    // is active.
    QLineEdit *edit = combo.lineEdit();
    QCOMPARE(edit != nullptr, editable);
    if (edit) {
        QCOMPARE(edit->textMargins(), QMargins(leftMargin, 0, 0, 0));
        // The font starts from 14 pixels: 14 * 1.5 = 21 and 14 * 2.5 = 35.
        QCOMPARE(edit->font().pixelSize(), int(14 * scale));
    }
}

void tst_StyledControlsCombo::cursorGoesHome()
{
    KXClientBaseComboBox combo;
    combo.addItems({QStringLiteral("short"), kLong});
    // Adding items to an empty box already made row 0 current, so this is a real change of index.
    combo.setCurrentIndex(1);
    QCOMPARE(combo.lineEdit()->text(), kLong);
    QCOMPARE(combo.lineEdit()->cursorPosition(), 0);

    // Calling it again while editable must not leave the box in a worse state.
    combo.SetEditable(true);
    combo.lineEdit()->end(false);
    // Row 1 is still current, and selecting it again would change nothing. Going through row 0
    // makes the next call a real change that has to bring the cursor back from the end.
    combo.setCurrentIndex(0);
    combo.setCurrentIndex(1);
    QCOMPARE(combo.lineEdit()->cursorPosition(), 0);
}

void tst_StyledControlsCombo::cursorGoesHomeAfterEditableAgain()
{
    KXClientBaseComboBox combo;
    combo.addItems({QStringLiteral("short"), kLong});
    // QPointer becomes null if the edit is destroyed, so the comparison further down cannot match
    // a stale address that was reused for the new edit.
    QPointer<QLineEdit> first = combo.lineEdit();

    combo.SetEditable(false);
    QVERIFY(!combo.lineEdit());
    combo.SetEditable(true);
    QLineEdit *second = combo.lineEdit();
    QVERIFY(second);
    QVERIFY(second != first);
    // Read-only state and cursor handling belong to the line edit object, so both must be set up
    // again on the new one.
    QVERIFY(second->isReadOnly());

    combo.setCurrentIndex(1);
    QCOMPARE(second->text(), kLong);
    QCOMPARE(second->cursorPosition(), 0);

    // Non-editable again: the padding rule is back.
    combo.SetEditable(false);
    combo.SetScale(1);
    QVERIFY(combo.styleSheet().contains(QLatin1String("QComboBox{padding:")));
}

void tst_StyledControlsCombo::toolTips()
{
    KXClientBaseComboBox combo;
    QSignalSpy spy(&combo, &QComboBox::currentTextChanged);
    // The first insertion selects row 0 by itself, so the tool tip must follow without a call to
    // setCurrentIndex.
    combo.addItems({QStringLiteral("first"), kLong, QStringLiteral("third")});
    QCOMPARE(combo.toolTip(), QStringLiteral("first"));
    combo.setCurrentIndex(1);
    QCOMPARE(combo.toolTip(), kLong);
    combo.setCurrentIndex(2);
    QCOMPARE(combo.toolTip(), QStringLiteral("third"));
    // A lower bound, since three texts became current in turn and further emissions do no harm.
    QVERIFY(spy.count() >= 3);

    QAbstractItemModel *model = combo.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        QCOMPARE(model->data(index, Qt::ToolTipRole).toString(),
                 model->data(index, Qt::DisplayRole).toString());
    }
    // A tool tip given to an item is overruled by its text; other roles are
    // the model's own.
    model->setData(model->index(0, 0), QStringLiteral("other"), Qt::ToolTipRole);
    QCOMPARE(model->data(model->index(0, 0), Qt::ToolTipRole).toString(),
             QStringLiteral("first"));
    model->setData(model->index(0, 0), 42, Qt::UserRole);
    QCOMPARE(model->data(model->index(0, 0), Qt::UserRole).toInt(), 42);
    // An invalid index must give an invalid variant, not an empty string.
    QVERIFY(!model->data(QModelIndex(), Qt::ToolTipRole).isValid());

    // Numbers are offered as text.
    comboboxCustomModel numbers;
    auto *item = new QStandardItem;
    // Stored as a double, so the type check below proves that the model converts it and does not
    // just hand the value through.
    item->setData(12.5, Qt::DisplayRole);
    numbers.appendRow(item);
    const QVariant tip = numbers.data(numbers.index(0, 0), Qt::ToolTipRole);
    QCOMPARE(tip.userType(), int(QMetaType::QString));
    QCOMPARE(tip.toString(), QStringLiteral("12.5"));
}

void tst_StyledControlsCombo::popupFollowsTheBox()
{
    KXClientBaseComboBox combo;
    // Set beforehand so that the check after SetScale can show that the popup's own sheet is
    // cleared.
    combo.view()->setStyleSheet(QStringLiteral("QListView{background: red;}"));
    combo.SetScale(1.5);
    QVERIFY(combo.view()->styleSheet().isEmpty());
    QCOMPARE(combo.view()->font().pixelSize(), 21);
    QCOMPARE(combo.font().pixelSize(), 21);

    QFont font = combo.font();
    // The copied font carries the scaled 21 pixels. SetFont takes the size it is given as the
    // unscaled one, so 10 becomes 20 at factor 2.
    font.setPixelSize(10);
    combo.SetFont(font);
    combo.SetScale(2);
    QCOMPARE(combo.font().pixelSize(), 20);
    QCOMPARE(combo.view()->font().pixelSize(), 20);
}

void tst_StyledControlsCombo::scalesAndLogsScalableChildren()
{
    KXClientBaseComboBox combo;
    auto *probe = new KXClientScrollBar(&combo);
    probe->setObjectName(QStringLiteral("probe"));
    // The size is part of the logged text, so it has to be known before scaling.
    probe->resize(50, 10);

    // Must be registered before SetScale runs. The test also fails if this exact message does not
    // arrive.
    QTest::ignoreMessage(QtDebugMsg,
                         "KXClientBaseComboBox::SetScale 150 \"probe\" QSize(50, 10)");
    combo.SetScale(2);
    QVERIFY(probe->styleSheet().contains(QLatin1String("min-width: 16px;")));
}

// The moc include after this line is required because the Q_OBJECT class is defined in a source
// file, not in a header.
QTEST_MAIN(tst_StyledControlsCombo)
#include "tst_styledcontrols_combo.moc"
