// SPDX-License-Identifier: GPL-3.0-or-later
#include "comboboxCustomModel.h"

// Derives tool tips from the display role on request, so they follow text changes without being
// stored.
comboboxCustomModel::comboboxCustomModel(QObject *parent)
    : QStandardItemModel(parent)
{
}

QVariant comboboxCustomModel::data(const QModelIndex &index, int role) const
{
    // A tool tip set on the item itself is never returned.
    if (role == Qt::ToolTipRole && index.isValid())
        return QStandardItemModel::data(index, Qt::DisplayRole).toString();
    return QStandardItemModel::data(index, role);
}
