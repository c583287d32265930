// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SITEPICTURE_H
#define SITEPICTURE_H

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>

// The site picture of a plan as the user loaded it: the file's bytes in
// their own encoding and what it takes to draw the same picture again from
// them (the page of a PDF and the size it was drawn at), so a saved plan
// reopens with the same picture and the same scale.
struct SitePicture
{
    QByteArray data;           // the file as read
    QByteArray format;         // "png", "jpeg", "bmp", "pdf" or "svg"
    QString fileName;          // without folder, for messages
    int page = 0;              // page of a PDF, from 0
    QSize renderSize;          // size a drawing was drawn at; empty for a raster picture
    // Picture pixels per metre of paper, from a drawing's page size or a
    // raster picture's stored resolution; 0 when not known.
    double dotsPerMetre = 0.0;
    QImage image;              // the picture as shown
    // The size it is shown at, known from the file before it is drawn (a
    // plan's picture is drawn after the plan is shown); empty when unknown.
    QSize shownSize;

    bool isDrawing() const { return format == "pdf" || format == "svg"; }
    bool hasPaperSize() const { return dotsPerMetre > 0.0; }

    struct Decoded
    {
        QImage image;           // null when the bytes cannot be drawn
        double dotsPerMetre = 0.0;
        int messageEntry = -1;  // string-table entry of the reason, or of a note
        bool damaged = false;   // only part of the picture could be read
        QString detail;
    };
    // Draws the picture again from data, format, page and renderSize, with
    // no question to the user: what a saved plan needs when it is opened.
    // Any thread may call it. stop, when given, ends it early once it is
    // true; the picture is then null.
    static Decoded decode(const QByteArray &data, const QByteArray &format, int page,
                          const QSize &renderSize, const std::atomic<bool> *stop = nullptr);

    // What draws a drawing (a PDF or an SVG). The program installs it, once,
    // before any picture is decoded; without it (a tool that only lists
    // plans) a drawing is checked by its file's structure alone and is not
    // drawn: decode gives a null picture.
    struct DrawingSupport
    {
        // As decode, for a drawing.
        std::function<Decoded(const QByteArray &data, const QByteArray &format, int page,
                              const QSize &renderSize, const std::atomic<bool> *stop)>
            draw;
        // The drawing's pages; -1 when it does not open.
        std::function<int(const QByteArray &data, const QByteArray &format)> pageCount;
    };
    static void setDrawingSupport(const DrawingSupport &support);
    // The pages of a drawing: -1 when it does not open, NoDrawingSupport
    // when there is nothing installed to open it with.
    static constexpr int NoDrawingSupport = -2;
    static int drawingPages(const QByteArray &data, const QByteArray &format);
    static bool drawsDrawings();
};

Q_DECLARE_METATYPE(SitePicture::Decoded)

#endif // SITEPICTURE_H
