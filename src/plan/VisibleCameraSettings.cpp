// SPDX-License-Identifier: GPL-3.0-or-later
#include "VisibleCameraSettings.h"

// Converts a plan camera's settings to the page's record and back, and compares two sets of
// settings. The record also holds mounting and lane values that the settings lack; these get fixed
// values on the way out and are ignored on the way in, so a round trip resets them. A new setting
// has to be added to both conversions and to the comparison.
sceneParam VisibleCameraSettings::toSceneParam() const
{
    sceneParam p;
    p.sideMount = false;
    p.modelType = use;
    p.plateType = plateType;
    p.minPixels = minPixels;
    p.maxPixels = maxPixels;
    p.resolutionWidth = resolutionWidth;
    p.resolutionHeight = resolutionHeight;
    p.laneCount = 1;
    p.pitchAngle = pitchAngle;
    p.horizontalAngle = 0;
    p.laneWidth = 3.75;
    p.focalLength = focalLength;
    p.targetHeight = targetHeight;
    p.sensorHeight = sensorHeight;
    p.sensorWidth = sensorWidth;
    p.poleHeight = poleHeight;
    p.captureDistance = captureDistance;
    return p;
}

VisibleCameraSettings VisibleCameraSettings::fromSceneParam(const sceneParam &p, const QString &sensorFormat)
{
    VisibleCameraSettings s;
    // A mode outside 1..3 falls back to GeneralCamera, so 0 or 4 becomes 3.
    s.use = p.modelType >= FaceCapture && p.modelType <= GeneralCamera ? p.modelType : GeneralCamera;
    // Passed separately, because toSceneParam() writes only the sensor's width and height.
    s.sensorFormat = sensorFormat;
    s.sensorWidth = p.sensorWidth;
    s.sensorHeight = p.sensorHeight;
    s.focalLength = p.focalLength;
    s.resolutionWidth = p.resolutionWidth;
    s.resolutionHeight = p.resolutionHeight;
    s.poleHeight = p.poleHeight;
    s.pitchAngle = p.pitchAngle;
    s.targetHeight = p.targetHeight;
    s.plateType = p.plateType;
    s.minPixels = p.minPixels;
    s.maxPixels = p.maxPixels;
    s.captureDistance = p.captureDistance;
    return s;
}

// Doubles are compared exactly, so the smallest change counts as a difference, and settings
// holding a NaN do not even equal themselves.
bool VisibleCameraSettings::operator==(const VisibleCameraSettings &o) const
{
    return use == o.use && sensorFormat == o.sensorFormat && sensorWidth == o.sensorWidth
        && sensorHeight == o.sensorHeight && focalLength == o.focalLength
        && resolutionWidth == o.resolutionWidth && resolutionHeight == o.resolutionHeight
        && poleHeight == o.poleHeight && pitchAngle == o.pitchAngle && targetHeight == o.targetHeight
        && plateType == o.plateType && minPixels == o.minPixels && maxPixels == o.maxPixels
        && captureDistance == o.captureDistance;
}
