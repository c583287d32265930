// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageEngine.h"

#include <QLatin1String>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Fixed target sizes in metres.
constexpr double kFaceWidth = 0.2;
constexpr double kVehicleWidth = 1.8;
constexpr double kHumanWidth = 0.5;

constexpr int kTypeFace = 1;
constexpr int kTypePlate = 2;
constexpr int kTypeGeneral = 3;

constexpr int kErrorBadHeight = 51;
constexpr int kErrorPanTooWide = 52;
constexpr int kErrorRangeCut = 53;
constexpr int kErrorCaptureOutside = 54;

struct SensorFormat
{
    const char *text;
    double width;
    double height;
};

// Active area of the common 16:9 formats, in millimetres.
constexpr SensorFormat kSensorFormats[] = {
    {"1/3''", 5.088, 2.862},
    {"1/2.8''", 5.568, 3.132},
    {"1/2.7''", 5.76, 3.24},
    {"1/1.8''", 7.68, 4.32},
};

inline double finiteOr(double x, double fallback)
{
    return std::isfinite(x) ? x : fallback;
}

// int() of a double is undefined outside the int range; a planner would
// rather show a saturated count than garbage.
inline int toInt(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return INT_MAX;
    if (x <= -2147483648.0)
        return INT_MIN;
    return int(x);
}

// Half the field of view along a sensor side. A missing sensor gives no view
// even without a lens, rather than 0/0.
inline double halfFieldOfView(double sensorSide, double focalLength)
{
    if (sensorSide == 0)
        return 0;
    return std::atan(0.5 * sensorSide / focalLength);
}

// Pixels across a target of the given width where the view is viewWidth
// wide. A view of zero width (no sensor, or the target right at the lens)
// has no picture to count pixels in.
inline int pixelsAcross(double resolutionWidth, double targetWidth, double viewWidth)
{
    if (viewWidth == 0)
        return 0;
    return toInt(resolutionWidth * targetWidth / viewWidth);
}

inline bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// NaN marks a distance that cannot be formed at all; treat it as never
// reached so that the range checks can cut it like an unlimited end.
inline double unreachedIfNaN(double x)
{
    return std::isnan(x) ? kInfinity : x;
}

} // namespace

