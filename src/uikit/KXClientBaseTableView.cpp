// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseTableView.h"

#include "IColorConfig.h"
#include "IFontConfig.h"
#include "KXClientScrollBar.h"
#include "ScaleRules.h"

#include <QAbstractItemModel>
#include <QHeaderView>

KXClientBaseTableView::KXClientBaseTableView(QWidget *parent)
    : QTableView(parent)
    , m_baseFont(IFontConfig::GetFont())
    , m_backgroundColor(IColorConfig::GetColor(58))
    , m_alternateColor(IColorConfig::GetColor(59))
    , m_selectionColor(IColorConfig::GetColor(60))
    , m_headerTextColor(IColorConfig::GetColor(61))
    , m_headerBackgroundColor(IColorConfig::GetColor(62))
    , m_headerBorderColor(IColorConfig::GetColor(63))
{
    // Half the design row height, 30 * 0.5 = 15 pixels, replaces the row header's own font-based
    // minimum.
    verticalHeader()->setMinimumSectionSize(ScaleRules::Truncated(m_rowHeight, 0.5));
    // The header's own minimum follows the font's metrics; the widths the
    // program sets must hold whatever font the machine has.
    horizontalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBar(new KXClientScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new KXClientScrollBar(Qt::Horizontal, this));

    // The header forgets per-section resize modes when its sections are
    // rebuilt (new model, reset, inserted columns): give them back.
    connect(horizontalHeader(), &QHeaderView::sectionCountChanged, this,
            &KXClientBaseTableView::applyStretchModes);
}

// Stores the widths and sets the resize modes at once; the pixel widths themselves change only at
// the next SetScale.
void KXClientBaseTableView::SetColumnWidths(const QList<int> &widths)
{
    QHeaderView *header = horizontalHeader();
    for (int column : qAsConst(m_stretchedColumns)) {
        // A column beyond the end of the new list reads as -1 and so gives up stretching too.
        // Going from {100, 0} to {80}, column 1 becomes Interactive again.
        if (column < header->count() && widths.value(column, -1) != 0)
            header->setSectionResizeMode(column, QHeaderView::Interactive);
    }
    m_stretchedColumns.clear();

    m_columnWidths = widths;
    for (int column = 0; column < widths.size(); ++column) {
        if (widths.at(column) == 0)
            m_stretchedColumns << column;
    }
    // Otherwise the last section would share the spare width with the columns chosen here.
    if (!m_stretchedColumns.isEmpty())
        header->setStretchLastSection(false);
    applyStretchModes();
}

QList<int> KXClientBaseTableView::ColumnWidths() const
{
    return m_columnWidths;
}

// Runs after SetColumnWidths and whenever the section count changes. Columns that already stretch
// are skipped, which spares the header a needless new layout.
void KXClientBaseTableView::applyStretchModes()
{
    QHeaderView *header = horizontalHeader();
    // Columns the model does not have yet are set once they appear.
    for (int column : qAsConst(m_stretchedColumns)) {
        if (column < header->count() && header->sectionResizeMode(column) != QHeaderView::Stretch)
            header->setSectionResizeMode(column, QHeaderView::Stretch);
    }
}

void KXClientBaseTableView::SetHeaderBackground(const QColor &color)
{
    m_headerBackgroundColor = IColorConfig::ColorToString(color);
}

void KXClientBaseTableView::SetSelectionBackground(const QColor &color)
{
    m_selectionColor = IColorConfig::ColorToString(color);
}

// Takes the current widths as the unscaled ones, so it must run before SetScale changes any
// column. Without a model the list stays empty and the next SetScale tries again.
void KXClientBaseTableView::recordColumnWidths()
{
    const QAbstractItemModel *itemModel = model();
    if (!itemModel)
        return;
    const int columnCount = itemModel->columnCount(rootIndex());
    // A stretched last section has a width that depends on the view, so it is not recorded. Three
    // columns of 100 with the last one stretching give {100, 100, 0}.
    const int count = columnCount - (horizontalHeader()->stretchLastSection() ? 1 : 0);
    for (int column = 0; column < count; ++column)
        m_columnWidths << columnWidth(column);
    // With no columns at all and a stretching last section, count is -1 and no 0 is added, so the
    // list stays empty for a later try.
    if (count >= 0 && count < columnCount)
        m_columnWidths << 0;
}

void KXClientBaseTableView::SetScale(double scale)
{
    ScaleRules::ApplyFixedSize(this, GetBaseWidth(), GetBaseHeight(), scale);
    setFont(ScaleRules::ScaledFont(m_baseFont, scale));
    verticalHeader()->setDefaultSectionSize(ScaleRules::Truncated(m_rowHeight, scale));

    if (m_columnWidths.isEmpty())
        recordColumnWidths();
    const int columns = horizontalHeader()->count();
    // The list may be longer than the header or shorter; only columns present in both are set.
    for (int column = 0; column < m_columnWidths.size() && column < columns; ++column) {
        const int width = m_columnWidths.at(column);
        // A width of 120 at scale 1.5 becomes 180, while 0 leaves the column to the header.
        if (width != 0)
            setColumnWidth(column, ScaleRules::Truncated(width, scale));
    }

    if (auto *bar = IWidgetBase::FromObject(verticalScrollBar()))
        bar->SetScale(scale);
    if (auto *bar = IWidgetBase::FromObject(horizontalScrollBar()))
        bar->SetScale(scale);
    UpdateStyleSheet(scale);
}

void KXClientBaseTableView::UpdateStyleSheet(double scale)
{
    // The header gets a sheet of its own, apart from the table's. At scale 1.25 its height of 32
    // becomes 40px and its font size of 12 becomes 15px.
    QString header = QStringLiteral("QHeaderView,QHeaderView::section{");
    header += QStringLiteral("height: %1px;").arg(m_headerHeight * scale);
    header += QStringLiteral("background-color: %1;").arg(m_headerBackgroundColor);
    header += QStringLiteral("color: %1;font: bold;font-size: %2px;")
                  .arg(m_headerTextColor)
                  .arg(m_headerFontSize * scale);
    header += QStringLiteral("border-left:0px;border-bottom:0px;border-top:0px;"
                             "border-right:%1px solid %2;}")
                  .arg(1.0 * scale)
                  .arg(m_headerBorderColor);
    horizontalHeader()->setStyleSheet(header);

    QString table = QStringLiteral("QTableView{");
    table += QStringLiteral("border: none;");
    table += QStringLiteral("background: %1;").arg(m_backgroundColor);
    table += QStringLiteral("alternate-background-color: %1;").arg(m_alternateColor);
    table += QStringLiteral("selection-background-color: %1;}").arg(m_selectionColor);
    setStyleSheet(table);
}
