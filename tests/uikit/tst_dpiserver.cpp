// SPDX-License-Identifier: GPL-3.0-or-later
#include "IWidgetBase.h"
#include "adaptiveDpiServer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Records what the watcher asks of it.
class ScaledWindow : public QWidget, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase)

public:
    using QWidget::QWidget;

    void SetScale(double scale) override
    {
        ++scaleCalls;
        lastScale = scale;
    }

    int scaleCalls = 0;
    double lastScale = 0.0;
    int showEvents = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        ++showEvents;
        QWidget::showEvent(event);
    }
};

// Implements the protocol but has no meta-object of its own, so the
// watcher cannot tell it is scalable.
class UndeclaredWindow : public QWidget, public IWidgetBase
{
public:
    void SetScale(double) override { ++scaleCalls; }

    int scaleCalls = 0;
};

QScreen *primary()
{
    return QGuiApplication::primaryScreen();
}

} // namespace

class tst_DpiServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void scaleForDpi_data();
    void scaleForDpi();
    void scaleOfScreen();

    void showScalesTopLevelWindow();
    void screenChangeRescales();
    void ignoresOtherWidgets();
    void eventFilterNeverConsumes();

    void logicalDpiChange();
    void screenRemovedAndAdded();
    void screenChangedIgnoresStraySenders();

    void instanceAfterDeletion();

private:
    adaptiveDpiServer *m_server = nullptr;
};

void tst_DpiServer::initTestCase()
{
    QVERIFY(primary());
    m_server = adaptiveDpiServer::Instance();
    QVERIFY(m_server);
    QCOMPARE(adaptiveDpiServer::Instance(), m_server);
    QVERIFY(!m_server->parent());
    // Start-up calls it once; a second call must not double any wiring
    // (logicalDpiChange below counts exactly one call per change).
    m_server->Start();
    m_server->Start();
}

void tst_DpiServer::scaleForDpi_data()
{
    QTest::addColumn<qreal>("logical");
    QTest::addColumn<qreal>("physical");
    QTest::addColumn<double>("expected");

    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal inf = std::numeric_limits<qreal>::infinity();

    // At 100 % system scaling the monitor's density decides...
    QTest::newRow("96/96") << 96.0 << 96.0 << 1.0;
    QTest::newRow("96/150") << 96.0 << 150.0 << 1.5;
    QTest::newRow("96/60") << 96.0 << 60.0 << 0.5;
    QTest::newRow("fuzzy 96/150") << 96.0 + 1e-13 << 150.0 << 1.5;
    // ...otherwise the system's logical DPI, whatever the monitor says.
    QTest::newRow("144/96") << 144.0 << 96.0 << 1.5;
    QTest::newRow("144/300") << 144.0 << 300.0 << 1.5;
    QTest::newRow("97/150") << 97.0 << 150.0 << 1.0;

    // Bounds of each band: r = logical / 96, upper bound included.
    QTest::newRow("r 0.75") << 72.0 << 0.0 << 0.5;
    QTest::newRow("r 0.76") << 0.76 * 96 << 0.0 << 1.0;
    QTest::newRow("r 1.25") << 120.0 << 0.0 << 1.0;
    QTest::newRow("r 1.26") << 1.26 * 96 << 0.0 << 1.5;
    QTest::newRow("r 1.75") << 168.0 << 0.0 << 1.5;
    QTest::newRow("r 1.76") << 1.76 * 96 << 0.0 << 2.0;
    QTest::newRow("r 2.25") << 216.0 << 0.0 << 2.0;
    QTest::newRow("r 2.26") << 2.26 * 96 << 0.0 << 2.5;
    QTest::newRow("r 2.5") << 240.0 << 0.0 << 2.5;
    QTest::newRow("r 2.51") << 2.51 * 96 << 0.0 << 3.0;
    QTest::newRow("r 0.01") << 0.96 << 0.0 << 0.5;

    // Readings outside every band.
    QTest::newRow("logical 0") << 0.0 << 96.0 << 3.0;
    QTest::newRow("96/physical 0") << 96.0 << 0.0 << 3.0;
    QTest::newRow("negative") << -96.0 << 96.0 << 3.0;
    QTest::newRow("96/negative") << 96.0 << -150.0 << 3.0;
    QTest::newRow("logical NaN") << nan << 96.0 << 3.0;
    QTest::newRow("96/NaN") << 96.0 << nan << 3.0;
    QTest::newRow("96/inf") << 96.0 << inf << 3.0;
}

