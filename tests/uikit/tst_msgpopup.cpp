// SPDX-License-Identifier: GPL-3.0-or-later
#include "IiconBase.h"
#include "KXClientBaseLabel.h"
#include "KXClientMsgPopup.h"
#include "KXClientSvgPushBtn.h"
#include "KXDialogBaseTitleBar.h"
#include "MessagePopup.h"
#include "OpenFolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QtTest>

// Lets QMargins travel through QVariant, which QTest::addColumn and QFETCH need for the
// titleMargins column of sizeAtFactor.
Q_DECLARE_METATYPE(QMargins)

namespace {

// Stands in for the desktop's file manager on a private bus.
class FakeFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // While true, ShowItems answers with a D-Bus error and records nothing. init() sets it back to
    // false.
    bool failing = false;
    // One entry for each call that succeeded, holding all URIs of that call. startupIds grows in
    // step with it, so equal indexes belong to the same call.
    QList<QStringList> shown;
    QStringList startupIds;

public slots:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        // The error reply takes the place of the normal empty one. Returning before the appends
        // lets noFileManagerOpensFolder check that nothing was recorded as shown.
        if (failing) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("cannot show"));
            return;
        }
        shown.append(uris);
        startupIds.append(startupId);
    }
};

// Receives what would go to QDesktopServices' default handler.
class UrlSpy : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// Counts hide events of the popup, to see a close in between.
class HideCounter : public QObject
{
public:
    int hides = 0;
    // Returning false passes the event on, so the popup still handles its own hide and behaves as
    // it does without the counter.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

// The longest entry of a language file: the message that needs the most
// room in that language.
QString longestEntry(const QString &code)
{
    // The source directory is joined to the literal at compile time, so the path does not depend
    // on the working directory. The code "RUS" gives /language/RUS.xml below it.
    QFile file(QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(code));
    // An unreadable file gives an empty string, which staysInPageAtFactor_data turns into a
    // failure.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader reader(&file);
    QString longest;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement
            && reader.name() == QLatin1String("string")) {
            // Moves the reader on to the closing tag. A child element inside the entry would raise
            // a reader error, which makes atEnd() true and ends the loop with the longest text
            // found so far.
            const QString text = reader.readElementText();
            // Length means UTF-16 units, not pixels, and the first of several equally long entries
            // is kept.
            if (text.size() > longest.size())
                longest = text;
        }
    }
    return longest;
}

// Moves the countdown on by the given number of steps without waiting for a timer. The slot is
// found by its name at run time, so renaming it breaks these tests and not the build. Called from
// the popup's own thread it runs directly, and its effect is there on return. A failed check
// leaves only this helper; the calling test goes on.
void tick(KXClientMsgPopup *popup, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QVERIFY(QMetaObject::invokeMethod(popup, "tick"));
}

} // namespace

class tst_MsgPopup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void singleInstanceAndLook();
    void failureLook();
    void sizeAtFactor_data();
    void sizeAtFactor();
    void newIconTakesItsSize();
    void shownPopupHoldsWholeMessage();
    void slideRects_data();
    void slideRects();
    void slideVisible_data();
    void slideVisible();
    void slidesWithinPage();
    void slidesToBottomRight();
    void restsOverAnchor();
    void followsPageLaidOutAnew();
    void staysInPageAtFactor_data();
    void staysInPageAtFactor();
    void updateInPlace();

    void staysWithLimitZeroOrOne_data();
    void staysWithLimitZeroOrOne();
    void countdownSteps_data();
    void countdownSteps();
    void shortLimitClosesOnTime();
    void showWhileVisibleRestarts();
    void screenShowsLatestMessage_data();
    void screenShowsLatestMessage();
    void hoverHoldsPopup();
    void limitIsHeldInEightBits_data();
    void limitIsHeldInEightBits();

    void titleBarDrag();
    void titleBarClose();

    void explorerArguments_data();
    void explorerArguments();
    void linkShowsFileInFileManager();
    void noFileManagerOpensFolder_data();
    void noFileManagerOpensFolder();

private:
    // False when no dbus-daemon was found, because m_fileManagerBus then still has the unconnected
    // state it was built with.
    bool hasBus() const { return m_fileManagerBus.isConnected(); }

    // Holds the bus configuration, the bus socket and the test image. As the first member it is
    // destroyed last, so the directory outlives the daemon that listens in it.
    QTemporaryDir m_dir;
    QProcess m_busDaemon;
    // A QDBusConnection must be given a name when it is built. No connection is called "none", so
    // this one counts as not connected until initTestCase() replaces it.
    QDBusConnection m_fileManagerBus{QStringLiteral("none")};
    FakeFileManager m_fileManager;
    UrlSpy m_urls;
};

