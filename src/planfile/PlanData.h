// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANDATA_H
#define PLANDATA_H

#include "CoverageMarks.h"
#include "JobDetails.h"
#include "PlanCamera.h"
#include "PlanColors.h"
#include "PlanIcon.h"
#include "PlanShape.h"
#include "PixelDensityTable.h"
#include "SitePicture.h"
#include "ipcInfo.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>

class PlanModel;

// A measured line, in scene coordinates.
struct PlanLine
{
    QLineF line;
    QColor color = Qt::black;
    double width = 2.0;  // pen width on screen, px
};

// The inputs of the parameter panel, so a reopened plan shows the visible
// page as it was left. Combo boxes are kept by item index, which does not
// depend on the language in use.
struct PanelInputs
{
    int cameraType = 0;          // 0 visible light, 1 thermal
    int modeIndex = 0;           // item of the mode selector
    QString sensorFormat;        // e.g. "1/3''"
    int installMode = 0;         // 0 pole, 1 side mounting
    double focalLength = 12;
    double pitchAngle = 10;
    double horizontalAngle = 0;
    double targetHeight = 1.6;
    double captureDistance = 40;
    int laneCount = 1;
    double laneWidth = 3.75;
    int plateType = 0;
    int minPixels = 120;
    int maxPixels = 320;
    QString resolution;          // "W * H"
    double poleHeight = 2.5;
    double sizeWidth = 1.0;      // fire or target width, m
    double sizeHeight = 1.0;
    int detectionTarget = 0;
    bool showDetection = true;
    bool showRecognition = true;
    bool showIdentification = true;
    QString cameraName;
    QString catalogueModel;      // model last chosen in the catalogue picker

    bool operator==(const PanelInputs &o) const;
    bool operator!=(const PanelInputs &o) const { return !(*this == o); }
};

// The whole content of a plan file as a plain value. The reader fills one
// completely or not at all; the window applies one in a single step.
struct PlanData
{
    // The site picture as it was loaded, in its own encoding, with what it
    // takes to draw it again (no picture: empty data), and where its
    // top-left corner lies on the plan. The reader also fills picture.image,
    // so the picture is decoded once per open.
    SitePicture picture;
    QPointF picturePosition;

    double metresPerPixel = 0.0;
    bool scaleSet = false;
    // Where the scale came from (values as ThermalGraphicsView::ScaleSource:
    // 0 not set, 1 a line of known length, 2 the drawing's printed 1:N),
    // and that N for a scale from the drawing (0 otherwise).
    int scaleSource = 0;
    double drawingDenominator = 0.0;

    QList<PlanCamera> cameras;
    QList<PlanLine> lines;
    QList<QPolygonF> polygons;
    // Open lines of two or more corners (fences), in scene coordinates.
    QList<QPolygonF> polylines;
    // What each line, polygon and polyline means for the coverage, index by
    // index: either empty (nothing marked) or one entry per shape of its kind.
    QList<CoverageMarks> lineMarks;
    QList<CoverageMarks> polygonMarks;
    QList<CoverageMarks> polylineMarks;
    QList<PlanIcon> icons;
    PlanColors colors;
    // Cameras handed out so far on the page; numbers are never reused.
    int cameraCount = 0;

    double viewZoom = 0.512;
    QPointF viewCentre;

    // The levels visible-light cameras are judged by; plans older than
    // visible-light cameras have the standard ones.
    PixelDensityTable densityLevels;

    PanelInputs panel;
    int panelMode = 1;           // 1..6, see PanelMode
    // The visible-light page as the user left it, whichever page was shown
    // when the plan was saved: its mode (visiblePanel.modeIndex) and the
    // inputs of that mode (the visible-light fields of visiblePanel). Plans
    // saved before, or whose values do not hold, have none: the page opens
    // with its defaults.
    bool hasVisiblePanel = false;
    PanelInputs visiblePanel;

    JobDetails job;

    // Every line, polygon and polyline with its marks, kind by kind in that
    // order (the order a model read from the plan holds them in).
    QList<PlanShape> shapes() const;

    // The plan's content put into a model, replacing what it held, in one
    // step (the model tells reset() once): picture, scale, lines, polygons,
    // polylines, icons and cameras in that order, colours, numbering, job. A colour
    // the file does not hold leaves the model's.
    void toModel(PlanModel *model) const;
    // The same read back from a model: everything but the view and the
    // panel, which are no part of the plan's content.
    void fromModel(const PlanModel &model);
};

#endif // PLANDATA_H
