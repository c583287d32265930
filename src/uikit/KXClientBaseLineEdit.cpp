// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseLineEdit.h"

#include "IColorConfig.h"
#include "IFontConfig.h"
#include "ScaleRules.h"

KXClientBaseLineEdit::KXClientBaseLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , IWidgetBase(200, 35)
    , m_baseFont(IFontConfig::GetFont())
    , m_textMargins(10, 0, 10, 0)
{
    m_colors << IColorConfig::GetColor(2) << IColorConfig::GetColor(3)
             << IColorConfig::GetColor(4) << IColorConfig::GetColor(0);
    m_metrics << 2 << 5;
    setTextMargins(m_textMargins);
}

void KXClientBaseLineEdit::SetColors(const QColor &border, const QColor &hoverBorder,
                                     const QColor &background)
{
    m_colors[ColorBorder] = IColorConfig::ColorToString(border);
    m_colors[ColorHoverBorder] = IColorConfig::ColorToString(hoverBorder);
    m_colors[ColorBackground] = IColorConfig::ColorToString(background);
}

void KXClientBaseLineEdit::SetMetrics(double borderWidth, double radius)
{
    m_metrics[MetricBorderWidth] = borderWidth;
    m_metrics[MetricRadius] = radius;
}

QSize KXClientBaseLineEdit::sizeHint() const
{
    // A zero hint would collapse the (vertically fixed) line edit in a layout,
    // so a free dimension falls back to what QLineEdit itself prefers.
    QSize hint = QLineEdit::sizeHint();
    if (ScaleRules::HasBase(GetBaseWidth()))
        hint.setWidth(static_cast<int>(GetBaseWidth()));
    if (ScaleRules::HasBase(GetBaseHeight()))
        hint.setHeight(static_cast<int>(GetBaseHeight()));
    return hint;
}

void KXClientBaseLineEdit::SetScale(double scale)
{
    ScaleRules::ApplyFixedSize(this, GetBaseWidth(), GetBaseHeight(), scale);
    setFont(ScaleRules::ScaledFont(m_baseFont, scale));
    setTextMargins(ScaleRules::ScaledMargins(m_textMargins, scale));
    UpdateStyleSheet(scale);
}

void KXClientBaseLineEdit::UpdateStyleSheet(double scale)
{
    // The misspelt "QLineEidt" selector is kept as it is: the look the forms
    // were drawn for darkens the border on hover only, not on focus.
    QString sheet;
    sheet += QStringLiteral("QLineEdit{border:%1px solid %3;border-radius:%2px;background:%4}"
                            "QLineEdit:hover,QLineEidt:focus{border:%1px solid %5;}")
                 .arg(m_metrics[MetricBorderWidth] * scale)
                 .arg(m_metrics[MetricRadius] * scale)
                 .arg(m_colors[ColorBorder])
                 .arg(m_colors[ColorBackground])
                 .arg(m_colors[ColorHoverBorder]);
    sheet += QStringLiteral("QLineEdit:enabled{color:%1;}").arg(m_colors[ColorText]);
    setStyleSheet(sheet);
}
