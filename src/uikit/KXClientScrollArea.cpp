// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientScrollArea.h"

#include "KXClientScrollBar.h"
#include "ScaleRules.h"

#include <QScrollBar>

// Gives a Qt scroll area a transparent, borderless look and puts scalable bars in place of its
// own; scaling then reaches the area, both bars and the content in turn.
KXClientScrollArea::KXClientScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea .QWidget{background-color: #00000000;border:0px;}"));
    setVerticalScrollBar(new KXClientScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new KXClientScrollBar(Qt::Horizontal, this));
}

void KXClientScrollArea::SetScale(double scale)
{
    ScaleRules::ApplyFixedHeight(this, GetBaseHeight(), scale);
    ScaleRules::ApplyFixedWidth(this, GetBaseWidth(), scale);
    if (IWidgetBase *bar = IWidgetBase::FromObject(verticalScrollBar()))
        bar->SetScale(scale);
    if (IWidgetBase *bar = IWidgetBase::FromObject(horizontalScrollBar()))
        bar->SetScale(scale);

    // Content that implements IWidgetBase is left to scale itself; a plain container cannot, so
    // the factor goes to its children instead.
    QWidget *content = widget();
    if (IWidgetBase *scalable = IWidgetBase::FromObject(content))
        scalable->SetScale(scale);
    else
        ScaleRules::PropagateToChildren(content, scale);
}
