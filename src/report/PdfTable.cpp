// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfTable.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// Needs a font sized in pixels: a point-sized one reports -1 and would drop straight to 1 px,
// which is why fitText converts it first.
void shrink(QFont &font)
{
    font.setPixelSize(qMax(1, font.pixelSize() - 1));
}

} // namespace

// Tries one line, then wrapped lines, at each size before stepping down, so a larger wrapped text
// wins over a smaller single line.
PdfTable::Fit PdfTable::fitText(const QFont &start, const QRect &rect, const QString &text,
                                QPaintDevice *device)
{
    Fit fit;
    fit.font = start;
    fit.text = text;
    // A point-sized font has no pixel size to step down from.
    if (fit.font.pixelSize() <= 0)
        fit.font.setPixelSize(QFontInfo(start).pixelSize());
    // Nothing to measure: the text goes back whole, neither wrapped nor marked as elided.
    if (rect.isEmpty() || text.isEmpty())
        return fit;

    // Measured exactly as drawText lays the text out, so what fits here
    // stays inside the cell with every font, however its glyphs overhang.
    const int oneLine = Qt::AlignCenter | Qt::TextSingleLine;
    const bool multiLine = text.contains(QLatin1Char('\n'));
    const int wrapped = Qt::AlignCenter | Qt::TextWordWrap;
    for (;;) {
        const QFontMetrics metrics(fit.font, device);
        if (metrics.height() <= rect.height()) {
            // Lines the text breaks itself stay lines: one-line fitting
            // would join them with spaces.
            if (!multiLine && rect.contains(metrics.boundingRect(rect, oneLine, text))) {
                fit.wordWrap = false;
                return fit;
            }
            // Wrapping needs room for two lines: in a rect 60 px high, a font 32 px high is not
            // wrapped (64 > 60), one 30 px high may be.
            if (2 * metrics.height() <= rect.height()
                && rect.contains(metrics.boundingRect(rect, wrapped, text))) {
                fit.wordWrap = true;
                return fit;
            }
        }
        // Tested after measuring, so a start font already at or below the minimum still gets one
        // try at its own size and is never enlarged.
        if (fit.font.pixelSize() <= MinimumPixelSize)
            break;
        shrink(fit.font);
    }

    // Still too long at the smallest size: one line, cut with an ellipsis.
    const QFontMetrics metrics(fit.font, device);
    fit.wordWrap = false;
    fit.elided = true;
    fit.text = metrics.elidedText(text, Qt::ElideRight, rect.width(), Qt::TextSingleLine);
    // elidedText works on advances; a glyph's overhang can still cross the
    // border, so drop characters until the ink is inside too.
    const QChar ellipsis(0x2026);
    // If even one line is taller than rect, no cut helps and the text shrinks to nothing.
    while (!fit.text.isEmpty() && !rect.contains(metrics.boundingRect(rect, oneLine, fit.text))) {
        QString kept = fit.text;
        // With an ellipsis at the end, two characters go and one comes back: "abc…" becomes "ab…".
        // Each such pass is one shorter, and a lone "…" becomes empty, so the loop ends.
        kept.chop(kept.endsWith(ellipsis) ? 2 : 1);
        fit.text = kept.isEmpty() ? QString() : kept + ellipsis;
    }
    return fit;
}

void PdfTable::drawFittedText(QPainter &painter, const QRect &rect, int flags, const QString &text)
{
    const Fit fit = fitText(painter.font(), rect, text, painter.device());
    // Keeps the shrunken font and the clip from carrying over to the next cell.
    painter.save();
    painter.setFont(fit.font);
    // Nothing is ever written over the neighbouring cells.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawText(rect, flags | (fit.wordWrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine)),
                     fit.text);
    painter.restore();
}

QRect PdfTable::textArea(const QRect &cell)
{
    // The quarter limit leaves small cells at least half their size for text: a cell 40 wide is
    // padded by 10, not 14.
    const int px = std::min(CellPadding, cell.width() / 4);
    const int py = std::min(CellPadding / 2, cell.height() / 4);
    return cell.adjusted(px, py, -px, -py);
}

void PdfTable::drawRow(QPainter &painter, const QRect &rect, const QVector<int> &widths,
                       const QStringList &texts, const QVector<QColor> &fills)
{
    painter.save();
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    int x = rect.left();
    for (int j = 0; j < widths.size(); ++j) {
        const QRect cell(x, rect.top(), widths.at(j), rect.height());
        // A missing entry gives an invalid colour, so fills may be shorter than widths.
        const QColor fill = j < fills.size() ? fills.at(j) : QColor();
        painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        painter.drawRect(cell);
        if (j < texts.size() && !texts.at(j).isEmpty())
            drawFittedText(painter, textArea(cell), Qt::AlignHCenter | Qt::AlignVCenter, texts.at(j));
        x += widths.at(j);
    }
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

    // The division drops any remainder. widthShift cancels out over each pair of columns; an odd
    // number of columns makes the table widthShift wider.
    const int columnWidth = (painter.viewport().width() - 2 * margin) / columns;
    for (int r = 0; r < rows; ++r) {
        // Checked before the row is drawn, so rows are never split; one ending exactly at the
        // page's bottom still fits.
        if (writer.height() < y + rowHeight) {
            writer.newPage();
            y = 0;
        }
        int x = margin;
        for (int j = 0; j < columns; ++j) {
            // Stripes follow this running index: with 4 columns they form vertical bands, with 3 a
            // checkerboard.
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
                drawFittedText(painter, textArea(cell), Qt::AlignHCenter | Qt::AlignVCenter, texts.at(index));
            x += width;
        }
        y += rowHeight;
    }
    painter.restore();
}
