// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef IPCLISTMODEL_H
#define IPCLISTMODEL_H

#include "ipcInfo.h"

#include <QAbstractListModel>
#include <QIcon>

#include <functional>
#include <QList>
#include <QSharedPointer>

// The cameras placed on the plan, in the order they were added, for the
// camera list of the thermal page. Rows share the records with the plan, so
// a name edited elsewhere shows here at the next repaint. Each row also
// carries a hover mark: the rows that show the delete icon.
class ipcListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int RecordRole = Qt::UserRole + 1;
    static constexpr int HoverRole = Qt::UserRole + 2;

    explicit ipcListModel(QObject *parent = nullptr);

    // Tells which rows are visible-light cameras, so each row shows the
    // icon of its kind; without it every row shows the thermal one.
    using KindLookup = std::function<bool(const ipcInfo *)>;
    void setVisibleLookup(KindLookup isVisible) { m_isVisible = std::move(isVisible); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void addIpc(QSharedPointer<ipcInfo> info);
    // At row (clamped to the list); a record already listed is not added twice.
    void insertIpc(int row, QSharedPointer<ipcInfo> info);
    // Replaces every row at once (a plan opened or emptied).
    void setCameras(const QList<QSharedPointer<ipcInfo>> &cameras);
    // Removes the row of this very record (not of an equal copy).
    void removeIpc(QSharedPointer<ipcInfo> info);
    int indexOf(QSharedPointer<ipcInfo> info) const;
    // Marks exactly the given rows; rows out of range are ignored.
    void setHoverRows(const QList<int> &rows);
    // Repaints the row of info after its record was edited.
    void refreshIpc(QSharedPointer<ipcInfo> info);

    QList<QSharedPointer<ipcInfo>> cameras() const { return m_cameras; }
    QList<bool> hoverFlags() const { return m_hoverFlags; }

private:
    KindLookup m_isVisible;
    QIcon m_thermalIcon;
    QIcon m_visibleIcon;
    QList<bool> m_hoverFlags;
    QList<QSharedPointer<ipcInfo>> m_cameras;
};

#endif // IPCLISTMODEL_H
