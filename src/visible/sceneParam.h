// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCENEPARAM_H
#define SCENEPARAM_H

#include <QMetaType>

// Everything the visible-light page knows about one planned installation.
// The panel fills it from its controls; the coverage engine reads it.
// Distances in metres, sensor sizes and focal length in millimetres,
// angles in degrees.
struct sceneParam
{
    bool sideMount = false;      // plate capture only: camera beside the road, panned
    int modelType = 0;           // 1 face capture, 2 licence-plate capture, 3 general camera
    int plateType = 0;           // selects the plate width, see CoverageEngine::plateWidth
    int minPixels = 0;           // wanted minimum pixels across the target
    int maxPixels = 0;           // wanted maximum pixels across the target
    int resolutionWidth = 0;
    int resolutionHeight = 0;    // carried along, the geometry does not need it
    int laneCount = 1;           // diagram only
    double pitchAngle = 0;       // tilt of the optical axis below the horizontal
    double horizontalAngle = 0;  // pan of the optical axis away from the road direction
    double laneWidth = 0;        // diagram only
    double focalLength = 0;
    double targetHeight = 0;     // height of the target above the ground
    double sensorHeight = 0;
    double sensorWidth = 0;
    double poleHeight = 0;       // mounting height of the camera
    double captureDistance = 0;  // general camera: where the target is assessed
};

Q_DECLARE_METATYPE(sceneParam)

#endif // SCENEPARAM_H
