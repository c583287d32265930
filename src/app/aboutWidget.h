// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ABOUTWIDGET_H
#define ABOUTWIDGET_H

#include "KXClientBaseWidget.h"

#include <memory>

namespace Ui {
class aboutWidget;
}

// The about window: program name, version, the notice on the toolkit
// the interface is built with and the program's licence. Built once
// without parent and shown on demand; its close button only hides it.
class aboutWidget : public KXClientBaseWidget
{
    Q_OBJECT

public:
    explicit aboutWidget(QWidget *parent = nullptr);
    ~aboutWidget() override;

    void retranslate();

    static QString version();

private:
    std::unique_ptr<Ui::aboutWidget> ui;
};

#endif // ABOUTWIDGET_H
