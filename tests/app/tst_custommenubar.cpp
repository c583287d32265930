// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QAction>
#include <QDesktopServices>
#include <QDirIterator>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include "CurrentLanguage.h"
#include "KXClientIconPushBtn.h"
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "QtTranslations.h"
#include "StartupLanguage.h"
#include "customMenuBar.h"

namespace {

// A title bar whose program folder is a scratch folder of the test.
class scratchMenuBar : public customMenuBar
{
public:
    // The base constructor runs before m_dir is set, and a virtual call made there would reach
    // customMenuBar's own applicationDir(). The scratch folder therefore takes effect only once
    // construction is over.
    explicit scratchMenuBar(const QString &dir, QWidget *parent = nullptr)
        : customMenuBar(parent)
        , m_dir(dir)
    {
    }

protected:
    QString applicationDir() const override { return m_dir; }

private:
    QString m_dir;
};

// Returns the texts of the string elements in document order, so an index into the list is the
// entry number LanguageTable::text() takes. A file that cannot be opened gives an empty list,
// which the size checks in initTestCase() catch.
QStringList readEntries(const QString &path)
{
    QStringList entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("string"))
            entries << reader.readElementText();
    }
    return entries;
}

// QVERIFY returns from the function it stands in, so this one has to return void, and a failure
// here does not stop the caller by itself.
void writeEntries(const QString &path, const QStringList &entries)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QXmlStreamWriter writer(&file);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("language"));
    for (const QString &e : entries)
        writer.writeTextElement(QStringLiteral("string"), e);
    writer.writeEndElement();
    writer.writeEndDocument();
}

// QSettings cannot be copied; returning it by value works because the object is constructed
// directly in the caller. Objects opened on the same names within one process see each other's
// changes at once, so a fresh one per call still reads what the bar has just written.
QSettings settings()
{
    return QSettings(QString::fromLatin1(StartupLanguage::organisation()),
                     QString::fromLatin1(StartupLanguage::application()));
}

} // namespace

// Drives the title bar with real mouse events and watches its signals, the settings, the language
// table and the window around it. initTestCase() fills one scratch program folder that the tests
// share. The language table, currentLanguage, the settings and Qt's own translations outlive a
// single test, so init() resets them all before each one. A test that adds a language file to the
// folder has to remove it again, or later submenus would offer it.
class tst_custommenubar : public QObject
{
    Q_OBJECT

public:
    // Receives what the help entry asks the desktop to open.
    Q_INVOKABLE void openUrl(const QUrl &url) { m_openedUrls << url; }

private:
    QTemporaryDir m_appDir;
    QString m_languageDir;
    // Entries of the two real language files, indexed by entry number: m_enu.at(79) is the English
    // name of Russian, m_rus.at(63) the Russian text of the about entry.
    QStringList m_enu;
    QStringList m_rus;
    QList<QUrl> m_openedUrls;

    // The "English" table the tests start from, told apart from a reload of
    // ENU.xml by its first entry.
    QString startTable() const { return m_appDir.path() + QStringLiteral("/start.xml"); }

    static QMenu *menuOf(customMenuBar &bar)
    {
        auto *button = bar.findChild<QPushButton *>(QStringLiteral("m_btnQuestion"));
        return button ? button->menu() : nullptr;
    }

    // The language submenu hangs on the first entry of the question button's menu. Null comes back
    // if the button, its menu or that entry is missing.
    static QMenu *languageMenuOf(customMenuBar &bar)
    {
        QMenu *menu = menuOf(bar);
        return menu && !menu->actions().isEmpty() ? menu->actions().first()->menu() : nullptr;
    }

    // Opens the menu as the button would, then closes it again.
    static void openMenu(customMenuBar &bar)
    {
        QMenu *menu = menuOf(bar);
        // popup() returns at once, where exec() would block until the menu closed. Showing the
        // menu is enough to rebuild the language entries.
        menu->popup(QPoint(0, 0));
        menu->hide();
    }

