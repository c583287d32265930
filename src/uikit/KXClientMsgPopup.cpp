// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientMsgPopup.h"

#include <QLayout>

#include "IColorConfig.h"
#include "IiconBase.h"
#include "KXClientBaseLabel.h"
#include "KXDialogBaseTitleBar.h"
#include "OpenFolder.h"
#include "ScaleRules.h"
#include "adaptiveDpiServer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegion>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTickMs = 1000;
constexpr int kSlideMs = 200;
constexpr int kFadeMs = 1000;
constexpr int kSpacing = 10;
constexpr double kTextWidth = 160.0;
// A message that wraps to more lines than this at the usual width gets a
// wider popup, up to kWideTextWidth, so that it can be read at a glance.
constexpr int kMaxLinesAtTextWidth = 6;
constexpr double kWideTextWidth = 320.0;
// Distance from the anchor's right and bottom edges, in scale units.
constexpr double kAnchorMargin = 10.0;

QSpacerItem *centringSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// File names and paths are single words to the line breaker: one longer
// than the text column was cut off at its edge. A zero-width space after each
// separator of the text (never inside a tag, so links keep their targets)
// lets such a word wrap where a reader expects it.
QString withPathBreaks(const QString &richText)
{
    static const QString separators = QStringLiteral("/\\_");
    QString out;
    out.reserve(richText.size() + richText.size() / 8);
    bool inTag = false;
    for (int i = 0; i < richText.size(); ++i) {
        const QChar c = richText.at(i);
        out.append(c);
        if (c == QLatin1Char('<'))
            inTag = true;
        else if (c == QLatin1Char('>'))
            inTag = false;
        else if (!inTag && separators.contains(c) && i + 1 < richText.size()
                 && !richText.at(i + 1).isSpace() && richText.at(i + 1) != QLatin1Char('<'))
            out.append(QChar(0x200B));
    }
    return out;
}

QString backgroundSheet(const QColor &color)
{
    return QStringLiteral("QDialog{background: %1}").arg(IColorConfig::ColorToString(color));
}

} // namespace

KXClientMsgPopup *KXClientMsgPopup::Instance()
{
    // Deleted with the event loop's last deferred deletions, while the
    // application object still exists; a later call builds a new one.
    static QPointer<KXClientMsgPopup> instance;
    if (!instance) {
        instance = new KXClientMsgPopup;
        if (QCoreApplication *app = QCoreApplication::instance()) {
            connect(app, &QCoreApplication::aboutToQuit, instance.data(),
                    &QObject::deleteLater);
        }
    }
    return instance.data();
}

KXClientMsgPopup::KXClientMsgPopup(QWidget *parent)
    : QDialog(parent)
    , IWidgetBase(220.0, 165.0)
{
    setObjectName(QStringLiteral("KXClientMsgPopup"));
    setWindowTitle(QCoreApplication::translate("KXClientMsgPopup", "Dialog"));
    // Frameless, on top of everything, no task-bar entry.
    setWindowFlags(Qt::ToolTip);
    resize(220, 165);

    m_MainLayout = new QVBoxLayout(this);
    m_MainLayout->setObjectName(QStringLiteral("m_MainLayout"));
    m_MainLayout->setSpacing(kSpacing);
    m_MainLayout->setContentsMargins(0, 0, 0, kSpacing);

    m_TitleBar = new KXDialogBaseTitleBar(this);
    m_TitleBar->setObjectName(QStringLiteral("m_TitleBar"));
    m_TitleBar->setFrameShape(QFrame::StyledPanel);
    m_TitleBar->setFrameShadow(QFrame::Raised);
    m_MainLayout->addWidget(m_TitleBar);

    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    m_LabImg = new KXClientBaseLabel(this);
    m_LabImg->setObjectName(QStringLiteral("m_LabImg"));
    horizontalLayout->addItem(centringSpacer());
    horizontalLayout->addWidget(m_LabImg);
    horizontalLayout->addItem(centringSpacer());
    m_MainLayout->addLayout(horizontalLayout);

    m_TextLayout = new QHBoxLayout;
    m_TextLayout->setObjectName(QStringLiteral("m_TextLayout"));
    m_TextLayout->setSpacing(6);
    m_LabText = new KXClientBaseLabel(this);
    m_LabText->setObjectName(QStringLiteral("m_LabText"));
    m_TextLayout->addItem(centringSpacer());
    m_TextLayout->addWidget(m_LabText);
    m_TextLayout->addItem(centringSpacer());
    m_MainLayout->addLayout(m_TextLayout);

    m_LabImg->SetText(QString());
    m_LabText->SetText(QString());
    m_LabText->SetBaseWidth(kTextWidth);
    m_LabText->SetBaseHeight(0.0);
    m_LabText->setAlignment(Qt::AlignCenter);
    m_LabText->setWordWrap(true);
    m_LabText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                       | Qt::LinksAccessibleByKeyboard);
    m_LabText->setTextFormat(Qt::RichText);

    m_TitleBar->SetIconVisible(false);
    m_TitleBar->SetTitleVisible(false);

    // The one look of every message.
    SetBackgroundColor(Qt::white);
    SetTextColor(Qt::black);
    SetTitleBarColors(QColor(46, 58, 77), QColor(1, 185, 209));
    SetSuccess(true);

    m_tickTimer = new QTimer(this);
    m_tickTimer->setInterval(kTickMs);

    m_slide = new QPropertyAnimation(this, "geometry", this);
    m_slide->setDuration(kSlideMs);
    // A window cannot be clipped by the page it rises over: it is cut to
    // the page by a mask, set after each step has moved it (so that no
    // frame shows a part below the page).
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { clipToSlideArea(value.toRect()); });
    connect(m_slide, &QAbstractAnimation::finished, this, [this]() { unmask(); });

    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(kFadeMs);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);

    connect(m_TitleBar, &KXDialogBaseTitleBar::closeRequest, this, &KXClientMsgPopup::ClosePopup);
    connect(m_LabText, &QLabel::linkActivated, this, &KXClientMsgPopup::OpenFolder);
    connect(m_tickTimer, &QTimer::timeout, this, &KXClientMsgPopup::tick);
}

