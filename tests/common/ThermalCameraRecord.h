// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THERMALCAMERARECORD_H
#define THERMALCAMERARECORD_H

#include "ipcInfo.h"

#include <QColor>
#include <QSharedPointer>

// A camera record with a catalogue detector and the usual targets and
// colours, for tests and benchmarks that need cameras on a plan. The caller
// sets where it looks from: pitch, height, turn, mode, number and name.
inline QSharedPointer<ipcInfo> thermalCameraRecord(bool narrowLens)
{
    auto c = QSharedPointer<ipcInfo>::create();
    c->resolutionWidth = 256;
    c->resolutionHeight = 192;
    c->pixelSize = 12;
    c->focalLength = narrowLens ? 7.0 : 3.2;
    c->horizontalFov = narrowLens ? 24.8 : 56.0;
    c->verticalFov = narrowLens ? 18.7 : 42.2;
    c->firePointWidth = 2;
    c->firePointHeight = 2;
    c->targetWidth = 0.5;
    c->targetHeight = 1.8;
    c->targetColor = QColor(111, 232, 182);
    c->fireColor = QColor(227, 103, 119);
    c->detectionColor = QColor(107, 182, 151);
    c->recognitionColor = QColor(150, 238, 218);
    c->identificationColor = QColor(212, 242, 183);
    return c;
}

#endif // THERMALCAMERARECORD_H
