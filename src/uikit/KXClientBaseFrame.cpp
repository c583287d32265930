// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseFrame.h"

#include "IColorConfig.h"
#include "ScaleRules.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kShadowWidth = 4.0;
constexpr double kShadowRadius = 6.0;
constexpr int kShadowGrey = 150;

} // namespace

KXClientBaseFrame::KXClientBaseFrame(QWidget *parent)
    : QFrame(parent)
    , m_metrics{0, 0}
    , m_colors{QStringLiteral("#00000000"), QStringLiteral("#00000000")}
{
}

void KXClientBaseFrame::SetBackgroundColor(const QColor &color)
{
    m_colors[ColorBackground] = IColorConfig::ColorToString(color);
}

void KXClientBaseFrame::SetBorderColor(const QColor &color)
{
    m_colors[ColorBorder] = IColorConfig::ColorToString(color);
}

void KXClientBaseFrame::SetBorderWidth(int width)
{
    m_metrics[MetricBorderWidth] = width;
}

void KXClientBaseFrame::SetBorderRadius(int radius)
{
    m_metrics[MetricBorderRadius] = radius;
}

void KXClientBaseFrame::SetFloating()
{
    // A second call would wrap the inner frame once more.
    if (m_floating)
        return;

    // The inner frame records the moved layout as its design value the
    // first time it is scaled, so the layout must be back at its design
    // value when it moves. Scaling again afterwards also records the new
    // outer layout.
    const double scaledAt = m_scale;
    // A null factor is taken to mean that the layout was never scaled, so there is nothing to
    // undo.
    if (!ScaleRules::IsNullScale(scaledAt))
        m_layoutScaler.Apply(this, 1.0);

    m_floating = true;
    m_inner = new KXClientBaseFrame(this);
    if (QLayout *content = layout())
        m_inner->setLayout(content); // takes the layout and the widgets it holds

    // Possible only now that the content layout has moved, since a widget that already has a
    // layout does not accept another.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(m_inner);

    // Changing the flags hides the widget, so a visible frame must be shown again afterwards.
    setWindowFlags(windowFlags() | Qt::Popup | Qt::FramelessWindowHint
                   | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);

    // The inner frame starts out transparent like any other, so it needs a fill to stand out from
    // the shadow.
    m_inner->SetBackgroundColor(QColor(255, 255, 255, 255));
    m_inner->SetBorderRadius(6);

    if (!ScaleRules::IsNullScale(scaledAt)) {
        // Cleared so that SetScale sees a changed factor and also reaches the new inner frame and
        // outer layout.
        m_scale = 0.0;
        SetScale(scaledAt);
    }
}

void KXClientBaseFrame::SetScale(double scale)
{
    if (!ScaleRules::ScaleContainer(this, GetBaseWidth(), GetBaseHeight(), m_layoutScaler, m_scale,
                                    scale))
        return;
    UpdateStyleSheet(scale);
    // As a popup the frame is a window that no parent layout sizes, so it fits itself to the
    // scaled content.
    if (m_floating)
        adjustSize();
}

void KXClientBaseFrame::UpdateStyleSheet(double scale)
{
    setStyleSheet(QStringLiteral("KXClientBaseFrame{background-color: %1;border-radius: %2px;"
                                 "border: %3px solid %4;}")
                      .arg(m_colors.at(ColorBackground))
                      .arg(m_metrics.at(MetricBorderRadius) * scale)
                      .arg(m_metrics.at(MetricBorderWidth) * scale)
                      .arg(m_colors.at(ColorBorder)));
}

// Gives the rings from the innermost to the outermost, fading outwards. At scale 1 there are four,
// with insets 4, 3, 2, 1 and alphas 120, 70, 49, 33.
QVector<KXClientBaseFrame::ShadowRing> KXClientBaseFrame::ShadowRings(const QRect &bounds,
                                                                      double scale)
{
    QVector<ShadowRing> rings;
    const int n = ScaleRules::Truncated(kShadowWidth, scale);
    for (int i = 0; i < n; ++i) {
        // The lower bound of the clamp below is needed too: from i = 6 on, 120 - 50 * sqrt(i) is
        // negative.
        const int inset = n - i;
        // Capped at opaque: at the large factors the formula passes 255.
        const int alpha = std::clamp(
            static_cast<int>(std::trunc(120.0 * scale - 50.0 * scale * std::sqrt(double(i)))), 0,
            255);
        ShadowRing ring;
        ring.rect = QRectF(bounds.adjusted(inset, inset, -inset, -inset));
        ring.radius = kShadowRadius * scale;
        ring.color = QColor(kShadowGrey, kShadowGrey, kShadowGrey, alpha);
        rings.append(ring);
    }
    return rings;
}

void KXClientBaseFrame::paintEvent(QPaintEvent *event)
{
    if (m_floating) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setBrush(Qt::NoBrush);
        // Uses the last applied factor, so that the rings match the scaled margin around the inner
        // frame.
        const QVector<ShadowRing> rings = ShadowRings(rect(), m_scale);
        for (const ShadowRing &ring : rings) {
            painter.setPen(QPen(ring.color, 1));
            painter.drawRoundedRect(ring.rect, ring.radius, ring.radius);
        }
    }
    QFrame::paintEvent(event);
}
