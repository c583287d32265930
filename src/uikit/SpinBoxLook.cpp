// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpinBoxLook.h"

#include "IColorConfig.h"
#include "IFontConfig.h"
#include "IiconBase.h"
#include "ScaleRules.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

SpinBoxLook::SpinBoxLook()
    : m_baseFont(IFontConfig::GetFont())
    , m_textColor(IColorConfig::GetColor(0))
    , m_backgroundColor(IColorConfig::GetColor(84))
    , m_borderColor(IColorConfig::GetColor(85))
    , m_upIcon(IiconBase::GetVectorIconPath(QStringLiteral("playback/TimeUp")))
    , m_downIcon(IiconBase::GetVectorIconPath(QStringLiteral("playback/TimeDown")))
    , m_textMargins(5, 0, 5, 0)
{
}

void SpinBoxLook::Apply(QAbstractSpinBox *box, QLineEdit *lineEdit, double baseWidth,
                        double baseHeight, double scale) const
{
    ScaleRules::ApplyFixedSize(box, baseWidth, baseHeight, scale);
    box->setFont(ScaleRules::ScaledFont(m_baseFont, scale));
    // Margins round while the sizes above truncate: 5 at 1.5 gives 8.
    lineEdit->setTextMargins(ScaleRules::ScaledMargins(m_textMargins, scale));
}

QString SpinBoxLook::StyleSheet(const QString &typeName, double scale) const
{
    QString sheet;
    sheet += QStringLiteral("%1{border: %2px solid   %3;border-radius: %4px;"
                            "background-color: %5;}")
                 .arg(typeName)
                 .arg(m_borderWidth * scale)
                 .arg(m_borderColor)
                 .arg(m_radius * scale)
                 .arg(m_backgroundColor);
    sheet += QStringLiteral("%1:enabled{color: %2;}").arg(typeName, m_textColor);
    // The arrows grow with the factor: a vector image in buttons as wide
    // as the factor makes them.
    sheet += QStringLiteral("%1::up-button{image: url(%2);width: %3px;}")
                 .arg(typeName, m_upIcon)
                 .arg(m_arrowSize * scale);
    sheet += QStringLiteral("%1::down-button{image: url(%2);width: %3px;}")
                 .arg(typeName, m_downIcon)
                 .arg(m_arrowSize * scale);
    return sheet;
}
