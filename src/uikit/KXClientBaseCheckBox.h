// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTBASECHECKBOX_H
#define KXCLIENTBASECHECKBOX_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"

#include <QCheckBox>
#include <QFont>
#include <QString>

// The kit's check box, its indicator drawn from the theme's images.
class KXClientBaseCheckBox : public QCheckBox, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase)

public:
    // Holds the base values from which SetScale and UpdateStyleSheet derive what is shown; neither
    // changes them, so scaling can be repeated.
    explicit KXClientBaseCheckBox(QWidget *parent = nullptr);
    explicit KXClientBaseCheckBox(const QString &text, QWidget *parent = nullptr);

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

private:
    QFont m_baseFont;
    // Side of the square indicator in unscaled pixels.
    double m_indicatorSize = 16;
    // Goes into the style sheet as it stands.
    QString m_textColor;
};

#endif // KXCLIENTBASECHECKBOX_H
