// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseListView.h"

#include "IColorConfig.h"
#include "IFontConfig.h"
#include "KXClientScrollBar.h"
#include "ScaleRules.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>

namespace {

constexpr double kIconSize = 20;

// Passes the factor on only when the object implements IWidgetBase, so a plain Qt model or
// delegate is left alone.
void scaleIfScalable(QObject *object, double scale)
{
    if (IWidgetBase *scalable = IWidgetBase::FromObject(object))
        scalable->SetScale(scale);
}

} // namespace

KXClientBaseListView::KXClientBaseListView(QWidget *parent)
    : QListView(parent)
    , m_baseFont(IFontConfig::GetFont())
    , m_backgroundColor(IColorConfig::GetColor(90))
    , m_textColor(IColorConfig::GetColor(91))
    , m_highlightBackgroundColor(IColorConfig::GetColor(92))
    , m_highlightTextColor(IColorConfig::GetColor(93))
{
    // The view takes ownership of the new bars and deletes the ones it had.
    setVerticalScrollBar(new KXClientScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new KXClientScrollBar(Qt::Horizontal, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void KXClientBaseListView::SetItemHeight(double height)
{
    m_itemHeight = height;
}

void KXClientBaseListView::SetScale(double scale)
{
    ScaleRules::ApplyFixedSize(this, GetBaseWidth(), GetBaseHeight(), scale);
    setFont(ScaleRules::ScaledFont(m_baseFont, scale));
    // Row icons, where a model gives them, grow with the text.
    const int icon = ScaleRules::Truncated(kIconSize, scale);
    setIconSize(QSize(icon, icon));
    scaleIfScalable(verticalScrollBar(), scale);
    scaleIfScalable(horizontalScrollBar(), scale);
    scaleIfScalable(model(), scale);
    scaleIfScalable(itemDelegate(), scale);
    scaleIfScalable(findChild<QWidget *>(QStringLiteral("Editor")), scale);
    UpdateStyleSheet(scale);
}

void KXClientBaseListView::UpdateStyleSheet(double scale)
{
    QString sheet;
    sheet += QStringLiteral("QListView{background-color: %1;border:0px;outline: 0px;color: %2}")
                 .arg(m_backgroundColor, m_textColor);
    // A height of 20 at scale 1.5 gives rows of 30px.
    sheet += QStringLiteral("QListView::item{height:%1px;}").arg(m_itemHeight * scale);
    sheet += QStringLiteral("QListView::item:hover,QListView::item:selected"
                            "{background-color: %1;color: %2;}")
                 .arg(m_highlightBackgroundColor, m_highlightTextColor);
    setStyleSheet(sheet);
}
