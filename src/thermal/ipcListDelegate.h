#ifndef IPCLISTDELEGATE_H
#define IPCLISTDELEGATE_H

#include "ipcInfo.h"

#include <QSharedPointer>
#include <QStyledItemDelegate>

// Draws the camera list's rows and, on the rows the model marks as hovered,
// a delete icon at the right end; a press on that icon asks for the
// camera's deletion.
class ipcListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ipcListDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the delete icon of a row drawn in itemRect sits.
    static QRect deleteIconRect(const QRect &itemRect);

signals:
    void deleteIpcSig(QSharedPointer<ipcInfo> info);
};

#endif // IPCLISTDELEGATE_H