void tst_MsgPopup::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // File URLs now end in UrlSpy::open instead of starting a program on the desktop.
    // cleanupTestCase() takes the handler away again.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");

    // A private session bus of our own, with no activatable services, so
    // the desktop the tests run on cannot answer instead of the fake.
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // A missing daemon does not fail the whole suite here. The tests that need the bus check
    // hasBus() and fail on their own, while the rest still run.
    if (daemon.isEmpty())
        return;
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The socket goes into the temporary directory, and the policy lets any client own any name,
    // which the fake needs to claim the file manager's service name.
    file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type>"
               "<listen>unix:dir=" + m_dir.path().toUtf8() + "</listen><auth>EXTERNAL</auth>"
               "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    // Closing writes out the buffered text, so the daemon started next reads the complete
    // configuration.
    file.close();
    // Without forking, the daemon stays the direct child of this QProcess, so cleanupTestCase()
    // can stop it. It prints its address on standard output, where the lines below pick it up.
    m_busDaemon.start(daemon, {QStringLiteral("--config-file=") + config,
                               QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QVERIFY(m_busDaemon.waitForStarted());
    // Waits for a complete line, since reading earlier could return part of the address or
    // nothing.
    QTRY_VERIFY(m_busDaemon.canReadLine());
    const QByteArray address = m_busDaemon.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // Read by the first use of the session bus, which is still to come.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    // The fake gets a connection separate from the session bus, so requests travel through the
    // daemon as they would to another program. It lives in this same thread and can answer only
    // while the event loop runs, which is why the link tests wait with QTRY macros.
    m_fileManagerBus = QDBusConnection::connectToBus(QString::fromUtf8(address),
                                                     QStringLiteral("fake-file-manager"));
    QVERIFY(m_fileManagerBus.isConnected());
    // Exporting the slots makes ShowItems callable from the bus. The path is the constant from
    // OpenFolder, so the fake sits where the callers look for it.
    QVERIFY(m_fileManagerBus.registerObject(QLatin1String(OpenFolder::ObjectPath), &m_fileManager,
                                            QDBusConnection::ExportAllSlots));
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // Asks the fake's bus whether it knows the unique name of the session connection. A yes proves
    // that both are on the same private daemon and that the changed address was taken up.
    QVERIFY(m_fileManagerBus.interface()->isServiceRegistered(
        QDBusConnection::sessionBus().baseService()));
}

void tst_MsgPopup::init()
{
    // The "not registered" row of noFileManagerOpensFolder gives the service name up, so it is
    // claimed again before each test.
    if (hasBus())
        m_fileManagerBus.registerService(QLatin1String(OpenFolder::Service));
    m_fileManager.failing = false;
    m_fileManager.shown.clear();
    m_fileManager.startupIds.clear();
    m_urls.opened.clear();

    // Every caller configures the popup fully before showing it.
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    // These values are the starting point of each test. A limit of 6 would close the popup by
    // itself, so tests that need it to stay set the limit to 0.
    popup->SetCloseButtonVisible(true);
    popup->SetAutoCloseSeconds(6);
    popup->SetSuccess(true);
    popup->SetMsg(QStringLiteral("Done"));
}

void tst_MsgPopup::cleanup()
{
    // A failed QVERIFY or QCOMPARE returns from the test at once, so closing here keeps a popup
    // left open from reaching the next test.
    KXClientMsgPopup::Instance()->ClosePopup();
}

void tst_MsgPopup::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Asks the daemon to end and kills it only when it is still running after three seconds. If it
    // was never started, the state is NotRunning and nothing happens.
    if (m_busDaemon.state() != QProcess::NotRunning) {
        m_busDaemon.terminate();
        if (!m_busDaemon.waitForFinished(3000))
            m_busDaemon.kill();
    }
}

void tst_MsgPopup::singleInstanceAndLook()
{
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QCOMPARE(KXClientMsgPopup::Instance(), popup);
    QVERIFY(!popup->parent());
    // Frameless, on top and without task-bar entry, whatever hints Qt adds.
    QCOMPARE(popup->windowType(), Qt::ToolTip);
    QCOMPARE(popup->objectName(), QStringLiteral("KXClientMsgPopup"));
    // The one look, with no caller setting anything: dark bar, white
    // background, black text.
    QCOMPARE(popup->styleSheet(), QStringLiteral("QDialog{background: #ffffffff}"));
    QCOMPARE(popup->TitleBar()->styleSheet(),
             QStringLiteral("KXDialogBaseTitleBar{background: #ff2e3a4d}"));
    // The success icon comes from the SetSuccess(true) in init().
    QCOMPARE(popup->ImageLabel()->ImagePath(),
             IiconBase::GetIconPath(QStringLiteral("common/CustomDialog/success")));
    // Only the colour part is looked for, so other rules in the label's style sheet may change
    // without failing this.
    QVERIFY(popup->TextLabel()->styleSheet().contains(QLatin1String("color: #ff000000;")));
    QVERIFY(popup->TitleBar()->TitleLabel()->styleSheet().contains(
        QLatin1String("color: #ff01b9d1;")));
    QCOMPARE(popup->TextLabel()->textFormat(), Qt::RichText);
    QVERIFY(popup->TextLabel()->wordWrap());

    // Only the close button shows in the title bar.
    QVERIFY(popup->TitleBar()->IconLabel()->isHidden());
    // isHidden() tells whether the widget itself was hidden. isVisible() would be no use here, as
    // it is false for every child while the popup is not on screen.
    QVERIFY(popup->TitleBar()->TitleLabel()->isHidden());
    QVERIFY(!popup->TitleBar()->CloseButton()->isHidden());
    popup->SetCloseButtonVisible(false);
    QVERIFY(popup->TitleBar()->CloseButton()->isHidden());

    popup->SetMsg(QStringLiteral("Saved<br><a href=\"x\">x</a>"));
    QCOMPARE(popup->Msg(), QStringLiteral("Saved<br><a href=\"x\">x</a>"));
    QCOMPARE(popup->TextLabel()->Text(), popup->Msg());
}

void tst_MsgPopup::failureLook()
{
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    // The sheets of the success state are kept for comparison, so the checks below hold whatever
    // the scale of the popup is at the moment.
    const QString bar = popup->TitleBar()->styleSheet();
    const QString text = popup->TextLabel()->styleSheet();
    // A failure differs by its icon only; the window keeps its one look.
    popup->SetSuccess(false);
    QCOMPARE(popup->ImageLabel()->ImagePath(),
             IiconBase::GetIconPath(QStringLiteral("common/CustomDialog/failed")));
    QCOMPARE(popup->TitleBar()->styleSheet(), bar);
    QCOMPARE(popup->TextLabel()->styleSheet(), text);
    MessagePopup::showFailure(QStringLiteral("failed"));
    QCOMPARE(popup->TitleBar()->styleSheet(), bar);
    MessagePopup::showSuccess(QStringLiteral("saved"));
    QCOMPARE(popup->TitleBar()->styleSheet(), bar);
    QCOMPARE(popup->TextLabel()->styleSheet(), text);
    popup->ClosePopup();

    // Visible at once, without waiting for a change of factor.
    popup->SetTextColor(Qt::red);
    QVERIFY(popup->TextLabel()->styleSheet().contains(QLatin1String("color: #ffff0000;")));
    // The popup outlives this test, so its colours are set back to those that
    // singleInstanceAndLook expects.
    popup->SetTextColor(Qt::black);
    popup->SetBackgroundColor(Qt::white);
    // In hex, 46, 58, 77 is 2e 3a 4d and 1, 185, 209 is 01 b9 d1, the values looked for in the
    // style sheets below.
    popup->SetTitleBarColors(QColor(46, 58, 77), QColor(1, 185, 209));
    QVERIFY(popup->TextLabel()->styleSheet().contains(QLatin1String("color: #ff000000;")));
    QCOMPARE(popup->styleSheet(), QStringLiteral("QDialog{background: #ffffffff}"));
    QCOMPARE(popup->TitleBar()->styleSheet(),
             QStringLiteral("KXDialogBaseTitleBar{background: #ff2e3a4d}"));
    QVERIFY(popup->TitleBar()->TitleLabel()->styleSheet().contains(
        QLatin1String("color: #ff01b9d1;")));
}

