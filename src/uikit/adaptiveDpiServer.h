// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ADAPTIVEDPISERVER_H
#define ADAPTIVEDPISERVER_H

#include <QObject>

class QScreen;

// Watches screens and top-level windows and scales every scalable window
// (IWidgetBase) for the screen it is on: when it is shown, when it moves to
// another screen and when that screen's logical DPI changes. The toolkit's
// own high-DPI scaling is off, so this is the only scaling there is.
//
// Start-up calls Instance()->Start() once, after the application object is
// built and before any window exists. Nothing else needs to talk to it.
class adaptiveDpiServer : public QObject
{
    Q_OBJECT

public:
    // The single server, created without parent on first call; it deletes
    // itself when the application is about to quit.
    static adaptiveDpiServer *Instance();

    // Watches the screens and installs the event filter on the application.
    // Only the first call does anything.
    void Start();

    // Factor for a screen, one of 0.5, 1, 1.5, 2, 2.5, 3; null gives 1.
    static double ScaleOfScreen(QScreen *screen);

    // Factor for a pair of DPI readings. At 100 % system scaling (logical DPI
    // 96) the monitor's real density decides, otherwise the system's logical
    // DPI. Readings that are zero, negative, infinite or not a number give 3.
    static double ScaleForDpi(qreal logicalDpi, qreal physicalDpi);

    // Scales top-level scalable windows on every Show. Never consumes events.
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void logicalDpiChange(qreal dpi);
    void screenAddedSlot(QScreen *screen);
    void screenRemovedSlot(QScreen *screen);
    void screenChangedSlot(QScreen *screen);

private:
    explicit adaptiveDpiServer(QObject *parent = nullptr);

    void watchScreen(QScreen *screen);

    bool m_started = false;
};

#endif // ADAPTIVEDPISERVER_H
