// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingRenderer.h"

#include "DrawingTexts.h"
#include "PictureHeader.h"
#include "SitePicture.h"

#include <QPainter>
#include <QVariant>
#include <QVector>
#include <QtEndian>

#include <cairo.h>
// GLib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <librsvg/rsvg.h>
#pragma pop_macro("signals")
#include <poppler-qt5.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr double MetresPerInch = 0.0254;
constexpr double PointsPerInch = 72.0;

// A page this large is drawn in horizontal bands at the same time, each by
// its own copy of the document on a thread of its own; a plan at the
// picture limit takes a fraction of the time it would take in one piece.
constexpr qint64 BandedPixels = 4LL * 1000 * 1000;
constexpr int MaxBands = 4;
// An SVG up to this size is drawn by several threads, each with a copy.
constexpr int ParallelSvgBytes = 8 * 1024 * 1024;
constexpr int MaxSvgThreads = 8;
// The pixels of one band of an SVG (see renderSvg()): small enough that
// the threads share a page whose costly part lies in a few rows, large
// enough that the share of a band that does not shrink with it (the rest of
// the page passed over) stays a small part of the whole.
constexpr qint64 SvgBandPixels = 512 * 1024;
constexpr int MaxSvgBands = 200;
// How often the calling thread asks the abort check while the bands draw.
constexpr std::chrono::milliseconds AbortPoll(40);

// Poppler reports every oddity of a file on stderr; the user gets one
// message from the program instead.
void quietPoppler(const QString &, const QVariant &) {}

// Accepts "<svg" within the first 4096 bytes, provided the text starts with '<'. Compressed SVG
// data does not start so and is left to the suffix test in kindOf().
bool startsWithSvg(const QByteArray &head)
{
    // An SVG is XML: a byte order mark, white space, an XML declaration,
    // comments or a doctype may come before the root element.
    QByteArray text = head.left(4096);
    // trimmed() does not take the byte order mark for white space, so it has to go first.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    text = text.trimmed();
    if (!text.startsWith('<'))
        return false;
    return text.contains("<svg");
}

// A length of the root element in metres. CSS pixels are 1/96 inch;
// percentages and font-relative units have no size on paper.
double svgLengthMetres(const RsvgLength &length)
{
    double factor = 0.0;
    switch (length.unit) {
    case RSVG_UNIT_PX: factor = MetresPerInch / 96.0; break;
    case RSVG_UNIT_IN: factor = MetresPerInch; break;
    case RSVG_UNIT_CM: factor = 0.01; break;
    case RSVG_UNIT_MM: factor = 0.001; break;
    case RSVG_UNIT_PT: factor = MetresPerInch / 72.0; break;
    case RSVG_UNIT_PC: factor = MetresPerInch / 6.0; break;
    default: return 0.0;
    }
    const double metres = length.length * factor;
    return std::isfinite(metres) && metres > 0.0 ? metres : 0.0;
}

