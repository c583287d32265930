// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolWidget.h"
#include "scaleSettingWidget.h"

#include "IiconBase.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseLineEdit.h"
#include "KXClientIconPushBtn.h"
#include "KXClientMsgPopup.h"
#include "KXClientToolButton.h"
#include "KXClientSvgPushBtn.h"
#include "KXDialogBaseTitleBar.h"
#include "LanguageTable.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The directory is joined in at compile time, so CAMSITE_SOURCE_DIR must be a string literal; the
// code "RUS" gives a path ending in /language/RUS.xml.
QString languageFile(const QString &code)
{
    return QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(code);
}

// Set CAMSITE_GRAB_DIR to get pictures of the widgets to look at.
void saveGrab(QWidget *widget, const QString &name)
{
    // The directory has to exist already, as nothing here creates it. A failed save marks the test
    // as failed, but QVERIFY returns only from this helper, so the caller goes on to its next
    // picture.
    const QString dir = qEnvironmentVariable("CAMSITE_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QVERIFY(widget->grab().save(QDir(dir).filePath(name)));
}

} // namespace

// Covers the tool strip and the distance input. init() and cleanup() run around every test
// function and every data row, reloading English each time, so a test may end with Russian loaded
// without disturbing the next one.
class tst_ToolWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonEmitsItsOperation_data();
    void buttonEmitsItsOperation();
    void tooltipsFollowLanguage_data();
    void tooltipsFollowLanguage();

    void confirmDistance_data();
    void confirmDistance();
    void clearInputAndRetranslate();

    void grabForReview();
};

void tst_ToolWidget::init()
{
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("ENU")));
}

// The popup is shared by the whole process; closing it here lets confirmDistance() start each row
// by checking that none is open.
void tst_ToolWidget::cleanup()
{
    KXClientMsgPopup::Instance()->ClosePopup();
    LanguageTable::release();
}

namespace {

// One tool button: its object name, which is also the data row's tag, the number its click sends,
// and its tooltip's entry in the language table.
struct ToolRow
{
    const char *name;
    int operation;
    int tooltipEntry;
};

// Must be kept in step with the operation numbers of toolWidget and the entries of the language
// files. For example, m_btnAddLine has to send 6 and show entry 111.
const ToolRow kTools[] = {
    {"m_btnImage", 2, 107},   {"m_btnAddIpc", 3, 108},     {"m_btnAddCar", 4, 109},
    {"m_btnAddPerson", 5, 110}, {"m_btnAddLine", 6, 111}, {"m_btnAddPolygon", 7, 112},
    {"m_btnScale", 8, 113},
};

// Fills the rows for two tests, each of which fetches only the columns it needs.
void addToolRows()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("tooltipEntry");
    for (const ToolRow &row : kTools)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.operation
                                << row.tooltipEntry;
}

} // namespace

void tst_ToolWidget::buttonEmitsItsOperation_data()
{
    addToolRows();
}

void tst_ToolWidget::buttonEmitsItsOperation()
{
    QFETCH(QString, button);
    QFETCH(int, operation);

    toolWidget tools;
    tools.SetScale(1.0);
    tools.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tools));

    auto *btn = tools.findChild<KXClientToolButton *>(button);
    QVERIFY(btn);
    // Checkable so that an armed tool shows held down, but only the view
    // arms one: a click alone leaves the button released.
    QCOMPARE(btn->isCheckable(), operation != toolWidget::OpLoadPicture);
    QCOMPARE(btn->size(), QSize(36, 36));
    // The bitmap only reaches the button through SetScale.
    QVERIFY(!btn->icon().isNull());

    QSignalSpy spy(&tools, &toolWidget::operationSig);
    QTest::mouseClick(btn, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), operation);
    QVERIFY(!btn->isChecked());
    // Stands in for the view arming the tool. The picture button is not checkable, so it stays up
    // even then.
    tools.setArmed(operation);
    QCOMPARE(btn->isChecked(), operation != toolWidget::OpLoadPicture);
    // Qt would toggle a checkable button on a click and so release an armed one. The strip has to
    // keep it down and still send the operation a second time.
    QTest::mouseClick(btn, Qt::LeftButton);
    QCOMPARE(btn->isChecked(), operation != toolWidget::OpLoadPicture);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), operation);
}

void tst_ToolWidget::tooltipsFollowLanguage_data()
{
    addToolRows();
}

void tst_ToolWidget::tooltipsFollowLanguage()
{
    QFETCH(QString, button);
    QFETCH(int, tooltipEntry);

    toolWidget tools;
    auto *btn = tools.findChild<KXClientToolButton *>(button);
    QVERIFY(btn);
    const QString english = LanguageTable::text(tooltipEntry);
    // Two empty texts would compare equal and hide a missing entry.
    QVERIFY(!english.isEmpty());
    QCOMPARE(btn->toolTip(), english);

    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("RUS")));
    const QString russian = LanguageTable::text(tooltipEntry);
    // If both languages had the same text, the checks below could not tell an updated tooltip from
    // an old one.
    QVERIFY(russian != english);
    QCOMPARE(btn->toolTip(), english); // nothing changes until asked
    tools.retranslateUi();
    QCOMPARE(btn->toolTip(), russian);
}