void KXClientMsgPopup::SetCloseButtonVisible(bool visible)
{
    m_TitleBar->SetCloseButtonVisible(visible);
}

void KXClientMsgPopup::SetAutoCloseSeconds(int seconds)
{
    m_autoCloseLimit = static_cast<quint8>(std::clamp(seconds, 0, 255));
}

void KXClientMsgPopup::SetIcon(const QString &path)
{
    m_LabImg->SetImage(path);
    // Once scaled, the popup rescales only when the factor changes, so a
    // new image must take its size here.
    if (m_scaledOnce)
        m_LabImg->SetScale(m_scale);
}

void KXClientMsgPopup::SetMsg(const QString &text)
{
    m_LabText->clear();
    m_LabText->SetText(withPathBreaks(text));
    m_msg = text;
}

void KXClientMsgPopup::ShowPopup()
{
    // The message on screen gives way to the next one; it has not finished,
    // so no one waiting for the popup to go (and for its own message to
    // come back) is told it went.
    if (isVisible()) {
        stopCountdown();
        hide();
    }
    restartCountdown();
    setWindowOpacity(1.0);
    show();
}

void KXClientMsgPopup::UpdatePopup()
{
    if (!isVisible()) {
        ShowPopup();
        return;
    }
    stopCountdown();
    restartCountdown();
    setWindowOpacity(1.0);
    stopSlide();
    fitToMessage();
    setGeometry(SlideEnd(PlacementArea(), size(), m_scale));
}

void KXClientMsgPopup::restartCountdown()
{
    if (m_autoCloseLimit > 1) {
        m_tickCount = 0;
        m_tickTimer->start();
    }
}

void KXClientMsgPopup::ClosePopup()
{
    stopCountdown();
    close();
}

void KXClientMsgPopup::SetSuccess(bool success)
{
    // A blue or red bar per message made the program's one window change
    // colour with every caller; the icon tells the two apart.
    SetIcon(IiconBase::GetIconPath(success ? QStringLiteral("common/CustomDialog/success")
                                           : QStringLiteral("common/CustomDialog/failed")));
}

void KXClientMsgPopup::SetTextColor(const QColor &color)
{
    m_LabText->SetTextColor(color);
    // The popup is not rescaled at every show, so the colour must show now.
    m_LabText->RefreshStyle();
}

void KXClientMsgPopup::SetBackgroundColor(const QColor &color)
{
    setStyleSheet(backgroundSheet(color));
}

void KXClientMsgPopup::SetTitleBarColors(const QColor &background, const QColor &title)
{
    m_TitleBar->setStyleSheet(QStringLiteral("KXDialogBaseTitleBar{background: %1}")
                                  .arg(IColorConfig::ColorToString(background)));
    m_TitleBar->SetTitleColor(title);
}

void KXClientMsgPopup::SetScale(double scale)
{
    if (ScaleRules::IsNullScale(scale))
        return;
    // Kept here too, not only at show: the DPI watcher scales the popup for
    // the screen its window is on just before the show event compares.
    m_scale = scale;
    m_scaledOnce = true;
    m_LabImg->SetScale(scale);
    m_LabText->SetScale(scale);
    m_TitleBar->SetScale(scale);
    const int spacing = ScaleRules::Truncated(kSpacing, scale);
    m_MainLayout->setSpacing(spacing);
    m_MainLayout->setContentsMargins(0, 0, 0, spacing);
    setFixedWidth(qMax(0, ScaleRules::Truncated(GetBaseWidth(), scale)));
    setMinimumHeight(qMax(0, ScaleRules::Truncated(GetBaseHeight(), scale)));
}

