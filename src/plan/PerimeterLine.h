// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERLINE_H
#define PERIMETERLINE_H

#include <QPolygonF>

// A fence to protect, in metres (same axes as VisibilityCamera): an open
// polyline from its first corner to its last, or a closed polygon whose
// last edge runs back to the first corner. Chainage is measured along it
// from the first corner.
struct PerimeterLine
{
    int id = 0;
    QPolygonF points; // m; a closed polygon need not repeat its first point
    bool closed = false;
};

#endif // PERIMETERLINE_H
