// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBLEFOOTPRINT_H
#define VISIBLEFOOTPRINT_H

#include "PixelDensityTable.h"
#include "VisibleCameraSettings.h"

#include <QPointF>
#include <QPolygonF>
#include <QVector>

struct ipcInfo;

// The ground a visible-light camera on the plan sees, in metres, from the
// same coverage engine as the visible-light page: the near and far edges of
// the view (L1, L4) and its widths there (W1, W4), and how far out the
// ground pixel density stays at each level of the plan's table.
//
// Frame: metres from the foot of the pole, x along the camera's axis, y
// across it (to the right of the axis as seen from above with y down, as on
// the plan's screen). The engine's widths grow in proportion to the ground
// distance, W(d) = 2 d tan(half horizontal field), so the footprint is the
// trapezoid between the near and the far edge, and the density at a ground
// distance d is the horizontal resolution over W(d).
//
// A view with no far edge (its upper border at or above the horizon) is
// drawn out to where the density falls to the table's lowest level, never
// nearer than its near edge: farDrawn() says how far, openFar() that it
// goes on.
class VisibleFootprint
{
public:
    // How far one level reaches: from the near edge out to farDistance, or
    // not at all when that is not beyond the near edge. Levels are nested,
    // as the table is ordered.
    struct Band
    {
        PixelDensityLevel level;
        double farDistance = 0;  // m, the nearer of the view's drawn far edge and the level's
        bool reached = false;
    };

    VisibleFootprint() = default;
    static VisibleFootprint compute(const VisibleCameraSettings &settings, const PixelDensityTable &levels);

    // False when the inputs give no view (the engine's early checks, a
    // sensor, lens or resolution of nothing): then errorEntry() says why
    // when the engine does, and there is nothing to draw.
    bool valid() const { return m_valid; }
    int errorEntry() const { return m_errorEntry; }

    double nearEdge() const { return m_L1; }
    double nearWidth() const { return m_W1; }
    // The engine's far edge: -1 (both) when the view has none.
    double farEdge() const { return m_L4; }
    double farWidth() const { return m_W4; }
    bool openFar() const { return !m_hasFarEdge; }
    // The far edge as drawn: L4, or for an open view the stated range.
    double farDrawn() const { return m_farDrawn; }
    double farDrawnWidth() const { return widthAt(m_farDrawn); }
    // The page's recommended range (L2..L3, W2, W3) for the same inputs.
    double rangeNear() const { return m_L2; }
    double rangeNearWidth() const { return m_W2; }
    double rangeFar() const { return m_L3; }
    double rangeFarWidth() const { return m_W3; }
    int rangeEntry() const { return m_rangeEntry; }

    double horizontalFov() const;  // degrees, full field
    double verticalFov() const;
    double resolutionWidth() const { return m_resolutionWidth; }

    // Width of the view at a ground distance, m; the density there, px/m
    // (0 where the view has no width); and the ground distance at which
    // the density falls to ppm.
    double widthAt(double distance) const;
    double pixelsPerMetreAt(double distance) const;
    double distanceAt(double pixelsPerMetre) const;

    const QVector<Band> &bands() const { return m_bands; }

    // The footprint, corners in the order near left, far left, far right,
    // near right (empty when not valid).
    QPolygonF outline() const { return section(m_L1, m_farDrawn); }
    // The ground between two distances from the pole, cut to the footprint.
    QPolygonF section(double from, double to) const;
    // Where level i is reached: the footprint from its near edge out to the
    // level's far distance.
    QPolygonF bandOutline(int i) const;
    // Where level i is the best reached: out to its far distance, but beyond
    // that of the next level (empty when none).
    QPolygonF bandRing(int i) const;
    // Whether a point of the camera's frame lies in the footprint, and the
    // density there (0 outside).
    double pixelsPerMetreAtPoint(const QPointF &local) const;

    // A polygon of the camera's frame on the plan: turned by angle degrees
    // (clockwise on screen, y down), scaled by unitsPerMetre and moved to
    // origin.
    static QPolygonF place(const QPolygonF &local, const QPointF &origin, double angle, double unitsPerMetre);
    // A plan point in the camera's frame, metres.
    static QPointF toLocal(const QPointF &point, const QPointF &origin, double angle, double unitsPerMetre);

    // The record's figures that other code reads of any camera (optics,
    // mounting, blind and drawn distances), filled for a visible-light
    // camera from its settings. Its detection, recognition and
    // identification distances are those of the levels detect, recognise
    // and identify (mode D/R/I of a person), so that the analysis of areas
    // and perimeters counts it as it counts a thermal camera; the other
    // thermal figures become 0.
    void fillRecord(ipcInfo &info, const VisibleCameraSettings &settings) const;

private:
    bool m_valid = false;
    int m_errorEntry = 0;
    int m_rangeEntry = 0;
    bool m_hasFarEdge = false;
    double m_L1 = 0, m_W1 = 0, m_L2 = 0, m_W2 = 0, m_L3 = 0, m_W3 = 0, m_L4 = -1, m_W4 = -1;
    double m_farDrawn = 0;
    double m_halfH = 0, m_halfV = 0, m_tanHalfH = 0;
    double m_resolutionWidth = 0;
    QVector<Band> m_bands;
};

#endif // VISIBLEFOOTPRINT_H
