// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTranslations.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Switches Qt's own translations through QtTranslations and reads the result back from texts that
// Qt itself supplies: the line edit's context menu, the open dialog and standard buttons.
// writtenIn judges a text by its letters, so most checks don't depend on Qt's exact wording. The
// translation in use is shared by the whole program, so cleanup puts English and the folder
// setting back after every test. Widgets are tested both when built after a switch and when
// already shown during one.
enum class Script { Latin, Cyrillic, Han };

// Whether the text is written in the script, not merely holding a mnemonic
// ampersand or punctuation of it.
bool writtenIn(const QString &text, Script script)
{
    // Each letter counts for one side only. For Cyrillic and Han, Latin letters beside the
    // translated word, such as a shortcut name, do no harm: "&Отмена" passes as Cyrillic. An empty
    // text, or one of digits and punctuation alone, passes for no script.
    bool latin = false;
    bool other = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            latin = true;
        else if (script == Script::Cyrillic && u >= 0x0400 && u <= 0x04FF)
            other = true;
        else if (script == Script::Han && u >= 0x4E00 && u <= 0x9FFF)
            other = true;
    }
    return script == Script::Latin ? latin : other;
}

QStringList contextMenuTexts(QLineEdit &edit)
{
    // The caller owns the menu that createStandardContextMenu returns, so the pointer deletes it
    // at the end.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions) {
        // A separator has no text to translate and would fail writtenIn.
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

// The Qt-drawn open dialog, as the program gets it where the desktop has no
// dialog of its own.
struct OpenDialog
{
    OpenDialog()
    {
        // A native dialog would leave no Qt label or button box for findChild to find. Qt wants
        // this option set before other properties are changed.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    QString acceptText() const
    {
        // Without a button box the text is empty, which writtenIn rejects for every script, so a
        // changed dialog layout fails the check instead of crashing the test.
        auto *box = dialog.findChild<QDialogButtonBox *>();
        return box ? box->button(QDialogButtonBox::Open)->text() : QString();
    }
    QString fileNameText() const
    {
        // The label is found by the object name Qt gives it inside its own dialog.
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel"));
        return label ? label->text() : QString();
    }
    QFileDialog dialog;
};

} // namespace

class tst_QtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void textsFollowLanguage_data();
    void textsFollowLanguage();
    void shownWidgetsFollowSwitch();
    void missingTranslationLeavesEnglish();
    void rightToLeftTranslationKeepsLayout();
};

// A failure here stops the whole run, so a missing package is reported as such and not as a series
// of wrong texts.
void tst_QtTranslations::initTestCase()
{
    // Debian's qttranslations5-l10n.
    const QDir dir(QtTranslations::folder());
    QVERIFY2(dir.exists(QStringLiteral("qtbase_ru.qm")), qPrintable(dir.path()));
    QVERIFY2(dir.exists(QStringLiteral("qtbase_zh_CN.qm")), qPrintable(dir.path()));
}

// Runs after every test and data row, failed ones too. The folder is reset because
// missingTranslationLeavesEnglish points it at a temporary one.
void tst_QtTranslations::cleanup()
{
    QtTranslations::setFolder(QString());
    QtTranslations::apply(QStringLiteral("ENU"));
}

void tst_QtTranslations::textsFollowLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("loaded");
    // The script travels as an int, which needs no meta-type registration for the enum; the test
    // casts it back.
    QTest::addColumn<int>("script");

    QTest::newRow("Russian") << "RUS" << true << int(Script::Cyrillic);
    QTest::newRow("Chinese") << "CHS" << true << int(Script::Han);
    // English is Qt's own; nothing is loaded, not even qtbase_en.qm.
    QTest::newRow("English") << "ENU" << false << int(Script::Latin);
    QTest::newRow("unknown code") << "XYZ" << false << int(Script::Latin);
    QTest::newRow("no code") << "" << false << int(Script::Latin);
}

