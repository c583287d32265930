// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERGAPMODEL_H
#define PERIMETERGAPMODEL_H

#include "PerimeterCheck.h"
#include "PerimeterPlanInput.h"
#include "VisibilityLevel.h"

#include <QAbstractTableModel>
#include <QPointF>
#include <QString>

#include <vector>

// The uncovered stretches of the plan's perimeters at one level, one row
// each: perimeter, level, start and end chainage (m) and reason, in the
// language now loaded. Each row knows the point of the plan (scene units)
// halfway along its gap, so the plan can be centred on it.
class PerimeterGapModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColumnPerimeter, ColumnLevel, ColumnFrom, ColumnTo, ColumnReason, ColumnCount };

    struct Row
    {
        PlanId perimeter = NoPlanId;
        QString name;
        VisibilityLevel level = VisibilityLevel::Detection;
        double start = 0.0;
        double end = 0.0;
        PerimeterCheck::Reason reason = PerimeterCheck::Reason::OutOfRange;
        QPointF centre; // scene units
    };

    explicit PerimeterGapModel(QObject *parent = nullptr);

    // Takes the gaps of a check run on input at the level; a line the check
    // could not use, or a level no camera reaches on it, gives no rows (a
    // level nobody reaches leaves the whole fence open, which the drawing
    // already shows in red).
    void setCheck(const PerimeterPlanInput &input, const PerimeterCheck &check, VisibilityLevel level);
    VisibilityLevel level() const { return m_level; }
    const Row &row(int index) const { return m_rows[size_t(index)]; }
    // The perimeters of the input, with the names the rows use.
    const std::vector<std::pair<PlanId, QString>> &perimeters() const { return m_perimeters; }
    // Texts again in the language now loaded.
    void retranslate();

    // A perimeter's name as the page shows it: its own, or "Perimeter 2".
    static QString nameOf(const PerimeterPlanInput::Perimeter &perimeter);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    VisibilityLevel m_level = VisibilityLevel::Detection;
    std::vector<Row> m_rows;
    std::vector<std::pair<PlanId, QString>> m_perimeters;
    std::vector<PerimeterPlanInput::Perimeter> m_sources;
};

#endif // PERIMETERGAPMODEL_H
