// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTSCROLLBAR_H
#define KXCLIENTSCROLLBAR_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"

#include <QScrollBar>
#include <QString>

// The thin rounded scroll bar of every kit view. It has no size of its own:
// the sheet fixes its thickness, so scaling only rebuilds the sheet. One
// sheet covers both orientations, which lets the same bar serve either way.
class KXClientScrollBar : public QScrollBar, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase)

public:
    explicit KXClientScrollBar(QWidget *parent = nullptr);
    explicit KXClientScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

private:
    QString m_grooveColor;
    QString m_handleColor;
    QString m_pressedHandleColor;
};

#endif // KXCLIENTSCROLLBAR_H
