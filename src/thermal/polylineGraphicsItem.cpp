// SPDX-License-Identifier: GPL-3.0-or-later
#include "polylineGraphicsItem.h"

// Selects the base's open mode, which does all drawing, labelling and dragging.
polylineGraphicsItem::polylineGraphicsItem(QGraphicsItem *parent)
    : polygonGraphicsItem(true, parent)
{
}
