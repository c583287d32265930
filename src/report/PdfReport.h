#ifndef PDFREPORT_H
#define PDFREPORT_H

#include <QFont>
#include <QMarginsF>
#include <QPixmap>
#include <QString>

struct ThermalReportData;
struct VisibleReportData;

// The two PDF reports: a title with a double rule, a picture, and the
// tables below it. Both are written through a temporary file that replaces
// the target only once the whole document has been written, so a failed
// export never leaves a broken report, nor destroys an earlier one.
class PdfReport
{
public:
    // A4: the diagram, the parameter table and the far-edge result.
    static bool exportVisiblePdf(const VisibleReportData &data, const QString &path);
    // A2: the site plan and one table row per camera. The caller has
    // already made sure there is at least one camera.
    static bool exportThermalPdf(const ThermalReportData &data, const QString &path);

    static constexpr int Resolution = 305;          // dots per inch
    static QMarginsF pageMargins() { return QMarginsF(20, 30, 20, 30); } // points
    static QFont titleFont();
    static QFont bodyFont();

    // Where the picture starts on the first page.
    static constexpr int PictureTop = 360;
    // The first table starts this far below the page top plus the
    // picture's height, leaving a gap under the picture.
    static constexpr int TableOffset = 490;

    // picture scaled to width; a picture that would then run past the page
    // bottom (the page is pageHeight high) is made smaller to end there.
    static QPixmap fittedPicture(const QPixmap &picture, int width, int pageHeight);
};

#endif // PDFREPORT_H
