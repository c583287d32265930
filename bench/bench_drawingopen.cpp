// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingRenderer.h"
#include "LanguageTable.h"
#include "ThermalGraphicsView.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

// Opening a site plan handed over as a one-page A1 PDF: the file read, the
// page drawn at the picture limit (5786 x 8192 px, 47 megapixels) and put
// under the plan. The whole open has to stay within 2 s.
class bench_DrawingOpen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void renderA1Page();
    void openA1PlanInTheView();
    void renderA1Svg();
    void renderHatchedSvg();
    void stopHatchedSvg();

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_bytes;
};

void bench_DrawingOpen::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_BIN_DIR "/language/ENU.xml"));
    QVERIFY(m_dir.isValid());

    // A floor plan as an architect's office exports it: walls, a grid of
    // rooms with door swings, dimension lines and room labels, at 1:200.
    QBuffer buffer(&m_bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A1));
    // At 72 dots per inch one painter unit is one point, so the page is about 1684 x 2384 units.
    // The last room ends at 1594 x 2294, inside the frame. Set this before the page size is read
    // below.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const QRectF page(0, 0, writer.width(), writer.height());
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(page.adjusted(40, 40, -40, -40));
    QFont font;
    font.setPixelSize(9);
    painter.setFont(font);
    for (int row = 0; row < 30; ++row) {
        for (int col = 0; col < 20; ++col) {
            const QRectF room(80 + col * 76, 80 + row * 74, 70, 68);
            painter.setPen(QPen(Qt::black, 1.5));
            painter.drawRect(room);
            painter.setPen(QPen(Qt::darkGray, 0.5));
            painter.drawArc(QRectF(room.left(), room.bottom() - 20, 40, 40), 0, 90 * 16);
            // Rows are 74 apart and rooms 68 high, so this line runs midway through the gap of 6.
            painter.drawLine(room.bottomLeft() + QPointF(0, 3), room.bottomRight() + QPointF(0, 3));
            // Row 5, column 7 reads "R 5.7" with 12 + 35 % 30 = 17 m².
            painter.drawText(room.adjusted(4, 4, -4, -4), Qt::AlignCenter,
                             QStringLiteral("R %1.%2\n%3 m²").arg(row).arg(col).arg(12 + (row * col) % 30));
        }
    }
    // Ending the painter completes the PDF; the bytes must not be used before that.
    painter.end();
    buffer.close();
    m_path = m_dir.filePath(QStringLiteral("a1-plan.pdf"));
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(m_bytes);
    qInfo("A1 plan: %lld bytes", qint64(m_bytes.size()));
}

void bench_DrawingOpen::renderA1Page()
{
    DrawingRenderer drawing;
    QVERIFY(drawing.open(m_bytes, DrawingRenderer::Pdf));
    QCOMPARE(drawing.renderSize(0), QSize(5786, 8192));
    QBENCHMARK {
        const DrawingRenderer::Picture picture = drawing.render(0);
        QCOMPARE(picture.image.size(), QSize(5786, 8192));
    }
}

void bench_DrawingOpen::openA1PlanInTheView()
{
    ThermalGraphicsView view;
    view.resize(1600, 900);
    view.show();
    // Waiting for the window here keeps its first showing out of the measured time.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The slowest pass is held against the limit, since a mean could hide one slow open.
    qint64 worst = 0;
    QBENCHMARK {
        QElapsedTimer clock;
        clock.start();
        QVERIFY(view.loadBackground(m_path));
        worst = std::max(worst, clock.elapsed());
    }
    QCOMPARE(view.backgroundItem()->pixmap().size(), QSize(5786, 8192));
    qInfo("worst open: %lld ms (limit 2000 ms)", worst);
    QVERIFY2(worst <= 2000, qPrintable(QStringLiteral("%1 ms").arg(worst)));
}

namespace {

// The floor of the A1 plan as an SVG a drawing program writes: rooms
// hatched through a pattern clipped to each room, room numbers in lines of
// text.
QByteArray patternHatchedSvg()
{
    QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"594mm\" height=\"841mm\" "
                   "viewBox=\"0 0 1684 2384\"><defs><pattern id=\"hatch\" width=\"6\" height=\"6\" "
                   "patternUnits=\"userSpaceOnUse\"><path d=\"M0,6 L6,0\" stroke=\"#888\" "
                   "stroke-width=\"0.5\"/></pattern></defs>");
    for (int row = 0; row < 30; ++row) {
        for (int col = 0; col < 20; ++col) {
            const double x = 80 + col * 76, y = 80 + row * 74;
            svg += QStringLiteral("<clipPath id=\"r%1_%2\"><rect x=\"%3\" y=\"%4\" width=\"70\" "
                                  "height=\"68\"/></clipPath>"
                                  "<rect x=\"%3\" y=\"%4\" width=\"70\" height=\"68\" fill=\"none\" "
                                  "stroke=\"black\" stroke-width=\"1.5\"/>"
                                  "<rect x=\"%5\" y=\"%6\" width=\"140\" height=\"136\" fill=\"url(#hatch)\" "
                                  "clip-path=\"url(#r%1_%2)\"/>"
                                  "<text font-size=\"9\"><tspan x=\"%7\" y=\"%8\">R %1.%2</tspan>"
                                  "<tspan x=\"%7\" y=\"%9\">%10 m²</tspan></text>")
                       .arg(row).arg(col).arg(x).arg(y).arg(x - 35).arg(y - 34).arg(x + 20).arg(y + 30)
                       .arg(y + 42).arg(12 + (row * col) % 30)
                       .toUtf8();
        }
    }
    svg += "</svg>";
    return svg;
}

} // namespace

