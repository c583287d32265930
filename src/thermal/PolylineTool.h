// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef POLYLINETOOL_H
#define POLYLINETOOL_H

#include "PolygonTool.h"

// The plan's tool that draws an open line of any number of corners (a
// fence): a click on each corner, the rubber band following the mouse from
// the last one; a double click or Enter ends it, Backspace takes the last
// corner back, Esc drops it.
class PolylineTool : public PolygonTool
{
public:
    explicit PolylineTool(ThermalGraphicsView *view);
};

#endif // POLYLINETOOL_H