// Unpacks a compressed SVG, stopping past limit bytes: a file of a megabyte
// can unpack to gigabytes. Empty on damage; *tooLarge tells the limit.
QByteArray gunzip(const QByteArray &packed, int limit, bool *tooLarge)
{
    *tooLarge = false;
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return QByteArray();
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    QByteArray out;
    int status = Z_OK;
    while (status == Z_OK) {
        if (out.size() >= limit) {
            *tooLarge = true;
            break;
        }
        const int chunk = std::min(1 << 20, limit + 1 - out.size());
        const int before = out.size();
        out.resize(before + chunk);
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        stream.avail_out = uInt(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(before + chunk - int(stream.avail_out));
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    if (*tooLarge || out.size() > limit) {
        *tooLarge = true;
        return QByteArray();
    }
    return status == Z_STREAM_END ? out : QByteArray();
}

struct HandleDeleter
{
    void operator()(RsvgHandle *handle) const { g_object_unref(handle); }
};
using SvgHandle = std::unique_ptr<RsvgHandle, HandleDeleter>;

// librsvg reads the document without a base location, so it never loads
// anything the file points to (other files, addresses on the network); its
// own limits on elements and references hold. cancel, when given, stops
// the reading part way (null handle).
SvgHandle readSvg(const QByteArray &xml, GCancellable *cancel = nullptr)
{
    GInputStream *stream = g_memory_input_stream_new_from_data(xml.constData(), xml.size(), nullptr);
    GError *error = nullptr;
    RsvgHandle *handle = rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, cancel, &error);
    g_object_unref(stream);
    if (error)
        g_error_free(error);
    if (handle)
        rsvg_handle_set_dpi(handle, 96.0);
    return SvgHandle(handle);
}

// What a band of an SVG looks at while it is drawn (see renderSvg()).
struct BandStop
{
    std::atomic<bool> *stop;
    // The abort check, on the thread that may ask it; null elsewhere.
    const std::function<bool()> *abort;
    std::chrono::steady_clock::time_point nextAsk;
};

// Called by cairo after each thing drawn on a band's surface.
void closeBandIfStopped(cairo_surface_t *, cairo_surface_t *target, void *data)
{
    auto *watch = static_cast<BandStop *>(data);
    if (!watch->stop->load() && watch->abort && *watch->abort) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= watch->nextAsk) {
            watch->nextAsk = now + AbortPoll;
            if ((*watch->abort)())
                watch->stop->store(true);
        }
    }
    // Every later operation on a closed surface fails at once.
    if (watch->stop->load())
        cairo_surface_finish(target);
}

// Poppler calls this on a band's thread while it draws. The closure carries the address of the
// stop flag as an integer, so the flag must outlive the drawing.
bool stopRequested(const QVariant &closure)
{
    const auto *stop = reinterpret_cast<const std::atomic<bool> *>(closure.value<quintptr>());
    return stop && stop->load();
}

// Used for the main document and for each band's copy, so the bands match one another where they
// meet.
void setRenderHints(Poppler::Document &document)
{
    document.setRenderHint(Poppler::Document::Antialiasing);
    document.setRenderHint(Poppler::Document::TextAntialiasing);
    document.setPaperColor(Qt::white);
}

// Poppler's drawing state creates a colour profile shared by the whole
// process the first time any page is drawn, without a lock: two pages first
// drawn at once (the bands of one picture, or a preview beside a picture)
// can both create it, and one frees what the other still holds. A blank page
// of one point is drawn once, on the first caller's thread, before any other
// drawing starts.
QByteArray blankPdf()
{
    QByteArray pdf("%PDF-1.4\n");
    QVector<int> offsets;
    const QByteArray objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] >>",
    };
    int number = 1;
    for (const QByteArray &object : objects) {
        offsets << pdf.size();
        pdf += QByteArray::number(number++) + " 0 obj\n" + object + "\nendobj\n";
    }
    const int xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

void preparePdfDrawing()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::unique_ptr<Poppler::Document> document(Poppler::Document::loadFromData(blankPdf()));
        if (!document)
            return;
        std::unique_ptr<Poppler::Page> page(document->page(0));
        if (page)
            page->renderToImage(72, 72, 0, 0, 1, 1);
    });
}

// The counterpart of stopRequested() for a page drawn in one piece: it runs the caller's check
// itself, on the thread that called render().
bool abortRequested(const QVariant &closure)
{
    const auto *check = reinterpret_cast<const DrawingRenderer::AbortCheck *>(closure.value<quintptr>());
    return check && *check && (*check)();
}

} // namespace

// The SVG as librsvg read it, and the proportions it is drawn in.
struct DrawingRenderer::SvgDocument
{
    QByteArray xml;
    SvgHandle handle;
    QSizeF proportions;
};

DrawingRenderer::DrawingRenderer() = default;
DrawingRenderer::~DrawingRenderer() = default;

