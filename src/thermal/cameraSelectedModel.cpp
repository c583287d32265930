/*
 * Turns a list of camera records into the rows and text a table view draws. setCameras replaces
 * the whole list, data formats one field of a record per column, and retranslateHeaders fills the
 * header list, whose length also serves as the column count. The column order is therefore fixed
 * in two places, data and retranslateHeaders, which must change together.
 */
#include "cameraSelectedModel.h"

#include "InterfaceTexts.h"
#include "LanguageTable.h"

cameraSelectedModel::cameraSelectedModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    ipcInfo::registerMetaTypes();
    // Until this has run m_headers is empty and columnCount returns 0, so a view would have no
    // columns.
    retranslateHeaders();
}

int cameraSelectedModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cameras.size();
}

int cameraSelectedModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_headers.size();
}

QVariant cameraSelectedModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_cameras.size())
        return QVariant();
    const ipcInfo &camera = m_cameras.at(index.row());

    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return camera.model;
        case 1:
            return QStringLiteral("%1*%2").arg(camera.resolutionWidth).arg(camera.resolutionHeight);
        case 2:
            // Two fixed decimals, so a focal length of 3.2 reads 3.20.
            return QString::number(camera.focalLength, 'f', 2);
        case 3:
            return QStringLiteral("%1°").arg(camera.horizontalFov, 0, 'f', 3);
        case 4:
            return QStringLiteral("%1°").arg(camera.verticalFov, 0, 'f', 3);
        case 5:
            return QString::number(camera.specValue, 'f', 2);
        default:
            return QVariant();
        }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case RecordRole:
        // The record is the same in every column, so a caller can ask whichever cell was clicked.
        return QVariant::fromValue(camera);
    default:
        return QVariant();
    }
}

QVariant cameraSelectedModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_headers.size())
        return m_headers.at(section);
    // Row headers and other roles fall to Qt's default, which numbers the rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags cameraSelectedModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void cameraSelectedModel::setCameras(const QList<ipcInfo> &cameras)
{
    // The reset makes attached views drop their selection, so a caller that wants a row
    // highlighted must select it again afterwards.
    beginResetModel();
    m_cameras = cameras;
    endResetModel();
}

void cameraSelectedModel::retranslateHeaders()
{
    m_headers = QStringList{LanguageTable::text(InterfaceTexts::ModelColumn),
                            LanguageTable::text(148),
                            LanguageTable::text(149),
                            LanguageTable::text(150),
                            LanguageTable::text(151),
                            LanguageTable::text(152)};
    emit headerDataChanged(Qt::Horizontal, 0, m_headers.size() - 1);
}