    // Picks an entry of the menu with the mouse; a language through the
    // submenu. Opening the menu rebuilds the language entries, so they are
    // looked up by code once it is open.
    static void choose(customMenuBar &bar, const QString &languageCode, int entry = 0)
    {
        QMenu *menu = menuOf(bar);
        menu->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QMenu *target = menu;
        // value() gives null for an index past the end, which the QVERIFY below reports. With a
        // language code this pick is replaced by the submenu entry, so the index matters only when
        // the code is empty.
        QAction *action = menu->actions().value(entry);
        if (!languageCode.isEmpty()) {
            target = languageMenuOf(bar);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(menu->actions().first()).center());
            // The submenu need not be up when the click returns, so this polls while events are
            // processed. The entry is looked up only afterwards, because its geometry is needed
            // from the open submenu.
            QTRY_VERIFY(target->isVisible());
            action = languageEntry(bar, languageCode);
        }
        QVERIFY(action);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                          target->actionGeometry(action).center());
        // The next call must not start while this popup is still open and grabbing the mouse.
        QTRY_VERIFY(!menu->isVisible());
    }

    // Compares the code kept in the action's data, not its text, since names change with the table
    // and may all be empty. The pointer should not be kept across another opening of the menu,
    // which rebuilds the entries.
    static QAction *languageEntry(customMenuBar &bar, const QString &code)
    {
        const QList<QAction *> actions = languageMenuOf(bar)->actions();
        for (QAction *action : actions) {
            if (action->data().toString() == code)
                return action;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appDir.isValid());
        m_languageDir = m_appDir.path() + QStringLiteral("/language");
        QVERIFY(QDir().mkpath(m_languageDir));
        m_enu = readEntries(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
        m_rus = readEntries(QStringLiteral(CAMSITE_SOURCE_DIR "/language/RUS.xml"));
        // The tests index these lists directly, up to entry 133, so the size check keeps at() in
        // range and also catches a file that could not be read.
        QVERIFY(m_enu.size() >= 161);
        QVERIFY(m_rus.size() >= 161);

        writeEntries(m_languageDir + QStringLiteral("/ENU.xml"), m_enu);
        writeEntries(m_languageDir + QStringLiteral("/RUS.xml"), m_rus);
        // Present but not offered: an unknown code, the wrong case, a
        // directory, another suffix.
        writeEntries(m_languageDir + QStringLiteral("/XYZ.xml"), m_enu);
        writeEntries(m_languageDir + QStringLiteral("/fra.xml"), m_enu);
        writeEntries(m_languageDir + QStringLiteral("/DEU.XML"), m_enu);
        writeEntries(m_languageDir + QStringLiteral("/ITA.xml.bak"), m_enu);
        QVERIFY(QDir().mkpath(m_languageDir + QStringLiteral("/JPN.xml")));

        QStringList start = m_enu;
        start[0] = QStringLiteral("start table");
        // Two different names for "POS", to see which one is kept.
        start[90] = QStringLiteral("Ninety");
        start[96] = QStringLiteral("Ninety-six");
        // Written beside the language folder and not into it, so that it cannot turn up among the
        // files the submenu is built from.
        writeEntries(startTable(), start);

        // From here on file URLs go to openUrl() by name instead of starting a viewer, which is
        // why that method has to be invokable.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        LanguageTable::release();
    }

    void init()
    {
        settings().clear();
        // With an empty code the bar's constructor takes the stored language, or ENU if there is
        // none. A code left over from the previous test would be kept instead, as
        // firstStartTicksLoadedLanguage() relies on.
        currentLanguage.clear();
        LanguageTable::release();
        LanguageTable::load(startTable());
        // otherLanguageReloads() leaves Qt's own texts in Russian; this puts them back.
        QtTranslations::apply(QStringLiteral("ENU"));
        m_openedUrls.clear();
    }

    void settingsAtConstructionAndDestruction_data()
    {
        // The column is a QVariant so that an invalid one can stand for a missing key, which is
        // also what value() returns for it.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nothing stored") << QVariant() << QStringLiteral("ENU");
        QTest::newRow("stored code") << QVariant(QStringLiteral("RUS")) << QStringLiteral("RUS");
    }

    void settingsAtConstructionAndDestruction()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        if (stored.isValid())
            settings().setValue(QStringLiteral("language"), stored);

        auto *bar = new scratchMenuBar(m_appDir.path());
        QCOMPARE(currentLanguage, expected);

        currentLanguage = QStringLiteral("CHS");
        // Changing the global alone must write nothing: the store still holds the row's value, or
        // no key at all in the first row.
        QCOMPARE(settings().value(QStringLiteral("language")), stored);
        delete bar;
        // The destructor saves what currentLanguage holds at that moment, so CHS is stored
        // although the bar started with ENU or RUS.
        QCOMPARE(settings().value(QStringLiteral("language")).toString(), QStringLiteral("CHS"));
    }

    void languageNames()
    {
        scratchMenuBar bar(m_appDir.path());
        bar.init(true);
        QCOMPARE(bar.languageNames().size(), 32);
        // Entries 90 and 96 both name POS. The start table gives them different texts, and the
        // later one has to win.
        QCOMPARE(bar.languageNames().value(QStringLiteral("POS")), QStringLiteral("Ninety-six"));
        QCOMPARE(bar.languageNames().value(QStringLiteral("RUS")), m_enu.at(79));
        QCOMPARE(bar.languageNames().value(QStringLiteral("UKA")), m_enu.at(95));

        LanguageTable::load(m_languageDir + QStringLiteral("/RUS.xml"));
        // Has to refresh both the name map and the menu entries already made from the old table.
        bar.retranslate();
        QCOMPARE(bar.languageNames().value(QStringLiteral("POS")), m_rus.at(96));
        QCOMPARE(menuOf(bar)->actions().at(1)->text(), m_rus.at(63));
    }

    void languageSubmenu()
    {
        scratchMenuBar bar(m_appDir.path());
        bar.init(true);
        QCOMPARE(currentLanguage, QStringLiteral("ENU"));

        // The expected list comes from walking the same folder, because QDirIterator promises no
        // sorted order and the bar is to offer the files as the folder yields them. The decoys
        // from initTestCase() match neither name and fall through. The names may be taken from
        // m_enu, as the start table differs from it only at entries 0, 90 and 96.
        QStringList expected;
        QDirIterator it(m_languageDir);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            if (name == QLatin1String("ENU.xml"))
                expected << m_enu.at(68);
            else if (name == QLatin1String("RUS.xml"))
                expected << m_enu.at(79);
        }

        // Opening twice shows the list once.
        openMenu(bar);
        openMenu(bar);
        QMenu *sub = languageMenuOf(bar);
        QVERIFY(sub);
        QStringList offered;
        for (QAction *action : sub->actions())
            offered << action->text();
        QCOMPARE(offered, expected);

        QAction *english = languageEntry(bar, QStringLiteral("ENU"));
        QAction *russian = languageEntry(bar, QStringLiteral("RUS"));
        QVERIFY(english && russian);
        QVERIFY(english->isCheckable() && russian->isCheckable());
        QVERIFY(english->isChecked());
        // The current language is marked twice, by the check state and by an icon, and the other
        // entry must have neither.
        QVERIFY(!english->icon().isNull());
        QVERIFY(!russian->isChecked());
        QVERIFY(russian->icon().isNull());
        // A QActionGroup is exclusive by default, so sharing one is what makes ticking a language
        // untick the other.
        QCOMPARE(english->actionGroup(), russian->actionGroup());
    }

    void firstStartTicksLoadedLanguage()
    {
        // Nothing stored; start-up loaded Russian and said so.
        LanguageTable::release();
        LanguageTable::load(m_languageDir + QStringLiteral("/RUS.xml"));
        // Set before the bar exists: its constructor must keep a code that is already there and
        // not fall back to ENU because the settings are empty.
        currentLanguage = QStringLiteral("RUS");
        scratchMenuBar bar(m_appDir.path());
        bar.init(true);
        QCOMPARE(currentLanguage, QStringLiteral("RUS"));

        openMenu(bar);
        QVERIFY(languageEntry(bar, QStringLiteral("RUS"))->isChecked());
        QVERIFY(!languageEntry(bar, QStringLiteral("ENU"))->isChecked());

        // English is another language, so choosing it works.
        QSignalSpy updates(&bar, &customMenuBar::updateLanguage);
        choose(bar, QStringLiteral("ENU"));
        QCOMPARE(updates.count(), 1);
        QCOMPARE(currentLanguage, QStringLiteral("ENU"));
        QCOMPARE(LanguageTable::text(0), m_enu.at(0));
    }

    void sameLanguageDoesNothing()
    {
        scratchMenuBar bar(m_appDir.path());
        bar.init(true);
        QSignalSpy updates(&bar, &customMenuBar::updateLanguage);

        choose(bar, QStringLiteral("ENU"));
        QCOMPARE(updates.count(), 0);
        // The marker in entry 0 survives only if no file was loaded; a reload of ENU.xml would
        // have replaced it.
        QCOMPARE(LanguageTable::text(0), QStringLiteral("start table"));
        QCOMPARE(currentLanguage, QStringLiteral("ENU"));
    }

    void otherLanguageReloads()
    {
        // On the heap, so that the settings can be checked both before and after the bar is
        // destroyed.
        auto *bar = new scratchMenuBar(m_appDir.path());
        bar->init(true);
        QSignalSpy updates(bar, &customMenuBar::updateLanguage);
        QSignalSpy about(bar, &customMenuBar::aboutReq);

        choose(*bar, QStringLiteral("RUS"));
        QCOMPARE(updates.count(), 1);
        QCOMPARE(about.count(), 0);
        QCOMPARE(currentLanguage, QStringLiteral("RUS"));
        QCOMPARE(LanguageTable::text(0), m_rus.at(0));
        QCOMPARE(LanguageTable::text(48), m_rus.at(48));
        // Qt's own texts (dialog buttons, file dialogs) follow.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Отмена"));

        // Stored only when the bar goes, at the end of the program.
        QVERIFY(!settings().contains(QStringLiteral("language")));
        delete bar;
        QCOMPARE(settings().value(QStringLiteral("language")).toString(), QStringLiteral("RUS"));
    }

    // A broken file gives the built-in English table, and the user is
    // told which file and what is wrong.
    void brokenLanguageFallsBackToEnglish()
    {
        const QString path = m_languageDir + QStringLiteral("/CHS.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes FF and FE never occur in valid UTF-8, and the root element is left open, so
        // the file cannot be parsed to its end.
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language><string>\xff\xfe</string>");
        file.close();
        KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
        // The popup is a single shared object. It is closed first so that finding it visible below
        // can only be due to this load.
        popup->ClosePopup();
        {
            scratchMenuBar bar(m_appDir.path());
            bar.init(true);
            QSignalSpy updates(&bar, &customMenuBar::updateLanguage);
            choose(bar, QStringLiteral("CHS"));
            QCOMPARE(updates.count(), 1);
            // currentLanguage names the table really in use, not the one picked. The signal is
            // still sent once, because the texts have changed all the same.
            QCOMPARE(currentLanguage, QStringLiteral("ENU"));
            QCOMPARE(LanguageTable::count(), LanguageTable::builtInCount());
            QVERIFY(popup->isVisible());
            QVERIFY2(popup->Msg().contains(QStringLiteral("CHS.xml")), qPrintable(popup->Msg()));
            popup->ClosePopup();
        }
        // CHS is a code the bar offers, so the file would add a third language to the submenus of
        // later tests.
        QFile::remove(path);
    }

    void languageWithoutNames()
    {
        // A table without entries gives every language an empty name; the
        // entry chosen still decides which file is loaded.
        LanguageTable::release();
        scratchMenuBar bar(m_appDir.path());
        bar.init(true);
        openMenu(bar);
        QSignalSpy updates(&bar, &customMenuBar::updateLanguage);
        QSignalSpy about(&bar, &customMenuBar::aboutReq);

        QAction *russian = languageEntry(bar, QStringLiteral("RUS"));
        QVERIFY(russian);
        QVERIFY(languageEntry(bar, QStringLiteral("ENU"))->isChecked());
        QVERIFY(!russian->isChecked());
        // With every name empty, comparing texts could not tell one entry from another. The counts
        // below show that the code stored in the action decides, and that the pick is not taken
        // for the about entry.
        bar.actionTriggered(russian);
        QCOMPARE(about.count(), 0);
        QCOMPARE(updates.count(), 1);
        QCOMPARE(currentLanguage, QStringLiteral("RUS"));
        QCOMPARE(LanguageTable::text(48), m_rus.at(48));
    }

    void aboutAndHelpEntries()
    {
        scratchMenuBar bar(m_appDir.path());
        bar.init(true);
        QSignalSpy about(&bar, &customMenuBar::aboutReq);
        QSignalSpy updates(&bar, &customMenuBar::updateLanguage);
        const QList<QAction *> entries = menuOf(bar)->actions();
        // These positions are the indexes handed to choose() below: 1 is the about entry and 2 the
        // help entry.
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(0)->text(), m_enu.at(62));
        QCOMPARE(entries.at(1)->text(), m_enu.at(63));
        QCOMPARE(entries.at(2)->text(), m_enu.at(133));

        choose(bar, QString(), 1);
        QCOMPARE(about.count(), 1);
        QVERIFY(m_openedUrls.isEmpty());

        // No manual beside the program: nothing to hand to the desktop, and
        // the user is told where it should be instead of nothing happening.
        const QString manual = m_appDir.path() + QStringLiteral("/Norvale AI.pdf");
        QFile::remove(manual);
        KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
        // Closed first, so that a message left by an earlier test cannot pass for the one expected
        // here.
        popup->ClosePopup();
        choose(bar, QString(), 2);
        QVERIFY(m_openedUrls.isEmpty());
        QVERIFY(popup->isVisible());
        QVERIFY2(popup->Msg().contains(manual), qPrintable(popup->Msg()));
        popup->ClosePopup();

        QFile file(manual);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A stub is enough, since openUrl() only records the URL and nothing reads the file.
        file.write("%PDF-1.4\n");
        file.close();
        choose(bar, QString(), 2);
        QVERIFY(!popup->isVisible());
        QCOMPARE(about.count(), 1);
        QCOMPARE(m_openedUrls.size(), 1);
        const QUrl url = m_openedUrls.first();
        QCOMPARE(url.scheme(), QStringLiteral("file"));
        QCOMPARE(url.toLocalFile(), m_appDir.path() + QStringLiteral("/Norvale AI.pdf"));
        QCOMPARE(updates.count(), 0);

        // Another language opens its own manual; one without a manual of
        // its own gets the English one.
        const QString russian = m_appDir.path() + QStringLiteral("/Norvale AI.RUS.pdf");
        QVERIFY(QFile::copy(manual, russian));
        const QString before = currentLanguage;
        // Set directly and not through the menu, so no table is loaded. Help goes by the code at
        // the time of the click: for RUS the file with ".RUS" before the suffix exists and is
        // opened, while for CHS there is no such file and the plain name is used.
        currentLanguage = QStringLiteral("RUS");
        choose(bar, QString(), 2);
        QCOMPARE(m_openedUrls.size(), 2);
        QCOMPARE(m_openedUrls.last().toLocalFile(), russian);
        currentLanguage = QStringLiteral("CHS");
        choose(bar, QString(), 2);
        QCOMPARE(m_openedUrls.size(), 3);
        QCOMPARE(m_openedUrls.last().toLocalFile(), manual);
        QVERIFY(!popup->isVisible());
        // The bar's destructor stores currentLanguage, so the code is put back while the bar still
        // exists.
        currentLanguage = before;
        QFile::remove(russian);
    }

    void doubleClick_data()
    {
        // The flag is passed on to init(), which decides whether a double-click on the bar may
        // switch to full screen.
        QTest::addColumn<bool>("mainWindowBar");
        QTest::newRow("main window") << true;
        QTest::newRow("about window") << false;
    }

    void doubleClick()
    {
        QFETCH(bool, mainWindowBar);
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new scratchMenuBar(m_appDir.path());
        // Adding the bar to the window's layout makes the window its parent, which then deletes
        // it. The bar needs that window, since full screen applies to the window and not to the
        // bar.
        layout->addWidget(bar);
        layout->addStretch();
        bar->init(mainWindowBar);
        window.resize(600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *button = bar->findChild<KXClientIconPushBtn *>(QStringLiteral("m_btnFullScreen"));
        const QString max = QStringLiteral(":/res/darkgreen/png/home/Header/max.svg");
        const QString restore = QStringLiteral(":/res/darkgreen/png/home/Header/restore.svg");
        QCOMPARE(button->IconPath(), max);

        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
        // In the about row the flag is false, so the window must stay as it is and the button must
        // keep its first icon.
        QCOMPARE(window.isFullScreen(), mainWindowBar);
        QCOMPARE(button->IconPath(), mainWindowBar ? restore : max);

        // In the main window row this goes back from full screen; in the about row it is a second
        // click without effect.
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
        QVERIFY(!window.isFullScreen());
        QCOMPARE(button->IconPath(), max);

        if (mainWindowBar) {
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(window.isFullScreen());
            QCOMPARE(button->IconPath(), restore);
            // The new icon keeps the bar's button size.
            QCOMPARE(button->GetBaseWidth(), 15.0);
        }
    }

    void dragMovesWindow()
    {
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        auto *layout = new QVBoxLayout(&window);
        // Without margins the bar starts at the window's top left corner, so the point (30, 10) in
        // the bar lies at (130, 110) on a screen where the window is at (100, 100).
        layout->setContentsMargins(0, 0, 0, 0);
        auto *bar = new scratchMenuBar(m_appDir.path());
        layout->addWidget(bar);
        layout->addStretch();
        bar->init(true);
        window.setGeometry(100, 100, 600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const auto send = [bar](QEvent::Type type, const QPoint &local, const QPoint &global,
                                Qt::MouseButtons buttons) {
            // A move reports no button of its own, only those held down in the last state, so the
            // button is NoButton for moves and the left one for press and release.
            QMouseEvent event(type, local, global,
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
            return event.isAccepted();
        };
        // Ignored, so the window behind the bar sees the events as well.
        QVERIFY(!send(QEvent::MouseButtonPress, QPoint(30, 10), QPoint(130, 110), Qt::LeftButton));
        QVERIFY(!send(QEvent::MouseMove, QPoint(30, 10), QPoint(250, 180), Qt::LeftButton));
        // The window keeps its distance to the pointer: pressed at (130, 110) with the corner at
        // (100, 100), the offset is (30, 10), and a pointer at (250, 180) puts the corner at (220,
        // 170). The comparison polls because the window system may carry out the move later.
        QTRY_COMPARE(window.pos(), QPoint(220, 170));
        QVERIFY(!send(QEvent::MouseButtonRelease, QPoint(30, 10), QPoint(250, 180), Qt::NoButton));
        // The release must have ended the drag. If it had not, this move would take the window to
        // (370, 390).
        send(QEvent::MouseMove, QPoint(30, 10), QPoint(400, 400), Qt::NoButton);
        // Something that must not happen cannot be polled for, so events get a moment to run
        // before the position is compared once more.
        QTest::qWait(20);
        QCOMPARE(window.pos(), QPoint(220, 170));
    }

    void minimiseAndClose()
    {
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new scratchMenuBar(m_appDir.path());
        layout->addWidget(bar);
        bar->init(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(bar->findChild<QPushButton *>(QStringLiteral("m_btnHide")), Qt::LeftButton);
        QVERIFY(window.isMinimized());
        // Brought back first, so that the close button is clicked in a window that is not
        // minimised.
        window.showNormal();

        QTest::mouseClick(bar->findChild<QPushButton *>(QStringLiteral("m_btnClose")),
                          Qt::LeftButton);
        // Closing only hides a window that lacks the delete-on-close attribute, so the local
        // object can still be queried here.
        QVERIFY(window.isHidden());
    }
};

// Creates the application object and runs the private slots in the order they are declared. The
// moc file is included below because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(tst_custommenubar)
#include "tst_custommenubar.moc"
