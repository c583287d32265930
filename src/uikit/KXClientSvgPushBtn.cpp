// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientSvgPushBtn.h"

#include "IFontConfig.h"
#include "ScaleRules.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

#include <algorithm>

namespace {

// Draws a push button from one frame of a sprite. SetImage works out the frame size; mouse, enable
// and toggle events then set m_state, selectFrame turns the state into a source rectangle and asks
// for a repaint, and paintEvent stretches that rectangle over the whole widget. The frame is
// measured in image units and the widget in scaled base units, so the two need not match. SetImage
// overwrites the base size, so a caller that wants another size must set it afterwards, before
// SetScale.
constexpr double kDefaultFrame = 48.0;

} // namespace

KXClientSvgPushBtn::KXClientSvgPushBtn(QWidget *parent)
    : QPushButton(parent)
    , IWidgetBase(kDefaultFrame, kDefaultFrame)
    , m_frameSize(kDefaultFrame, kDefaultFrame)
    , m_font(IFontConfig::GetFont())
{
    // Makes layouts place the button by its real rectangle, not by the one the platform style
    // reports for push buttons.
    setAttribute(Qt::WA_LayoutUsesWidgetRect, true);
    // A checkable sprite must follow setChecked from code too, not only
    // clicks.
    connect(this, &QAbstractButton::toggled, this, [this] { setState(restingState()); });
}

void KXClientSvgPushBtn::SetImage(const QString &path, const QString &text, int frameCount,
                                  int layout)
{
    // A sprite has at least one frame; a count of 0 would divide by zero.
    m_frameCount = std::max(1, frameCount);
    m_layout = layout;
    m_text = text;
    m_font = IFontConfig::GetFont();

    bool loaded = false;
    if (path.contains(QLatin1String(".svg"))) {
        // The renderer is a child of the button and is reused by later SVG sprites. m_svgImage,
        // not the renderer's existence, tells which kind of image is current.
        if (!m_renderer)
            m_renderer = new QSvgRenderer(this);
        m_renderer->load(path);
        m_pixmap = QPixmap();
        m_svgImage = true;
        // The view box counts even when loading failed (it is then empty).
        m_imageRect = m_renderer->viewBoxF();
        loaded = true;
    } else {
        m_svgImage = false;
        if (m_pixmap.load(path)) {
            m_imageRect = QRectF(m_pixmap.rect());
            loaded = true;
        }
    }

    // An image of 96 by 24 with 4 frames side by side gives frames of 24 by 24. After a failed
    // bitmap load the earlier frame size stays, which is 48 by 48 if there was none.
    if (loaded) {
        const double w = m_imageRect.width();
        const double h = m_imageRect.height();
        if (m_layout == LayoutLeftRight || m_layout == LayoutRightLeft)
            m_frameSize = QSizeF(w / m_frameCount, h);
        else
            m_frameSize = QSizeF(w, h / m_frameCount);
    }

    // The frame count, layout or size may have changed, so the source rectangle must be computed
    // anew even if the state stays the same. Hovering is not considered until the next event.
    if (isCheckable() && isChecked())
        m_state = StatePressed;
    else
        m_state = isEnabled() ? StateNormal : StateDisabled;
    selectFrame();

    SetBaseWidth(m_frameSize.width());
    SetBaseHeight(m_frameSize.height());
}

void KXClientSvgPushBtn::SetScale(double scale)
{
    ScaleRules::ApplyFixedSize(this, GetBaseWidth(), GetBaseHeight(), scale);
    // m_font stays unscaled, so each call starts from the original size and not from the last
    // result.
    if (!m_text.isEmpty())
        setFont(ScaleRules::ScaledFont(m_font, scale));
}

QSize KXClientSvgPushBtn::sizeHint() const
{
    return m_frameSize.toSize();
}

// The hover flag is recorded whatever the state, because restingState reads it when the button is
// toggled later.
void KXClientSvgPushBtn::enterEvent(QEvent *event)
{
    m_hovered = true;
    if (isShownChecked())
        setState(StatePressed);
    else if (isEnabled() && m_state != StatePressed)
        setState(StateHovered);
    QPushButton::enterEvent(event);
}

void KXClientSvgPushBtn::leaveEvent(QEvent *event)
{
    m_hovered = false;
    if (isShownChecked())
        setState(StatePressed);
    else if (isEnabled())
        setState(StateNormal);
    QPushButton::leaveEvent(event);
}