// Each row is the row for factor 1 multiplied by its own factor, with fractions cut off.
void tst_MsgPopup::sizeAtFactor_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("minimumHeight");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("titleHeight");
    QTest::addColumn<QMargins>("titleMargins");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("closeButton");

    QTest::newRow("1") << 1.0 << 220 << 165 << 10 << 32 << QMargins(6, 0, 12, 0) << 160 << 72
                       << 24;
    // The only fraction is in the minimum height: 165 * 1.5 = 247.5, which must come out as 247
    // and not 248.
    QTest::newRow("1.5") << 1.5 << 330 << 247 << 15 << 48 << QMargins(9, 0, 18, 0) << 240 << 108
                         << 36;
    QTest::newRow("2") << 2.0 << 440 << 330 << 20 << 64 << QMargins(12, 0, 24, 0) << 320 << 144
                       << 48;
}

void tst_MsgPopup::sizeAtFactor()
{
    QFETCH(double, scale);
    QFETCH(int, width);
    QFETCH(int, minimumHeight);
    QFETCH(int, spacing);
    QFETCH(int, titleHeight);
    QFETCH(QMargins, titleMargins);
    QFETCH(int, textWidth);
    QFETCH(int, icon);
    QFETCH(int, closeButton);

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetScale(scale);
    // Equal minimum and maximum mean a fixed width, so a long message can make the popup only
    // taller here.
    QCOMPARE(popup->minimumWidth(), width);
    QCOMPARE(popup->maximumWidth(), width);
    QCOMPARE(popup->minimumHeight(), minimumHeight);
    QCOMPARE(popup->MainLayout()->spacing(), spacing);
    // The bottom margin equals the spacing between the rows, while the title bar reaches the other
    // three edges.
    QCOMPARE(popup->MainLayout()->contentsMargins(), QMargins(0, 0, 0, spacing));
    QCOMPARE(popup->TitleBar()->height(), titleHeight);
    QCOMPARE(popup->TitleBar()->layout()->contentsMargins(), titleMargins);
    QCOMPARE(popup->TextLabel()->width(), textWidth);
    QCOMPARE(popup->ImageLabel()->size(), QSize(icon, icon));
    QCOMPARE(popup->TitleBar()->CloseButton()->size(), QSize(closeButton, closeButton));

    // Shown, the popup grows with its text and keeps its width. Showing
    // takes the factor of the screen it appears on.
    popup->SetAutoCloseSeconds(0);
    // Sixty short words wrap to so many lines that the minimum height is not enough.
    popup->SetMsg(QStringLiteral("w ").repeated(60));
    popup->ShowPopup();
    // The geometry is read only after the slide, when the popup has reached its place.
    QTRY_VERIFY(!popup->IsSliding());
    QVERIFY(popup->height() > popup->minimumHeight());
    QCOMPARE(popup->width(), popup->minimumWidth());
    KXClientBaseLabel *text = popup->TextLabel();
    QVERIFY(text->height() >= text->heightForWidth(text->width()));
    popup->ClosePopup();
}

void tst_MsgPopup::newIconTakesItsSize()
{
    // 40 x 20 pixels at factor 1.5 must give a label of 60 x 30, so the icon's own proportions are
    // kept and not forced into a square.
    QImage wide(40, 20, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    const QString path = m_dir.filePath(QStringLiteral("wide.png"));
    QVERIFY(wide.save(path));

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetScale(1.5);
    popup->SetIcon(path);
    QCOMPARE(popup->ImageLabel()->size(), QSize(60, 30));
    // A missing image leaves the size as it was.
    popup->SetIcon(m_dir.filePath(QStringLiteral("missing.png")));
    QCOMPARE(popup->ImageLabel()->size(), QSize(60, 30));
}

void tst_MsgPopup::shownPopupHoldsWholeMessage()
{
    // A message of four wrapped lines once lost its last line to the
    // minimum height.
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetAutoCloseSeconds(0);
    popup->SetMsg(QStringLiteral("There is no camera on the plan. Add at least one camera before "
                                 "exporting the report."));
    popup->ShowPopup();
    QTRY_VERIFY(!popup->IsSliding());
    KXClientBaseLabel *text = popup->TextLabel();
    QVERIFY(text->height() >= text->heightForWidth(text->width()));
    // bottom() is the last row the label covers, top + height - 1, so it must be less than the
    // popup's height for the whole label to be inside.
    QVERIFY(text->geometry().bottom() < popup->height());
    popup->ClosePopup();
}

// Worked through for the first row: the area ends at row 1039, where the popup starts. It rests at
// 1040 - 250 = 790. To the right a small gap stays that depends on the scale: 1920 - 330 = 1590,
// less 2 at scale 1.5, is 1588.
void tst_MsgPopup::slideRects_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QRect>("end");

    // The popup ends with its bottom on the available area's bottom edge.
    // It starts with its top row on the area's last one.
    QTest::newRow("top at 40") << QRect(0, 40, 1920, 1000) << QSize(330, 250) << 1.5
                               << QRect(1588, 1039, 330, 250) << QRect(1588, 790, 330, 250);
    // The area's left edge counts: 1920 + 800 - 220 = 2500, less a gap of 1 at scale 1, is 2499. A
    // calculation from the size of the screen alone would land on the first screen.
    QTest::newRow("second screen") << QRect(1920, 0, 800, 600) << QSize(220, 165) << 1.0
                                   << QRect(2499, 599, 220, 165) << QRect(2499, 435, 220, 165);
    // An area smaller than the popup keeps its top left corner inside.
    QTest::newRow("small page") << QRect(100, 200, 150, 100) << QSize(220, 165) << 1.0
                                << QRect(100, 299, 220, 165) << QRect(100, 200, 220, 165);
}

void tst_MsgPopup::slideRects()
{
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QFETCH(double, scale);
    QFETCH(QRect, start);
    QFETCH(QRect, end);
    QCOMPARE(KXClientMsgPopup::SlideEnd(available, size, scale), end);
    // The start is derived from the end: same x and same size, with only y moved to the last row
    // of the area.
    QCOMPARE(KXClientMsgPopup::SlideStart(end, available), start);
}

