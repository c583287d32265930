// SPDX-License-Identifier: GPL-3.0-or-later
#include "PolylineTool.h"

// Passing false for closed keeps release from calling takePolygon.
PolylineTool::PolylineTool(ThermalGraphicsView *view)
    : PolygonTool(view, false)
{
}
