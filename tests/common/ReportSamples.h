// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef REPORTSAMPLES_H
#define REPORTSAMPLES_H

#include "CoverageEngine.h"
#include "SceneExamples.h"
#include "ThermalReportData.h"
#include "VisibleReportData.h"

#include <QPainter>
#include <QPixmap>

// Report data as the main window hands it over, for the report tests and
// the report benchmark.
namespace ReportSamples {

// Fixed details, date included, so a report's job section does not depend on the day it is made.
// Both visible and thermal use them, and the notes are left unset.
inline JobDetails job()
{
    JobDetails j;
    j.projectName = QStringLiteral("Harbour gate upgrade");
    j.customer = QStringLiteral("Port Authority North");
    j.siteAddress = QStringLiteral("Quay 4, Dock Road 12");
    j.installerCompany = QStringLiteral("Brightline Security Ltd");
    j.author = QStringLiteral("J. Okafor");
    j.revisionDate = QDate(2026, 12, 18);
    return j;
}

// Two thick lines rise from the bottom corners and meet at the middle of the top edge. For 960 x
// 540 they meet at (480, 0). QPixmap needs a QGuiApplication to exist first.
inline QPixmap picture(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(40, 60, 80));
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::yellow, 4));
    painter.drawLine(0, size.height(), size.width() / 2, 0);
    painter.drawLine(size.width(), size.height(), size.width() / 2, 0);
    return pixmap;
}

// The three examples already carry the matching modelType, so they are returned as they are.
inline sceneParam sceneFor(int modelType)
{
    switch (modelType) {
    case 1: return SceneExamples::faceExample();
    case 2: return SceneExamples::plateExample();
    case 3: return SceneExamples::generalExample();
    // Another type borrows the face figures but keeps its own number: sceneFor(5) is the face
    // example with modelType 5.
    default: {
        sceneParam p = SceneExamples::faceExample();
        p.modelType = modelType;
        return p;
    }
    }
}

// Only the result is calculated. The captions and figures further down are fixed and filled in for
// every modelType, so lane and plate values are present in a face report too.
inline VisibleReportData visible(int modelType)
{
    VisibleReportData d;
    d.modelType = modelType;
    d.param = sceneFor(modelType);
    CoverageEngine engine;
    // Computed from the same param that is stored, so param must be set first for the two to
    // agree.
    d.result = engine.compute(d.param);
    // Has to match the size of the picture put in diagram below; change both together.
    d.diagramSize = QSize(960, 540);
    d.diagramScale = 1.0;
    d.language = QStringLiteral("ENU");
    d.diagram = picture(QSize(960, 540));
    d.job = job();

    d.labModel = QStringLiteral("Working mode:");
    d.comboModel = QStringLiteral("Chosen mode");
    d.labSensorSize = QStringLiteral("Sensor format:");
    d.comboSensorSize = QStringLiteral("1/2.8''");
    // These figures are not taken from param: the focal length is 12.25 here but 10 or 12 in the
    // scenes, and the pitch is 11 against 10. A test can therefore tell which source a printed
    // number came from.
    d.ipcHeight = 3.5;
    d.focalLength = 12.25;
    d.pitchAngle = 11;
    d.labResolution = QStringLiteral("Resolution:");
    d.comboResolution = QStringLiteral("1920*1080");
    d.labL1 = QStringLiteral("Near edge to pole (L1):");
    // Values like this are finished text with their unit, so changing the scene does not alter
    // them.
    d.labL1Size = QStringLiteral("41.37m");
    d.targetHeight = 1.65;
    d.minPixels = 80;
    d.maxPixels = 240;
    d.labW23 = QStringLiteral("Range width (W2-W3):");
    d.labW23Size = QStringLiteral("5.44 - 6.10m");
    d.labL23 = QStringLiteral("Recommended range (L2-L3):");
    d.labL23Size = QStringLiteral("6.10 - 9.80m");
    d.labInstallModel = QStringLiteral("Mounting:");
    d.comboInstallModel = QStringLiteral("Side of the road");
    d.labHorizontAlangle = QStringLiteral("Pan (under 20° advised):");
    d.horizontalAngle = 14;
    d.labLanesNum = QStringLiteral("Lanes:");
    d.lanesNum = 3;
    d.labLanesWidth = QStringLiteral("Lane width (m):");
    d.lanesWidth = 3.75;
    d.labLicensePlateType = QStringLiteral("Plate type:");
    d.comboLicensePlateType = QStringLiteral("European plate");
    d.labLicensePlate = QStringLiteral("Plate pixel range:");
    d.labLicensePlateValue = QStringLiteral("118 - 300px");
    d.labVehicle = QStringLiteral("Vehicle pixel range:");
    d.labVehicleValue = QStringLiteral("413 - 900px");
    d.captureDistance = 18.5;
    d.labHumanFace = QStringLiteral("Face pixel range:");
    d.labHumanFaceValue = QStringLiteral("37 - 80px");
    d.labHuman = QStringLiteral("Person pixel range:");
    d.labHumanValue = QStringLiteral("391 - 800px");
    d.labIpcScreenWidth = QStringLiteral("Picture width (W1-W2):");
    d.labIpcScreenWidthValue = QStringLiteral("9.72 - 20.00m");
    d.labL2 = QStringLiteral("Far edge to pole (L2):");
    d.labL2Size = QStringLiteral("62.08m");
    return d;
}

