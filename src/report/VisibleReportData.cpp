// SPDX-License-Identifier: GPL-3.0-or-later
#include "VisibleReportData.h"

#include "LanguageTable.h"
#include "ReportText.h"

namespace {

QString entry(int n)
{
    return LanguageTable::text(n);
}

QString caption(const QString &text)
{
    return ReportText::caption(text);
}

// Base of the two-column tables, inputTable() and pixelTable(), which add their own heading and
// rows. resultTable() has three columns and so sets its own weights, but it repeats this fill
// colour: a change of colour has to be made in both places.
ReportTable pairTable()
{
    ReportTable t;
    t.weights = {3, 2};
    t.captionFill = QColor(54, 205, 225, 90);
    return t;
}

} // namespace

// Up to six significant digits without trailing zeros: 2.50 becomes "2.5". From a million on the
// notation turns to an exponent, so 1234567 becomes "1.23457e+06".
QString VisibleReportData::formatValue(double value)
{
    return QString::number(value, 'g', 6);
}

// Keeps whole numbers out of the double overload, where a large one would be rounded to six
// digits.
QString VisibleReportData::formatValue(int value)
{
    return QString::number(value);
}

ReportTable VisibleReportData::inputTable() const
{
    ReportTable t = pairTable();
    t.heading = QStringList{entry(ReportText::InputHeader), entry(ReportText::ValueHeader)};
    // Label texts and table entries alike go through caption() here, so callers pass them as they
    // are. The lambda holds t by reference and appends in call order, which is the order of the
    // printed rows.
    auto row = [&t](const QString &c, const QString &v) { t.rows.append(QStringList{caption(c), v}); };

    row(labModel, comboModel);
    row(labSensorSize, comboSensorSize);
    row(entry(43), formatValue(ipcHeight));
    row(entry(44), formatValue(focalLength));
    row(entry(45), formatValue(pitchAngle));
    row(labResolution, comboResolution);

    switch (modelType) {
    case 1:
        row(entry(46), formatValue(targetHeight));
        row(entry(32), formatValue(minPixels));
        row(entry(33), formatValue(maxPixels));
        break;
    case 2:
        row(labInstallModel, comboInstallModel);
        // The pan enters the geometry with side mounting; it is listed in
        // any case so that the report shows what the panel held.
        row(entry(61), formatValue(horizontalAngle));
        row(labLicensePlateType, comboLicensePlateType);
        row(entry(34), formatValue(minPixels));
        row(entry(35), formatValue(maxPixels));
        row(labLanesNum, formatValue(lanesNum));
        row(labLanesWidth, formatValue(lanesWidth));
        break;
    case 3:
        row(entry(46), formatValue(targetHeight));
        row(labLicensePlateType, comboLicensePlateType);
        row(entry(23), formatValue(captureDistance));
        break;
    default:
        break;
    }
    return t;
}

QVector<VisibleReportData::Figure> VisibleReportData::figures() const
{
    const CoverageResult &r = result;
    const auto name = [](const char *n) { return QString::fromLatin1(n); };
    switch (modelType) {
    case 1:
    case 2:
        // Ordered from the pole outwards. resultTable() and the workbook's result block print the
        // list in this order.
        return {
            {ReportText::NearEdgeRow, name("L1"), name("W1"), r.L1, r.W1},
            {ReportText::RangeStartRow, name("L2"), name("W2"), r.L2, r.W2},
            {ReportText::RangeEndRow, name("L3"), name("W3"), r.L3, r.W3},
            {ReportText::FarEdgeRow, name("L4"), name("W4"), r.L4, r.W4},
        };
    // The result's L3 and W3 are not used for this type: the capture line, named L3, takes its
    // numbers from r.L2 and r.W2.
    case 3:
        // The general camera's range is a single line at the capture
        // distance; the diagram calls it L3 and the far edge L2.
        return {
            {ReportText::NearEdgeRow, name("L1"), name("W1"), r.L1, r.W1},
            {ReportText::CaptureRow, name("L3"), name("W3"), r.L2, r.W2},
            {ReportText::FarEdgeRow, name("L2"), name("W2"), r.L4, r.W4},
        };
    default:
        return {};
    }
}

ReportTable VisibleReportData::resultTable() const
{
    ReportTable t;
    t.weights = {3, 2, 2};
    t.captionFill = QColor(54, 205, 225, 90);
    t.heading = QStringList{entry(ReportText::FigureHeader), entry(ReportText::DistanceHeader),
                            entry(ReportText::WidthHeader)};
    for (const Figure &f : figures()) {
        // Passing both names to one arg() call fills %1 and %2 in a single pass, so nothing inside
        // the first name can be mistaken for a place marker.
        t.rows.append(QStringList{entry(f.entry).arg(f.distanceName, f.widthName), ReportText::metres(f.distance),
                       ReportText::metres(f.width)});
    }
    return t;
}

QVector<VisibleReportData::PixelRange> VisibleReportData::pixelRanges() const
{
    // An empty list leaves pixelTable() with its heading and no rows, and makes the workbook leave
    // out its pixel block altogether.
    if (modelType != 3)
        return {};
    const CoverageResult &r = result;
    return {
        {caption(labLicensePlate), r.plateFar, r.plateNear},
        {caption(labVehicle), r.vehicleFar, r.vehicleNear},
        {caption(labHumanFace), r.faceFar, r.faceNear},
        {caption(labHuman), r.humanFar, r.humanNear},
    };
}

ReportTable VisibleReportData::pixelTable() const
{
    ReportTable t = pairTable();
    t.heading = QStringList{entry(ReportText::FigureHeader), entry(ReportText::PixelRangeHeader)};
    for (const PixelRange &p : pixelRanges()) {
        // Chaining arg() is fine here because the inserted values are plain integers and cannot
        // contain a place marker.
        t.rows.append(QStringList{p.caption, ReportText::pixels(QStringLiteral("%1 \u2013 %2").arg(p.farPixels).arg(p.nearPixels))});
    }
    return t;
}