// Accepted are finite numbers above zero, with spaces around them allowed. The metres column is
// not read for refused rows. The odd cases matter: "inf" is greater than zero, "nan" is false in
// every ordering comparison, and "-0" equals zero, so one simple comparison does not sort them all
// correctly.
void tst_ToolWidget::confirmDistance_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("metres");

    QTest::newRow("decimal") << QStringLiteral("12.5") << true << 12.5;
    QTest::newRow("integer") << QStringLiteral("40") << true << 40.0;
    QTest::newRow("tiny") << QStringLiteral("0.001") << true << 0.001;
    QTest::newRow("exponent") << QStringLiteral("1e3") << true << 1000.0;
    QTest::newRow("padded") << QStringLiteral(" 7 ") << true << 7.0;

    QTest::newRow("empty") << QString() << false << 0.0;
    QTest::newRow("blank") << QStringLiteral("   ") << false << 0.0;
    QTest::newRow("text") << QStringLiteral("abc") << false << 0.0;
    QTest::newRow("number with unit") << QStringLiteral("12m") << false << 0.0;
    QTest::newRow("zero") << QStringLiteral("0") << false << 0.0;
    QTest::newRow("negative zero") << QStringLiteral("-0") << false << 0.0;
    QTest::newRow("negative") << QStringLiteral("-5") << false << 0.0;
    QTest::newRow("nan") << QStringLiteral("nan") << false << 0.0;
    QTest::newRow("inf") << QStringLiteral("inf") << false << 0.0;
    QTest::newRow("overflow") << QStringLiteral("1e999") << false << 0.0;
}

void tst_ToolWidget::confirmDistance()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, metres);

    scaleSettingWidget input;
    input.SetScale(1.0);
    input.show();
    QVERIFY(QTest::qWaitForWindowExposed(&input));

    auto *edit = input.findChild<KXClientBaseLineEdit *>(QStringLiteral("m_lineNum"));
    auto *ok = input.findChild<KXClientIconPushBtn *>(QStringLiteral("m_btnOk"));
    QVERIFY(edit && ok);
    edit->setText(text);

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    // Makes sure that a popup seen after the click was opened by that click.
    QVERIFY(!popup->isVisible());
    QSignalSpy spy(&input, &scaleSettingWidget::scaleChangeSig);
    QTest::mouseClick(ok, Qt::LeftButton);

    // Either way the text stays for the user and the input stays open.
    QCOMPARE(edit->text(), text);
    QVERIFY(input.isVisible());

    if (accepted) {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toDouble(), metres);
        QVERIFY(!popup->isVisible());
        return;
    }
    // A refused text sends no distance at all, only the message, with a failure icon and a close
    // button the user can press before the 30 seconds are up.
    QCOMPARE(spy.count(), 0);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), LanguageTable::text(104));
    QCOMPARE(popup->AutoCloseSeconds(), 30);
    QCOMPARE(popup->ImageLabel()->ImagePath(),
             IiconBase::GetIconPath(QStringLiteral("common/CustomDialog/failed")));
    QVERIFY(!popup->TitleBar()->CloseButton()->isHidden());
}

// Needs no shown window, since only texts are compared. Clearing the field is a separate call
// because confirming a distance leaves the text in place.
void tst_ToolWidget::clearInputAndRetranslate()
{
    scaleSettingWidget input;
    auto *edit = input.findChild<KXClientBaseLineEdit *>(QStringLiteral("m_lineNum"));
    auto *ok = input.findChild<KXClientIconPushBtn *>(QStringLiteral("m_btnOk"));
    auto *caption = input.findChild<KXClientBaseLabel *>(QStringLiteral("m_labTips"));
    QVERIFY(edit && ok && caption);

    QCOMPARE(caption->Text(), LanguageTable::text(105));
    QCOMPARE(ok->text(), LanguageTable::text(106));

    edit->setText(QStringLiteral("25"));
    input.clearInput();
    QVERIFY(edit->text().isEmpty());

    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("RUS")));
    input.retranslateUi();
    QCOMPARE(caption->Text(), LanguageTable::text(105));
    QCOMPARE(ok->text(), LanguageTable::text(106));
}

// Saves eight pictures: two languages, two scales and two widgets.
void tst_ToolWidget::grabForReview()
{
    if (qEnvironmentVariableIsEmpty("CAMSITE_GRAB_DIR"))
        QSKIP("set CAMSITE_GRAB_DIR to save pictures");
    for (const char *code : {"ENU", "RUS"}) {
        LanguageTable::release();
        LanguageTable::load(languageFile(QString::fromLatin1(code)));
        for (double scale : {1.0, 2.0}) {
            // The scale prints without decimals, so a file is called, for instance,
            // toolWidget_RUS_x2.png.
            const QString suffix = QStringLiteral("_%1_x%2.png").arg(QLatin1String(code)).arg(scale);
            toolWidget tools;
            tools.SetScale(scale);
            tools.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tools));
            saveGrab(&tools, QStringLiteral("toolWidget") + suffix);

            scaleSettingWidget input;
            input.SetScale(scale);
            input.show();
            QVERIFY(QTest::qWaitForWindowExposed(&input));
            input.findChild<KXClientBaseLineEdit *>(QStringLiteral("m_lineNum"))
                ->setText(QStringLiteral("12.5"));
            saveGrab(&input, QStringLiteral("scaleSettingWidget") + suffix);
        }
    }
}

// The moc file follows because the test class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_ToolWidget)
#include "tst_toolwidget.moc"
