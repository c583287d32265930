// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DRAWINGFIXTURES_H
#define DRAWINGFIXTURES_H

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QStandardPaths>

// Site plan drawings made on the spot: PDFs written with QPdfWriter and
// SVGs of a known size.
namespace DrawingFixtures {

// The colour page n (from 0) is filled with on its left half, so a test
// can tell from the drawn picture which page it got.
inline QColor pageColour(int page)
{
    static const QColor colours[] = { QColor(200, 0, 0), QColor(0, 150, 0), QColor(0, 0, 200),
                                      QColor(200, 150, 0) };
    return colours[page % 4];
}

// A PDF with one page per size (in points, 1/72 inch), exactly those
// sizes, each with its left half filled with pageColour(n) and a frame.
inline QByteArray pdf(const QList<QSizeF> &pagesInPoints)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    auto pageSize = [](const QSizeF &points) {
        return QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
    };
    writer.setPageSize(pageSize(pagesInPoints.value(0, QSizeF(595, 842))));
    QPainter painter(&writer);
    for (int i = 0; i < pagesInPoints.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(pageSize(pagesInPoints.at(i)));
            writer.newPage();
        }
        const QSizeF s = pagesInPoints.at(i);
        painter.fillRect(QRectF(0, 0, s.width() / 2, s.height()), pageColour(i));
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(QRectF(10, 10, s.width() - 20, s.height() - 20));
        painter.drawLine(QPointF(s.width() / 2, 10), QPointF(s.width() / 2, s.height() - 10));
    }
    painter.end();
    buffer.close();
    return bytes;
}

// A PDF whose page tree is empty: a well-formed file with no pages.
inline QByteArray pdfWithoutPages()
{
    QByteArray out = "%PDF-1.4\n";
    QList<int> offsets;
    offsets << out.size();
    out += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    offsets << out.size();
    out += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    const int xref = out.size();
    out += "xref\n0 3\n0000000000 65535 f \n";
    for (int offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// The PDF encrypted with a user password by qpdf; empty when qpdf fails.
inline QByteArray encrypted(const QByteArray &plain, const QString &folder)
{
    const QString in = folder + QStringLiteral("/plain.pdf");
    const QString out = folder + QStringLiteral("/locked.pdf");
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly) || f.write(plain) != plain.size())
        return QByteArray();
    f.close();
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), { QStringLiteral("--encrypt"), QStringLiteral("secret"),
                                         QStringLiteral("owner"), QStringLiteral("256"),
                                         QStringLiteral("--"), in, out });
    if (!qpdf.waitForFinished(30000) || qpdf.exitCode() != 0)
        return QByteArray();
    QFile r(out);
    return r.open(QIODevice::ReadOnly) ? r.readAll() : QByteArray();
}

// An SVG of the given width and height attributes ("297mm", "960", "50%")
// over a 100 x 50 view box, its left half filled red.
inline QByteArray svg(const QString &width, const QString &height)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 100 50\">"
                          "<rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" fill=\"#c80000\"/>"
                          "</svg>\n")
        .arg(width, height)
        .toUtf8();
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace DrawingFixtures

#endif // DRAWINGFIXTURES_H