void tst_DpiServer::scaleForDpi()
{
    QFETCH(qreal, logical);
    QFETCH(qreal, physical);
    QFETCH(double, expected);
    QCOMPARE(adaptiveDpiServer::ScaleForDpi(logical, physical), expected);
}

void tst_DpiServer::scaleOfScreen()
{
    QCOMPARE(adaptiveDpiServer::ScaleOfScreen(nullptr), 1.0);
    QScreen *screen = primary();
    QCOMPARE(adaptiveDpiServer::ScaleOfScreen(screen),
             adaptiveDpiServer::ScaleForDpi(screen->logicalDotsPerInch(),
                                            screen->physicalDotsPerInch()));
}

void tst_DpiServer::showScalesTopLevelWindow()
{
    ScaledWindow w;
    w.show();
    QCOMPARE(w.scaleCalls, 1);
    QVERIFY(w.windowHandle());
    QCOMPARE(w.lastScale, adaptiveDpiServer::ScaleOfScreen(w.windowHandle()->screen()));

    // Every showing scales again; the window decides whether it matters.
    w.hide();
    w.show();
    QCOMPARE(w.scaleCalls, 2);
    QCOMPARE(w.showEvents, 2);

    // Shown twice, but the screen change arrives once.
    emit w.windowHandle()->screenChanged(primary());
    QCOMPARE(w.scaleCalls, 3);
    QCOMPARE(w.lastScale, adaptiveDpiServer::ScaleOfScreen(primary()));
}

void tst_DpiServer::screenChangeRescales()
{
    ScaledWindow w;
    w.show();
    QCOMPARE(w.scaleCalls, 1);

    emit w.windowHandle()->screenChanged(nullptr);
    QCOMPARE(w.scaleCalls, 1);

    emit w.windowHandle()->screenChanged(primary());
    QCOMPARE(w.scaleCalls, 2);

    // A window whose handle is recreated is connected again on its next show.
    w.hide();
    w.setWindowFlags(w.windowFlags() | Qt::Tool);
    w.show();
    QCOMPARE(w.scaleCalls, 3);
    emit w.windowHandle()->screenChanged(primary());
    QCOMPARE(w.scaleCalls, 4);
}

void tst_DpiServer::ignoresOtherWidgets()
{
    UndeclaredWindow undeclared;
    undeclared.show();
    QVERIFY(undeclared.windowHandle());
    emit undeclared.windowHandle()->screenChanged(primary());
    QCOMPARE(undeclared.scaleCalls, 0);

    // Children are scaled by their containers, not by the watcher.
    QWidget plainParent;
    auto *child = new ScaledWindow(&plainParent);
    plainParent.show();
    QVERIFY(child->isVisible());
    QCOMPARE(child->showEvents, 1);
    QCOMPARE(child->scaleCalls, 0);

    ScaledWindow scaledParent;
    auto *scaledChild = new ScaledWindow(&scaledParent);
    scaledParent.show();
    QCOMPARE(scaledParent.scaleCalls, 1);
    QCOMPARE(scaledChild->scaleCalls, 0);
    scaledChild->hide();
    scaledChild->show();
    QCOMPARE(scaledChild->scaleCalls, 0);

    // A child window (a dialog with a parent) is a window of its own.
    auto *childWindow = new ScaledWindow(&scaledParent);
    childWindow->setWindowFlags(Qt::Dialog);
    childWindow->show();
    QCOMPARE(childWindow->scaleCalls, 1);
}

void tst_DpiServer::eventFilterNeverConsumes()
{
    QShowEvent show;

    // Not yet shown: no native handle, so nothing to scale or connect.
    ScaledWindow hidden;
    QVERIFY(!m_server->eventFilter(&hidden, &show));
    QCOMPARE(hidden.scaleCalls, 0);

    ScaledWindow w;
    w.show();
    QCOMPARE(w.scaleCalls, 1);
    QVERIFY(!m_server->eventFilter(&w, &show));
    QCOMPARE(w.scaleCalls, 2);

    QEvent other(QEvent::Resize);
    QVERIFY(!m_server->eventFilter(&w, &other));
    QCOMPARE(w.scaleCalls, 2);

    QObject notAWidget;
    QVERIFY(!m_server->eventFilter(&notAWidget, &show));
}

