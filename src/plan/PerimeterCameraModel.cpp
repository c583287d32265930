/*
 * Turns a camera record into the camera the perimeter check works with: the values common to every
 * mode are copied first, then the record's mode picks which levels get a distance and a target
 * height.
 */
#include "PerimeterCameraModel.h"

#include "ipcInfo.h"

PerimeterCamera PerimeterCameraModel::fromRecord(const ipcInfo &info)
{
    PerimeterCamera c;
    c.view.fieldOfView = info.horizontalFov;
    c.view.height = info.installHeight;
    c.view.blindDistance = info.blindDistance;
    c.pitch = info.pitchAngle;
    c.verticalFov = info.verticalFov;
    // The levels of the other modes keep what default construction gives them.
    if (info.mode == 0) {
        c.view.level(VisibilityLevel::Fire) = {info.fireDistance, info.firePointHeight};
    } else if (info.mode == 1) {
        const double h = info.detectionTarget == 0 ? PersonHeight : VehicleHeight;
        c.view.level(VisibilityLevel::Detection) = {info.detectionDistance, h};
        c.view.level(VisibilityLevel::Recognition) = {info.recognitionDistance, h};
        c.view.level(VisibilityLevel::Identification) = {info.identificationDistance, h};
    } else {
        c.view.level(VisibilityLevel::SizedTarget) = {info.targetDistance, info.targetHeight};
    }
    return c;
}
