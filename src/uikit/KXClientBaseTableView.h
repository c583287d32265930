// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTBASETABLEVIEW_H
#define KXCLIENTBASETABLEVIEW_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QTableView>

// The kit's read-only table: whole-row selection, coloured header, the kit's
// scroll bars, and column widths that follow the scale factor.
class KXClientBaseTableView : public QTableView, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase)

public:
    explicit KXClientBaseTableView(QWidget *parent = nullptr);

    // Unscaled widths of the first columns. A width of 0 makes that column
    // stretch (and the last section stops stretching); the others are set
    // to width x scale at every SetScale.
    void SetColumnWidths(const QList<int> &widths);
    QList<int> ColumnWidths() const;

    void SetHeaderBackground(const QColor &color);
    void SetSelectionBackground(const QColor &color);

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

private:
    void applyStretchModes();
    void recordColumnWidths();

    QFont m_baseFont;
    QList<int> m_columnWidths;
    // Columns this table made stretch, so a later list can give them back.
    QList<int> m_stretchedColumns;
    QString m_backgroundColor;
    QString m_alternateColor;
    QString m_selectionColor;
    QString m_headerTextColor;
    QString m_headerBackgroundColor;
    QString m_headerBorderColor;
    double m_rowHeight = 30;
    double m_headerHeight = 32;
    double m_headerFontSize = 12;
};

#endif // KXCLIENTBASETABLEVIEW_H
