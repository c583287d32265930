// SPDX-License-Identifier: GPL-3.0-or-later
#include "adaptiveDpiServer.h"

#include "IWidgetBase.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

constexpr qreal kReferenceDpi = 96.0;

} // namespace

adaptiveDpiServer::adaptiveDpiServer(QObject *parent)
    : QObject(parent)
{
}

adaptiveDpiServer *adaptiveDpiServer::Instance()
{
    // A guarded pointer, so that a call after the quit-time deletion builds a
    // fresh server instead of handing out a dangling one.
    static QPointer<adaptiveDpiServer> instance;
    if (!instance) {
        instance = new adaptiveDpiServer;
        if (QCoreApplication *app = QCoreApplication::instance()) {
            connect(app, &QCoreApplication::aboutToQuit, instance.data(),
                    &QObject::deleteLater);
        }
    }
    return instance.data();
}

void adaptiveDpiServer::Start()
{
    if (m_started)
        return;
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return; // no screens to watch yet; a later call can still start

    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        watchScreen(screen);
    connect(app, &QGuiApplication::screenAdded, this, &adaptiveDpiServer::screenAddedSlot);
    connect(app, &QGuiApplication::screenRemoved, this,
            &adaptiveDpiServer::screenRemovedSlot);
    app->installEventFilter(this);
    m_started = true;
}

double adaptiveDpiServer::ScaleOfScreen(QScreen *screen)
{
    if (!screen)
        return 1.0;
    return ScaleForDpi(screen->logicalDotsPerInch(), screen->physicalDotsPerInch());
}

double adaptiveDpiServer::ScaleForDpi(qreal logicalDpi, qreal physicalDpi)
{
    const qreal dpi = qFuzzyCompare(logicalDpi, kReferenceDpi) ? physicalDpi : logicalDpi;
    const qreal r = dpi / kReferenceDpi;
    // Every comparison is false for NaN, so a broken reading falls through
    // to the last branch with the other out-of-range values.
    if (r > 0.0 && r <= 0.75)
        return 0.5;
    if (r > 0.75 && r <= 1.25)
        return 1.0;
    if (r > 1.25 && r <= 1.75)
        return 1.5;
    if (r > 1.75 && r <= 2.25)
        return 2.0;
    if (r > 2.25 && r <= 2.5)
        return 2.5;
    return 3.0;
}

bool adaptiveDpiServer::eventFilter(QObject *watched, QEvent *event)
{
    // Sees every event of the application: leave at once for anything else.
    if (event->type() != QEvent::Show || !watched || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);

    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow())
        return QObject::eventFilter(watched, event);
    IWidgetBase *scalable = IWidgetBase::FromObject(widget);
    if (!scalable)
        return QObject::eventFilter(watched, event);

    if (QWindow *handle = widget->windowHandle()) {
        if (QScreen *screen = handle->screen())
            scalable->SetScale(ScaleOfScreen(screen));
        // Shown again and again, connected once.
        connect(handle, &QWindow::screenChanged, this, &adaptiveDpiServer::screenChangedSlot,
                Qt::UniqueConnection);
    }
    return QObject::eventFilter(watched, event);
}

void adaptiveDpiServer::logicalDpiChange(qreal dpi)
{
    Q_UNUSED(dpi) // the screen is asked again, for both of its readings
    auto *screen = qobject_cast<QScreen *>(sender());
    if (!screen)
        return;
    const double scale = ScaleOfScreen(screen);

    // Guarded copies: rescaling one window may well close or delete another.
    QList<QPointer<QWidget>> windows;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *w : topLevels)
        windows.append(w);
    for (const QPointer<QWidget> &w : qAsConst(windows)) {
        if (!w)
            continue;
        QWindow *handle = w->windowHandle();
        if (!handle || handle->screen() != screen)
            continue;
        if (IWidgetBase *scalable = IWidgetBase::FromObject(w.data()))
            scalable->SetScale(scale);
    }
}

void adaptiveDpiServer::screenAddedSlot(QScreen *screen)
{
    watchScreen(screen);
}

void adaptiveDpiServer::screenRemovedSlot(QScreen *screen)
{
    if (screen)
        disconnect(screen, &QScreen::logicalDotsPerInchChanged, this,
                   &adaptiveDpiServer::logicalDpiChange);
}

void adaptiveDpiServer::screenChangedSlot(QScreen *screen)
{
    auto *window = qobject_cast<QWindow *>(sender());
    if (!window || !screen)
        return;
    // Matched by handle rather than by native id: asking an unmapped window
    // for its id would create the native window as a side effect.
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *w : topLevels) {
        if (w->windowHandle() != window)
            continue;
        if (IWidgetBase *scalable = IWidgetBase::FromObject(w))
            scalable->SetScale(ScaleOfScreen(screen));
        return;
    }
}

void adaptiveDpiServer::watchScreen(QScreen *screen)
{
    if (screen)
        connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                &adaptiveDpiServer::logicalDpiChange, Qt::UniqueConnection);
}
