#include "KXClientBaseDoubleSpinBox.h"

#include "IColorConfig.h"
#include "IFontConfig.h"
#include "IiconBase.h"
#include "ScaleRules.h"

#include <QLineEdit>

KXClientBaseDoubleSpinBox::KXClientBaseDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
    , IWidgetBase(110, 25)
    , m_baseFont(IFontConfig::GetFont())
    , m_textColor(IColorConfig::GetColor(0))
    , m_backgroundColor(IColorConfig::GetColor(84))
    , m_borderColor(IColorConfig::GetColor(85))
    , m_upIcon(IiconBase::GetIconPath(QStringLiteral("playback/TimeUp")))
    , m_downIcon(IiconBase::GetIconPath(QStringLiteral("playback/TimeDown")))
    , m_textMargins(5, 0, 5, 0)
{
}

void KXClientBaseDoubleSpinBox::SetScale(double scale)
{
    ScaleRules::ApplyFixedSize(this, GetBaseWidth(), GetBaseHeight(), scale);
    setFont(ScaleRules::ScaledFont(m_baseFont, scale));
    lineEdit()->setTextMargins(ScaleRules::ScaledMargins(m_textMargins, scale));
    UpdateStyleSheet(scale);
}

void KXClientBaseDoubleSpinBox::UpdateStyleSheet(double scale)
{
    QString sheet;
    sheet += QStringLiteral("QDoubleSpinBox{border: %1px solid   %2;border-radius: %3px;"
                            "background-color: %4;}")
                 .arg(m_borderWidth * scale)
                 .arg(m_borderColor)
                 .arg(m_radius * scale)
                 .arg(m_backgroundColor);
    sheet += QStringLiteral("QDoubleSpinBox:enabled{color: %1;}").arg(m_textColor);
    sheet += QStringLiteral("QDoubleSpinBox::up-button{image: url(%1);}").arg(m_upIcon);
    sheet += QStringLiteral("QDoubleSpinBox::down-button{image: url(%1);}").arg(m_downIcon);
    setStyleSheet(sheet);
}
