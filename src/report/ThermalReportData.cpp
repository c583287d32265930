#include "ThermalReportData.h"

#include "LanguageTable.h"

namespace {

QString entry(int n)
{
    return LanguageTable::text(n);
}

QString lines(const QStringList &parts)
{
    return parts.join(QLatin1Char('\n'));
}

} // namespace

QString ThermalReportData::formatValue(double value)
{
    return QString::number(value, 'f', 1);
}

QStringList ThermalReportData::headerTexts()
{
    return QStringList{entry(128), entry(129), entry(130), entry(131), entry(155)};
}

QStringList ThermalReportData::cameraTexts() const
{
    QStringList texts;
    for (const QSharedPointer<ipcInfo> &camera : cameras) {
        if (camera)
            texts << cameraCells(*camera);
    }
    return texts;
}

QStringList ThermalReportData::cameraCells(const ipcInfo &c) const
{
    const QString colon = QStringLiteral(":");
    QStringList cells;
    cells << QStringLiteral("No.%1:%2").arg(c.number).arg(c.name);
    cells << lines({labFocalLength + formatValue(c.focalLength),
                    labResolution + QStringLiteral("%1*%2").arg(c.resolutionWidth).arg(c.resolutionHeight),
                    entry(150) + colon + formatValue(c.horizontalFov),
                    entry(151) + colon + formatValue(c.verticalFov),
                    entry(152) + colon + formatValue(c.specValue)});
    cells << lines({labPitchAngle + formatValue(c.pitchAngle),
                    labHorizontAlangle + formatValue(c.horizontalAngle),
                    labIpcHeightTips2 + formatValue(c.installHeight)});

    switch (c.mode) {
    case 0:
        cells << lines({entry(119) + formatValue(c.firePointWidth),
                        entry(120) + formatValue(c.firePointHeight)});
        cells << lines({entry(134) + colon + entry(114),
                        entry(156) + formatValue(c.blindDistance),
                        entry(157) + formatValue(c.coverageDistance),
                        entry(158) + formatValue(c.fireDistance)});
        break;
    case 1:
        cells << (c.detectionTarget == 0 ? entry(143) : entry(144));
        cells << lines({entry(134) + colon + entry(137),
                        entry(156) + formatValue(c.blindDistance),
                        entry(160) + formatValue(c.identificationDistance),
                        entry(159) + formatValue(c.recognitionDistance),
                        entry(158) + formatValue(c.detectionDistance)});
        break;
    case 2:
        cells << lines({entry(139) + formatValue(c.targetWidth),
                        entry(140) + formatValue(c.targetHeight)});
        cells << lines({entry(134) + colon + entry(138),
                        entry(156) + formatValue(c.blindDistance),
                        entry(157) + formatValue(c.coverageDistance),
                        entry(158) + formatValue(c.targetDistance)});
        break;
    default:
        cells << QString() << QString();
        break;
    }
    return cells;
}
