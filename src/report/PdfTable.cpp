#include "PdfTable.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace {

void shrink(QFont &font)
{
    font.setPixelSize(qMax(1, font.pixelSize() - 1));
}

} // namespace

PdfTable::Fit PdfTable::fitText(const QFont &start, const QRect &rect, const QString &text,
                                QPaintDevice *device)
{
    Fit fit;
    fit.font = start;
    // A point-sized font has no pixel size to step down from.
    if (fit.font.pixelSize() <= 0)
        fit.font.setPixelSize(QFontInfo(start).pixelSize());

    QFontMetrics metrics(fit.font, device);
    do {
        const int lineHeight = metrics.height();
        if (rect.height() < lineHeight) {
            shrink(fit.font);
        } else {
            const int textWidth = metrics.boundingRect(text).width();
            if (textWidth <= rect.width())
                break;
            const int extraLines = (rect.height() - lineHeight) / (metrics.leading() + lineHeight);
            int lineWidth = textWidth / (extraLines + 1);
            if (extraLines + 1 > 1) {
                fit.wordWrap = true;
                // Wrapping at word boundaries leaves ragged line ends.
                lineWidth = static_cast<int>(lineWidth * 1.2);
            }
            if (lineWidth <= rect.width())
                break;
            shrink(fit.font);
        }
        metrics = QFontMetrics(fit.font, device);
    } while (fit.font.pixelSize() > MinimumPixelSize);
    return fit;
}

void PdfTable::drawFittedText(QPainter &painter, const QRect &rect, int flags, const QString &text)
{
    const Fit fit = fitText(painter.font(), rect, text, painter.device());
    painter.save();
    painter.setFont(fit.font);
    // A text still too long at the smallest size is cut at the cell's edge
    // rather than written over its neighbours.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawText(rect, flags | (fit.wordWrap ? int(Qt::TextWordWrap) : 0), text);
    painter.restore();
}

void PdfTable::drawPdfTable(QPainter &painter, QPagedPaintDevice &writer, int &y, int margin,
                            int rows, int columns, int rowHeight, const QFont &font,
                            const QStringList &texts, int widthShift, const QColor &fill)
{
    if (rows <= 0 || columns <= 0)
        return;

    painter.save();
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

    const int columnWidth = (painter.viewport().width() - 2 * margin) / columns;
    for (int r = 0; r < rows; ++r) {
        if (writer.height() < y + rowHeight) {
            writer.newPage();
            y = 0;
        }
        int x = margin;
        for (int j = 0; j < columns; ++j) {
            const int index = r * columns + j;
            const int width = (j % 2 == 0) ? columnWidth + widthShift : columnWidth - widthShift;
            if (fill.isValid())
                painter.setBrush(fill);
            else if (index % 2 == 0)
                painter.setBrush(stripeColor());
            else
                painter.setBrush(Qt::NoBrush);
            const QRect cell(x, y, width, rowHeight);
            painter.drawRect(cell);
            if (index < texts.size())
                drawFittedText(painter, cell, Qt::AlignHCenter | Qt::AlignVCenter, texts.at(index));
            x += width;
        }
        y += rowHeight;
    }
    painter.restore();
}
