// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DRICOLORSELECTWIDGET_H
#define DRICOLORSELECTWIDGET_H

#include "KXClientBaseFrame.h"

#include <QColor>

#include <memory>

namespace Ui {
class driColorSelectWidget;
}

// Three pickers side by side, one for each distance ring (D, R, I). Shown as
// a popup: it hides itself as soon as a colour is picked.
class driColorSelectWidget : public KXClientBaseFrame
{
    Q_OBJECT

public:
    explicit driColorSelectWidget(QWidget *parent = nullptr);
    ~driColorSelectWidget() override;

    void setColors(QColor d, QColor r, QColor i);
    void retranslateUi();

signals:
    void dColorChanged(QColor color);
    void rColorChanged(QColor color);
    void iColorChanged(QColor color);

private:
    std::unique_ptr<Ui::driColorSelectWidget> ui;
};

#endif // DRICOLORSELECTWIDGET_H
