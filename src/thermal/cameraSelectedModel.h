#ifndef CAMERASELECTEDMODEL_H
#define CAMERASELECTEDMODEL_H

#include "ipcInfo.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The catalogue as a read-only table: model name, resolution, focal length,
// the two fields of view and the catalogue figure, one model per row.
class cameraSelectedModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Role under which a row hands out its whole record (an "ipcInfo").
    static constexpr int RecordRole = Qt::UserRole + 1;

    explicit cameraSelectedModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setCameras(const QList<ipcInfo> &cameras);
    QList<ipcInfo> cameras() const { return m_cameras; }

    // Header texts from the string table in use.
    void retranslateHeaders();

private:
    QStringList m_headers;
    QList<ipcInfo> m_cameras;
};

#endif // CAMERASELECTEDMODEL_H