// The same floor as an SVG a drawing program writes: rooms hatched through
// a pattern clipped to each room, room numbers in lines of text, drawn by
// librsvg at the picture limit.
void bench_DrawingOpen::renderA1Svg()
{
    const QByteArray svg = patternHatchedSvg();
    DrawingRenderer drawing;
    QVERIFY(drawing.open(svg, DrawingRenderer::Svg));
    QCOMPARE(drawing.renderSize(0), QSize(5786, 8192));
    for (const QSize size : {QSize(1446, 2048), QSize(2893, 4096)}) {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(drawing.render(0, size).image.size(), size);
        qInfo("%d x %d: %lld ms", size.width(), size.height(), clock.elapsed());
    }
    QBENCHMARK {
        const DrawingRenderer::Picture picture = drawing.render(0);
        QCOMPARE(picture.image.size(), QSize(5786, 8192));
    }
}

namespace {

// An A1 floor as a drawing program exports its hatching: every room filled
// with hatch strokes of its own, one stroke a line (a cross-hatch, 1.5 pt
// apart both ways, about 100,000 strokes in all), not a pattern.
QByteArray hatchedSvg()
{
    QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"594mm\" height=\"841mm\" "
                   "viewBox=\"0 0 1684 2384\">");
    for (int row = 0; row < 30; ++row) {
        for (int col = 0; col < 20; ++col) {
            const double x = 80 + col * 76, y = 80 + row * 74, w = 70, h = 68;
            svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"none\" "
                                  "stroke=\"black\" stroke-width=\"1.5\"/>")
                       .arg(x).arg(y).arg(w).arg(h).toUtf8();
            // Strokes of slope +1 and -1 across the room, ends on its sides.
            for (int dir = 0; dir < 2; ++dir) {
                QByteArray d;
                for (double t = 1.5; t < w + h; t += 1.5) {
                    const double x0 = x + std::max(0.0, t - h), y0 = y + std::min(t, h);
                    const double x1 = x + std::min(t, w), y1 = y + std::max(0.0, t - w);
                    const double ya = dir ? y0 : 2 * y + h - y0, yb = dir ? y1 : 2 * y + h - y1;
                    d += QStringLiteral("M%1 %2L%3 %4").arg(x0, 0, 'f', 2).arg(ya, 0, 'f', 2).arg(x1, 0, 'f', 2)
                             .arg(yb, 0, 'f', 2).toUtf8();
                }
                svg += "<path fill=\"none\" stroke=\"#777\" stroke-width=\"0.3\" d=\"" + d + "\"/>";
            }
        }
    }
    svg += "</svg>";
    return svg;
}

} // namespace

// The hatched floor drawn at the picture limit, and at the sizes a preview
// or a plan of a lesser limit would ask for.
void bench_DrawingOpen::renderHatchedSvg()
{
    const QByteArray svg = hatchedSvg();
    qInfo("hatched A1 floor: %lld bytes", qint64(svg.size()));
    DrawingRenderer drawing;
    QVERIFY(drawing.open(svg, DrawingRenderer::Svg));
    for (const QSize size : {QSize(1446, 2048), QSize(2893, 4096), QSize(5786, 8192)}) {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(drawing.render(0, size).image.size(), size);
        qInfo("hatched %d x %d: %lld ms", size.width(), size.height(), clock.elapsed());
    }
}

// The user stops the pattern-hatched floor part way: how long after the request
// the drawing gives up (the progress box's Cancel waits that long).
void bench_DrawingOpen::stopHatchedSvg()
{
    DrawingRenderer drawing;
    QVERIFY(drawing.open(patternHatchedSvg(), DrawingRenderer::Svg));
    QVector<qint64> waits;
    for (const int after : {300, 1200, 2500}) {
        QElapsedTimer clock;
        clock.start();
        qint64 askedAt = -1;
        const DrawingRenderer::Picture picture = drawing.render(0, QSize(), [&]() {
            if (askedAt < 0 && clock.elapsed() >= after)
                askedAt = clock.elapsed();
            return askedAt >= 0;
        });
        QVERIFY(picture.stopped);
        QVERIFY(picture.image.isNull());
        waits << clock.elapsed() - askedAt;
    }
    qInfo("hatched floor stopped after 300, 1200 and 2500 ms: gave up %lld, %lld and %lld ms after the request",
          waits[0], waits[1], waits[2]);
}

QTEST_MAIN(bench_DrawingOpen)
#include "bench_drawingopen.moc"
