// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBLEREPORTDATA_H
#define VISIBLEREPORTDATA_H

#include "CoverageEngine.h"
#include "JobDetails.h"
#include "ReportTable.h"
#include "ThermalReportData.h"
#include "sceneParam.h"

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// What the visible-light reports (PDF and workbook) show, taken from the
// main window at the moment of the export. Every text is the control's text
// as the user sees it, so it is already in the current language; captions
// that come from the string table rather than from a label are looked up
// by the writers themselves. Each field names the control it is read from.
struct VisibleReportData
{
    // lastSceneParam.modelType: 1 face capture, 2 plate capture, 3 general.
    int modelType = 0;

    // m_painterWidget->grab(): the whole diagram widget at screen size,
    // for the workbook.
    QPixmap diagram;

    // What the diagram was last drawn from, so that the PDF draws it again
    // for the page: the record, the figures the engine computed for it,
    // the widget's size and screen factor and the language in use.
    sceneParam param;              // m_painterWidget->sceneParameters()
    CoverageResult result;         // m_painterWidget->engine().result()
    QSize diagramSize;             // m_painterWidget->size()
    double diagramScale = 1.0;     // its screen factor
    QString language;              // currentLanguage

    // Printed at the head of every page.
    JobDetails job;
    // The cameras of the thermal plan (no picture), for the workbook's
    // second sheet; empty when none is placed.
    ThermalReportData thermal;

    // Common to all camera types.
    QString labModel;              // m_labModel->text()
    QString comboModel;            // m_comboModel->currentText()
    QString labSensorSize;         // m_labSensorSize->text()
    QString comboSensorSize;       // m_comboSensorSize->currentText()
    double ipcHeight = 0;          // m_dSpinBoxIpcHeight->value()
    double focalLength = 0;        // m_dSpinBoxFocalLength->value()
    double pitchAngle = 0;         // m_spinBoxPitchAngle->value()
    QString labResolution;         // m_labResolution->text()
    QString comboResolution;       // m_comboResolution->currentText()
    QString labL1;                 // m_labL1->text()
    QString labL1Size;             // m_labL1Size->text()

    // Face capture and general camera.
    double targetHeight = 0;       // m_dSpinBoxTargetHeight->value()

    // Face and plate capture.
    int minPixels = 0;             // m_spinBoxMinPixels->value()
    int maxPixels = 0;             // m_spinBoxMaxPixels->value()
    QString labW23;                // m_labW23->text()
    QString labW23Size;            // m_labW23Size->text()
    QString labL23;                // m_labL23->text()
    QString labL23Size;            // m_labL23Size->text()

    // Plate capture.
    QString labInstallModel;       // m_labInstallModel->text()
    QString comboInstallModel;     // m_comboInstallModel->currentText()
    QString labHorizontAlangle;    // m_labHorizontAlangle->text()
    double horizontalAngle = 0;    // m_spinBoxHorizontalAngle->value()
    QString labLanesNum;           // m_labLanesNum->text()
    int lanesNum = 0;              // m_spinBoxLanesNum->value()
    QString labLanesWidth;         // m_labLanesWidth->text()
    double lanesWidth = 0;         // m_dSpinBoxLanesWidth->value()

    // Plate capture and general camera.
    QString labLicensePlateType;   // m_labLicensePlateType->text()
    QString comboLicensePlateType; // m_comboLicensePlateType->currentText()

    // General camera.
    QString labLicensePlate;       // m_labLicensePlate->text()
    QString labLicensePlateValue;  // m_labLicensePlateValue->text()
    QString labVehicle;            // m_labVehicle->text()
    QString labVehicleValue;       // m_labVehicleValue->text()
    double captureDistance = 0;    // m_dSpinBoxCaptureDistanceValue->value()
    QString labHumanFace;          // m_labHumanFace->text()
    QString labHumanFaceValue;     // m_labHumanFaceValue->text()
    QString labHuman;              // m_labHuman->text()
    QString labHumanValue;         // m_labHumanValue->text()
    QString labIpcScreenWidth;     // m_labIpcScreenWidth->text()
    QString labIpcScreenWidthValue; // m_labIpcScreenWidthValue->text()
    QString labL2;                 // m_labL2->text()
    QString labL2Size;             // m_labL2Size->text()

    // Every input that entered the calculation, caption and value: six
    // common rows, then those of modelType (none for an unknown one).
    // Captions carry the unit, values are bare numbers.
    ReportTable inputTable() const;
    // The edges of the picture and of the recommended range, each with its
    // distance from the pole and the picture width there, named as the
    // diagram names them.
    ReportTable resultTable() const;
    // General camera: the pixel range of each target from the far edge to
    // the near edge. No rows for the other types.
    ReportTable pixelTable() const;

    // One result line: the caption entry, the diagram's names, distance
    // and width in metres (-1 for an open far edge).
    struct Figure
    {
        int entry;
        QString distanceName, widthName;
        double distance, width;
    };
    QVector<Figure> figures() const;
    struct PixelRange
    {
        QString caption;
        int farPixels, nearPixels;
    };
    QVector<PixelRange> pixelRanges() const;

    // How spin-box values appear as text in both reports.
    static QString formatValue(double value);
    static QString formatValue(int value);
};

#endif // VISIBLEREPORTDATA_H