// cameras placed in turn in the three modes, on a plan of planSize pixels
// at 0.15 m per pixel.
inline ThermalReportData thermal(int cameras, const QSize &planSize = QSize(1600, 1000))
{
    ThermalReportData d;
    d.plan = picture(planSize);
    // The default plan of 1600 x 1000 pixels thus covers 240 x 150 m.
    d.metresPerPixel = 0.15;
    d.job = job();
    // Numbers start at 1, and a count of zero leaves both lists empty while the plan and job are
    // still filled.
    for (int i = 1; i <= cameras; ++i) {
        // Each pass creates its own record, so a test can change one camera without touching the
        // others.
        auto c = QSharedPointer<ipcInfo>::create();
        c->number = i;
        c->name = QStringLiteral("Gate%1").arg(i);
        c->model = QStringLiteral("384*288@19mm");
        // Mode runs 0, 1, 2 and starts again at camera 4, while the target below alternates 1, 0.
        // Six cameras are therefore enough to meet all six pairings of mode and target.
        c->mode = (i - 1) % 3;
        c->detectionTarget = i % 2;
        c->focalLength = 19;
        c->resolutionWidth = 384;
        c->resolutionHeight = 288;
        c->horizontalFov = 20.1;
        c->verticalFov = 15.2;
        c->specValue = 2.5;
        c->pitchAngle = 8;
        c->horizontalAngle = 10.0 * i;
        c->installHeight = 6;
        c->firePointWidth = 2;
        c->firePointHeight = 2;
        c->targetWidth = 1.8;
        c->targetHeight = 0.5;
        // The distances are typed in, not derived from the lens and height above, so changing
        // those does not move them. Recognition is a quarter of detection and identification an
        // eighth: 900, 225, 112.5.
        c->blindDistance = 30.24;
        c->coverageDistance = 512;
        c->fireDistance = 300.04;
        c->detectionDistance = 900;
        c->recognitionDistance = 225;
        c->identificationDistance = 112.5;
        c->targetDistance = 410;
        c->fireColor = QColor(230, 60, 40);
        c->detectionColor = QColor(40, 160, 70);
        c->recognitionColor = QColor(240, 200, 40);
        c->identificationColor = QColor(220, 60, 60);
        c->targetColor = QColor(60, 90, 220);
        d.cameras.append(c);
        // Appended in the same pass as the camera, so equal indexes belong together: camera i is
        // at index i - 1 in both lists. Camera 1 stands at (1.5, 99.75), and y reaches 0 at camera
        // 400.
        d.positions.append(QPointF(1.5 * i, 100.0 - 0.25 * i));
    }
    return d;
}

} // namespace ReportSamples

#endif // REPORTSAMPLES_H
