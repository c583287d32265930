// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DRAWINGRENDERER_H
#define DRAWINGRENDERER_H

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

namespace Poppler {
class Document;
}

// Turns a site plan handed over as a drawing (a PDF page or an SVG) into a
// picture for the plan, and tells raster pictures from drawings. No widget
// is involved: the caller asks the user for the page, shows progress and
// the messages.
//
// A drawing has a paper size, so it is drawn as large as the site picture
// limits allow: the plan stays sharp when zoomed in, and the paper size
// gives the picture its resolution on paper, from which a printed drawing
// scale ("1:200") becomes metres per pixel.
class DrawingRenderer
{
public:
    enum Kind { Raster, Pdf, Svg };

    // Site pictures are shown at most this large (the same limits as for
    // raster pictures).
    static constexpr int MaxPictureSide = 8192;
    static constexpr qint64 MaxPicturePixels = 64LL * 1000 * 1000;
    // Previews in the page picker fit this square.
    static constexpr int PreviewSide = 120;
    // A drawing drawn within the limits above must be at least this wide
    // and tall to make a plan: a sheet of 1e9 x 500 would be a line of one
    // pixel, and the plan would show nothing.
    static constexpr int MinUsableSide = 64;
    // What a compressed SVG may unpack to; the largest real floor plans are
    // a few megabytes.
    static constexpr int MaxSvgBytes = 64 * 1024 * 1024;

    // Asked now and then during a slow page; true stops the drawing.
    using AbortCheck = std::function<bool()>;

    DrawingRenderer();
    ~DrawingRenderer();
    DrawingRenderer(const DrawingRenderer &) = delete;
    DrawingRenderer &operator=(const DrawingRenderer &) = delete;

    // What the bytes hold. The content decides; the file name's suffix
    // only names what a file that matches nothing claims to be, so a
    // damaged "plan.pdf" is reported as a PDF that cannot be read rather
    // than as a broken picture.
    static Kind kindOf(const QByteArray &data, const QString &fileName = QString());

    // Reads a PDF or SVG drawing (an SVG may be compressed). False, with
    // messageEntry() set, when it cannot be used: empty, not a PDF,
    // encrypted, damaged, no pages, an SVG of no usable shape or one that
    // unpacks to more than MaxSvgBytes. The SVG is read and drawn by
    // librsvg, a full SVG renderer: real floor plans use far more of SVG
    // than a small profile has.
    bool open(const QByteArray &data, Kind kind);
    bool isOpen() const { return m_pageCount > 0; }
    Kind kind() const { return m_kind; }
    const QByteArray &data() const { return m_data; }
    int messageEntry() const { return m_messageEntry; }

    int pageCount() const { return m_pageCount; }
    // Paper size of a page (0-based) in metres; invalid for a page that
    // does not exist or an SVG without a usable size.
    QSizeF pageSizeMetres(int page) const;

    // The largest picture of the given proportions within MaxPictureSide
    // and MaxPicturePixels; empty for an empty or unusable size.
    static QSize largestSize(const QSizeF &proportions);
    // The size page is drawn at for the plan.
    QSize renderSize(int page) const;
    // Whether a picture of that size can make a plan (see MinUsableSide).
    static bool usableSize(const QSize &size);

    struct Picture
    {
        QImage image;              // null on failure or when stopped
        bool stopped = false;      // the abort check asked to stop
        int messageEntry = -1;     // why there is no image
        // Picture pixels per metre of paper; 0 when the paper size is not known.
        double dotsPerMetre = 0.0;
    };

    // Draws page at size (renderSize(page) when size is empty) on white,
    // antialiased.
    Picture render(int page, const QSize &size = QSize(), const AbortCheck &abort = AbortCheck()) const;
    // A small picture of page for the page picker.
    QImage preview(int page, int side = PreviewSide) const;

    // Pixels per metre a raster picture's header stores (PNG pHYs, JPEG
    // JFIF density, BMP header); 0 when it stores none. Qt gives every
    // picture without one 96 dpi, which must not pass for a paper size.
    static double storedDotsPerMetre(const QByteArray &data);

    // Makes site pictures that are drawings (SitePicture::decode, a plan's
    // picture read back) drawn by this renderer. Any number of calls.
    static void installForSitePictures();

private:
    bool fail(int entry);
    Picture renderBands(int page, const QSize &size, double xres, double yres, int bandCount,
                        const AbortCheck &abort) const;
    Picture renderSvg(const QSize &size, const AbortCheck &abort) const;
    bool openSvg(const QByteArray &data);

    struct SvgDocument;

    Kind m_kind = Raster;
    QByteArray m_data;
    int m_pageCount = 0;
    int m_messageEntry = -1;
    std::unique_ptr<Poppler::Document> m_pdf;
    std::unique_ptr<SvgDocument> m_svg;
    QSizeF m_svgMetres;
};

#endif // DRAWINGRENDERER_H