void tst_MsgPopup::slideVisible_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QRect>("visible");

    // A page at (100, 200), 400 x 300; the popup rests at its bottom right.
    QTest::newRow("start: one row") << QRect(280, 499, 220, 165) << QRect(280, 499, 220, 1);
    // The page's last row is 499, so a popup whose top is at 420 shows rows 420 to 499, which are
    // 80.
    QTest::newRow("half way") << QRect(280, 420, 220, 165) << QRect(280, 420, 220, 80);
    QTest::newRow("resting") << QRect(280, 335, 220, 165) << QRect(280, 335, 220, 165);
}

void tst_MsgPopup::slideVisible()
{
    QFETCH(QRect, geometry);
    QFETCH(QRect, visible);
    const QRect page(100, 200, 400, 300);
    // Scale 0 removes the gap at the right, so the resting place is 500 - 220 = 280 and 500 - 165
    // = 335, as in the "resting" row.
    const QRect end = KXClientMsgPopup::SlideEnd(page, geometry.size(), 0);
    QCOMPARE(KXClientMsgPopup::SlideVisible(page, geometry, end), visible);
    // A page smaller than the popup still shows all of its resting place.
    const QRect small(100, 200, 150, 100);
    const QRect smallEnd = KXClientMsgPopup::SlideEnd(small, geometry.size(), 0);
    // The resting place here is 220 x 165 on a page of 150 x 100. Cutting the popup to the page
    // alone would hide part of the message for good, so the resting rectangle counts as visible
    // too.
    QCOMPARE(KXClientMsgPopup::SlideVisible(small, smallEnd, smallEnd), smallEnd);
}

void tst_MsgPopup::slidesWithinPage()
{
    QWidget window;
    window.setGeometry(100, 50, 700, 500);
    auto *page = new QWidget(&window);
    page->setGeometry(0, 40, 500, 460);
    window.show();
    // The anchor has to be on screen before the popup is shown, otherwise the popup goes to the
    // corner of the screen, as restsOverAnchor shows.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetAnchor(page);
    popup->ShowPopup();
    QVERIFY(popup->IsSliding());
    const QRect area(page->mapToGlobal(QPoint(0, 0)), page->size());
    QCOMPARE(popup->SlideArea(), area);
    // It starts mostly below the page, and only the part inside shows.
    QVERIFY(popup->geometry().bottom() > area.bottom());
    QVERIFY(area.contains(popup->VisibleRect()));
    // Read right after ShowPopup(), before the event loop runs, so the slide has barely begun and
    // less than a quarter of the popup may show.
    QVERIFY(popup->VisibleRect().height() < popup->height() / 4);

    int frames = 0;
    QElapsedTimer clock;
    clock.start();
    // qWait() runs the event loop, which lets the animation move between two samples. The limit of
    // five seconds keeps a slide that does not end from hanging the test.
    while (popup->IsSliding() && clock.elapsed() < 5000) {
        QTest::qWait(5);
        ++frames;
        QVERIFY2(area.contains(popup->VisibleRect()),
                 qPrintable(QStringLiteral("frame %1 shows outside the page").arg(frames)));
    }
    QVERIFY(!popup->IsSliding());
    // More than one sample shows that the popup really moved over time and did not jump to its
    // end.
    QVERIFY(frames > 1);
    // At rest it is whole.
    QVERIFY(popup->mask().isEmpty());
    QCOMPARE(popup->VisibleRect(), popup->geometry());

    // Shown again while up: it slides in again, cut the same way.
    popup->ShowPopup();
    QVERIFY(popup->IsSliding());
    QVERIFY(area.contains(popup->VisibleRect()));
    // Updated in place mid-slide: it stands at its place, whole.
    popup->UpdatePopup();
    QVERIFY(!popup->IsSliding());
    QVERIFY(popup->mask().isEmpty());
    popup->ClosePopup();
    // The page is destroyed with the local window at the end of this test, while the popup lives
    // on. The popup must let go of it first, and later tests expect no anchor.
    popup->SetAnchor(nullptr);
}

void tst_MsgPopup::slidesToBottomRight()
{
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->ShowPopup();
    QVERIFY(popup->isVisible());
    QVERIFY(popup->IsSliding());
    // With no anchor set, the area comes from the screen that holds the cursor.
    QScreen *screen = KXClientMsgPopup::ScreenUnderCursor();
    QVERIFY(screen);
    const QRect available = screen->availableGeometry();
    QTRY_VERIFY(!popup->IsSliding());
    QCOMPARE(popup->geometry(),
             KXClientMsgPopup::SlideEnd(available, popup->size(), popup->CurrentScale()));
    QCOMPARE(popup->windowOpacity(), 1.0);
}

void tst_MsgPopup::restsOverAnchor()
{
    // A window with a page on the left and a panel on the right, like the
    // main window.
    QWidget window;
    window.setGeometry(100, 50, 700, 500);
    auto *page = new QWidget(&window);
    page->setGeometry(0, 40, 500, 460);
    auto *panel = new QWidget(&window);
    panel->setGeometry(500, 40, 200, 460);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetAnchor(page);
    popup->ShowPopup();
    QTRY_VERIFY(!popup->IsSliding());
    const QRect pageRect(page->mapToGlobal(QPoint(0, 0)), page->size());
    QVERIFY(pageRect.contains(popup->frameGeometry()));
    // The panel lies directly to the right of the page, so a popup placed by the whole window or
    // the screen could cover it.
    QVERIFY(!popup->frameGeometry().intersects(QRect(panel->mapToGlobal(QPoint(0, 0)),
                                                     panel->size())));
    QCOMPARE(popup->geometry(), KXClientMsgPopup::SlideEnd(popup->PlacementArea(), popup->size(),
                                                           popup->CurrentScale()));

    // It follows the window when that moves.
    window.move(150, 60);
    QCoreApplication::processEvents();
    // The window system may report the move late, so the comparison is repeated. Both sides are
    // worked out again on each try, so the expected place moves along with the window.
    QTRY_COMPARE(popup->geometry(), KXClientMsgPopup::SlideEnd(popup->PlacementArea(),
                                                               popup->size(),
                                                               popup->CurrentScale()));

    // Without a shown anchor (no main window yet, tests, the picker) it
    // falls back to the corner of the screen.
    popup->ClosePopup();
    // The anchor is still set but no longer visible, which must count as having none.
    window.hide();
    popup->ShowPopup();
    QTRY_VERIFY(!popup->IsSliding());
    QCOMPARE(popup->geometry(),
             KXClientMsgPopup::SlideEnd(KXClientMsgPopup::ScreenUnderCursor()->availableGeometry(),
                                        popup->size(), popup->CurrentScale()));
    popup->ClosePopup();
    popup->SetAnchor(nullptr);
}