void tst_DpiServer::logicalDpiChange()
{
    ScaledWindow shown;
    shown.show();
    ScaledWindow neverShown;
    UndeclaredWindow undeclared;
    undeclared.show();
    QWidget plain;
    plain.show();
    QCOMPARE(shown.scaleCalls, 1);

    emit primary()->logicalDotsPerInchChanged(144.0);
    QCOMPARE(shown.scaleCalls, 2);
    // The factor comes from the screen's readings, not from the argument.
    QCOMPARE(shown.lastScale, adaptiveDpiServer::ScaleOfScreen(primary()));
    QCOMPARE(neverShown.scaleCalls, 0);
    QCOMPARE(undeclared.scaleCalls, 0);

    // A call that does not come from a screen is ignored.
    QVERIFY(QMetaObject::invokeMethod(m_server, "logicalDpiChange", Qt::DirectConnection,
                                      Q_ARG(qreal, 144.0)));
    QCOMPARE(shown.scaleCalls, 2);
}

void tst_DpiServer::screenRemovedAndAdded()
{
    ScaledWindow w;
    w.show();
    QCOMPARE(w.scaleCalls, 1);

    QVERIFY(QMetaObject::invokeMethod(m_server, "screenRemovedSlot", Qt::DirectConnection,
                                      Q_ARG(QScreen *, primary())));
    emit primary()->logicalDotsPerInchChanged(120.0);
    QCOMPARE(w.scaleCalls, 1);

    // Announced twice, watched once.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(QMetaObject::invokeMethod(m_server, "screenAddedSlot", Qt::DirectConnection,
                                          Q_ARG(QScreen *, primary())));
    }
    emit primary()->logicalDotsPerInchChanged(120.0);
    QCOMPARE(w.scaleCalls, 2);

    // Null screens are harmless.
    QVERIFY(QMetaObject::invokeMethod(m_server, "screenAddedSlot", Qt::DirectConnection,
                                      Q_ARG(QScreen *, nullptr)));
    QVERIFY(QMetaObject::invokeMethod(m_server, "screenRemovedSlot", Qt::DirectConnection,
                                      Q_ARG(QScreen *, nullptr)));
}

void tst_DpiServer::screenChangedIgnoresStraySenders()
{
    ScaledWindow w;
    w.show();
    QCOMPARE(w.scaleCalls, 1);

    // No sender at all.
    QVERIFY(QMetaObject::invokeMethod(m_server, "screenChangedSlot", Qt::DirectConnection,
                                      Q_ARG(QScreen *, primary())));
    QCOMPARE(w.scaleCalls, 1);

    // A window that no widget owns.
    QWindow bare;
    QVERIFY(connect(&bare, SIGNAL(screenChanged(QScreen*)), m_server,
                    SLOT(screenChangedSlot(QScreen*))));
    emit bare.screenChanged(primary());
    QCOMPARE(w.scaleCalls, 1);
    // Looking the owner up must not map the bare window.
    QVERIFY(!bare.handle());

    // A sender that is not a window.
    QObject notAWindow;
    QVERIFY(connect(&notAWindow, &QObject::objectNameChanged, m_server, [&] {
        QMetaObject::invokeMethod(m_server, "screenChangedSlot", Qt::DirectConnection,
                                  Q_ARG(QScreen *, primary()));
    }));
    notAWindow.setObjectName(QStringLiteral("x"));
    QCOMPARE(w.scaleCalls, 1);
}

void tst_DpiServer::instanceAfterDeletion()
{
    // After the quit-time deletion the accessor must not hand out the
    // deleted server.
    delete m_server;
    m_server = nullptr;
    adaptiveDpiServer *fresh = adaptiveDpiServer::Instance();
    QVERIFY(fresh);
    QCOMPARE(adaptiveDpiServer::Instance(), fresh);

    // The deleted one no longer filters, and the new one starts afresh.
    ScaledWindow before;
    before.show();
    QCOMPARE(before.scaleCalls, 0);
    fresh->Start();
    ScaledWindow after;
    after.show();
    QCOMPARE(after.scaleCalls, 1);
}

QTEST_MAIN(tst_DpiServer)
#include "tst_dpiserver.moc"
