// SPDX-License-Identifier: GPL-3.0-or-later
#include "JobDetailsDialog.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseLineEdit.h"
#include "LanguageTable.h"

#include <QtTest>

class tst_JobDetailsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void unreadableDateIsExplained_data();
    void unreadableDateIsExplained();
};

void tst_JobDetailsDialog::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    // An empty text here would let the later comparison pass with an empty hint.
    QVERIFY(!LanguageTable::text(332).isEmpty());
}

void tst_JobDetailsDialog::cleanupTestCase()
{
    LanguageTable::release();
}

void tst_JobDetailsDialog::unreadableDateIsExplained_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("refused");
    QTest::newRow("month 13") << "2026-13-45" << true;
    QTest::newRow("not a date") << "next week" << true;
    QTest::newRow("31 February") << "2026-02-31" << true;
    QTest::newRow("valid") << "2026-12-18" << false;
    QTest::newRow("empty") << "" << false;
}

// OK with a date the form cannot read keeps the form open and says how to
// write it; the hint goes as soon as the date is edited.
void tst_JobDetailsDialog::unreadableDateIsExplained()
{
    QFETCH(QString, date);
    QFETCH(bool, refused);

    JobDetailsDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.dateHint()->isVisible());
    dialog.dateEdit()->setText(date);

    // done is public and virtual in QDialog, so this call reaches the form's own version whatever
    // access that has.
    static_cast<QDialog &>(dialog).done(JobDetailsDialog::Accepted);
    QCOMPARE(dialog.isVisible(), refused);
    QCOMPARE(dialog.dateHint()->isVisible(), refused);
    if (!refused)
        return;
    QCOMPARE(dialog.dateHint()->text(), LanguageTable::text(332));
    // The hint fits the form: wrapped inside it, not cut at its edge.
    QVERIFY(dialog.dateHint()->geometry().right() <= dialog.dateHint()->parentWidget()->width());
    QVERIFY(dialog.dateHint()->height() >= dialog.dateHint()->heightForWidth(dialog.dateHint()->width()));

    // Typed keys go in at the cursor, so the final date comes out right only if the form has
    // selected or cleared the refused text.
    QTest::keyClicks(dialog.dateEdit(), QStringLiteral("2026-12-18"));
    QVERIFY(!dialog.dateHint()->isVisible());
    static_cast<QDialog &>(dialog).done(JobDetailsDialog::Accepted);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.details().revisionDate, QDate(2026, 12, 18));
}

QTEST_MAIN(tst_JobDetailsDialog)
#include "tst_jobdetailsdialog.moc"
