// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QLayout>
#include <QPointer>
#include <QPushButton>

#include "CamsiteVersion.h"
#include "CurrentLanguage.h"
#include "KXClientBaseLabel.h"
#include "LanguageTable.h"
#include "aboutWidget.h"
#include "customMenuBar.h"

// Checks the about window against the language files of the source tree: its texts, its look at
// scale 1.0 and what its title bar does. init() puts the shared LanguageTable back to English
// before each test, and the tests with data rows then load the row's language themselves. Widgets
// are found by object name, so a renamed one fails here even if the window looks the same.
class tst_aboutwidget : public QObject
{
    Q_OBJECT

private:
    static QString languageFile(const char *code)
    {
        return QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(QLatin1String(code));
    }

    // A missing label gives a marker text instead of a null pointer access, so the caller's
    // QCOMPARE fails and prints the name that was not found.
    static QString labelText(const QWidget &about, const char *name)
    {
        auto *label = about.findChild<KXClientBaseLabel *>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }

private slots:
    void init()
    {
        LanguageTable::release();
        LanguageTable::load(languageFile("ENU"));
    }

    void cleanupTestCase() { LanguageTable::release(); }

    void texts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("English") << QStringLiteral("ENU");
        QTest::newRow("Russian") << QStringLiteral("RUS");
        QTest::newRow("Chinese") << QStringLiteral("CHS");
    }

    void texts()
    {
        QFETCH(QString, code);
        aboutWidget about;
        QCOMPARE(about.windowTitle(), QStringLiteral("Form"));

        // The window was built under English and the table is swapped afterwards, so the Russian
        // and Chinese rows pass only if retranslate() fetches every text again.
        LanguageTable::release();
        LanguageTable::load(languageFile(code.toLatin1().constData()));
        about.retranslate();

        QCOMPARE(labelText(about, "m_lab1"), LanguageTable::text(49));
        QCOMPARE(labelText(about, "m_lab3"), LanguageTable::text(47));
        QCOMPARE(labelText(about, "m_labName"), LanguageTable::text(48));
        QCOMPARE(labelText(about, "m_lab2"), LanguageTable::text(50));
        QCOMPARE(labelText(about, "m_lab4"), LanguageTable::text(47));
        // The version the build was made as, from its one place in CMake.
        QCOMPARE(labelText(about, "m_labVersion"), QStringLiteral("V" CAMSITE_VERSION));
        // The toolkit notice, then the program's own licence.
        QCOMPARE(labelText(about, "m_labillustrate"),
                 LanguageTable::text(132) + QStringLiteral("\n\n") + LanguageTable::text(950));
        // Needed because the comparison above would also hold if entry 132 were empty on both
        // sides.
        QVERIFY(!LanguageTable::text(132).isEmpty());
        QVERIFY(LanguageTable::text(950).contains(QLatin1String("GPL-3.0-or-later")));
    }

    void look_data() { texts_data(); }

    void look()
    {
        QFETCH(QString, code);
        // Unlike texts(), the table is loaded before the window is built, so the sizes are
        // measured with the row's own texts and without retranslate().
        LanguageTable::release();
        LanguageTable::load(languageFile(code.toLatin1().constData()));
        aboutWidget about;
        const Qt::WindowFlags flags = about.windowFlags();
        QVERIFY(flags.testFlag(Qt::Tool));
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(about.windowModality(), Qt::ApplicationModal);

        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        about.SetScale(1.0);
        QCOMPARE(about.size(), QSize(450, 290));
        auto *bar = about.findChild<customMenuBar *>(QStringLiteral("m_menuBar"));
        QVERIFY(bar);
        QCOMPARE(bar->height(), 30);
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("m_labIcon"))->size(), QSize(50, 50));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("m_labVersion"))->height(), 20);
        // The three-line notice is not cut off.
        about.layout()->activate();
        auto *notice = about.findChild<QLabel *>(QStringLiteral("m_labillustrate"));
        // heightForWidth() is the height the wrapped text needs at the label's present width, so a
        // longer translation raises the bound.
        QVERIFY(notice->height() >= notice->heightForWidth(notice->width()));
        QVERIFY(notice->geometry().bottom() < about.height());

        // The bar offers nothing but its close button.
        QStringList shown;
        for (QWidget *child : bar->findChildren<QWidget *>()) {
            // findChildren() also returns nested widgets, and isVisibleTo() leaves out those
            // hidden relative to the bar.
            if (child->isVisibleTo(bar))
                shown << child->objectName();
        }
        QCOMPARE(shown, QStringList{QStringLiteral("m_btnClose")});
    }

    void titleBarOnlyClosesAndHides()
    {
        // The QPointer turns null if the window gets deleted, which is how the check after the
        // close click tells hiding from destroying.
        QPointer<aboutWidget> about = new aboutWidget;
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        auto *bar = about->findChild<customMenuBar *>(QStringLiteral("m_menuBar"));

        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        QVERIFY(!about->isFullScreen());
        QVERIFY(about->isVisible());

        QTest::mouseClick(bar->findChild<QPushButton *>(QStringLiteral("m_btnClose")),
                          Qt::LeftButton);
        QVERIFY(about);
        QVERIFY(about->isHidden());
        // A closed window has to be usable again, so the same object is shown a second time.
        about->show();
        QVERIFY(about->isVisible());
        delete about;
    }
};

QTEST_MAIN(tst_aboutwidget)
#include "tst_aboutwidget.moc"