QRect KXClientMsgPopup::SlideStart(const QRect &end, const QRect &area)
{
    // One row in, not wholly below: a mask with nothing in it would show
    // the whole window.
    return QRect(QPoint(end.x(), std::max(end.y(), area.y() + area.height() - 1)), end.size());
}

QRect KXClientMsgPopup::SlideVisible(const QRect &area, const QRect &geometry, const QRect &end)
{
    return geometry.intersected(area.united(end));
}

QRect KXClientMsgPopup::VisibleRect() const
{
    const QRect g = geometry();
    if (mask().isEmpty())
        return g;
    return mask().boundingRect().translated(g.topLeft()).intersected(g);
}

void KXClientMsgPopup::clipToSlideArea(const QRect &geometry)
{
    if (m_slideArea.isEmpty())
        return;
    const QRect end = m_slide->endValue().toRect();
    const QRect visible = SlideVisible(m_slideArea, geometry, end);
    if (visible == geometry) {
        unmask();
        return;
    }
    // Never empty: the slide starts with a row inside the area.
    QRect local = visible.translated(-geometry.topLeft());
    if (local.isEmpty())
        local = QRect(0, 0, geometry.width(), 1);
    setMask(QRegion(local));
    // A masked window paints only inside its mask: what a growing mask
    // uncovers would be put on screen from what the window held before,
    // the previous message. It is painted anew for the present one.
    update();
}

void KXClientMsgPopup::unmask()
{
    if (mask().isEmpty())
        return;
    clearMask();
    update();
}

void KXClientMsgPopup::stopSlide()
{
    m_slide->stop();
    unmask();
}

QRect KXClientMsgPopup::SlideEnd(const QRect &available, const QSize &size, double scale)
{
    const int x = static_cast<int>(
        std::trunc(available.x() + available.width() - size.width() - scale));
    const int y = available.y() + available.height() - size.height();
    return QRect(QPoint(std::max(x, available.x()), std::max(y, available.y())), size);
}

void KXClientMsgPopup::SetAnchor(QWidget *anchor)
{
    if (m_anchorWindow)
        m_anchorWindow->removeEventFilter(this);
    if (m_anchor)
        m_anchor->removeEventFilter(this);
    m_anchor = anchor;
    m_anchorWindow = anchor ? anchor->window() : nullptr;
    if (m_anchorWindow)
        m_anchorWindow->installEventFilter(this);
    // The page itself too: a new factor widens the panel and narrows the
    // page without the window changing size.
    if (m_anchor && m_anchor != m_anchorWindow)
        m_anchor->installEventFilter(this);
}

QRect KXClientMsgPopup::PageArea(const QRect &page, double scale)
{
    const int margin = ScaleRules::Truncated(kAnchorMargin, scale);
    return page.adjusted(0, 0, -margin, -margin);
}

QRect KXClientMsgPopup::PlacementArea() const
{
    if (m_anchor && m_anchor->isVisible() && !m_anchor->window()->isMinimized())
        return PageArea(QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size()), m_scale);
    if (QScreen *screen = ScreenUnderCursor())
        return screen->availableGeometry();
    return QRect();
}

QRect KXClientMsgPopup::SlideArea() const
{
    if (m_anchor && m_anchor->isVisible() && !m_anchor->window()->isMinimized())
        return QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
    if (QScreen *screen = ScreenUnderCursor())
        return screen->availableGeometry();
    return QRect();
}

QScreen *KXClientMsgPopup::PlacementScreen() const
{
    if (m_anchor && m_anchor->isVisible() && !m_anchor->window()->isMinimized()) {
        if (QScreen *screen = m_anchor->screen())
            return screen;
    }
    return ScreenUnderCursor();
}

bool KXClientMsgPopup::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_anchorWindow || watched == m_anchor) && isVisible()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            followAnchor();
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void KXClientMsgPopup::followAnchor()
{
    const QRect area = PlacementArea();
    if (area.isEmpty())
        return;
    const QRect end = SlideEnd(area, size(), m_scale);
    if (IsSliding()) {
        // The page changed while the popup rises (a window laid out anew
        // for its screen's factor just after showing): it goes on rising,
        // to its place over the page as it is now.
        m_slideArea = SlideArea().united(area);
        m_slide->setStartValue(SlideStart(end, m_slideArea));
        m_slide->setEndValue(end);
        return;
    }
    setGeometry(end);
}

