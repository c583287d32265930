// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THERMALREPORTDATA_H
#define THERMALREPORTDATA_H

#include "JobDetails.h"
#include "PixelDensityTable.h"
#include "PlanCamera.h"
#include "ReportTable.h"
#include "VisibleFootprint.h"
#include "VisibilityLevel.h"
#include "ipcInfo.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class PlanModel;

// What the thermal report shows: the rendered site plan, the placed cameras
// and where they stand, all taken at the moment of the export.
struct ThermalReportData
{
    // Both filled by the thermal page's getExportData(plan, cameras); when
    // that returns false there is nothing to export.
    QPixmap plan;
    QList<QSharedPointer<ipcInfo>> cameras;
    // Each camera's place on the plan in metres from the picture's top-left
    // corner, in the order of cameras. A camera without one (a shorter
    // list) shows no position.
    QList<QPointF> positions;
    // Metres on the ground per plan unit (a pixel of the site picture as
    // loaded), as calibrated; 0 when not calibrated.
    double metresPerPixel = 0;
    // Pixels of the plan picture per plan unit: the picture may be drawn
    // finer than the plan's own units.
    double planPixelsPerUnit = 1.0;
    // The plan's north, degrees clockwise from the picture's up, when the
    // plan has one; no north arrow is drawn otherwise.
    bool hasNorth = false;
    double northDegrees = 0;

    JobDetails job;

    // What each camera is, in the order of cameras (a shorter list: the
    // rest are thermal), and for a visible-light one its settings and what
    // it covers by the plan's density levels.
    QVector<PlanCamera::Kind> kinds;
    QVector<VisibleCameraSettings> visibleSettings;
    QVector<VisibleFootprint> footprints;
    PixelDensityTable densityLevels;
    bool isVisible(int index) const
    {
        return index >= 0 && index < kinds.size() && kinds.at(index) == PlanCamera::Visible
            && index < visibleSettings.size() && index < footprints.size();
    }
    bool hasVisible() const;
    bool hasThermal() const;
    // "Recognise (125 px/m): to 27.6 m" for each level, in the table's order.
    static QStringList levelLines(const VisibleFootprint &footprint);
    // The working mode of a visible-light camera, as the visible page names it.
    static QString useText(int use);

    // How much of each area to cover the cameras cover, one row per area
    // and level some camera works at (the figures of the plan's model at
    // the export).
    struct CoverageRow
    {
        QString area;
        VisibilityLevel level = VisibilityLevel::Detection;
        double ground = 0;    // m²
        double covered = 0;   // m²
        double percent = 0;
        double multiple = 0;  // m², by two or more cameras
        double uncovered = 0; // m²
    };
    QVector<CoverageRow> coverage;
    // Whether the plan marks any area to cover at all.
    bool hasAreas = false;
    // Areas repaired or left out, in words.
    QStringList coverageNotes;

    // The protection of each perimeter: one row per perimeter and level
    // some camera works at, and one per gap (chainage along the perimeter).
    struct PerimeterRow
    {
        QString perimeter;
        VisibilityLevel level = VisibilityLevel::Detection;
        double length = 0;  // m
        double covered = 0; // m
        double percent = 0;
        int gaps = 0;
    };
    struct GapRow
    {
        QString perimeter;
        VisibilityLevel level = VisibilityLevel::Detection;
        double from = 0; // chainage, m
        double to = 0;
        double length = 0;
        int reasonText = 0; // string-table entry
    };
    QVector<PerimeterRow> perimeters;
    QVector<GapRow> perimeterGaps;
    bool hasPerimeters = false;
    // Unwatched blind zones, corners seen round by no camera, lines that
    // cannot be measured, in words.
    QStringList perimeterNotes;

    void fillPerimeters(const class PlanModel &model);
    static QStringList perimeterHeaderTexts();
    static QStringList gapHeaderTexts();
    ReportTable perimeterTable() const;
    ReportTable gapTable() const;

    // Works out the coverage rows from the plan (nothing without a scale).
    void fillCoverage(const class PlanModel &model);
    static QStringList coverageHeaderTexts();
    ReportTable coverageTable() const;
    // Where the plan's scale comes from (the view's ScaleSource: 0 not
    // calibrated, 1 a measured line, 2 the drawing's printed scale) and,
    // for a drawing, its 1:N.
    int scaleSource = 0;
    double drawingDenominator = 0;

    // How many cameras of each model the plan holds, the model first seen
    // first, and a total row.
    ReportTable summaryTable() const;
    // What the ranges rest on, one paragraph each: the general note, then
    // the target sizes and pixel criteria of each mode in use, then where
    // the scale comes from.
    QStringList assumptions() const;
    // Ground metres one pixel of the plan picture covers; 0 uncalibrated.
    double metresPerPicturePixel() const;

    // The cameras, where they stand, the scale and the job, from the plan's
    // model: positions in metres from origin (scene units; the site
    // picture's top-left corner, or where the plan is measured from without
    // one). The plan picture is the caller's to draw.
    void takePlan(const PlanModel &model, const QPointF &origin);

    // The five column captions of the camera table.
    static QStringList headerTexts();
    // Five cells per camera, in list order; lines within a cell are
    // separated by a line feed.
    QStringList cameraTexts() const;
    // The five cells of one camera (index: its place in cameras). A mode
    // the report does not know leaves the target and coverage cells
    // empty, so the next camera still starts a new row.
    QStringList cameraCells(const ipcInfo &camera, int index = -1) const;
    // The same five cells for a visible-light camera: label and kind, lens
    // and sensor, mounting, working mode and target, and the edges, widths
    // and levels reached.
    QStringList visibleCells(const ipcInfo &camera, int index) const;
    ReportTable cameraTable() const;

    // Band colours of the placed cameras with the caption of each band,
    // each pair once, in the order the cameras first use them.
    struct LegendEntry
    {
        QString text;
        QColor colour;
    };
    QVector<LegendEntry> legend() const;

    static QString formatValue(double value);
    // Caption of a camera's mode.
    static QString modeText(int mode);
};

#endif // THERMALREPORTDATA_H