void tst_MsgPopup::followsPageLaidOutAnew()
{
    // A new factor widens the panel and narrows the page, just after the
    // window shows and while the popup rises; the window keeps its size.
    QWidget window;
    window.setGeometry(100, 50, 700, 500);
    auto *page = new QWidget(&window);
    page->setGeometry(0, 40, 500, 460);
    auto *panel = new QWidget(&window);
    panel->setGeometry(500, 40, 200, 460);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto global = [](const QWidget *w) {
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    };

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetAutoCloseSeconds(0);
    popup->SetAnchor(page);
    popup->ShowPopup();
    QVERIFY(popup->IsSliding());
    // The page's right edge moves from 500 to 400 and its bottom stays at 500. A popup that kept
    // the end of its running slide would come to rest on the panel, which now begins at 400.
    page->setGeometry(0, 60, 400, 440);
    panel->setGeometry(400, 60, 300, 440);
    QTRY_VERIFY(!popup->IsSliding());
    QVERIFY(global(page).contains(popup->frameGeometry()));
    QVERIFY(!popup->frameGeometry().intersects(global(panel)));
    QCOMPARE(popup->geometry(), KXClientMsgPopup::SlideEnd(popup->PlacementArea(), popup->size(),
                                                           popup->CurrentScale()));

    // At rest it follows as well.
    page->setGeometry(0, 60, 350, 440);
    panel->setGeometry(350, 60, 350, 440);
    // There is no wait before this check: the popup has to be in its new place by the time
    // setGeometry() returns.
    QVERIFY(global(page).contains(popup->frameGeometry()));
    QVERIFY(!popup->frameGeometry().intersects(global(panel)));

    popup->ClosePopup();
    popup->SetAnchor(nullptr);
    // No anchor left to follow.
    page->setGeometry(0, 60, 300, 440);
    popup->ShowPopup();
    QTRY_VERIFY(!popup->IsSliding());
    // Without an anchor the popup rests in the corner of the screen, outside the page, even though
    // the page is still shown.
    QVERIFY(!global(page).contains(popup->frameGeometry()));
    popup->ClosePopup();
}

void tst_MsgPopup::staysInPageAtFactor_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("message");

    // The message after an export: a long file name is one word to the
    // line breaker.
    const QString exported = QStringLiteral(
        "Report saved.<br><a href=\"/home/user/reports/north_gate_car_park_thermal_cameras_"
        "final.pdf\">/home/user/reports/north_gate_car_park_thermal_cameras_final.pdf</a>");
    // Three factors, each with three languages, a short word and a long file name, make 15 rows.
    for (const double factor : {1.0, 1.5, 2.0}) {
        for (const char *code : {"ENU", "RUS", "CHS"}) {
            const QString text = longestEntry(QString::fromLatin1(code));
            // An empty text would fit everywhere and prove nothing, so a language file that is
            // missing or has no entries fails here.
            QVERIFY(!text.isEmpty());
            QTest::addRow("%s at %g", code, factor) << factor << text;
        }
        QTest::addRow("short at %g", factor) << factor << QStringLiteral("Done");
        QTest::addRow("file name at %g", factor) << factor << exported;
    }
}

void tst_MsgPopup::staysInPageAtFactor()
{
    QFETCH(double, factor);
    QFETCH(QString, message);

    // The main window at its smallest for the factor: the page on the left,
    // the parameter panel on the right of it.
    const auto units = [factor](int n) { return int(n * factor); };
    const QRect page(units(0), units(40), units(934), units(680));
    // right() is the last column of the page, so 1 is added to get past it. At factor 1.5 the
    // panel starts at 1400 + 1 + 9 = 1410.
    const QRect panel(page.right() + 1 + units(6), page.top(), units(330), page.height());

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetMsg(message);
    const QRect area = KXClientMsgPopup::PageArea(page, factor);
    // The popup is fitted without being shown, because showing takes the factor of the actual
    // screen and would replace the one from the data row.
    popup->FitToArea(factor, area);
    QCOMPARE(popup->CurrentScale(), factor);
    const QRect rest = KXClientMsgPopup::SlideEnd(area, popup->size(), factor);
    QVERIFY2(page.contains(rest), qPrintable(QStringLiteral("popup %1,%2 %3x%4")
                                                 .arg(rest.x()).arg(rest.y())
                                                 .arg(rest.width()).arg(rest.height())));
    QVERIFY(!rest.intersects(panel));
    // Its margin to the page's edges follows the factor.
    QVERIFY(page.right() - rest.right() >= units(10));
    QVERIFY(page.bottom() - rest.bottom() >= units(10));

    // All of the message shows: no line below the popup, no word past the
    // text column (its fixed width).
    KXClientBaseLabel *text = popup->TextLabel();
    // Compares with the height the layout needs at this width. Anything less would cut off the
    // last lines.
    QVERIFY(popup->height() >= popup->layout()->totalHeightForWidth(popup->width()));
    QCOMPARE(text->minimumWidth(), text->maximumWidth());
    // For a label that wraps, the minimum hint is as wide as its longest piece that cannot be
    // broken. If that were wider than the fixed column, the end of the word would be cut off.
    QVERIFY2(text->minimumSizeHint().width() <= text->maximumWidth(),
             qPrintable(QStringLiteral("longest word %1 in %2")
                            .arg(text->minimumSizeHint().width()).arg(text->maximumWidth())));
    // The message keeps its text, links their targets.
    QCOMPARE(popup->Msg(), message);
    // The label's text may hold zero width spaces (U+200B) where a long word can be broken. They
    // are taken out before the visible text is compared, while Msg() must equal the original
    // without this step.
    QCOMPARE(QTextDocumentFragment::fromHtml(text->Text()).toPlainText().remove(QChar(0x200B)),
             QTextDocumentFragment::fromHtml(message).toPlainText());
}

