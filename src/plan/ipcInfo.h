// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef IPCINFO_H
#define IPCINFO_H

#include "ThermalCriteria.h"

#include <QColor>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

// One thermal camera: the optics of its catalogue model, how it is installed
// on the plan, what it is looking for, how its coverage is drawn, and the
// coverage figures computed from all of that. A plain value: copying it
// copies every field. Cameras placed on the plan are shared through
// QSharedPointer<ipcInfo> so that every view of a camera edits the same one.
struct ipcInfo
{
    // Catalogue optics.
    int resolutionWidth = 0;     // px
    int resolutionHeight = 0;    // px
    int pixelSize = 0;           // detector pitch, µm
    double focalLength = 0;      // mm
    double horizontalFov = 0;    // full field, degrees
    double verticalFov = 0;      // full field, degrees

    // Installation.
    double pitchAngle = 0;       // downward tilt below the horizontal, degrees
    double horizontalAngle = 0;  // rotation on the plan, clockwise, degrees
    double installHeight = 0;    // m above the ground

    bool showDetection = true;
    bool showRecognition = true;
    bool showIdentification = true;

    int number = 0;              // running number on the page
    int mode = 0;                // 0 fire point, 1 D/R/I of a standard target, 2 sized target
    int detectionTarget = 0;     // mode 1: 0 human, anything else vehicle

    double firePointWidth = 0;   // m
    double firePointHeight = 0;  // m
    double targetWidth = 0;      // m
    double targetHeight = 0;     // m

    // Written only by ThermalRangeCalculator, all eight together.
    double blindDistance = 0;          // m, camera foot to near edge of the view
    double coverageDistance = 0;       // m, to the far edge of the drawn coverage
    double fireDistance = 0;           // m
    double targetDistance = 0;         // m
    double detectionDistance = 0;      // m
    double recognitionDistance = 0;    // m
    double identificationDistance = 0; // m
    double pixelsPerMetre = 0;         // px/m of ground width at coverageDistance

    double specValue = 0;        // catalogue figure, shown only

    // Stored opaque; the plan drawing applies its own alpha.
    QColor targetColor;
    QColor fireColor;
    QColor detectionColor;
    QColor recognitionColor;
    QColor identificationColor;

    QString name;
    QString model;               // catalogue model name, e.g. "256*192@3.2mm"

    // The rest of the model the camera was placed from, so a camera keeps
    // its figures wherever its plan is opened. Criteria not set (all 0):
    // ThermalCriteria::forLens decides.
    QString maker;
    ThermalCriteria criteria;

    // "No.3:Gate": the camera's label on the plan and in the reports, from
    // the language's format with %1 the number and %2 the name. A format
    // without %1 (no language loaded) gives "No.%1:%2".
    QString labelText(const QString &format) const;

    // Registers "ipcInfo" and "QSharedPointer<ipcInfo>" by name, so that
    // QVariant round trips and string-based signal connections resolve.
    // Safe to call more than once.
    static void registerMetaTypes();
};

Q_DECLARE_METATYPE(ipcInfo)
Q_DECLARE_METATYPE(QSharedPointer<ipcInfo>)

#endif // IPCINFO_H
