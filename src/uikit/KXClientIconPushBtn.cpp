// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientIconPushBtn.h"

#include "IColorConfig.h"
#include "IFontConfig.h"
#include "ScaleRules.h"

#include <QIcon>
#include <QPixmap>
#include <QResizeEvent>

// Draws a push button from stored colours, unscaled metrics and a font, or from an icon path. The
// colour, metric and font setters store values for SetScale to apply, while RefreshStyle rebuilds
// just the style sheet. SetIcon loads its image at once, and resizeEvent refits it whenever the
// button changes size. An empty icon path makes SetScale set the font as well.
KXClientIconPushBtn::KXClientIconPushBtn(QWidget *parent)
    : QPushButton(parent)
    , IWidgetBase(40.0, 30.0)
    , m_colors{IColorConfig::GetColor(5), IColorConfig::GetColor(5), IColorConfig::GetColor(5),
               IColorConfig::GetColor(6), IColorConfig::GetColor(7), IColorConfig::GetColor(8),
               IColorConfig::GetColor(9), IColorConfig::GetColor(2)}
    , m_metrics{5.0, 5.0, 1.0, 0.0}
    , m_iconSize(30.0, 30.0)
    , m_font(IFontConfig::GetFont())
{
}

void KXClientIconPushBtn::SetTextColors(const QColor &normal, const QColor &hover,
                                        const QColor &pressed, const QColor &disabled)
{
    m_colors[ColorText] = IColorConfig::ColorToString(normal);
    m_colors[ColorHoverText] = IColorConfig::ColorToString(hover);
    m_colors[ColorPressedText] = IColorConfig::ColorToString(pressed);
    m_colors[ColorDisabledText] = IColorConfig::ColorToString(disabled);
}

void KXClientIconPushBtn::SetBackgroundColors(const QColor &normal, const QColor &hover,
                                              const QColor &disabled, const QColor &border)
{
    m_colors[ColorBackground] = IColorConfig::ColorToString(normal);
    m_colors[ColorHoverBackground] = IColorConfig::ColorToString(hover);
    m_colors[ColorDisabledBackground] = IColorConfig::ColorToString(disabled);
    m_colors[ColorBorder] = IColorConfig::ColorToString(border);
}

void KXClientIconPushBtn::SetBorderColor(const QColor &color)
{
    m_colors[ColorBorder] = IColorConfig::ColorToString(color);
}

void KXClientIconPushBtn::SetMetrics(double radius, double padding, double pressedMargin,
                                     double borderWidth)
{
    m_metrics = {radius, padding, pressedMargin, borderWidth};
}

// RefreshStyle does not show a new font; SetScale derives the shown one from this unscaled copy.
void KXClientIconPushBtn::SetFont(const QFont &font)
{
    m_font = font;
}

void KXClientIconPushBtn::SetIcon(const QString &path)
{
    m_iconPath = path;
    // The base width goes from 40 to 30 to match the base height; SetScale reads it when it next
    // fixes the size.
    if (!path.isEmpty())
        SetBaseWidth(30.0);
    setIconSize(m_iconSize.toSize());
    applyIcon();
}

void KXClientIconPushBtn::RefreshStyle()
{
    UpdateStyleSheet(m_scale);
}

void KXClientIconPushBtn::SetScale(double scale)
{
    m_scale = scale;
    ScaleRules::ApplyFixedSize(this, GetBaseWidth(), GetBaseHeight(), scale);
    // An icon button shows no text, so its font is left alone.
    if (m_iconPath.isEmpty())
        setFont(ScaleRules::ScaledFont(m_font, scale));
    UpdateStyleSheet(scale);
}

// Rule order matters: a pressed button under the pointer matches both hover and pressed, and the
// later pressed rule wins the text colour. It sets no background, so the hover one stays.
void KXClientIconPushBtn::UpdateStyleSheet(double scale)
{
    // Each arg call fills the lowest-numbered marker left, so the calls follow the numbers, not
    // the places in the text: the ninth call gives %9, the normal text colour. Padding 5 at scale
    // 1.5 becomes 7.5px.
    setStyleSheet(
        QStringLiteral("QPushButton{border-radius: %1px;padding: %2px;color: %9;"
                       "background-color: %4;border:%7px solid %8;}"
                       "QPushButton:hover{outline: none;color: %11;background-color: %5;}"
                       "QPushButton:pressed{color: %12;margin: %3px;}"
                       "QPushButton:disabled{background-color: %6;color: %10;}"
                       "QPushButton::menu-indicator{image:none}")
            .arg(m_metrics.at(MetricRadius) * scale)
            .arg(m_metrics.at(MetricPadding) * scale)
            .arg(m_metrics.at(MetricPressedMargin) * scale)
            .arg(m_colors.at(ColorBackground))
            .arg(m_colors.at(ColorHoverBackground))
            .arg(m_colors.at(ColorDisabledBackground))
            .arg(m_metrics.at(MetricBorderWidth) * scale)
            .arg(m_colors.at(ColorBorder))
            .arg(m_colors.at(ColorText))
            .arg(m_colors.at(ColorDisabledText))
            .arg(m_colors.at(ColorHoverText))
            .arg(m_colors.at(ColorPressedText)));
}

QSize KXClientIconPushBtn::sizeHint() const
{
    return m_iconSize.toSize();
}

void KXClientIconPushBtn::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    // The icon fills the button at every size.
    m_iconSize = QSizeF(event->size());
    setIconSize(event->size());
    if (!m_iconPath.isEmpty())
        applyIcon();
}

void KXClientIconPushBtn::applyIcon()
{
    // An SVG goes to QIcon by path, so it is rendered at the size needed instead of being
    // stretched as a bitmap.
    if (m_iconPath.contains(QLatin1String(".svg"))) {
        setIcon(QIcon(m_iconPath));
        return;
    }
    // Reloading from the path keeps repeated resizes from degrading the image. A 60 x 40 bitmap on
    // a 45 x 45 button is stretched to 45 x 45; one that fails to load clears the icon.
    const QPixmap pixmap(m_iconPath);
    setIcon(pixmap.isNull() ? QIcon()
                            : QIcon(pixmap.scaled(m_iconSize.toSize(), Qt::IgnoreAspectRatio,
                                                  Qt::FastTransformation)));
}
