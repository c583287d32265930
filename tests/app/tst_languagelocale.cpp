// SPDX-License-Identifier: GPL-3.0-or-later
#include "CurrentLanguage.h"
#include "LanguageLocale.h"

#include <QDateTime>
#include <QtTest>

class tst_LanguageLocale : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void shortDateTime_data();
    void shortDateTime();
};

void tst_LanguageLocale::cleanup()
{
    currentLanguage.clear();
}

void tst_LanguageLocale::shortDateTime_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("date");   // the date part as readers of the language write it
    QTest::addColumn<QString>("absent"); // what must not show, e.g. an English month

    QTest::newRow("Russian") << "RUS" << "18.12.2026" << "Dec";
    QTest::newRow("Chinese") << "CHS" << "2026/12/18" << "Dec";
    QTest::newRow("English") << "ENU" << "12/18/26" << "18.12";
    // A code without its own form, or none yet: English, never the system's.
    QTest::newRow("unknown code") << "XYZ" << "12/18/26" << "18.12";
    QTest::newRow("no code yet") << "" << "12/18/26" << "18.12";
}

void tst_LanguageLocale::shortDateTime()
{
    QFETCH(QString, code);
    QFETCH(QString, date);
    QFETCH(QString, absent);
    currentLanguage = code;
    const QString text = LanguageLocale::shortDateTime(QDateTime(QDate(2026, 12, 18), QTime(18, 41, 33)));
    QVERIFY2(text.contains(date), qPrintable(text));
    QVERIFY2(!text.contains(absent), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("18:41")) || text.contains(QLatin1String("6:41")), qPrintable(text));
}

QTEST_APPLESS_MAIN(tst_LanguageLocale)
#include "tst_languagelocale.moc"