const CoverageResult &CoverageEngine::compute(const sceneParam &in)
{
    // Copying a ready default is cheaper than building a temporary each run.
    static const CoverageResult kFresh;
    CoverageResult &r = m_result;
    const double keptDepth = r.depthExtent;
    const double keptWidth = r.widthExtent;
    r = kFresh;
    r.depthExtent = keptDepth;
    r.widthExtent = keptWidth;

    const int type = in.modelType;
    const int minPx = in.minPixels > 0 ? in.minPixels : 0;
    const int maxPx = in.maxPixels > 0 ? in.maxPixels : 0;
    const double resW = in.resolutionWidth > 0 ? in.resolutionWidth : 0;
    const double f = finiteOr(in.focalLength, 0);
    const double sW = finiteOr(in.sensorWidth, 0);
    const double sH = finiteOr(in.sensorHeight, 0);
    const double pole = finiteOr(in.poleHeight, 0);
    const double target = finiteOr(in.targetHeight, 0);
    const double capture = finiteOr(in.captureDistance, 0);
    const double pitchDeg = finiteOr(in.pitchAngle, 0);
    const double panDeg = finiteOr(in.horizontalAngle, 0);

    r.maxPixelsActual = maxPx;
    r.minPixelsActual = minPx;

    r.plateW = plateWidth(in.plateType);
    const double ow = type == kTypeFace ? kFaceWidth : r.plateW;
    r.objectWidth = ow;

    // Batch runs sweep one value at a time, so the optics mostly repeat.
    if (!m_optics.valid || !sameBits(m_optics.sensorWidth, sW)
        || !sameBits(m_optics.sensorHeight, sH) || !sameBits(m_optics.focalLength, f)) {
        m_optics.valid = true;
        m_optics.sensorWidth = sW;
        m_optics.sensorHeight = sH;
        m_optics.focalLength = f;
        m_optics.halfH = halfFieldOfView(sW, f);
        m_optics.halfV = halfFieldOfView(sH, f);
        m_optics.tanHalfH = std::tan(m_optics.halfH);
    }
    const double halfH = m_optics.halfH;
    const double halfV = m_optics.halfV;
    const double tanHalfH = m_optics.tanHalfH;
    r.halfH = halfH;
    r.halfV = halfV;
    r.angledMount = type == kTypePlate && in.sideMount;

    if (type == kTypeFace && target >= pole) {
        r.errorEntry = kErrorBadHeight;
        return r;
    }
    if (type == kTypePlate && pole <= 0) {
        r.errorEntry = kErrorBadHeight;
        return r;
    }
    if (r.angledMount && panDeg * kPi / 180 + halfH >= kPi / 2) {
        r.errorEntry = kErrorPanTooWide;
        return r;
    }
    r.computed = true;

    const double p = pitchDeg * kPi / 180;
    const double h = panDeg * kPi / 180;
    const double eff = type == kTypeFace ? pole - target : pole;
    r.effHeight = eff;
    const double sinP = std::sin(p);
    const double cosP = std::cos(p);
    const double cosH = panDeg == 0 ? 1.0 : std::cos(h);

    // Near edge: where the lower border of the picture meets the ground.
    double L1 = 0, W1 = 0;
    if (p + halfV < kPi / 2) {
        L1 = cosH * eff / std::tan(p + halfV);
        // Level axis with no vertical view: the border never comes down.
        if (!std::isfinite(L1))
            L1 = 0;
        W1 = finiteOr(tanHalfH * 2 * L1, 0);
    }

    // Far edge: only when the upper border of the picture is below the horizon.
    const bool bounded = p > halfV;
    double L4 = -1, W4 = -1;
    if (bounded) {
        // Only absurd heights overflow here.
        L4 = finiteOr(cosH * eff * std::tan(halfV + kPi / 2 - p), 0);
        W4 = finiteOr(tanHalfH * 2 * L4, 0);
    }
    r.hasFarEdge = bounded;

    if (type == kTypeFace) {
        r.depthExtent = 20;
        r.widthExtent = 10;
    } else if (type == kTypePlate) {
        r.depthExtent = 50;
        r.widthExtent = 30;
    } else if (type == kTypeGeneral) {
        r.depthExtent = finiteOr(L1 * 2.2, 0);
        r.widthExtent = finiteOr(W1 * 3.0, 0);
    }
    const double depthExtent = r.depthExtent;
    if (!bounded || L4 >= depthExtent) {
        r.farEdgeDrawn = depthExtent;
        r.farWidthDrawn = finiteOr(depthExtent * sW / f, 0);
    } else {
        r.farEdgeDrawn = L4;
        r.farWidthDrawn = W4;
    }
    if (type == kTypeFace && r.farWidthDrawn > r.widthExtent)
        r.lateralScale = r.widthExtent / r.farWidthDrawn;

    double L2 = 0, W2 = 0, L3 = 0, W3 = 0;
    if (type == kTypeFace || type == kTypePlate) {
        // A wanted count of 0 sets no limit: without a maximum the near end
        // comes up to the camera (zero view width), without a minimum the far
        // end goes out to infinity. The fitting below cuts both to the view.
        W2 = maxPx > 0 ? resW * ow / maxPx : 0;
        W3 = minPx > 0 ? resW * ow / minPx : kInfinity;
        if (!r.angledMount) {
            L2 = (unreachedIfNaN(f * W2 / sW) - sinP * eff) / cosP;
            L3 = (unreachedIfNaN(f * W3 / sW) - sinP * eff) / cosP;
        } else {
            const double tanP = std::tan(p);
            const double zn = maxPx > 0 ? unreachedIfNaN(f * ow / (maxPx / resW * sW)) : 0;
            const double zf = minPx > 0 ? unreachedIfNaN(f * ow / (minPx / resW * sW)) : kInfinity;
            L2 = (zn * cosH / cosP - tanP * pole) * cosH;
            L3 = (zf * cosH / cosP - tanP * pole) * cosH;
        }
        L2 = unreachedIfNaN(L2);
        L3 = unreachedIfNaN(L3);
    } else if (type == kTypeGeneral) {
        L2 = L3 = capture;
        W2 = W3 = (sinP * eff + capture * cosP) * sW / f;

        auto pixelsAt = [&](double width, double distance, double height) {
            return pixelsAcross(resW, width,
                                (cosP * distance + (eff - height) * sinP) * sW / f);
        };
        if (target <= eff) {
            r.faceAtCapture = pixelsAt(kFaceWidth, capture, target);
            r.faceNear = pixelsAt(kFaceWidth, L1, target);
            r.faceFar = bounded ? pixelsAt(kFaceWidth, L4, target) : 0;
        }
        r.plateAtCapture = pixelsAt(r.plateW, capture, 0);
        r.plateNear = pixelsAt(r.plateW, L1, 0);
        r.plateFar = bounded ? pixelsAt(r.plateW, L4, 0) : 0;
    } else {
        // No working mode: only the view edges mean anything.
        r.L1 = L1;
        r.W1 = W1;
        r.L4 = L4;
        r.W4 = W4;
        return r;
    }

    // Fitting the range into the view.
    auto widthAt = [&](double d) {
        return (cosP * d / (cosH * cosH) + sinP * eff) * sW / f;
    };
    bool wholeRangeOutside = false;
    if (L2 < L1 && L1 <= L3 && (!bounded || L3 <= L4)) {
        L2 = L1;
        W2 = widthAt(L1);
        r.maxPixelsActual = pixelsAcross(resW, ow, W2);
        r.errorEntry = kErrorRangeCut;
    } else if (L2 < L1 && bounded && L3 > L4) {
        L2 = L1;
        W2 = widthAt(L1);
        L3 = L4;
        W3 = widthAt(L4);
        r.maxPixelsActual = pixelsAcross(resW, ow, W2);
        r.minPixelsActual = pixelsAcross(resW, ow, W3);
        r.errorEntry = kErrorRangeCut;
    } else if (bounded && L1 <= L2 && L2 <= L4 && L4 < L3) {
        L3 = L4;
        W3 = widthAt(L4);
        r.minPixelsActual = pixelsAcross(resW, ow, W3);
        r.errorEntry = kErrorRangeCut;
    } else if ((L1 > L2 && L1 > L3) || (bounded && L2 > L4 && L3 > L4) || L1 > depthExtent) {
        wholeRangeOutside = true;
        L2 = L3 = W2 = W3 = 0;
        r.errorEntry = type == kTypeGeneral ? kErrorCaptureOutside : kErrorBadHeight;
    }

    // An unlimited end is still open when the view has no far edge to cut it
    // (or the range was given the wrong way round); cut it to what is drawn.
    if (!wholeRangeOutside) {
        // Never in front of the near edge, even when that lies beyond the diagram.
        const double farCut = bounded ? L4 : std::max(r.farEdgeDrawn, L1);
        auto cutOpenEnd = [&](double &distance, double &width, int &pixels) {
            if (std::isfinite(distance))
                return;
            distance = distance > 0 ? farCut : L1;
            width = widthAt(distance);
            pixels = pixelsAcross(resW, ow, width);
            if (r.errorEntry == 0)
                r.errorEntry = kErrorRangeCut;
        };
        cutOpenEnd(L2, W2, r.maxPixelsActual);
        cutOpenEnd(L3, W3, r.minPixelsActual);
    }

    if (type == kTypeGeneral) {
        r.hasPixelRanges = true;
        r.vehicleFar = toInt(r.plateFar * kVehicleWidth / r.plateW);
        r.vehicleNear = toInt(r.plateNear * kVehicleWidth / r.plateW);
        r.humanFar = toInt(r.faceFar * kHumanWidth / kFaceWidth);
        // The near value scales by the target height, not the human width.
        r.humanNear = toInt(r.faceNear / kFaceWidth * target);
    }

    // A zero focal length makes every view width infinite; show 0 instead.
    r.L1 = L1;
    r.W1 = W1;
    r.L2 = finiteOr(L2, 0);
    r.W2 = finiteOr(W2, 0);
    r.L3 = finiteOr(L3, 0);
    r.W3 = finiteOr(W3, 0);
    r.L4 = L4;
    r.W4 = W4;
    return r;
}

QString CoverageEngine::pixelRangeText(int farValue, int nearValue)
{
    return QStringLiteral("%1 - %2px").arg(farValue).arg(nearValue);
}

bool CoverageEngine::sensorFormat(const QString &formatText, double *width, double *height)
{
    for (const SensorFormat &format : kSensorFormats) {
        if (formatText == QLatin1String(format.text)) {
            if (width)
                *width = format.width;
            if (height)
                *height = format.height;
            return true;
        }
    }
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    return false;
}

double CoverageEngine::plateWidth(int plateType)
{
    switch (plateType) {
    case 0:
        return 0.44;
    case 1:
        return 0.52;
    case 2:
        return 0.305;
    default:
        return 0.38;
    }
}
