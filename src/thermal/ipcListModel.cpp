// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipcListModel.h"

ipcListModel::ipcListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_thermalIcon(QStringLiteral(":/res/graphicsScene/thermalListIcon.svg"))
    , m_visibleIcon(QStringLiteral(":/res/graphicsScene/visibleItemIcon.svg"))
{
    ipcInfo::registerMetaTypes();
}

int ipcListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows exist only under the invalid root index, and a row has no children of its
    // own.
    return parent.isValid() ? 0 : m_cameras.size();
}

QVariant ipcListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    // m_cameras and m_hoverFlags run in parallel, one flag per row, and both are indexed below, so
    // the row must lie within both.
    if (!index.isValid() || row < 0 || row >= m_cameras.size() || row >= m_hoverFlags.size())
        return QVariant();
    const QSharedPointer<ipcInfo> &camera = m_cameras.at(row);

    switch (role) {
    // A camera numbered 7 in the third row reads 7; one whose number is 0 falls back to its
    // position and reads 3. A null record gives the position and an empty name.
    case Qt::DisplayRole:
        // The camera's own number, as on the plan's label, in the report and
        // in the batch tool's listing: one number per camera everywhere,
        // gaps after a deletion included.
        return QStringLiteral("   %1. %2")
            .arg(camera && camera->number > 0 ? camera->number : row + 1)
            .arg(camera ? camera->name : QString());
    case Qt::DecorationRole:
        // The lookup is called only when one is set and the record is not null; otherwise the row
        // gets the thermal icon.
        return m_isVisible && camera && m_isVisible(camera.data()) ? m_visibleIcon : m_thermalIcon;
    case RecordRole:
        return QVariant::fromValue(camera);
    case HoverRole:
        return m_hoverFlags.at(row);
    default:
        return QVariant();
    }
}

void ipcListModel::addIpc(QSharedPointer<ipcInfo> info)
{
    insertIpc(int(m_cameras.size()), std::move(info));
}

void ipcListModel::insertIpc(int row, QSharedPointer<ipcInfo> info)
{
    // A row stands for a camera on the plan; there is none without a record,
    // and a camera has one row.
    if (!info || m_cameras.contains(info))
        return;
    // With four rows, -1 becomes 0 and 9 becomes 4, which appends.
    row = qBound(0, row, int(m_cameras.size()));
    // Both lists must change at the same row between begin and end, or the flags would slip
    // against the cameras and views would read a wrong count. A new row starts without a hover
    // mark.
    beginInsertRows(QModelIndex(), row, row);
    m_cameras.insert(row, info);
    m_hoverFlags.insert(row, false);
    endInsertRows();
}

void ipcListModel::removeIpc(QSharedPointer<ipcInfo> info)
{
    const int row = indexOf(info);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_cameras.removeAt(row);
    m_hoverFlags.removeAt(row);
    endRemoveRows();
}

int ipcListModel::indexOf(QSharedPointer<ipcInfo> info) const
{
    if (!info)
        return -1;
    for (int row = 0; row < m_cameras.size(); ++row) {
        // Compares addresses, so a copy with equal contents is not found.
        if (m_cameras.at(row).data() == info.data())
            return row;
    }
    return -1;
}

void ipcListModel::setHoverRows(const QList<int> &rows)
{
    // Rewrites every flag, so marks from the previous call are dropped; an empty list clears them
    // all.
    for (int row = 0; row < m_hoverFlags.size(); ++row)
        m_hoverFlags[row] = rows.contains(row);
    if (!m_hoverFlags.isEmpty())
        emit dataChanged(index(0), index(m_hoverFlags.size() - 1), {HoverRole});
}

void ipcListModel::refreshIpc(QSharedPointer<ipcInfo> info)
{
    const int row = indexOf(info);
    // Announces the text only; a record that is not listed causes no signal.
    if (row >= 0)
        emit dataChanged(index(row), index(row), {Qt::DisplayRole});
}

void ipcListModel::setCameras(const QList<QSharedPointer<ipcInfo>> &cameras)
{
    // A reset makes views drop their selection and indexes. Unlike insertIpc(), this takes null or
    // repeated records as they come, so data() has to cope with a null one.
    beginResetModel();
    m_cameras = cameras;
    m_hoverFlags = QList<bool>();
    for (int i = 0; i < m_cameras.size(); ++i)
        m_hoverFlags.append(false);
    endResetModel();
}
