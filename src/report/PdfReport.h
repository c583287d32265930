#ifndef PDFREPORT_H
#define PDFREPORT_H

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
    static bool exportThermalPdf(const ThermalReportData &data, const QString &path);

    static constexpr int Resolution = 305;          // dots per inch
    static QMarginsF pageMargins() { return QMarginsF(20, 30, 20, 30); } // points
    static QFont titleFont();
    static QFont bodyFont();

    // Device pixels of the page frame: where the content of the first and
    // of the following pages starts, and how much the footer takes.
    static constexpr int FirstContentTop = 440;
    static constexpr int ContentTop = 110;
    static constexpr int FooterHeight = 100;

    // The thermal report's paper. The plan picture draws its labels and
    // icons for a print of ThermalGraphicsView::PrintWidthMm by
    // PrintHeightMm, so it is printed at that size (fitted, keeping its
    // proportions), on the smallest sheet whose first page has the room:
    // A4 or A3 landscape, else A2, landscape for a wide plan and portrait
    // for a tall one. On A2 a plan that still does not fit is made smaller.
    static QPageLayout thermalPageLayout(const QSize &planSize);
    // The plan picture's printed size in device pixels of the page.
    static QSize planPrintPixels(const QSize &planSize);

    // picture scaled to width; a picture that would then be taller than
    // maxHeight is made smaller to that height.
    static QPixmap fittedPicture(const QPixmap &picture, int width, int maxHeight);
    // The size size takes when scaled into box keeping its proportions.
    static QSize fittedSize(const QSize &size, const QSize &box);

    // Draws the road diagram of data into target as vector graphics, for
    // the size of target: every label lies inside target.
    static void paintDiagram(QPainter &painter, const QRect &target, const VisibleReportData &data);
    // A scale bar of a round length in metres, with the metres-per-pixel
    // figure, at the bottom-left corner of a plan drawn into planRect at
    // devicePerUnit device pixels per plan unit of metresPerUnit metres.
    static void paintScaleBar(QPainter &painter, const QRect &planRect, double devicePerUnit,
                              double metresPerUnit);
    // The longest length of 1, 2 or 5 times a power of ten not above
    // maxMetres (0 for a non-positive one).
    static double roundLength(double maxMetres);
};

#endif // PDFREPORT_H
