// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CAMERASELECTEDMODEL_H
#define CAMERASELECTEDMODEL_H

#include "ThermalCatalogue.h"
#include "ipcInfo.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The catalogue as a read-only table: model name, resolution, focal length,
// the two fields of view, the nearest focus, the pixel pitch, the maker and
// whether the model is built in or the user's own, one model per row.
class cameraSelectedModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        ColumnModel, ColumnResolution, ColumnFocal, ColumnHorizontalFov, ColumnVerticalFov,
        ColumnMinimumFocus, ColumnPitch, ColumnMaker, ColumnSource, ColumnCount
    };
    // Role under which a row hands out its whole record (an "ipcInfo").
    static constexpr int RecordRole = Qt::UserRole + 1;
    // Role under which a row tells whether it is one of the user's models.
    static constexpr int UserModelRole = Qt::UserRole + 2;

    explicit cameraSelectedModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setEntries(const QList<ThermalCatalogue::Entry> &entries);
    const QList<ThermalCatalogue::Entry> &entries() const { return m_entries; }
    // Row of the model of that name, or -1.
    int rowOf(const QString &name) const;

    // Header texts from the string table in use.
    void retranslateHeaders();

private:
    QStringList m_headers;
    QList<ThermalCatalogue::Entry> m_entries;
};

#endif // CAMERASELECTEDMODEL_H