void tst_MsgPopup::updateInPlace()
{
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetAutoCloseSeconds(0);
    popup->SetMsg(QStringLiteral("first"));
    popup->ShowPopup();
    QTRY_VERIFY(!popup->IsSliding());
    // The bottom edge is the fixed point: when the text grows, the popup must grow upwards from it
    // and not down past its area.
    const int bottom = popup->geometry().bottom();

    // A longer text: the same window, grown upwards, without a new slide.
    const QString longer = QStringLiteral("second ").repeated(40);
    popup->SetMsg(longer);
    popup->UpdatePopup();
    QVERIFY(popup->isVisible());
    QVERIFY(!popup->IsSliding());
    QCOMPARE(popup->TextLabel()->Text(), longer);
    QCOMPARE(popup->geometry().bottom(), bottom);
    QVERIFY(popup->TextLabel()->height() >= popup->TextLabel()->heightForWidth(
                                                popup->TextLabel()->width()));
    // A long message is not squeezed into a narrow column of many lines.
    const int usualWidth = int(220 * popup->CurrentScale());
    // 220 is the width at factor 1 that sizeAtFactor checks. A long message may exceed it when the
    // popup is updated.
    QVERIFY(popup->width() > usualWidth);
    const QFontMetrics fm(popup->TextLabel()->font());
    // Counts the lines the text needs at a given width, as its wrapped height divided by the line
    // spacing. The rectangle is very tall so that only the width limits the text.
    auto linesAt = [&](int width) {
        return fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, longer).height()
               / fm.lineSpacing();
    };
    // 160 is the usual text width at factor 1. The wider column is worth it only if the message
    // takes fewer lines than it would there.
    QVERIFY(linesAt(popup->TextLabel()->width()) < linesAt(int(160 * popup->CurrentScale())));
    popup->SetMsg(QStringLiteral("short"));
    popup->UpdatePopup();
    // The extra width belongs to the long message only; a short one afterwards brings the usual
    // width back.
    QCOMPARE(popup->width(), usualWidth);

    // A countdown set meanwhile starts from the beginning.
    popup->SetAutoCloseSeconds(5);
    popup->UpdatePopup();
    QVERIFY(popup->IsCountingDown());
    QCOMPARE(popup->TickCount(), 0);

    // A hidden popup is simply shown.
    popup->ClosePopup();
    popup->UpdatePopup();
    QVERIFY(popup->isVisible());
    // A slide is expected here because the popup was closed. For a popup already on screen,
    // UpdatePopup() must not start one.
    QVERIFY(popup->IsSliding());
    popup->ClosePopup();
}

void tst_MsgPopup::staysWithLimitZeroOrOne_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
}

// Limits of 0 and 1 both mean that the popup stays until it is closed.
void tst_MsgPopup::staysWithLimitZeroOrOne()
{
    QFETCH(int, limit);
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetAutoCloseSeconds(limit);
    popup->ShowPopup();
    QVERIFY(!popup->IsCountingDown());
    // Even ticks that arrive with no countdown running must neither fade nor close the popup.
    tick(popup, 3);
    QVERIFY(popup->isVisible());
    QVERIFY(!popup->IsFading());

    // Leaving does not start a countdown either.
    QEvent leave(QEvent::Leave);
    // With other limits a leave starts the countdown again, as hoverHoldsPopup shows, so this path
    // has to respect the limit too.
    QApplication::sendEvent(popup, &leave);
    QVERIFY(!popup->IsCountingDown());

    popup->ClosePopup();
    QVERIFY(!popup->isVisible());
}

void tst_MsgPopup::countdownSteps_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("2") << 2;
    QTest::newRow("5") << 5;
    QTest::newRow("30") << 30; // the scale input's message
}

void tst_MsgPopup::countdownSteps()
{
    QFETCH(int, limit);
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetAutoCloseSeconds(limit);
    popup->ShowPopup();
    QVERIFY(popup->IsCountingDown());
    QCOMPARE(popup->TickCount(), 0);

    // The fade starts at tick limit - 1 and the popup closes at tick limit. With 5, three ticks
    // change nothing, the fourth fades and the fifth closes. With 2 this call makes no tick at
    // all, and the very first one below starts the fade.
    tick(popup, limit - 2);
    QVERIFY(popup->isVisible());
    QVERIFY(!popup->IsFading());
    tick(popup); // the last second starts
    QVERIFY(popup->isVisible());
    QVERIFY(popup->IsFading());
    // Closing also ends the countdown and the fade, so nothing is left running on a hidden popup.
    tick(popup);
    QVERIFY(!popup->isVisible());
    QVERIFY(!popup->IsCountingDown());
    QVERIFY(!popup->IsFading());
}

void tst_MsgPopup::shortLimitClosesOnTime()
{
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetAutoCloseSeconds(2);
    QElapsedTimer clock;
    clock.start();
    popup->ShowPopup();

    // Lower bounds only, with room for a coarse timer firing a little early.
    QTRY_VERIFY_WITH_TIMEOUT(popup->IsFading(), 3000);
    // With a limit of 2 the fade is due after one second. Only real time is used in this test, so
    // it covers the timer that the direct ticks leave out.
    QVERIFY2(clock.elapsed() >= 850, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(popup->isVisible());
    QTRY_VERIFY(popup->windowOpacity() < 1.0);

    QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), 3000);
    // Closing is due after two seconds; 1800 ms leaves 200 for an early timer.
    QVERIFY2(clock.elapsed() >= 1800, qPrintable(QString::number(clock.elapsed())));

    // The next message starts opaque again.
    popup->SetAutoCloseSeconds(0);
    popup->ShowPopup();
    QCOMPARE(popup->windowOpacity(), 1.0);
}