DrawingRenderer::Kind DrawingRenderer::kindOf(const QByteArray &data, const QString &fileName)
{
    // The PDF header may follow some junk; readers accept it within the
    // first kilobyte.
    if (data.left(1024).contains("%PDF-"))
        return Pdf;
    if (startsWithSvg(data))
        return Svg;
    // The one compressed kind of file a plan may be: an SVG.
    if (data.startsWith("\x1f\x8b"))
        return Svg;
    // A picture with a misleading suffix is still a picture.
    static const char *const pictureMagic[] = { "\x89PNG", "\xFF\xD8\xFF", "BM", "GIF8" };
    for (const char *magic : pictureMagic) {
        if (data.startsWith(magic))
            return Raster;
    }
    const QString name = fileName.toLower();
    if (name.endsWith(QLatin1String(".pdf")))
        return Pdf;
    if (name.endsWith(QLatin1String(".svg")) || name.endsWith(QLatin1String(".svgz")))
        return Svg;
    return Raster;
}

// Drops a half-opened drawing so that isOpen() is false, and returns false so that open() can end
// with "return fail(...)". m_kind and m_data stay as open() set them.
bool DrawingRenderer::fail(int entry)
{
    m_pdf.reset();
    m_svg.reset();
    m_pageCount = 0;
    m_messageEntry = entry;
    return false;
}

bool DrawingRenderer::open(const QByteArray &data, Kind kind)
{
    m_kind = kind;
    m_data = data;
    m_pageCount = 0;
    m_messageEntry = -1;
    m_pdf.reset();
    m_svg.reset();
    m_svgMetres = QSizeF();

    if (data.isEmpty())
        return fail(DrawingTexts::FileEmpty);

    if (kind == Svg)
        return openSvg(data);
    if (kind != Pdf)
        return fail(DrawingTexts::NotPdf);

    if (!data.left(1024).contains("%PDF-"))
        return fail(DrawingTexts::NotPdf);
    // A file cut short loses its end-of-file mark. Poppler would rebuild
    // what it can from the pieces and show a half-empty page as if it were
    // the plan; the user is better told that the file is incomplete.
    if (!data.right(1024).contains("%%EOF"))
        return fail(DrawingTexts::PdfDamaged);

    static const bool quiet = (Poppler::setDebugErrorFunction(quietPoppler, QVariant()), true);
    Q_UNUSED(quiet)
    m_pdf.reset(Poppler::Document::loadFromData(data));
    if (!m_pdf)
        return fail(DrawingTexts::PdfDamaged);
    if (m_pdf->isLocked())
        return fail(DrawingTexts::PdfLocked);
    const int pages = m_pdf->numPages();
    if (pages <= 0)
        return fail(DrawingTexts::PdfNoPages);
    setRenderHints(*m_pdf);
    m_pageCount = pages;
    return true;
}

