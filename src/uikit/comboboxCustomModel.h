// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COMBOBOXCUSTOMMODEL_H
#define COMBOBOXCUSTOMMODEL_H

#include <QStandardItemModel>

// Item model of the kit's combo box. Long entries are cut off in the popup,
// so every item offers its own text as tool tip.
class comboboxCustomModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit comboboxCustomModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

#endif // COMBOBOXCUSTOMMODEL_H
