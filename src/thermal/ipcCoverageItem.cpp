// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipcCoverageItem.h"

#include "GraphicsItemBase.h"
#include "ipcGraphicsItem.h"

ipcCoverageItem::ipcCoverageItem(ipcGraphicsItem *camera)
    : m_camera(camera)
{
    setFlag(ItemHasNoContents);
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(PlanLayer::Coverage);
}

ipcCoverageItem::~ipcCoverageItem()
{
    // A scene that is taken down deletes its items in any order; the
    // camera must not delete these bands a second time.
    if (m_camera)
        m_camera->coverageGone();
}

QRectF ipcCoverageItem::boundingRect() const
{
    // The bands are children with bounds of their own; this item itself
    // covers nothing, so moving or turning it re-indexes only them.
    return noOwnArea();
}

void ipcCoverageItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}
