#include "VisibleReportData.h"

#include "LanguageTable.h"

QString VisibleReportData::formatValue(double value)
{
    return QString::number(value, 'g', 6);
}

QString VisibleReportData::formatValue(int value)
{
    return QString::number(value);
}

QStringList VisibleReportData::parameterTexts() const
{
    QStringList t;
    t << labModel << comboModel
      << labSensorSize << comboSensorSize
      << LanguageTable::text(43) << formatValue(ipcHeight)
      << LanguageTable::text(44) << formatValue(focalLength)
      << LanguageTable::text(45).simplified() << formatValue(pitchAngle)
      << labResolution << comboResolution;

    switch (modelType) {
    case 1:
        t << LanguageTable::text(46) << formatValue(targetHeight)
          << LanguageTable::text(32) << formatValue(minPixels)
          << LanguageTable::text(33) << formatValue(maxPixels)
          << labW23 << labW23Size
          << labL23 << labL23Size;
        break;
    case 2:
        t << labInstallModel << comboInstallModel
          << labLicensePlateType << comboLicensePlateType
          << labHorizontAlangle.simplified() << formatValue(horizontalAngle)
          << LanguageTable::text(34) << formatValue(minPixels)
          << LanguageTable::text(35) << formatValue(maxPixels)
          << labLanesNum << formatValue(lanesNum)
          << labLanesWidth << formatValue(lanesWidth)
          << labW23 << labW23Size
          << labL23 << labL23Size;
        break;
    case 3:
        t << LanguageTable::text(46) << formatValue(targetHeight)
          << labLicensePlateType << comboLicensePlateType
          << labLicensePlate << labLicensePlateValue
          << labVehicle << labVehicleValue
          << LanguageTable::text(23) << formatValue(captureDistance)
          << labHumanFace << labHumanFaceValue
          << labHuman << labHumanValue
          << labIpcScreenWidth << labIpcScreenWidthValue
          << labL2 << labL2Size;
        break;
    default:
        break;
    }
    return t;
}

QStringList VisibleReportData::resultTexts() const
{
    return QStringList{labL1, labL1Size};
}
