// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientToolButton.h"

#include "IColorConfig.h"
#include "IFontConfig.h"
#include "ScaleRules.h"

#include <QIcon>

#include <algorithm>

namespace {

// Entries of the padding and margin lists.
constexpr int kNormal = 0;
// The padding and margin lists have two entries, so StatePressed, which is 2, would be out of
// range as their index.
constexpr int kPressed = 1;

} // namespace

// The colour lists are read by State, so their entries must stay in the enum's order: normal,
// hover, pressed, disabled. Sizes are stored unscaled.
KXClientToolButton::KXClientToolButton(QWidget *parent)
    : QToolButton(parent)
    , IWidgetBase(40.0, 30.0)
    , m_textColors{IColorConfig::GetColor(10), IColorConfig::GetColor(10),
                   IColorConfig::GetColor(10), IColorConfig::GetColor(11)}
    , m_backgroundColors{IColorConfig::GetColor(12), IColorConfig::GetColor(13),
                         IColorConfig::GetColor(13), IColorConfig::GetColor(14)}
    , m_padding{0.0, 1.0}
    , m_margin{0.0, 1.0}
    , m_iconSize(16.0, 16.0)
    , m_font(IFontConfig::GetFont())
{
}

// Only stores the unscaled font; it reaches the button at the next SetScale.
void KXClientToolButton::SetFont(const QFont &font)
{
    m_font = font;
}

void KXClientToolButton::SetIconSize(const QSizeF &size)
{
    m_iconSize = size;
}

void KXClientToolButton::SetIcon(const QString &path)
{
    if (path.endsWith(QLatin1String(".svg"))) {
        // Dropping the stored bitmap matters: otherwise the next SetScale would put it back over
        // the SVG icon.
        setIcon(QIcon(path));
        m_pixmap = QPixmap();
        m_hasPixmap = false;
        return;
    }
    m_pixmap = QPixmap(path);
    // Set even when the bitmap failed to load, so that the next SetScale clears the previous icon
    // instead of leaving it in place.
    m_hasPixmap = true;
}

void KXClientToolButton::SetScale(double scale)
{
    ScaleRules::ApplyFixedSize(this, GetBaseWidth(), GetBaseHeight(), scale);
    setFont(ScaleRules::ScaledFont(m_font, scale));
    // toSize rounds to whole pixels: 16 units at scale 1.1 are 17.6 and become 18.
    const QSize iconPixels = (m_iconSize * scale).toSize();
    setIconSize(iconPixels);
    // Each resize starts from the stored original, so repeated scaling does not blur the icon
    // further. The aspect ratio is ignored: a bitmap that is not square is stretched to a square
    // icon size.
    if (m_hasPixmap) {
        setIcon(m_pixmap.isNull() ? QIcon()
                                  : QIcon(m_pixmap.scaled(iconPixels, Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation)));
    }
    UpdateStyleSheet(scale);
}

void KXClientToolButton::UpdateStyleSheet(double scale)
{
    const QString normal =
        QStringLiteral("QToolButton{background-color: %1;color:%2;border:%3px;"
                       "border-radius: %4px;padding: %5px;margin: %6px;}")
            .arg(m_backgroundColors.at(StateNormal))
            .arg(m_textColors.at(StateNormal))
            .arg(m_borderWidth * scale)
            .arg(m_borderRadius * scale)
            .arg(m_padding.at(kNormal) * scale)
            .arg(m_margin.at(kNormal) * scale);
    // Only the colours change on hover; padding, margin and border still come from the normal
    // rule.
    const QString hover = QStringLiteral("QToolButton:hover{background-color:%1;color:%2;}")
                              .arg(m_backgroundColors.at(StateHover))
                              .arg(m_textColors.at(StateHover));
    // Padding and margin both go from 0 to 1 unit, so at scale 2 the content moves in by 2 + 2 =
    // 4px on each side while the button keeps its fixed size.
    const QString pressed = QStringLiteral("QToolButton:pressed{background-color:%1;color: %2;"
                                           "padding: %3px;margin: %4px;}")
                                .arg(m_backgroundColors.at(StatePressed))
                                .arg(m_textColors.at(StatePressed))
                                .arg(m_padding.at(kPressed) * scale)
                                .arg(m_margin.at(kPressed) * scale);
    const QString disabled = QStringLiteral("QToolButton:disabled{background-color: %1;color: %2;}")
                                 .arg(m_backgroundColors.at(StateDisabled))
                                 .arg(m_textColors.at(StateDisabled));
    // A checked button (an armed tool) keeps the pressed look with a frame
    // around it, so it reads as held down while the mouse is elsewhere.
    const QString checked = QStringLiteral("QToolButton:checked{background-color:%1;color:%2;"
                                           "border:%3px solid rgb(1,170,193);}")
                                .arg(m_backgroundColors.at(StatePressed))
                                .arg(m_textColors.at(StatePressed))
                                .arg(std::max(1, int(2 * scale)));
    // These state rules weigh the same, so the later one wins where several apply. Pressed must
    // follow hover, as a button held down is usually hovered too. Disabled comes last so that its
    // colours override the checked ones; the checked frame remains, since the disabled rule sets
    // no border. That frame is at least 1px wide: at scale 0.4, int(0.8) would give 0.
    setStyleSheet(normal + hover + pressed + checked + disabled);
}
