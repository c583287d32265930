// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientStackedWidget.h"

#include "ScaleRules.h"

// Fixes the stack's height and width from its base size, then hands the same factor on to its
// children.
KXClientStackedWidget::KXClientStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
{
}

void KXClientStackedWidget::SetScale(double scale)
{
    ScaleRules::ApplyFixedHeight(this, GetBaseHeight(), scale);
    ScaleRules::ApplyFixedWidth(this, GetBaseWidth(), scale);
    ScaleRules::PropagateToChildren(this, scale);
}