bool DrawingRenderer::openSvg(const QByteArray &data)
{
    auto svg = std::make_unique<SvgDocument>();
    if (data.startsWith("\x1f\x8b")) {
        bool tooLarge = false;
        svg->xml = gunzip(data, MaxSvgBytes, &tooLarge);
        if (tooLarge)
            return fail(DrawingTexts::SvgTooLarge);
    } else {
        svg->xml = data;
    }
    if (svg->xml.isEmpty() || svg->xml.startsWith("\x1f\x8b"))
        return fail(DrawingTexts::SvgUnreadable);
    svg->handle = readSvg(svg->xml);
    if (!svg->handle)
        return fail(DrawingTexts::SvgUnreadable);

    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(svg->handle.get(), &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    const double w = hasWidth ? svgLengthMetres(width) : 0.0;
    const double h = hasHeight ? svgLengthMetres(height) : 0.0;
    if (w > 0.0 && h > 0.0) {
        m_svgMetres = QSizeF(w, h);
        svg->proportions = m_svgMetres;
    } else if (hasViewBox && viewBox.width > 0.0 && viewBox.height > 0.0) {
        svg->proportions = QSizeF(viewBox.width, viewBox.height);
    } else {
        // No size of its own: the extent of what it draws.
        RsvgRectangle viewport{0.0, 0.0, 1000.0, 1000.0};
        RsvgRectangle ink{}, logical{};
        GError *error = nullptr;
        if (rsvg_handle_get_geometry_for_layer(svg->handle.get(), nullptr, &viewport, &ink, &logical, &error))
            svg->proportions = QSizeF(ink.x + ink.width, ink.y + ink.height);
        if (error)
            g_error_free(error);
    }
    m_svg = std::move(svg);
    const QSize size = renderSize(0);
    if (size.isEmpty())
        return fail(DrawingTexts::SvgUnreadable);
    if (!usableSize(size))
        return fail(DrawingTexts::ShapeUnusable);
    m_pageCount = 1;
    return true;
}

bool DrawingRenderer::usableSize(const QSize &size)
{
    return size.width() >= MinUsableSide && size.height() >= MinUsableSide;
}

QSizeF DrawingRenderer::pageSizeMetres(int page) const
{
    if (page < 0 || page >= m_pageCount)
        return QSizeF();
    if (m_svg)
        return m_svgMetres;
    if (!m_pdf)
        return QSizeF();
    std::unique_ptr<Poppler::Page> p(m_pdf->page(page));
    if (!p)
        return QSizeF();
    const QSizeF points = p->pageSizeF();
    // Written as a negation so that NaN is refused too.
    if (!(points.width() > 0.0) || !(points.height() > 0.0))
        return QSizeF();
    // Poppler gives points of 1/72 inch: 720 points are 10 inches, or 0.254 m.
    return points * (MetresPerInch / PointsPerInch);
}

QSize DrawingRenderer::largestSize(const QSizeF &proportions)
{
    const double w = proportions.width();
    const double h = proportions.height();
    if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h))
        return QSize();
    // The smaller of two factors wins, one for the longer side and one for the pixel count. A 2 x
    // 1 page becomes 8192 x 4096, limited by its side; a square page becomes 8000 x 8000, limited
    // by its pixels. Rounding down keeps both limits.
    double k = MaxPictureSide / std::max(w, h);
    k = std::min(k, std::sqrt(double(MaxPicturePixels) / (w * h)));
    // A sliver of a page still gets one pixel across.
    return QSize(std::max(1, int(std::floor(w * k))), std::max(1, int(std::floor(h * k))));
}

QSize DrawingRenderer::renderSize(int page) const
{
    if (m_svg)
        return largestSize(m_svg->proportions);
    return largestSize(pageSizeMetres(page));
}

DrawingRenderer::Picture DrawingRenderer::render(int page, const QSize &wanted, const AbortCheck &abort) const
{
    Picture picture;
    if (page < 0 || page >= m_pageCount) {
        picture.messageEntry = DrawingTexts::PageNotDrawn;
        return picture;
    }
    if (!m_svg && !usableSize(renderSize(page))) {
        picture.messageEntry = DrawingTexts::ShapeUnusable;
        return picture;
    }
    QSize size = wanted.isEmpty() ? renderSize(page) : wanted;
    // A size from elsewhere (a saved plan) is held to the same limits.
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide
        || qint64(size.width()) * size.height() > MaxPicturePixels)
        size = largestSize(QSizeF(size));
    if (size.isEmpty()) {
        picture.messageEntry = m_svg ? DrawingTexts::SvgUnreadable : DrawingTexts::PageNotDrawn;
        return picture;
    }
    const QSizeF paper = pageSizeMetres(page);
    if (paper.isValid() && paper.width() > 0.0)
        picture.dotsPerMetre = size.width() / paper.width();

    if (m_svg) {
        const Picture drawn = renderSvg(size, abort);
        picture.image = drawn.image;
        picture.stopped = drawn.stopped;
        picture.messageEntry = drawn.messageEntry;
        return picture;
    }

    std::unique_ptr<Poppler::Page> p(m_pdf ? m_pdf->page(page) : nullptr);
    if (!p) {
        picture.messageEntry = DrawingTexts::PageNotDrawn;
        return picture;
    }
    preparePdfDrawing();
    const QSizeF points = p->pageSizeF();
    const double xres = size.width() * PointsPerInch / points.width();
    const double yres = size.height() * PointsPerInch / points.height();
    const int bands = std::min(MaxBands, std::max(1, int(std::thread::hardware_concurrency())));
    if (qint64(size.width()) * size.height() >= BandedPixels && bands > 1)
        return renderBands(page, size, xres, yres, bands, abort);

    bool stopped = false;
    const AbortCheck check = [&]() {
        if (!stopped && abort && abort())
            stopped = true;
        return stopped;
    };
    const QImage image = p->renderToImage(xres, yres, 0, 0, size.width(), size.height(),
                                          Poppler::Page::Rotate0, nullptr, nullptr, abortRequested,
                                          QVariant::fromValue(quintptr(&check)));
    if (stopped) {
        picture.stopped = true;
        return picture;
    }
    if (image.isNull() || image.size() != size) {
        picture.messageEntry = DrawingTexts::PageNotDrawn;
        return picture;
    }
    picture.image = image;
    return picture;
}

