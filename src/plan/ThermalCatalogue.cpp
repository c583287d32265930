#include "ThermalCatalogue.h"

namespace {

ipcInfo model(const QString &name, double focalLength, double horizontalFov, double verticalFov,
              double specValue)
{
    ipcInfo info;
    info.model = name;
    info.resolutionWidth = 256;
    info.resolutionHeight = 192;
    info.focalLength = focalLength;
    info.horizontalFov = horizontalFov;
    info.verticalFov = verticalFov;
    info.specValue = specValue;
    return info;
}

} // namespace

QMap<QString, ipcInfo> ThermalCatalogue::models()
{
    QMap<QString, ipcInfo> catalogue;
    for (const ipcInfo &info : {model(QStringLiteral("256*192@3.2mm"), 3.2, 56.0, 42.2, 0.5),
                                model(QStringLiteral("256*192@7mm"), 7.0, 24.8, 18.7, 1.0)})
        catalogue.insert(info.model, info);
    return catalogue;
}
