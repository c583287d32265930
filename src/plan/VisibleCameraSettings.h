// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBLECAMERASETTINGS_H
#define VISIBLECAMERASETTINGS_H

#include "sceneParam.h"

#include <QMetaType>
#include <QString>

// What a visible-light camera on the site plan is: the inputs of the
// visible-light page for one camera. Its place and direction on the plan
// are the plan camera's; its name and number the record's.
struct VisibleCameraSettings
{
    // The page's working modes, by the numbers the coverage engine takes.
    enum Use { FaceCapture = 1, PlateCapture = 2, GeneralCamera = 3 };

    int use = GeneralCamera;
    QString sensorFormat = QStringLiteral("1/2.8''");
    double sensorWidth = 5.568;   // mm
    double sensorHeight = 3.132;  // mm
    double focalLength = 4.0;     // mm
    int resolutionWidth = 1920;   // px
    int resolutionHeight = 1080;  // px
    double poleHeight = 4.0;      // m
    double pitchAngle = 20.0;     // degrees below the horizontal
    double targetHeight = 1.6;    // m, the face of face capture
    int plateType = 1;            // as the page's plate selector, 1..3
    int minPixels = 120;          // px across the target
    int maxPixels = 320;
    double captureDistance = 20;  // m, general camera

    // The page's record for these inputs. The camera looks straight along
    // its own axis: its direction on the plan takes the place of the
    // page's pan, and a camera on the plan is never side-mounted.
    sceneParam toSceneParam() const;
    // The inputs of the page's record; the sensor format is the page's text
    // for the record's sensor size.
    static VisibleCameraSettings fromSceneParam(const sceneParam &p, const QString &sensorFormat);

    bool operator==(const VisibleCameraSettings &o) const;
    bool operator!=(const VisibleCameraSettings &o) const { return !(*this == o); }
};

Q_DECLARE_METATYPE(VisibleCameraSettings)

#endif // VISIBLECAMERASETTINGS_H
