#ifndef THERMALREPORTDATA_H
#define THERMALREPORTDATA_H

#include "ipcInfo.h"

#include <QList>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

// What the thermal report shows: the rendered site plan, the placed cameras
// and the panel captions the camera table borrows, all taken at the moment
// of the export. Each field names where it is read from.
struct ThermalReportData
{
    // Both filled by the thermal page's getExportData(plan, cameras); when
    // that returns false there is nothing to export.
    QPixmap plan;
    QList<QSharedPointer<ipcInfo>> cameras;

    // Panel captions in the current language.
    QString labFocalLength;      // m_labFocalLength->text()
    QString labResolution;       // m_labResolution->text()
    QString labPitchAngle;       // m_labPitchAngle->text()
    QString labHorizontAlangle;  // m_labHorizontAlangle->text()
    QString labIpcHeightTips2;   // m_labIpcHeightTips2->text()

    // The five column captions of the camera table.
    static QStringList headerTexts();
    // Five cells per camera, in list order; lines within a cell are
    // separated by a line feed.
    QStringList cameraTexts() const;
    // The five cells of one camera. A mode the report does not know leaves
    // the target and coverage cells empty, so the next camera still starts
    // a new row.
    QStringList cameraCells(const ipcInfo &camera) const;

    static QString formatValue(double value);
};

#endif // THERMALREPORTDATA_H
