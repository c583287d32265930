// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTBASESPINBOX_H
#define KXCLIENTBASESPINBOX_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"
#include "SpinBoxLook.h"

#include <QSpinBox>

// The kit's integer spin box, with the theme's arrow images.
class KXClientBaseSpinBox : public QSpinBox, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase)

public:
    explicit KXClientBaseSpinBox(QWidget *parent = nullptr);

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

private:
    SpinBoxLook m_look;
};

#endif // KXCLIENTBASESPINBOX_H
