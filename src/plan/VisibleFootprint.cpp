// SPDX-License-Identifier: GPL-3.0-or-later
#include "VisibleFootprint.h"

#include "CoverageEngine.h"
#include "ipcInfo.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Turns the coverage engine's result for one camera into a ground footprint and answers questions
// about it. compute() fills the edges, then the drawn far distance, then the bands, in that order
// because each step uses the one before. The outlines are all cut by section() from the same
// trapezoid in the camera's own frame, and place() and toLocal() convert between that frame and
// the plan. fillRecord() copies the figures into the shared camera record.
constexpr double kPi = 3.141592653589793;

} // namespace

VisibleFootprint VisibleFootprint::compute(const VisibleCameraSettings &settings, const PixelDensityTable &levels)
{
    VisibleFootprint fp;
    CoverageEngine engine;
    const CoverageResult &r = engine.compute(settings.toSceneParam());
    fp.m_errorEntry = r.computed ? 0 : r.errorEntry;
    fp.m_resolutionWidth = std::max(0, settings.resolutionWidth);
    fp.m_halfH = r.halfH;
    fp.m_halfV = r.halfV;
    fp.m_tanHalfH = std::tan(r.halfH);
    // A view of no width (no sensor, no lens) or no pixels measures nothing.
    const bool optics = settings.focalLength > 0 && std::isfinite(settings.focalLength) && r.halfH > 0
        && r.halfV > 0 && fp.m_resolutionWidth > 0;
    fp.m_valid = r.computed && optics;
    // Bands are added before the validity check, so even an invalid footprint has one unreached
    // band per level of the table.
    for (const PixelDensityLevel &level : levels.levels()) {
        Band band;
        band.level = level;
        fp.m_bands.append(band);
    }
    if (!fp.m_valid)
        return fp;

    fp.m_L1 = r.L1;
    fp.m_W1 = r.W1;
    fp.m_L4 = r.L4;
    fp.m_W4 = r.W4;
    fp.m_hasFarEdge = r.hasFarEdge;
    fp.m_L2 = r.L2;
    fp.m_W2 = r.W2;
    fp.m_L3 = r.L3;
    fp.m_W3 = r.W3;
    fp.m_rangeEntry = r.errorEntry;

    if (fp.m_hasFarEdge) {
        fp.m_farDrawn = fp.m_L4;
    } else {
        const double lowest = levels.size() > 0 ? levels.at(0).pixelsPerMetre : 0;
        // An open view ends where the density drops to the first level, the table's lowest. With
        // an empty table it ends at the near edge and the outline is empty.
        fp.m_farDrawn = std::max(fp.m_L1, lowest > 0 ? fp.distanceAt(lowest) : fp.m_L1);
    }
    for (Band &band : fp.m_bands) {
        band.farDistance = std::min(fp.m_farDrawn, fp.distanceAt(band.level.pixelsPerMetre));
        band.reached = band.farDistance > fp.m_L1;
        // An unreached band still holds a distance within the footprint: with L1 = 5 and a level
        // distance of 3, farDistance becomes 5.
        if (!band.reached)
            band.farDistance = fp.m_L1;
    }
    return fp;
}

double VisibleFootprint::horizontalFov() const
{
    return 2 * m_halfH * 180 / kPi;
}

double VisibleFootprint::verticalFov() const
{
    return 2 * m_halfV * 180 / kPi;
}

double VisibleFootprint::widthAt(double distance) const
{
    // The same expression as the engine's W1 and W4, so they compare equal.
    return m_tanHalfH * 2 * distance;
}

double VisibleFootprint::pixelsPerMetreAt(double distance) const
{
    const double w = widthAt(distance);
    // At the foot of the pole the width is 0, and the density is reported as 0 instead of
    // infinite.
    if (!(w > 0))
        return 0;
    const double ppm = m_resolutionWidth / w;
    return std::isfinite(ppm) ? ppm : 0;
}

// Inverts pixelsPerMetreAt(). With 1920 px and a half-field tangent of 0.5, 40 px/m is met at 1920
// / (40 * 2 * 0.5) = 48 m.
double VisibleFootprint::distanceAt(double pixelsPerMetre) const
{
    if (!(pixelsPerMetre > 0) || !(m_tanHalfH > 0))
        return 0;
    const double d = m_resolutionWidth / (pixelsPerMetre * 2 * m_tanHalfH);
    return std::isfinite(d) ? d : 0;
}