void KXClientSvgPushBtn::mousePressEvent(QMouseEvent *event)
{
    // Only the button that clicks shows the pressed frame.
    if (isEnabled() && event->button() == Qt::LeftButton)
        setState(StatePressed);
    QPushButton::mousePressEvent(event);
}

void KXClientSvgPushBtn::mouseReleaseEvent(QMouseEvent *event)
{
    // Worked out before the base call, since the button may no longer exist after it.
    const bool over = rect().contains(event->pos());
    // clicked() may close or even delete the window holding the button.
    QPointer<KXClientSvgPushBtn> self(this);
    QPushButton::mouseReleaseEvent(event);
    if (!self)
        return;
    // If the click handler disabled the button, the state chosen here is wrong for a moment;
    // paintEvent switches it to the disabled frame.
    if (isShownChecked())
        setState(StatePressed);
    else
        setState(over ? StateHovered : StateNormal);
}

void KXClientSvgPushBtn::changeEvent(QEvent *event)
{
    // This also runs when the button becomes disabled; the state set here is then provisional, and
    // paintEvent replaces it with StateDisabled.
    if (event->type() == QEvent::EnabledChange)
        setState(isShownChecked() ? StatePressed : StateNormal);
    QPushButton::changeEvent(event);
}

void KXClientSvgPushBtn::paintEvent(QPaintEvent *event)
{
    // The enabled flag can change without an EnabledChange reaching us
    // first (a disabled parent); catch up here and paint at the next pass.
    const bool enabled = isEnabled();
    if ((!enabled && m_state != StateDisabled) || (enabled && m_state == StateDisabled)) {
        m_state = enabled ? (isShownChecked() ? StatePressed : StateNormal) : StateDisabled;
        selectFrame();
        // Nothing is drawn in this pass. selectFrame has requested another one, and since the
        // state now agrees with the enabled flag, that pass goes on to paint.
        return;
    }

    const bool svg = hasSvg();
    const bool pixmap = !m_svgImage && !m_pixmap.isNull();
    // With neither a usable image nor a caption, the button falls back to the ordinary Qt look.
    if (!svg && !pixmap && m_text.isEmpty()) {
        QPushButton::paintEvent(event);
        return;
    }

    QPainter painter(this);
    if (svg) {
        // The view box picks the frame out of the SVG. It stays changed in the renderer, which is
        // why the full image rectangle is kept separately in m_imageRect.
        m_renderer->setViewBox(m_sourceRect);
        m_renderer->render(&painter, QRectF(rect()));
    } else if (pixmap) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawPixmap(QRectF(rect()), m_pixmap, m_sourceRect);
    }
    if (!m_text.isEmpty()) {
        painter.setPen(Qt::red);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }
}

bool KXClientSvgPushBtn::isShownChecked() const
{
    return isCheckable() && isChecked();
}

// Checked comes before disabled and hovered here, though paintEvent still moves a disabled button
// to StateDisabled.
int KXClientSvgPushBtn::restingState() const
{
    if (isShownChecked())
        return StatePressed;
    if (!isEnabled())
        return StateDisabled;
    return m_hovered ? StateHovered : StateNormal;
}

void KXClientSvgPushBtn::setState(int state)
{
    m_state = state;
    selectFrame();
}

void KXClientSvgPushBtn::selectFrame()
{
    // With 3 frames, StateDisabled (3) is clamped to index 2, the last frame.
    const int k = std::clamp(m_state, 0, m_frameCount - 1);
    const double fw = m_frameSize.width();
    const double fh = m_frameSize.height();
    const double w = m_imageRect.width();
    const double h = m_imageRect.height();
    switch (m_layout) {
    case LayoutTopDown:
        m_sourceRect = QRectF(0, k * fh, fw, fh);
        break;
    case LayoutBottomUp:
        // Counted from the far edge: with 4 frames of height 24 in an image 96 high, state 1
        // starts at 96 - 2 * 24 = 48.
        m_sourceRect = QRectF(0, h - (k + 1) * fh, fw, fh);
        break;
    case LayoutLeftRight:
        m_sourceRect = QRectF(k * fw, 0, fw, fh);
        break;
    case LayoutRightLeft:
        m_sourceRect = QRectF(w - (k + 1) * fw, 0, fw, fh);
        break;
    default:
        break; // an unknown layout keeps the frame it had
    }
    update();
}

bool KXClientSvgPushBtn::hasSvg() const
{
    return m_svgImage && m_renderer && m_renderer->isValid();
}
