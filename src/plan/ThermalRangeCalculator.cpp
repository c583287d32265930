// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalRangeCalculator.h"

#include "ThermalCriteria.h"
#include "ipcInfo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double HalfPi = 1.5707963267948966;

// Square roots of the standard targets' areas: 1.8 m x 0.5 m for a person,
// 5.6 m² for a vehicle.
const double HumanCriticalSize = std::sqrt(0.9);
const double VehicleCriticalSize = std::sqrt(5.6);

double radians(double degrees)
{
    return degrees * Pi / 180.0;
}

double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// Distance (m) at which a size (m) spans the given number of pixels, with the
// focal length in mm and the pixel pitch in µm.
double rangeFor(double size, double f, double p, double pixels)
{
    return size * f / p / pixels * 1000.0;
}

} // namespace

ThermalRangeCalculator *ThermalRangeCalculator::instance()
{
    // Intentionally leaked: it holds nothing and must outlive every item.
    static ThermalRangeCalculator *calculator = new ThermalRangeCalculator;
    return calculator;
}

void ThermalRangeCalculator::calculate(QSharedPointer<ipcInfo> info) const
{
    if (info)
        calculate(*info);
}

void ThermalRangeCalculator::calculate(ipcInfo &info)
{
    const double f = info.focalLength;
    const double p = double(info.pixelSize);
    const double H = info.installHeight;
    const double t = radians(info.pitchAngle);
    const double hv = radians(info.verticalFov) / 2.0;
    const double hh = radians(info.horizontalFov) / 2.0;

    // Without a usable lens and pixel pitch there is no resolving power.
    const bool optics = p > 0.0 && f > 0.0;
    const ThermalCriteria k = info.criteria.isSet() ? info.criteria : ThermalCriteria::forLens(f);

    // A criterion that is not positive gives no range rather than a
    // division by zero.
    auto range = [&](double size, double pixels) {
        return optics && pixels > 0.0 ? rangeFor(size, f, p, pixels) : 0.0;
    };

    const double s = std::min(info.firePointWidth, info.firePointHeight);
    const double fireDistance = range(s, k.fire);

    const double w = info.targetWidth;
    const double h = info.targetHeight;
    const double targetDistance = w >= h ? range(w, k.targetWidth) : range(h, k.targetHeight);

    const bool human = info.detectionTarget == 0;
    const double c = human ? HumanCriticalSize : VehicleCriticalSize;
    const double detection = range(c, human ? k.personDetection : k.vehicleDetection);
    const double recognition = range(c, human ? k.personRecognition : k.vehicleRecognition);
    const double identification = range(c, human ? k.personIdentification : k.vehicleIdentification);

    // The lower edge of the view meets the ground only when it points below
    // the horizon and in front of the camera.
    const double lowerEdge = hv + t;
    double blind = 0.0;
    if (lowerEdge > 0.0 && lowerEdge < HalfPi)
        blind = H / std::tan(lowerEdge);

    const double working = info.mode == 0 ? fireDistance : targetDistance;

    // The upper edge meets the ground only below the horizon; tilted so far
    // that it points behind the camera, nothing in front is seen.
    bool farDefined = false;
    double farEdge = 0.0;
    double width = 0.0;
    if (t > hv) {
        farDefined = true;
        const double upperEdge = hv + HalfPi - t;
        if (upperEdge > 0.0) {
            farEdge = H * std::tan(upperEdge);
            width = 2.0 * farEdge * std::tan(hh);
        }
    }
    if (!farDefined || farEdge > working) {
        farEdge = working;
        width = 2.0 * working * std::tan(hh);
    }

    double pixelsPerMetre = 0.0;
    if (width > 0.0 && std::isfinite(width))
        pixelsPerMetre = info.resolutionWidth / width;

    info.blindDistance = finiteOrZero(blind);
    info.coverageDistance = finiteOrZero(farEdge);
    info.fireDistance = finiteOrZero(fireDistance);
    info.pixelsPerMetre = finiteOrZero(pixelsPerMetre);
    info.targetDistance = finiteOrZero(targetDistance);
    info.detectionDistance = finiteOrZero(detection);
    info.recognitionDistance = finiteOrZero(recognition);
    info.identificationDistance = finiteOrZero(identification);
}