// Loads a document per band, starts the threads, polls the abort check while they draw and joins
// them before looking at the result.
DrawingRenderer::Picture DrawingRenderer::renderBands(int page, const QSize &size, double xres, double yres,
                                                      int bandCount, const AbortCheck &abort) const
{
    Picture picture;
    const QSizeF paper = pageSizeMetres(page);
    if (paper.isValid() && paper.width() > 0.0)
        picture.dotsPerMetre = size.width() / paper.width();

    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        picture.messageEntry = DrawingTexts::PageNotDrawn;
        return picture;
    }
    // Taken once, before the threads start: bits() may detach the image, which must not happen
    // while others write to it.
    uchar *const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();

    // Poppler's documents are made and destroyed on this thread only; a
    // band's thread draws with its own.
    struct Band
    {
        std::unique_ptr<Poppler::Document> document;
        // Declared after document, so it is destroyed before the document it came from.
        std::unique_ptr<Poppler::Page> page;
        int top = 0;
        int height = 0;
        bool drawn = false;
    };
    std::vector<Band> bands(static_cast<size_t>(bandCount));
    // All documents are ready before the first thread starts, so the early returns here leave no
    // thread behind.
    for (int i = 0; i < bandCount; ++i) {
        Band &band = bands[size_t(i)];
        band.document.reset(Poppler::Document::loadFromData(m_data));
        if (!band.document || band.document->isLocked()) {
            picture.messageEntry = DrawingTexts::PageNotDrawn;
            return picture;
        }
        setRenderHints(*band.document);
        band.page.reset(band.document->page(page));
        if (!band.page) {
            picture.messageEntry = DrawingTexts::PageNotDrawn;
            return picture;
        }
        // Multiplying before dividing leaves no gap or overlap: 1001 rows in 4 bands start at 0,
        // 250, 500 and 750, and the last band has 251.
        band.top = size.height() * i / bandCount;
        band.height = size.height() * (i + 1) / bandCount - band.top;
    }

    std::atomic<bool> stop(false);
    std::mutex mutex;
    std::condition_variable finished;
    int running = bandCount;
    std::vector<std::thread> threads;
    threads.reserve(size_t(bandCount));
    for (Band &band : bands) {
        // bandPtr is copied because the loop variable moves on to the next band. The rest is
        // captured by reference and stays alive until the join.
        threads.emplace_back([&, bandPtr = &band]() {
            Band &b = *bandPtr;
            QImage part = b.page->renderToImage(xres, yres, 0, b.top, size.width(), b.height,
                                                Poppler::Page::Rotate0, nullptr, nullptr, stopRequested,
                                                QVariant::fromValue(quintptr(&stop)));
            // A stopped drawing may be incomplete and is not copied; a part of the wrong size
            // counts as a failure.
            if (!stop.load() && part.size() == QSize(size.width(), b.height)) {
                // The copy below relies on 4 bytes per pixel. It goes row by row because the two
                // images need not have the same line length in bytes.
                if (part.format() != QImage::Format_RGB32)
                    part = part.convertToFormat(QImage::Format_RGB32);
                // Each band owns its rows of the picture.
                for (int y = 0; y < b.height; ++y)
                    std::memcpy(bits + qsizetype(b.top + y) * bytesPerLine, part.constScanLine(y),
                                size_t(size.width()) * 4);
                b.drawn = true;
            }
            // running is changed under the mutex, so the waiting thread cannot miss the last band.
            std::lock_guard<std::mutex> lock(mutex);
            --running;
            finished.notify_all();
        });
    }
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex);
        if (finished.wait_for(lock, AbortPoll, [&]() { return running == 0; }))
            break;
        // The caller's check may take its time, so the lock is released for it; otherwise finished
        // bands would wait.
        lock.unlock();
        if (!stop.load() && abort && abort())
            stop.store(true);
    }
    // running at 0 means that the drawing is over, not that the threads have ended. The join must
    // come before drawn is read and the locals go.
    for (std::thread &thread : threads)
        thread.join();
    const bool whole = std::all_of(bands.begin(), bands.end(), [](const Band &band) { return band.drawn; });
    bands.clear();

    // Tested before whole, since a stop leaves bands undrawn without this being an error. A stop
    // that arrives as the last band finishes still discards the picture.
    if (stop.load()) {
        picture.stopped = true;
        return picture;
    }
    if (!whole) {
        picture.messageEntry = DrawingTexts::PageNotDrawn;
        return picture;
    }
    picture.image = image;
    return picture;
}

