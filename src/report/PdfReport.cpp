#include "PdfReport.h"

#include "LanguageTable.h"
#include "PdfTable.h"
#include "ReportFile.h"
#include "ThermalReportData.h"
#include "VisibleReportData.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

namespace {

// The part both reports share: the page set-up, the title and the double
// rule. body draws the rest. The document is built in memory and replaces
// path only when the painter finished and every byte reached the disk.
template <typename Body>
bool writeReport(const QString &path, QPageSize::PageSizeId pageSize, Body body)
{
    ReportFile file(path);
    if (!file.open())
        return false;

    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(pageSize));
        writer.setResolution(PdfReport::Resolution);
        writer.setPageMargins(PdfReport::pageMargins(), QPageLayout::Point);
        writer.setTitle(LanguageTable::text(42));

        QPainter painter;
        if (painter.begin(&writer)) {
            const int vw = painter.viewport().width();

            painter.setFont(PdfReport::titleFont());
            painter.drawText(QRect(0, 40, vw, 100), Qt::AlignHCenter | Qt::AlignVCenter,
                             LanguageTable::text(42));

            painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.drawLine(0, 200, vw, 200);
            painter.drawLine(0, 218, vw, 218);
            painter.setPen(QPen(Qt::black));

            body(painter, writer, vw);
            painted = painter.end();
        }
    }
    buffer.close();
    return painted && file.commit(document);
}

QFont reportFont(int weight, int pixelSize)
{
    QFont font(QStringLiteral("Arial"), 26, weight, false);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

QFont PdfReport::titleFont()
{
    return reportFont(60, 86);
}

QFont PdfReport::bodyFont()
{
    return reportFont(50, 42);
}

QPixmap PdfReport::fittedPicture(const QPixmap &picture, int width, int pageHeight)
{
    if (picture.isNull() || width <= 0)
        return QPixmap();
    QSize size(width, qMax(1, qRound(double(picture.height()) * width / picture.width())));
    const int room = pageHeight - PictureTop;
    if (room > 0 && size.height() > room)
        size = picture.size().scaled(width, room, Qt::KeepAspectRatio);
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool PdfReport::exportVisiblePdf(const VisibleReportData &data, const QString &path)
{
    return writeReport(path, QPageSize::A4, [&](QPainter &painter, QPdfWriter &writer, int vw) {
        const QPixmap diagram = fittedPicture(data.diagram, vw, writer.height());
        painter.drawPixmap((vw - diagram.width()) / 2, PictureTop, diagram);
        int y = diagram.height() + TableOffset;

        const QFont font = bodyFont();
        const QStringList parameters = data.parameterTexts();
        PdfTable::drawPdfTable(painter, writer, y, 0, (parameters.size() + 1) / 2, 2, 100, font,
                               parameters, 250, QColor());
        const QStringList results = data.resultTexts();
        PdfTable::drawPdfTable(painter, writer, y, 0, results.size(), 1, 100, font, results, 0,
                               QColor());
    });
}

bool PdfReport::exportThermalPdf(const ThermalReportData &data, const QString &path)
{
    return writeReport(path, QPageSize::A2, [&](QPainter &painter, QPdfWriter &writer, int vw) {
        const QPixmap plan = fittedPicture(data.plan, vw - 400, writer.height());
        painter.drawPixmap((vw - plan.width()) / 2, PictureTop, plan);
        int y = plan.height() + TableOffset;

        const QFont font = bodyFont();
        PdfTable::drawPdfTable(painter, writer, y, 200, 1, 5, 100, font,
                               ThermalReportData::headerTexts(), 0, PdfTable::stripeColor());
        const QStringList cells = data.cameraTexts();
        const int rows = cells.size() / 5 + (cells.size() % 5 ? 1 : 0);
        PdfTable::drawPdfTable(painter, writer, y, 200, rows, 5, 300, font, cells, 0,
                               QColor(255, 255, 255, 200));
    });
}
