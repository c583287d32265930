// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentTexts.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseLineEdit.h"
#include "KXClientIconPushBtn.h"
#include "KXDialogBaseTitleBar.h"
#include "LanguageTable.h"
#include "TextInputDialog.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace {

// Drives the modal text dialog through one full question per data row and checks both the answer
// and the button labels. Each row loads its language table, queues an automatic answer, then opens
// the dialog with a call that returns only once it is closed. The answer therefore has to be
// queued first, and it runs from the dialog's own event loop.
QString languageFile(const QString &code)
{
    return QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(code);
}

// Answers the next text dialog that opens: types text and presses key.
void answerNextDialog(const QString &text, Qt::Key key, QStringList *buttons)
{
    // Captures by value because this function has returned by the time the timer fires; the list
    // behind buttons must outlive the dialog.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<TextInputDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // No text dialog is active yet, so try again on the next pass of the event loop.
            answerNextDialog(text, key, buttons);
            return;
        }
        // Labels are read before the key press, which ends the dialog.
        for (KXClientIconPushBtn *button : dialog->buttons())
            *buttons << button->text();
        dialog->edit()->setText(text);
        QTest::keyClick(dialog->edit(), key);
    });
}

} // namespace

class tst_TextInputDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void answers_data();
    void answers();
};

void tst_TextInputDialog::cleanup()
{
    // Runs after every row, so no row inherits the language of the one before.
    LanguageTable::release();
}

void tst_TextInputDialog::answers_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    // Held as int and cast back to Qt::Key in answers().
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("answer");
    QTest::newRow("name, Enter") << "ENU" << "Gate 2" << int(Qt::Key_Return) << "Gate 2";
    QTest::newRow("blanks around") << "ENU" << "  Gate  " << int(Qt::Key_Return) << "Gate";
    QTest::newRow("only blanks") << "ENU" << "   " << int(Qt::Key_Return) << "";
    QTest::newRow("Esc") << "ENU" << "Gate" << int(Qt::Key_Escape) << "";
    QTest::newRow("Russian") << "RUS" << QString::fromUtf8("Ворота") << int(Qt::Key_Return)
                             << QString::fromUtf8("Ворота");
}

// The marker name is asked in the program's look, with its buttons in the
// language in use, and cancelling or typing nothing gives no name.
void tst_TextInputDialog::answers()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, answer);
    LanguageTable::load(languageFile(language));

    QStringList buttons;
    answerNextDialog(typed, Qt::Key(key), &buttons);
    const QString got = TextInputDialog::getText(nullptr, LanguageTable::text(101), LanguageTable::text(102));
    QCOMPARE(got, answer);
    QCOMPARE(buttons, (QStringList{LanguageTable::text(DocumentTexts::ButtonOk),
                                   LanguageTable::text(DocumentTexts::ButtonCancel)}));
}

QTEST_MAIN(tst_TextInputDialog)
#include "tst_textinputdialog.moc"
