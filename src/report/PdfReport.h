// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PDFREPORT_H
#define PDFREPORT_H

#include "PaperChoice.h"

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
struct ThermalReportData;
struct VisibleReportData;

// The two PDF reports. Every page has the job's header (in full on the
// first page, one line on the others) and a "page N of M" footer; tables
// run over as many pages as they need, repeating their heading row. Both
// are written through a temporary file that replaces the target only once
// the whole document has been written, so a failed export never leaves a
// broken report, nor destroys an earlier one.
class PdfReport
{
public:
    // A4: the diagram drawn for the page, the inputs, the results and the
    // note on how far the figures can be trusted.
    static bool exportVisiblePdf(const VisibleReportData &data, const QString &path);
    // The site plan with its scale and legend, and one row per camera. The
    // caller has already made sure there is at least one camera.
    // On paper, or the sheet Automatic takes for the plan.
    static bool exportThermalPdf(const ThermalReportData &data, const QString &path,
                                 PaperChoice::Paper paper = PaperChoice::Automatic);

    static constexpr int Resolution = 305;          // dots per inch
    static QMarginsF pageMargins() { return QMarginsF(20, 30, 20, 30); } // points
    static QFont titleFont();
    static QFont bodyFont();

    // Device pixels of the page frame: where the content of the first and
    // of the following pages starts, and how much the footer takes.
    static constexpr int FirstContentTop = 440;
    static constexpr int ContentTop = 110;
    static constexpr int FooterHeight = 100;

    // The thermal report's paper: the sheet Automatic takes for a plan
    // picture of planSize (see PaperChoice::automatic), and how the
    // picture prints on a sheet. The plan is printed at a standard scale
    // as wide as the sheet allows (under a table of contents of contents
    // device pixels, when there is one); its texts are drawn for
    // ThermalGraphicsView's design sheet and print in proportion.
    static QPageLayout thermalPageLayout(const QSize &planSize, double metresPerPicturePixel = 0);
    static PaperChoice::Paper automaticPaper(const QSize &planSize, double metresPerPicturePixel);
    static PaperChoice::Fit thermalFit(PaperChoice::Paper paper, const QSize &planSize,
                                       double metresPerPicturePixel, int contents = 0);

    // picture scaled to width; a picture that would then be taller than
    // maxHeight is made smaller to that height.
    static QPixmap fittedPicture(const QPixmap &picture, int width, int maxHeight);
    // The size size takes when scaled into box keeping its proportions.
    static QSize fittedSize(const QSize &size, const QSize &box);

    // Draws the road diagram of data into target as vector graphics, laid
    // out for the size of target and not for the window it came from:
    // every label lies inside target and prints DiagramLabelPoints high
    // (at least MinimumLabelPoints where something drawn beyond the area
    // makes the picture smaller).
    static void paintDiagram(QPainter &painter, const QRect &target, const VisibleReportData &data);
    // The widget size the diagram is laid out for in target (device
    // pixels of the page).
    static QSize diagramLogicalSize(const QSize &target);
    static constexpr double DiagramLabelPoints = 8.0;
    static constexpr double MinimumLabelPoints = 7.0;
    // The diagram's height, in per cent of the first page's room: at most,
    // and at least when the tables under it need more.
    static constexpr int DiagramShareOfPage = 55;
    static constexpr int MinDiagramShare = 35;
    // Rows of the visible report's tables, laid out two side by side.
    static constexpr int VisibleRowHeight = 85;
    // A scale bar of a round length in metres, with the metres-per-pixel
    // figure, at the bottom-left corner of a plan drawn into planRect at
    // devicePerUnit device pixels per plan unit of metresPerUnit metres;
    // with scale, "1:scale" beside it.
    static void paintScaleBar(QPainter &painter, const QRect &planRect, double devicePerUnit,
                              double metresPerUnit, int scale = 0);
    // The longest length of 1, 2 or 5 times a power of ten not above
    // maxMetres (0 for a non-positive one).
    static double roundLength(double maxMetres);
};

#endif // PDFREPORT_H
