// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef IPCLISTDELEGATE_H
#define IPCLISTDELEGATE_H

#include "IWidgetBase.h"
#include "ipcInfo.h"

#include <QSharedPointer>
#include <QStyledItemDelegate>

// Draws the camera list's rows and, on the rows the model marks as hovered,
// a delete icon at the right end; a press on that icon asks for the
// camera's deletion. The icon is a vector picture sized for the screen's
// factor, which the list hands down.
class ipcListDelegate : public QStyledItemDelegate, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase)

public:
    explicit ipcListDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the delete icon of a row drawn in itemRect sits at factor
    // scale; never taller than the row.
    static QRect deleteIconRect(const QRect &itemRect, double scale = 1.0);

    void SetScale(double scale) override;
    double CurrentScale() const { return m_scale; }

signals:
    void deleteIpcSig(QSharedPointer<ipcInfo> info);

private:
    double m_scale = 1.0;
};

#endif // IPCLISTDELEGATE_H
