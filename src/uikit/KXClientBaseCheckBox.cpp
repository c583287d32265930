// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseCheckBox.h"

#include "IFontConfig.h"
#include "IiconBase.h"
#include "ScaleRules.h"

namespace {

// Space between indicator and text, in unscaled pixels.
constexpr double kSpacing = 5;

} // namespace

// Sizes and styles a check box from stored base values. SetScale fixes the size, sets the font and
// calls UpdateStyleSheet, which rebuilds the whole sheet. The constructors apply none of this, so
// the theme's images appear only after the first such call.
KXClientBaseCheckBox::KXClientBaseCheckBox(QWidget *parent)
    : KXClientBaseCheckBox(QString(), parent)
{
}

// A base width of 0 leaves the width free; the height is 20 before scaling.
KXClientBaseCheckBox::KXClientBaseCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
    , IWidgetBase(0, 20)
    , m_baseFont(IFontConfig::GetFont())
    // Not a palette entry: the check box text keeps its own grey.
    , m_textColor(QStringLiteral("#505050"))
{
}

void KXClientBaseCheckBox::SetScale(double scale)
{
    ScaleRules::ApplyFixedSize(this, GetBaseWidth(), GetBaseHeight(), scale);
    // Starts from the base font and not from font(), so repeated calls do not compound the factor.
    setFont(ScaleRules::ScaledFont(m_baseFont, scale));
    UpdateStyleSheet(scale);
}

void KXClientBaseCheckBox::UpdateStyleSheet(double scale)
{
    auto icon = [](const char *name) { return IiconBase::GetIconPath(QLatin1String(name)); };
    QString sheet;
    // A checked, disabled box matches the :checked, :disabled and :checked:disabled rules; the
    // last wins because it names more states.
    sheet += QStringLiteral(
                 "QCheckBox::indicator{image: url(%1);}"
                 "QCheckBox::indicator:checked{image: url(%2);}"
                 "QCheckBox::indicator:indeterminate{image: url(%3);}"
                 "QCheckBox::indicator:disabled{image: url(%4);}"
                 "QCheckBox::indicator:checked:disabled{image: url(%5);}"
                 "QCheckBox::indicator:indeterminate:disabled{image: url(%6);}")
                 .arg(icon("playback/Checkbox_unselected"), icon("playback/Checkbox_selected"),
                      icon("playback/Checkbox_partialselected"),
                      icon("playback/Checkbox_unselected_disabled"),
                      icon("playback/Checkbox_selected_disabled"),
                      icon("playback/Checkbox_partialselected_disabled"));
    // At a scale of 1.5 the indicator is 16 * 1.5 = 24 pixels; %1 serves both sides, so it stays
    // square.
    sheet += QStringLiteral("QCheckBox::indicator{width:%1px; height:%1px;}")
                 .arg(m_indicatorSize * scale);
    sheet += QStringLiteral("QCheckBox{spacing: %1px}").arg(kSpacing * scale);
    // Limited to :enabled, so this colour does not reach the text of a disabled box.
    sheet += QStringLiteral("QCheckBox:enabled{color:%1;}").arg(m_textColor);
    setStyleSheet(sheet);
}
