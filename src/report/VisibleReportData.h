#ifndef VISIBLEREPORTDATA_H
#define VISIBLEREPORTDATA_H

#include <QPixmap>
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

    // m_painterWidget->grab(): the whole diagram widget at screen size.
    QPixmap diagram;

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

    // The PDF's parameter table as caption, value, caption, value, ...:
    // six common rows, then the rows of modelType (none for an unknown one).
    QStringList parameterTexts() const;
    // The PDF's one-column result table: the L1 caption, then its value.
    QStringList resultTexts() const;

    // How spin-box values appear as text in both reports.
    static QString formatValue(double value);
    static QString formatValue(int value);
};

#endif // VISIBLEREPORTDATA_H