// Drawn in horizontal bands, each by whichever thread is free. librsvg has
// no way to be stopped, so each band's surface is watched and closed once a
// stop is asked: the drawing then fails at its next operation, within a
// fraction of a second even on a page with a costly hatch in every room.
// Every band draws the whole document clipped to its rows. A drawing of
// moderate size is drawn by several threads at once, each with its own
// copy of the document read from the same text; a very large one by one,
// so that no more than one copy of it is ever held.
DrawingRenderer::Picture DrawingRenderer::renderSvg(const QSize &size, const AbortCheck &abort) const
{
    Picture picture;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        picture.messageEntry = DrawingTexts::PageNotDrawn;
        return picture;
    }
    image.fill(Qt::white);
    const qint64 pixels = qint64(size.width()) * size.height();

    uchar *const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();

    std::atomic<bool> stop(false);
    std::atomic<bool> failed(false);

    // Draws rows [top, top + height) with the given copy of the document;
    // false on failure or when stopped. The band is drawn through an
    // observer that looks at the stop after each thing drawn (and, on the
    // thread that may, asks the abort check now and then): once asked to
    // stop, it closes the band's surface, and librsvg gives up at its next
    // drawing operation instead of at the end of the band.
    auto drawRows = [&](RsvgHandle *handle, int top, int height, bool askAbort) {
        cairo_surface_t *surface = cairo_image_surface_create_for_data(bits + qsizetype(top) * bytesPerLine,
                                                                       CAIRO_FORMAT_ARGB32, size.width(), height,
                                                                       int(bytesPerLine));
        cairo_surface_t *observer = cairo_surface_create_observer(surface, CAIRO_SURFACE_OBSERVER_NORMAL);
        BandStop watch{&stop, askAbort ? &abort : nullptr, std::chrono::steady_clock::now() + AbortPoll};
        for (auto add : {cairo_surface_observer_add_paint_callback, cairo_surface_observer_add_mask_callback,
                         cairo_surface_observer_add_fill_callback, cairo_surface_observer_add_stroke_callback,
                         cairo_surface_observer_add_glyphs_callback})
            add(observer, closeBandIfStopped, &watch);
        cairo_t *cr = cairo_create(observer);
        cairo_translate(cr, 0.0, -top);
        const RsvgRectangle viewport{0.0, 0.0, double(size.width()), double(size.height())};
        GError *error = nullptr;
        const gboolean drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
        const bool ok = drawn && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        if (error)
            g_error_free(error);
        cairo_destroy(cr);
        cairo_surface_destroy(observer);
        cairo_surface_destroy(surface);
        return ok && !stop;
    };

    // The bands, handed out one at a time to whichever thread is free.
    const int bandCount = int(std::clamp<qint64>((pixels + SvgBandPixels - 1) / SvgBandPixels, 1, MaxSvgBands));
    const int threadCount = m_svg->xml.size() <= ParallelSvgBytes
        ? std::min({MaxSvgThreads, bandCount, std::max(1, int(std::thread::hardware_concurrency()))})
        : 1;
    std::atomic<int> nextBand(0);
    auto takeBand = [&](int *top, int *height) {
        const int i = nextBand.fetch_add(1);
        if (i >= bandCount)
            return false;
        *top = int(qint64(size.height()) * i / bandCount);
        *height = int(qint64(size.height()) * (i + 1) / bandCount) - *top;
        return true;
    };

    auto drawBands = [&](RsvgHandle *handle, bool askAbort) {
        int top = 0, height = 0;
        while (!stop && !failed) {
            if (askAbort && abort && abort()) {
                stop = true;
                break;
            }
            if (!takeBand(&top, &height))
                break;
            if (height > 0 && !drawRows(handle, top, height, askAbort) && !stop)
                failed = true;
        }
    };
    if (threadCount == 1) {
        drawBands(m_svg->handle.get(), true);
    } else {
        GCancellable *cancel = g_cancellable_new();
        std::mutex mutex;
        std::condition_variable finished;
        int running = threadCount;
        std::vector<std::thread> threads;
        threads.reserve(size_t(threadCount));
        // The first thread draws with the document already read; each of
        // the others reads a copy of its own first. librsvg reads one copy
        // at a time however many threads ask (eight read side by side took
        // half a second each, one alone 30 ms), so they take turns, and one
        // whose turn comes after a stop reads nothing.
        std::mutex readMutex;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&, t]() {
                if (t == 0) {
                    drawBands(m_svg->handle.get(), false);
                } else {
                    SvgHandle handle;
                    {
                        std::lock_guard<std::mutex> lock(readMutex);
                        if (!stop)
                            handle = readSvg(m_svg->xml, cancel);
                    }
                    if (handle)
                        drawBands(handle.get(), false);
                    else if (!stop)
                        failed = true;
                }
                std::lock_guard<std::mutex> lock(mutex);
                --running;
                finished.notify_all();
            });
        }
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex);
            if (finished.wait_for(lock, AbortPoll, [&]() { return running == 0; }))
                break;
            lock.unlock();
            if (!stop && abort && abort())
                stop = true;
            if (stop)
                g_cancellable_cancel(cancel);
        }
        for (std::thread &thread : threads)
            thread.join();
        g_object_unref(cancel);
    }
    if (stop || (abort && abort())) {
        picture.stopped = true;
        return picture;
    }
    if (failed) {
        picture.messageEntry = DrawingTexts::PageNotDrawn;
        return picture;
    }
    // Drawn over opaque white, every pixel is opaque.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    picture.image = image;
    return picture;
}

