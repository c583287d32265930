// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseSpinBox.h"

#include <QLineEdit>

KXClientBaseSpinBox::KXClientBaseSpinBox(QWidget *parent)
    : QSpinBox(parent)
    , IWidgetBase(110, 25)
{
}

void KXClientBaseSpinBox::SetScale(double scale)
{
    m_look.Apply(this, lineEdit(), GetBaseWidth(), GetBaseHeight(), scale);
    UpdateStyleSheet(scale);
}

void KXClientBaseSpinBox::UpdateStyleSheet(double scale)
{
    setStyleSheet(m_look.StyleSheet(QStringLiteral("QSpinBox"), scale));
}
