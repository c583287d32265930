// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COVERAGEAREA_H
#define COVERAGEAREA_H

#include <QPolygonF>

// A part of the site that should be covered (the whole site, a yard, a
// gate), in metres. The ground of an area is its polygon less the
// footprints of the closed obstacles (buildings, containers) in it.
struct CoverageArea
{
    int id = 0;
    QPolygonF polygon;
};

#endif // COVERAGEAREA_H
