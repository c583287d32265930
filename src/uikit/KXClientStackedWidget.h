// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTSTACKEDWIDGET_H
#define KXCLIENTSTACKEDWIDGET_H

#include "IWidgetBase.h"

#include <QStackedWidget>

// A stacked widget that scales all its pages, shown or not, so a page is
// already sized for the screen when it is switched to.
class KXClientStackedWidget : public QStackedWidget, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase)

public:
    explicit KXClientStackedWidget(QWidget *parent = nullptr);

    void SetScale(double scale) override;
};

#endif // KXCLIENTSTACKEDWIDGET_H
