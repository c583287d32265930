// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterGapModel.h"

#include "CoverageTexts.h"
#include "LanguageTable.h"
#include "PerimeterTexts.h"

#include <QLocale>

#include <cmath>

// Turns the gaps that a perimeter check found at one level into table rows with translated texts.
// setCheck() rebuilds the rows, the list of perimeter names and a copy of the input's perimeters
// together, inside one model reset. data() formats a row when a view asks, so level, reason and
// number texts are looked up at each call, whereas names are stored in the rows. After a change of
// language retranslate() has to be called: it rebuilds the stored names from the copied perimeters
// and tells the views to ask again for the rest.
PerimeterGapModel::PerimeterGapModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QString PerimeterGapModel::nameOf(const PerimeterPlanInput::Perimeter &perimeter)
{
    return perimeter.name.isEmpty() ? LanguageTable::text(PerimeterTexts::DefaultName).arg(perimeter.ordinal)
                                    : perimeter.name;
}

void PerimeterGapModel::setCheck(const PerimeterPlanInput &input, const PerimeterCheck &check,
                                 VisibilityLevel level)
{
    beginResetModel();
    m_level = level;
    m_rows.clear();
    m_perimeters.clear();
    // Kept so that retranslate() can form default names again without the input of the check.
    m_sources = input.perimeters;
    const auto &lines = check.lines();
    const auto &paths = check.paths();
    for (size_t i = 0; i < input.perimeters.size(); ++i) {
        const QString name = nameOf(input.perimeters[i]);
        m_perimeters.emplace_back(input.perimeters[i].id, name);
        // Perimeters, lines and paths are matched by index. A perimeter without a usable result is
        // already in m_perimeters at this point, so it stays listed but has no rows.
        if (i >= lines.size() || i >= paths.size() || lines[i].problem != PerimeterPath::Problem::None)
            continue;
        const PerimeterCheck::LevelResult &result = lines[i].level(level);
        if (!result.used)
            continue;
        for (const PerimeterCheck::Gap &gap : result.gaps) {
            Row row;
            row.perimeter = input.perimeters[i].id;
            row.name = name;
            row.level = level;
            row.start = gap.start;
            row.end = gap.end;
            row.reason = gap.reason;
            // Worked out from start and length, which stays right when end is smaller than start:
            // on a closed 100 m line with start 95 and length 10 the sum is 100, whereas averaging
            // 95 and 5 would give 50. The sum can reach past the line's end, hence wrapped()
            // before pointAt().
            row.centre = input.toScene(paths[i].pointAt(paths[i].wrapped(gap.start + gap.length / 2.0)));
            m_rows.push_back(row);
        }
    }
    endResetModel();
}

void PerimeterGapModel::retranslate()
{
    for (size_t i = 0; i < m_perimeters.size() && i < m_sources.size(); ++i)
        m_perimeters[i].second = nameOf(m_sources[i]);
    for (Row &row : m_rows) {
        for (const auto &p : m_perimeters)
            if (p.first == row.perimeter)
                row.name = p.second;
    }
    // Without rows the last index would have row -1, so no range can be named. The header texts
    // change either way.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int PerimeterGapModel::rowCount(const QModelIndex &parent) const
{
    // In a table model a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PerimeterGapModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PerimeterGapModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row &r = m_rows[size_t(index.row())];
    if (role == Qt::TextAlignmentRole)
        return int((index.column() == ColumnFrom || index.column() == ColumnTo ? Qt::AlignRight : Qt::AlignLeft)
                   | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // Made at each call, so the decimal sign follows the application's default locale at that
    // time.
    const QLocale locale;
    switch (index.column()) {
    case ColumnPerimeter:
        return r.name;
    case ColumnLevel:
        return LanguageTable::text(CoverageTexts::levelText(r.level));
    case ColumnFrom:
        return locale.toString(r.start, 'f', 1);
    case ColumnTo:
        return locale.toString(r.end, 'f', 1);
    case ColumnReason:
        return LanguageTable::text(PerimeterTexts::reasonText(r.reason));
    default:
        return {};
    }
}

QVariant PerimeterGapModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColumnPerimeter:
        return LanguageTable::text(PerimeterTexts::Perimeter);
    case ColumnLevel:
        return LanguageTable::text(CoverageTexts::ColumnLevel);
    case ColumnFrom:
        return LanguageTable::text(PerimeterTexts::ColumnFrom);
    case ColumnTo:
        return LanguageTable::text(PerimeterTexts::ColumnTo);
    case ColumnReason:
        return LanguageTable::text(PerimeterTexts::ColumnReason);
    default:
        return {};
    }
}
