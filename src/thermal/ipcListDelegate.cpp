// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipcListDelegate.h"

#include "ipcListModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QSvgRenderer>

#include "ScaleRules.h"

#include <algorithm>

namespace {

constexpr int kIconSize = 30;
constexpr int kRightGap = 5;

// A model that does not answer HoverRole gives an invalid QVariant, which reads as false, so its
// rows are drawn plainly and have no icon to press.
bool isHovered(const QModelIndex &index)
{
    return index.data(ipcListModel::HoverRole).toBool();
}

} // namespace

ipcListDelegate::ipcListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , IWidgetBase(0, 0)
{
    ipcInfo::registerMetaTypes();
}

QRect ipcListDelegate::deleteIconRect(const QRect &itemRect, double scale)
{
    if (ScaleRules::IsNullScale(scale))
        scale = 1.0;
    const int gap = ScaleRules::Truncated(kRightGap, scale);
    // The lower bound of 1 keeps the icon from vanishing in a row of no height. With scaled
    // figures of 30 and 5, a row 200 wide and 24 high starting at x 0 gets an icon 24 across with
    // its left edge at 200 - 24 - 5 = 171.
    const int size = std::max(1, std::min(ScaleRules::Truncated(kIconSize, scale), itemRect.height()));
    return QRect(itemRect.width() - size - gap, itemRect.top() + (itemRect.height() - size) / 2, size, size);
}

void ipcListDelegate::SetScale(double scale)
{
    if (!ScaleRules::IsNullScale(scale))
        m_scale = scale;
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
    // Fills in the text, icon and state from the model; until then item.text is empty and there is
    // nothing to measure or shorten.
    initStyleOption(&item, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    // Width left for the text, ending one gap before the icon: with the icon at 165, a gap of 5
    // and text starting at 3, that is 157.
    const int room = deleteIconRect(option.rect, m_scale).left() - ScaleRules::Truncated(kRightGap, m_scale)
        - textRect.left();
    if (room > 0 && item.fontMetrics.horizontalAdvance(item.text) > room)
        item.text = item.fontMetrics.elidedText(item.text, Qt::ElideRight, room);
    // Drawn through the style, because the base class's paint() would call initStyleOption() again
    // and bring back the full text.
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    // A vector picture: sharp at every factor. One renderer for all rows.
    static QSvgRenderer *const icon = new QSvgRenderer(QStringLiteral(":/res/delete.svg"));
    // The painter is shared with the rows drawn after this one, so the antialiasing hint must not
    // outlast the icon.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (icon->isValid())
        icon->render(painter, QRectF(deleteIconRect(option.rect, m_scale)));
    else
        painter->drawPixmap(deleteIconRect(option.rect, m_scale), QPixmap(QStringLiteral(":/res/delete.png")));
    painter->restore();
}

bool ipcListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                  const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonPress && index.isValid() && isHovered(index)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Tested with the same rectangle and factor as paint() uses, so the spot that reacts is
        // the spot drawn.
        if (deleteIconRect(option.rect, m_scale).contains(mouse->pos())) {
            // The row may be gone once the signal returns: read it first.
            const auto info = index.data(ipcListModel::RecordRole).value<QSharedPointer<ipcInfo>>();
            emit deleteIpcSig(info);
            // The press ends here: the base class does not see it, and index is not used again
            // after the signal.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