void tst_MsgPopup::showWhileVisibleRestarts()
{
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetAutoCloseSeconds(6);
    popup->ShowPopup();
    QTRY_VERIFY(!popup->IsSliding());
    // Five ticks of six bring the popup into its last second, so the restart below happens in the
    // middle of a fade.
    tick(popup, 5);
    QVERIFY(popup->IsFading());

    HideCounter hides;
    popup->installEventFilter(&hides);
    popup->SetMsg(QStringLiteral("Again"));
    popup->ShowPopup();
    // Taken off right after the second ShowPopup(), so only a hide caused by the restart is
    // counted and not the later close in cleanup().
    popup->removeEventFilter(&hides);

    QCOMPARE(hides.hides, 1); // closed, then slid in again
    QVERIFY(popup->isVisible());
    QVERIFY(popup->IsSliding());
    QVERIFY(!popup->IsFading());
    QCOMPARE(popup->windowOpacity(), 1.0);
    QCOMPARE(popup->TickCount(), 0);
    QVERIFY(popup->IsCountingDown());
    // Four ticks from zero stay below the fade at five. Had the count gone on from the earlier
    // five, the popup would be closed by now.
    tick(popup, 4);
    QVERIFY(popup->isVisible());
    QVERIFY(!popup->IsFading());
}

void tst_MsgPopup::screenShowsLatestMessage_data()
{
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("pauseMs");
    // Two saves in quick succession; then failures one after the other,
    // the next one longer, shorter, or arriving while the last still rises.
    QTest::newRow("save, save again at once")
        << QStringList{"Plan saved<br>Y1.camplan", "Plan saved<br>Y2.camplan"} << 0;
    QTest::newRow("save, save again within a second")
        << QStringList{"Plan saved<br>Y1.camplan", "Plan saved<br>Y2.camplan"} << 600;
    QTest::newRow("failure after failure")
        << QStringList{"zero.camplan<br>The file is not a plan.",
                       "truncated.camplan<br>The file is not a plan.<br>(truncated)",
                       "big.camplan<br>Cannot read it.",
                       "other.camplan<br>The file is not a plan: it ends before its last table, "
                       "so nothing of it can be opened. (truncated)"}
        << 300;
    QTest::newRow("while rising") << QStringList{"first message, first file", "second one", "third"} << 50;
}

// What the screen shows is what the popup paints for its last message:
// the pieces uncovered while it rose used to be put on screen from what the
// window held before, which was the previous message.
void tst_MsgPopup::screenShowsLatestMessage()
{
    QFETCH(QStringList, messages);
    QFETCH(int, pauseMs);

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QSignalSpy finished(popup, &QDialog::finished);
    for (const QString &message : messages) {
        MessagePopup::showFailure(message);
        if (pauseMs > 0)
            QTest::qWait(pauseMs);
    }
    QTRY_VERIFY(!popup->IsSliding());
    QCoreApplication::processEvents();
    QCOMPARE(popup->Msg(), messages.last());
    // A message that gives way to the next has not finished: whoever waits
    // for the popup to go is not told it went.
    QCOMPARE(finished.count(), 0);

    // The offscreen screen hands out what the window last put on screen.
    QScreen *screen = popup->windowHandle()->screen();
    const QImage onScreen =
        screen->grabWindow(popup->winId(), 0, 0, popup->width(), popup->height()).toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QImage painted = popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(onScreen.size(), painted.size());
    int differing = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            if (onScreen.pixel(x, y) != painted.pixel(x, y))
                ++differing;
        }
    }
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels show an earlier message").arg(differing)));
}

void tst_MsgPopup::hoverHoldsPopup()
{
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetAutoCloseSeconds(3);
    popup->ShowPopup();
    tick(popup, 2);
    QVERIFY(popup->IsFading());
    // Waits until the fade has visibly begun, so that the check after the enter event shows the
    // opacity being restored.
    QTRY_VERIFY(popup->windowOpacity() < 1.0);

    QEvent enter(QEvent::Enter);
    // The event is sent by hand and handled before the call returns, so the test does not depend
    // on where the real cursor is.
    QApplication::sendEvent(popup, &enter);
    QVERIFY(!popup->IsCountingDown());
    QVERIFY(!popup->IsFading());
    QCOMPARE(popup->windowOpacity(), 1.0);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(popup, &leave);
    QVERIFY(popup->IsCountingDown());
    QCOMPARE(popup->TickCount(), 0); // the full time again
    // One tick of three is too early for a fade. If the two ticks from before the hover still
    // counted, the popup would close here.
    tick(popup);
    QVERIFY(!popup->IsFading());

    // A leave that comes with hiding must not wind up a closed popup.
    popup->ClosePopup();
    QApplication::sendEvent(popup, &leave);
    QVERIFY(!popup->IsCountingDown());
}

// The limit has the range of an unsigned byte and is clamped, not wrapped: 300 becomes 255 and not
// 300 - 256 = 44. A value of -4 becomes 0, which means that the popup stays.
void tst_MsgPopup::limitIsHeldInEightBits_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("held");
    QTest::newRow("30") << 30 << 30;
    QTest::newRow("255") << 255 << 255;
    QTest::newRow("300 capped") << 300 << 255;
    QTest::newRow("negative stays") << -4 << 0;
}

void tst_MsgPopup::limitIsHeldInEightBits()
{
    QFETCH(int, given);
    QFETCH(int, held);
    KXClientMsgPopup::Instance()->SetAutoCloseSeconds(given);
    QCOMPARE(KXClientMsgPopup::Instance()->AutoCloseSeconds(), held);
}

void tst_MsgPopup::titleBarDrag()
{
    // The window must see every press, move and release as well.
    struct MouseCounter : QObject
    {
        int events = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
                || event->type() == QEvent::MouseButtonRelease)
                ++events;
            return false;
        }
    } counter;
    QWidget window;
    // The filter sits on the window and not on the bar. It sees a mouse event sent to the bar only
    // when the bar leaves it unaccepted and Qt hands it on to the parent.
    window.installEventFilter(&counter);
    auto *bar = new KXDialogBaseTitleBar(&window);
    bar->resize(300, 32);
    QSignalSpy moves(bar, &KXDialogBaseTitleBar::moveWindowRequest);

    // Positions are given in global coordinates, from which the local one is worked out. A moving
    // window would change the local position, so only global ones describe the drag.
    auto send = [bar](QEvent::Type type, const QPoint &global, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
        QMouseEvent event(type, bar->mapFromGlobal(global), global, button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };

    send(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(110, 107), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(105, 107), Qt::NoButton, Qt::LeftButton);
    // Each request holds the step since the previous position and not since the press: (100, 100)
    // to (110, 107) is (10, 7), then on to (105, 107) is (-5, 0).
    QCOMPARE(moves.count(), 2);
    QCOMPARE(moves.at(0).at(0).toPoint(), QPoint(10, 7));
    QCOMPARE(moves.at(1).at(0).toPoint(), QPoint(-5, 0));
    send(QEvent::MouseButtonRelease, QPoint(105, 107), Qt::LeftButton, Qt::NoButton);
    // One press, two moves and one release.
    QCOMPARE(counter.events, 4);

    // After the release a move with a button held elsewhere reports nothing.
    send(QEvent::MouseMove, QPoint(130, 130), Qt::NoButton, Qt::RightButton);
    QCOMPARE(moves.count(), 2);
    // A right-button drag does not move the window.
    send(QEvent::MouseButtonPress, QPoint(100, 100), Qt::RightButton, Qt::RightButton);
    // Only a press of the left button starts a drag, so the 20 pixels moved here must not add a
    // request.
    send(QEvent::MouseMove, QPoint(120, 100), Qt::NoButton, Qt::RightButton);
    QCOMPARE(moves.count(), 2);
}