QImage DrawingRenderer::preview(int page, int side) const
{
    if (page < 0 || page >= m_pageCount || side <= 0)
        return QImage();
    const QSize full = renderSize(page);
    if (full.isEmpty())
        return QImage();
    // A very flat page would scale to zero height: 8192 x 10 in a square of 120 gives 120 x 0,
    // which is raised to 120 x 1.
    const QSize size = full.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return render(page, size).image;
}

double DrawingRenderer::storedDotsPerMetre(const QByteArray &data)
{
    return PictureHeader::storedDotsPerMetre(data);
}

void DrawingRenderer::installForSitePictures()
{
    SitePicture::DrawingSupport support;
    support.draw = [](const QByteArray &data, const QByteArray &format, int page, const QSize &renderSize,
                      const std::atomic<bool> *stop) {
        SitePicture::Decoded decoded;
        DrawingRenderer drawing;
        if (!drawing.open(data, format == "pdf" ? DrawingRenderer::Pdf : DrawingRenderer::Svg)) {
            decoded.messageEntry = drawing.messageEntry();
            return decoded;
        }
        const DrawingRenderer::Picture picture =
            drawing.render(page, renderSize, [stop] { return stop && stop->load(); });
        if (stop && stop->load())
            return decoded;
        decoded.image = picture.image;
        decoded.dotsPerMetre = picture.dotsPerMetre;
        decoded.messageEntry = picture.messageEntry;
        return decoded;
    };
    support.pageCount = [](const QByteArray &data, const QByteArray &format) {
        DrawingRenderer drawing;
        if (!drawing.open(data, format == "pdf" ? DrawingRenderer::Pdf : DrawingRenderer::Svg))
            return -1;
        return drawing.pageCount();
    };
    SitePicture::setDrawingSupport(support);
}
