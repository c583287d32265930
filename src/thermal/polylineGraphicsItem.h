// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef POLYLINEGRAPHICSITEM_H
#define POLYLINEGRAPHICSITEM_H

#include "polygonGraphicsItem.h"

// An open line of two or more corners on the plan (a fence, a run of
// cable): drawn from its first corner to its last, labelled with its whole
// length. Grabbed on the line it moves; once it has the focus its corners
// can be dragged.
class polylineGraphicsItem : public polygonGraphicsItem
{
public:
    explicit polylineGraphicsItem(QGraphicsItem *parent = nullptr);
};

#endif // POLYLINEGRAPHICSITEM_H
