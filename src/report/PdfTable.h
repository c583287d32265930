// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PDFTABLE_H
#define PDFTABLE_H

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <QVector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// The grid and cell text drawing shared by both PDF reports. Coordinates are
// device pixels of the page.
class PdfTable
{
public:
    // Fill of the cells of a table drawn without a fill colour of its own:
    // every other cell, starting with the first.
    static QColor stripeColor() { return QColor(54, 205, 225, 200); }

    // Draws rows x columns cells from y down, text k going into cell k
    // (row by row; cells past the list stay empty). Columns share the
    // viewport width less margin on each side; even columns are widthShift
    // wider and odd ones widthShift narrower. A row that would run past the
    // page's bottom starts a new page at y = 0. On return y lies below the
    // last row, so the next table continues there. An invalid fill stripes
    // the cells with stripeColor().
    static void drawPdfTable(QPainter &painter, QPagedPaintDevice &writer, int &y, int margin,
                             int rows, int columns, int rowHeight, const QFont &font,
                             const QStringList &texts, int widthShift, const QColor &fill);

    // Draws text into rect with the given alignment flags, shrinking the
    // painter's font a pixel at a time (not below 9 px) until it fits, and
    // wrapping at word boundaries when the cell is tall enough for several
    // lines; a text too long even then is cut with an ellipsis. Nothing is
    // drawn outside rect.
    static void drawFittedText(QPainter &painter, const QRect &rect, int flags, const QString &text);

    struct Fit
    {
        QFont font;
        bool wordWrap = false;
        // The text to draw: the whole text, or cut with an ellipsis when it
        // does not fit even at the smallest size.
        QString text;
        bool elided = false;
    };
    // The font, wrapping and text drawFittedText settles on, measured for
    // device (the screen when null).
    static Fit fitText(const QFont &start, const QRect &rect, const QString &text,
                       QPaintDevice *device = nullptr);

    static constexpr int MinimumPixelSize = 9;

    // Room kept between a cell's border and its text, in device pixels
    // (about a millimetre at the reports' resolution).
    static constexpr int CellPadding = 14;
    static QRect textArea(const QRect &cell);

    // One table row from rect's left edge: cells of the given widths, each
    // with its fill (invalid: none), a black border and its text fitted
    // into the padded cell, centred. Texts past the widths are ignored.
    static void drawRow(QPainter &painter, const QRect &rect, const QVector<int> &widths,
                        const QStringList &texts, const QVector<QColor> &fills);
};

#endif // PDFTABLE_H
