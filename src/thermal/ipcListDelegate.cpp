/*
 * Paints the rows of the camera list and reports a press on a hovered row's delete icon. Painting
 * and event handling read the same HoverRole and take the icon's place from deleteIconRect(), so
 * the icon reacts just where it is drawn. The delegate removes nothing itself: it emits the row's
 * record and leaves the rest to whoever is connected.
 */
#include "ipcListDelegate.h"

#include "ipcListModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {

constexpr int kIconSize = 30;
constexpr int kRightGap = 5;

bool isHovered(const QModelIndex &index)
{
    return index.data(ipcListModel::HoverRole).toBool();
}

} // namespace

ipcListDelegate::ipcListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
    ipcInfo::registerMetaTypes();
}

QRect ipcListDelegate::deleteIconRect(const QRect &itemRect)
{
    // For a row at x 0, y 40 that is 200 wide and 36 high, the icon's corner is at x 200 - 30 - 5
    // = 165, y 40 + 3 = 43.
    return QRect(itemRect.width() - kIconSize - kRightGap,
                 itemRect.top() + (itemRect.height() - kIconSize) / 2, kIconSize, kIconSize);
}

void ipcListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    if (!isHovered(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // A long name stops short of the delete icon instead of running under it.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const int room = deleteIconRect(option.rect).left() - kRightGap - textRect.left();
    // With no room left at all the text stays whole. The shortened text survives only because the
    // style draws this option directly; the base paint() would fill it from the index again.
    if (room > 0 && item.fontMetrics.horizontalAdvance(item.text) > room)
        item.text = item.fontMetrics.elidedText(item.text, Qt::ElideRight, room);
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    // Loaded through the pixmap cache, so this costs a look-up per row.
    const QPixmap icon(QStringLiteral(":/res/delete.png"));
    // Save and restore keep the smoothing hint from leaking into whatever the painter draws next.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(deleteIconRect(option.rect), icon);
    painter->restore();
}

bool ipcListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                  const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonPress && index.isValid() && isHovered(index)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (deleteIconRect(option.rect).contains(mouse->pos())) {
            // The row may be gone once the signal returns: read it first.
            const auto info = index.data(ipcListModel::RecordRole).value<QSharedPointer<ipcInfo>>();
            emit deleteIpcSig(info);
            // True marks the press as handled, so the base class does not see it.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