void tst_MsgPopup::titleBarClose()
{
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetAutoCloseSeconds(0);
    popup->ShowPopup();
    // The click is made only once the popup is at rest and the button no longer moves.
    QTRY_VERIFY(!popup->IsSliding());
    KXClientSvgPushBtn *close = popup->TitleBar()->CloseButton();
    QVERIFY(close->isVisible());
    QCOMPARE(close->FrameSize(), QSizeF(16, 16)); // the 64 x 16 sprite of four frames
    QSignalSpy requests(popup->TitleBar(), &KXDialogBaseTitleBar::closeRequest);
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(requests.count(), 1);
    // The bar only reports the click through closeRequest; the popup must act on it and hide.
    QVERIFY(!popup->isVisible());
}

// Forward slashes turn into backslashes, also in mixed paths, and a path that is already native
// stays as it is.
void tst_MsgPopup::explorerArguments_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("native");

    QTest::newRow("forward") << "C:/Users/x/report.pdf" << "C:\\Users\\x\\report.pdf";
    QTest::newRow("mixed") << "C:/Users\\x/my report.xlsx" << "C:\\Users\\x\\my report.xlsx";
    QTest::newRow("already native") << "D:\\out\\a.pdf" << "D:\\out\\a.pdf";
}

void tst_MsgPopup::explorerArguments()
{
    QFETCH(QString, path);
    QFETCH(QString, native);
    // The switch and the path are two separate arguments, so a path with a space such as "my
    // report.xlsx" remains one entry of its own.
    QCOMPARE(OpenFolder::ExplorerArguments(path), (QStringList{QStringLiteral("/select,"), native}));
}

void tst_MsgPopup::linkShowsFileInFileManager()
{
    // Fails instead of skipping, so that a machine without the daemon does not pass with the link
    // tests left out.
    if (!hasBus())
        QFAIL("dbus-daemon is missing; debian-packages.txt lists it");
    // The file is not created, as only its name travels over the bus. The space in the folder name
    // is there to check the encoding: it must arrive as %20.
    const QString file = m_dir.filePath(QStringLiteral("my reports/plan.pdf"));
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetAutoCloseSeconds(0);
    popup->SetMsg(QStringLiteral("Exported<br><a href=\"%1\">%1</a>").arg(file));
    popup->ShowPopup();

    // What a click on the link emits.
    QVERIFY(QMetaObject::invokeMethod(popup->TextLabel(), "linkActivated", Q_ARG(QString, file)));
    // The request goes through the daemon and reaches the fake only when the event loop runs, so
    // the result has to be waited for.
    QTRY_COMPARE(m_fileManager.shown.size(), 1);
    QCOMPARE(m_fileManager.shown.at(0), QStringList{QUrl::fromLocalFile(file).toString(
                                            QUrl::FullyEncoded)});
    QVERIFY(m_fileManager.shown.at(0).at(0).contains(QLatin1String("my%20reports")));
    QCOMPARE(m_fileManager.startupIds.at(0), QString());
    // The folder is opened only as a fallback, so a file manager that answers must leave the URL
    // spy empty.
    QVERIFY(m_urls.opened.isEmpty());
    QVERIFY(popup->isVisible()); // the popup stays

    // A file URL as link target names the same file.
    QVERIFY(QMetaObject::invokeMethod(popup->TextLabel(), "linkActivated",
                                      Q_ARG(QString, QUrl::fromLocalFile(file).toString())));
    QTRY_COMPARE(m_fileManager.shown.size(), 2);
    // A plain path and a file URL must lead to exactly the same request.
    QCOMPARE(m_fileManager.shown.at(1), m_fileManager.shown.at(0));
}

// Three ways in which the file manager cannot help. Each must end with the file's folder being
// opened through QDesktopServices.
void tst_MsgPopup::noFileManagerOpensFolder_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no bus") << "no bus";
    QTest::newRow("not registered") << "not registered";
    QTest::newRow("error reply") << "error reply";
}

void tst_MsgPopup::noFileManagerOpensFolder()
{
    QFETCH(QString, fault);
    const QString file = m_dir.filePath(QStringLiteral("out/plan.pdf"));

    if (fault == QLatin1String("no bus")) {
        // No connection with this name exists, so the object is not connected and the request
        // cannot even be sent. This row needs no daemon.
        OpenFolder::ShowOnBus(file, QDBusConnection(QStringLiteral("never connected")));
    } else {
        if (!hasBus())
            QFAIL("dbus-daemon is missing; debian-packages.txt lists it");
        // With the name given up and no service that the bus could start, the call has no receiver
        // and comes back as an error. init() claims the name again for the next test.
        if (fault == QLatin1String("not registered"))
            QVERIFY(m_fileManagerBus.unregisterService(QLatin1String(OpenFolder::Service)));
        else
            m_fileManager.failing = true;
        OpenFolder::ShowOnBus(file, QDBusConnection::sessionBus());
    }

    // The failure may become known only when the bus has replied, so the fallback is waited for.
    QTRY_COMPARE(m_urls.opened.size(), 1);
    // The folder is opened and not the file: for out/plan.pdf the URL must name out.
    QCOMPARE(m_urls.opened.at(0), QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("out"))));
    QVERIFY(m_fileManager.shown.isEmpty());
}

// Supplies main() with the application object that widgets need. The generated moc code is
// included after it because the classes with Q_OBJECT are defined in this source file and must be
// known first.
QTEST_MAIN(tst_MsgPopup)
#include "tst_msgpopup.moc"
