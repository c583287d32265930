// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseDoubleSpinBox.h"

#include <QLineEdit>

KXClientBaseDoubleSpinBox::KXClientBaseDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
    , IWidgetBase(110, 25)
{
}

void KXClientBaseDoubleSpinBox::SetScale(double scale)
{
    m_look.Apply(this, lineEdit(), GetBaseWidth(), GetBaseHeight(), scale);
    UpdateStyleSheet(scale);
}

void KXClientBaseDoubleSpinBox::UpdateStyleSheet(double scale)
{
    setStyleSheet(m_look.StyleSheet(QStringLiteral("QDoubleSpinBox"), scale));
}