void tst_QtTranslations::textsFollowLanguage()
{
    QFETCH(QString, code);
    QFETCH(bool, loaded);
    QFETCH(int, script);
    const auto wanted = Script(script);

    // Coming from another language, so a translation left behind shows.
    QVERIFY(QtTranslations::apply(code == QLatin1String("RUS") ? QStringLiteral("CHS")
                                                               : QStringLiteral("RUS")));
    // apply returns whether a translation is now loaded, so false is the right answer for English
    // and for unknown codes.
    QCOMPARE(QtTranslations::apply(code), loaded);
    QCOMPARE(QtTranslations::current() != nullptr, loaded);

    QLineEdit edit;
    edit.setText(QStringLiteral("x"));
    const QStringList menu = contextMenuTexts(edit);
    // Keeps the loop below from passing on an empty or cut-down menu.
    QVERIFY(menu.size() >= 6);
    for (const QString &text : menu)
        QVERIFY2(writtenIn(text, wanted), qPrintable(menu.join(QLatin1String(" | "))));

    const OpenDialog open;
    QVERIFY2(writtenIn(open.acceptText(), wanted), qPrintable(open.acceptText()));
    QVERIFY2(writtenIn(open.fileNameText(), wanted), qPrintable(open.fileNameText()));

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    const QString cancel = box.button(QDialogButtonBox::Cancel)->text();
    QVERIFY2(writtenIn(cancel, wanted), qPrintable(cancel));
    // Latin letters alone would also fit other languages, so the English rows pin the exact word.
    if (wanted == Script::Latin)
        QCOMPARE(cancel, QStringLiteral("Cancel"));
}

// Both widgets stay alive through two switches, so their texts can only change by reacting to the
// language change, not by being built anew.
void tst_QtTranslations::shownWidgetsFollowSwitch()
{
    // A dialog already up when the language changes takes the new texts.
    QVERIFY(QtTranslations::apply(QStringLiteral("RUS")));
    OpenDialog open;
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    open.dialog.show();
    box.show();
    QVERIFY(writtenIn(open.acceptText(), Script::Cyrillic));

    QVERIFY(QtTranslations::apply(QStringLiteral("CHS")));
    // The new texts may arrive through the event loop, so the check is repeated while events run,
    // until it holds or times out.
    QTRY_VERIFY2(writtenIn(open.acceptText(), Script::Han), qPrintable(open.acceptText()));
    QTRY_VERIFY(writtenIn(box.button(QDialogButtonBox::Cancel)->text(), Script::Han));

    QVERIFY(!QtTranslations::apply(QStringLiteral("ENU")));
    // Waits for the Chinese text to go first; the Latin check after it can then be made at once.
    QTRY_VERIFY2(!writtenIn(open.acceptText(), Script::Han), qPrintable(open.acceptText()));
    QVERIFY(writtenIn(open.acceptText(), Script::Latin));
    QTRY_COMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    QTRY_COMPARE(open.fileNameText(), QStringLiteral("File &name:"));
}

void tst_QtTranslations::missingTranslationLeavesEnglish()
{
    QVERIFY(QtTranslations::apply(QStringLiteral("RUS")));
    // A machine without Qt's translations: Russian is not kept on, Qt's
    // English comes back.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QtTranslations::setFolder(empty.path());
    // Russian was loaded just before, so this covers a failed switch that must also drop the
    // previous translation.
    QVERIFY(!QtTranslations::apply(QStringLiteral("CHS")));
    QVERIFY(!QtTranslations::current());
    // With no translator holding the text, translate returns its source text.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    // A damaged file is the same as none.
    QFile bad(empty.filePath(QStringLiteral("qtbase_ru.qm")));
    // The file takes the name of the real Russian one, which initTestCase looks for in the proper
    // folder.
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a translation");
    // Closing flushes the bytes to disk before apply tries to read them.
    bad.close();
    QVERIFY(!QtTranslations::apply(QStringLiteral("RUS")));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

void tst_QtTranslations::rightToLeftTranslationKeepsLayout()
{
    // Qt's Arabic and Hebrew texts would turn every window around.
    QWidget window;
    for (const char *code : {"ARA", "HEB"}) {
        // The translation must really load; otherwise the direction checks would pass without
        // testing anything.
        QVERIFY(QtTranslations::apply(QString::fromLatin1(code)));
        // Lets pending language change events run, since a change of direction could come with
        // them.
        QCoreApplication::processEvents();
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        // The window sets no direction of its own, so it would follow the application's.
        QCOMPARE(window.layoutDirection(), Qt::LeftToRight);
    }
}

QTEST_MAIN(tst_QtTranslations)
#include "tst_qttranslations.moc"
