// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTBASELISTVIEW_H
#define KXCLIENTBASELISTVIEW_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"

#include <QFont>
#include <QListView>
#include <QString>

// The kit's list view: flat, highlighted rows, the kit's scroll bars, no
// horizontal scrolling. Also the popup list of the kit's combo box.
class KXClientBaseListView : public QListView, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase)

public:
    explicit KXClientBaseListView(QWidget *parent = nullptr);

    void SetItemHeight(double height);

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

private:
    QFont m_baseFont;
    QString m_backgroundColor;
    QString m_textColor;
    QString m_highlightBackgroundColor;
    QString m_highlightTextColor;
    double m_itemHeight = 20;
};

#endif // KXCLIENTBASELISTVIEW_H
