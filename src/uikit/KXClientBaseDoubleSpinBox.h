// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTBASEDOUBLESPINBOX_H
#define KXCLIENTBASEDOUBLESPINBOX_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"
#include "SpinBoxLook.h"

#include <QDoubleSpinBox>

// The kit's decimal spin box, with the theme's arrow images.
class KXClientBaseDoubleSpinBox : public QDoubleSpinBox, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase)

public:
    explicit KXClientBaseDoubleSpinBox(QWidget *parent = nullptr);

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

private:
    // Held by value, so each box has its own; SetScale and UpdateStyleSheet both work through it.
    SpinBoxLook m_look;
};

#endif // KXCLIENTBASEDOUBLESPINBOX_H
