// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCENEEXAMPLES_H
#define SCENEEXAMPLES_H

#include "sceneParam.h"

// The worked visible-light cases the engine and the widget tests share.
namespace SceneExamples {

// Licence-plate capture straight down the road: the range has to be cut at
// the near edge of the picture.
inline sceneParam plateExample()
{
    sceneParam p;
    p.modelType = 2;
    p.plateType = 1;
    p.minPixels = 120;
    p.maxPixels = 320;
    p.resolutionWidth = 1920;
    p.resolutionHeight = 1080;
    p.pitchAngle = 10;
    p.focalLength = 10;
    p.sensorWidth = 5.568;
    p.sensorHeight = 3.132;
    p.poleHeight = 3.5;
    p.laneWidth = 3.75;
    return p;
}

// General camera assessed at 40 m.
inline sceneParam generalExample()
{
    sceneParam p;
    p.modelType = 3;
    p.plateType = 1;
    p.minPixels = 120;
    p.maxPixels = 320;
    p.resolutionWidth = 1920;
    p.resolutionHeight = 1080;
    p.pitchAngle = 10;
    p.focalLength = 12;
    p.sensorWidth = 5.088;
    p.sensorHeight = 2.862;
    p.poleHeight = 2.5;
    p.targetHeight = 1.6;
    p.captureDistance = 40;
    return p;
}

inline sceneParam faceExample()
{
    sceneParam p = plateExample();
    p.modelType = 1;
    p.targetHeight = 1.6;
    return p;
}

// A copy of p with one change applied.
template<typename Change>
sceneParam with(sceneParam p, Change change)
{
    change(p);
    return p;
}

} // namespace SceneExamples

#endif // SCENEEXAMPLES_H