// Clips the two distances to the drawn footprint and returns a trapezoid, or nothing if no depth
// is left. With a tangent of 0.5, L1 = 2 and a drawn edge at 10, section(0, 6) gives (2, -1), (6,
// -3), (6, 3), (2, 1).
QPolygonF VisibleFootprint::section(double from, double to) const
{
    if (!m_valid)
        return QPolygonF();
    from = std::max(from, m_L1);
    to = std::min(to, m_farDrawn);
    if (!(to > from))
        return QPolygonF();
    const double wn = widthAt(from) / 2;
    const double wf = widthAt(to) / 2;
    return QPolygonF({QPointF(from, -wn), QPointF(to, -wf), QPointF(to, wf), QPointF(from, wn)});
}

QPolygonF VisibleFootprint::bandOutline(int i) const
{
    if (i < 0 || i >= m_bands.size() || !m_bands.at(i).reached)
        return QPolygonF();
    return section(m_L1, m_bands.at(i).farDistance);
}

// The next level is denser and so ends nearer, which makes its far distance this ring's inner
// edge. If far distances are 40 and 20, ring 0 covers 20 to 40. When both levels are cut at the
// same drawn edge, the lower one's ring is empty.
QPolygonF VisibleFootprint::bandRing(int i) const
{
    if (i < 0 || i >= m_bands.size() || !m_bands.at(i).reached)
        return QPolygonF();
    const double from = i + 1 < m_bands.size() && m_bands.at(i + 1).reached ? m_bands.at(i + 1).farDistance : m_L1;
    return section(from, m_bands.at(i).farDistance);
}

double VisibleFootprint::pixelsPerMetreAtPoint(const QPointF &local) const
{
    if (!m_valid)
        return 0;
    const double d = local.x();
    // Points exactly on the border count as inside.
    if (d < m_L1 || d > m_farDrawn || std::abs(local.y()) > widthAt(d) / 2)
        return 0;
    return pixelsPerMetreAt(d);
}

// QTransform applies the last call first, so points are scaled, then turned, then moved. At 90
// degrees, 10 units per metre and origin (100, 50), the local point (2, 0) lands on (100, 70).
QPolygonF VisibleFootprint::place(const QPolygonF &local, const QPointF &origin, double angle, double unitsPerMetre)
{
    QTransform t;
    t.translate(origin.x(), origin.y());
    t.rotate(angle);
    t.scale(unitsPerMetre, unitsPerMetre);
    return t.map(local);
}

QPointF VisibleFootprint::toLocal(const QPointF &point, const QPointF &origin, double angle, double unitsPerMetre)
{
    // A zero scale has no inverse, so the origin is returned instead.
    if (!(unitsPerMetre > 0))
        return QPointF();
    // Has to build the same transform as place(), or points would not map back to where they were
    // drawn.
    QTransform t;
    t.translate(origin.x(), origin.y());
    t.rotate(angle);
    t.scale(unitsPerMetre, unitsPerMetre);
    return t.inverted().map(point);
}

void VisibleFootprint::fillRecord(ipcInfo &info, const VisibleCameraSettings &s) const
{
    info.resolutionWidth = s.resolutionWidth;
    info.resolutionHeight = s.resolutionHeight;
    info.pixelSize = 0;
    info.focalLength = s.focalLength;
    info.horizontalFov = horizontalFov();
    info.verticalFov = verticalFov();
    info.pitchAngle = s.pitchAngle;
    info.installHeight = s.poleHeight;
    info.targetHeight = s.targetHeight;
    info.blindDistance = m_L1;
    info.coverageDistance = m_farDrawn;
    info.fireDistance = 0;
    info.targetDistance = 0;
    // What the plan's analysis of areas and perimeters reads of a camera
    // are its detection, recognition and identification of a standing
    // person: a visible-light camera gives them by the levels of the same
    // names (detect, recognise, identify), out to where each is reached;
    // a table without such a level gives that one nothing.
    info.mode = 1;
    info.detectionTarget = 0;
    // Cleared first, so a level absent from the table leaves 0 and not an old value of the record.
    info.detectionDistance = 0;
    info.recognitionDistance = 0;
    info.identificationDistance = 0;
    for (const Band &b : m_bands) {
        // An unreached band holds the near edge as its farDistance, which would read as a real
        // range, so 0 is written instead.
        const double far = b.reached ? b.farDistance : 0.0;
        switch (b.level.standard) {
        case PixelDensityLevel::Detect: info.detectionDistance = far; break;
        case PixelDensityLevel::Recognise: info.recognitionDistance = far; break;
        case PixelDensityLevel::Identify: info.identificationDistance = far; break;
        default: break;
        }
    }
    // An invalid footprint has a drawn distance of 0, which makes this density 0 as well.
    info.pixelsPerMetre = pixelsPerMetreAt(m_farDrawn);
}