QScreen *KXClientMsgPopup::ScreenUnderCursor()
{
    const QPoint pointer = QCursor::pos();
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->availableGeometry().contains(pointer))
            return screen;
    }
    // Over a task bar, or outside every screen.
    return QGuiApplication::primaryScreen();
}

bool KXClientMsgPopup::IsCountingDown() const
{
    return m_tickTimer->isActive();
}

bool KXClientMsgPopup::IsFading() const
{
    return m_fade->state() == QAbstractAnimation::Running;
}

bool KXClientMsgPopup::IsSliding() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

void KXClientMsgPopup::fitToMessage()
{
    // Scaled first: the page's margin follows the factor.
    const double factor = adaptiveDpiServer::ScaleOfScreen(PlacementScreen());
    if (!ScaleRules::IsNullScale(factor) && !ScaleRules::IsSameScale(factor, m_scale))
        SetScale(factor);
    FitToArea(factor, PlacementArea());
}

void KXClientMsgPopup::FitToArea(double factor, const QRect &area)
{
    if (!ScaleRules::IsNullScale(factor) && !ScaleRules::IsSameScale(factor, m_scale))
        SetScale(factor);

    m_LabText->setToolTip(QString());
    fitTextWidth(area);
    adjustSize();
    // A long message wraps onto more lines than the minimum height holds:
    // grow to the height the wrapped text needs at the fixed width.
    if (QLayout *l = layout()) {
        l->activate();
        const int needed = l->hasHeightForWidth() ? l->totalHeightForWidth(width())
                                                  : l->totalSizeHint().height();
        if (needed > height())
            resize(width(), needed);
    }
}

void KXClientMsgPopup::fitTextWidth(const QRect &area)
{
    const int usual = ScaleRules::Truncated(kTextWidth, m_scale);
    const int frame = ScaleRules::Truncated(GetBaseWidth() - kTextWidth, m_scale);
    int textWidth = usual;
    // Measured at the usual width: a label measures no narrower than it is.
    m_LabText->setFixedWidth(usual);
    const int lineHeight = std::max(1, QFontMetrics(m_LabText->font()).lineSpacing());
    if (m_LabText->heightForWidth(usual) > kMaxLinesAtTextWidth * lineHeight) {
        textWidth = ScaleRules::Truncated(kWideTextWidth, m_scale);
        // Never wider than the page it appears over.
        if (!area.isEmpty())
            textWidth = std::min(textWidth, area.width() - frame);
        textWidth = std::max(textWidth, usual);
    }
    m_LabText->setFixedWidth(textWidth);
    setFixedWidth(textWidth + frame);
}

void KXClientMsgPopup::showEvent(QShowEvent *event)
{
    fitToMessage();
    const QRect available = PlacementArea();
    stopSlide();
    if (!available.isEmpty()) {
        // It rises out of the page's bottom edge, not the resting margin's.
        const QRect end = SlideEnd(available, size(), m_scale);
        m_slideArea = SlideArea().united(available);
        m_slide->setStartValue(SlideStart(end, m_slideArea));
        m_slide->setEndValue(end);
        m_slide->start();
    }
    QDialog::showEvent(event);
}

void KXClientMsgPopup::enterEvent(QEvent *event)
{
    stopCountdown();
    setWindowOpacity(1.0);
    activateWindow();
    QDialog::enterEvent(event);
}

void KXClientMsgPopup::hideEvent(QHideEvent *event)
{
    // However the window went (also Escape), no countdown may outlive it
    // and close the next message early, and no slide may move it.
    stopCountdown();
    stopSlide();
    QDialog::hideEvent(event);
}

void KXClientMsgPopup::leaveEvent(QEvent *event)
{
    // Hiding under the pointer also sends a leave; that must not restart.
    if (m_autoCloseLimit > 1 && isVisible()) {
        m_tickCount = 0;
        m_tickTimer->start();
    }
    QDialog::leaveEvent(event);
}

void KXClientMsgPopup::OpenFolder(QString url)
{
    // Windows turns the separators into its own; the popup stays open.
    ::OpenFolder::Show(::OpenFolder::LocalPath(url));
}

void KXClientMsgPopup::tick()
{
    // The limit was set to "stay" while counting.
    if (m_autoCloseLimit <= 1) {
        stopCountdown();
        return;
    }
    ++m_tickCount;
    if (m_autoCloseLimit == m_tickCount + 1) {
        m_fade->start();
    } else if (m_tickCount >= m_autoCloseLimit) {
        // At or past the limit: a limit lowered while counting still closes.
        stopCountdown();
        close();
    }
}

void KXClientMsgPopup::stopCountdown()
{
    m_tickTimer->stop();
    m_fade->stop();
}
