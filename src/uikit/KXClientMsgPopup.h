// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTMSGPOPUP_H
#define KXCLIENTMSGPOPUP_H

#include "IWidgetBase.h"

#include <QDialog>
#include <QPointer>
#include <QRect>

class KXClientBaseLabel;
class KXDialogBaseTitleBar;
class QHBoxLayout;
class QPropertyAnimation;
class QScreen;
class QTimer;
class QVBoxLayout;

// The program's one message window: it slides up at the bottom right of its
// anchor (the main window's page, so that it never covers the panel whose
// fields a message asks the user to change) or, without a shown anchor, of
// the screen under the pointer. It shows an icon and a (rich) message, and
// closes itself after a number of seconds, fading out during the last one.
// Hovering holds it; leaving starts the full time again. Callers configure it
// before every ShowPopup, since the settings of the last caller stay.
//
// The look is fixed: dark title bar, white background, black text; success
// and failure differ by the icon only.
class KXClientMsgPopup : public QDialog, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase)

public:
    // The single popup, created without parent on first use.
    static KXClientMsgPopup *Instance();

    void SetCloseButtonVisible(bool visible);
    // Seconds until the popup closes itself; 0 or 1 keep it until closed.
    // Held in 8 bits: larger values are capped at 255.
    void SetAutoCloseSeconds(int seconds);
    void SetIcon(const QString &path);
    void SetMsg(const QString &text);
    void ShowPopup();
    // Shows the current settings (message, icon, time) in a popup that is
    // already up, where it is and without sliding in again; a hidden popup
    // is shown as by ShowPopup.
    void UpdatePopup();
    void ClosePopup();
    // The success or failure icon; the colours stay as they are.
    void SetSuccess(bool success);
    void SetTextColor(const QColor &color);
    void SetBackgroundColor(const QColor &color);
    void SetTitleBarColors(const QColor &background, const QColor &title);

    void SetScale(double scale) override;

    // The widget the popup appears over while it is shown; null, hidden or
    // in a minimised window means the screen corner.
    void SetAnchor(QWidget *anchor);
    QWidget *Anchor() const { return m_anchor; }
    // Where the popup rests, in global coordinates: its anchor's area less
    // a margin, or the available area of the screen under the pointer.
    QRect PlacementArea() const;
    // The resting area over a page at global rect page: the page less the
    // margin at its right and bottom edges.
    static QRect PageArea(const QRect &page, double scale);
    // Scales the popup for factor and fits its width and height to the
    // message, no wider than area allows. Each show does this for the screen
    // and the page it appears on.
    void FitToArea(double factor, const QRect &area);

    // The area the popup slides within, in global coordinates: its
    // anchor's whole area, or the available area of the screen under the
    // pointer.
    QRect SlideArea() const;

    // Where the popup of size rests in the area available: on its bottom
    // edge, at the right edge less scale pixels. A popup larger than the
    // area keeps its top left corner inside it.
    static QRect SlideEnd(const QRect &available, const QSize &size, double scale);
    // Where the slide to end starts: straight below it, with only its top
    // row inside the bottom edge of area.
    static QRect SlideStart(const QRect &end, const QRect &area);
    // What shows of a popup at geometry while it slides to end within
    // area, in global coordinates: the part inside the area, or all of the
    // resting place where the popup is larger than the area.
    static QRect SlideVisible(const QRect &area, const QRect &geometry, const QRect &end);
    // The part of the popup on screen now, in global coordinates.
    QRect VisibleRect() const;

    // The screen the popup appears on: the first one whose available area
    // holds the pointer, else the primary screen.
    static QScreen *ScreenUnderCursor();

    QString Msg() const { return m_msg; }
    int AutoCloseSeconds() const { return m_autoCloseLimit; }
    int TickCount() const { return m_tickCount; }
    bool IsCountingDown() const;
    bool IsFading() const;
    bool IsSliding() const;
    double CurrentScale() const { return m_scale; }
    KXDialogBaseTitleBar *TitleBar() const { return m_TitleBar; }
    KXClientBaseLabel *ImageLabel() const { return m_LabImg; }
    KXClientBaseLabel *TextLabel() const { return m_LabText; }
    QVBoxLayout *MainLayout() const { return m_MainLayout; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // Follows the anchor and its window when they move or change size.
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void OpenFolder(QString url);
    void tick();

private:
    explicit KXClientMsgPopup(QWidget *parent = nullptr);

    void stopCountdown();
    // Cuts the popup to its slide area while it rises into it, so that it
    // never shows below the page (or the screen's available area).
    void clipToSlideArea(const QRect &geometry);
    void stopSlide();
    // Drops the slide's mask and paints the whole popup anew.
    void unmask();
    // Moves the popup (or the end of its slide) to its place over the
    // anchor as it is now.
    void followAnchor();
    void restartCountdown();
    // Scales for the screen the popup appears on and fits the height to
    // the message.
    void fitToMessage();
    // The usual width, or a wider one for a message that would otherwise
    // wrap into a narrow column of many lines.
    void fitTextWidth(const QRect &area);
    QScreen *PlacementScreen() const;

    QVBoxLayout *m_MainLayout = nullptr;
    KXDialogBaseTitleBar *m_TitleBar = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    KXClientBaseLabel *m_LabImg = nullptr;
    QHBoxLayout *m_TextLayout = nullptr;
    KXClientBaseLabel *m_LabText = nullptr;

    // Matches no real factor, so the first show always scales.
    double m_scale = 0.1;
    bool m_scaledOnce = false;
    quint8 m_tickCount = 0;
    quint8 m_autoCloseLimit = 6;
    QTimer *m_tickTimer = nullptr;
    QString m_msg;
    QPropertyAnimation *m_slide = nullptr;
    QRect m_slideArea;
    QPropertyAnimation *m_fade = nullptr;
    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_anchorWindow;
};

#endif // KXCLIENTMSGPOPUP_H
