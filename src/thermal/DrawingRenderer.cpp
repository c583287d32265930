#include "DrawingRenderer.h"

#include "DrawingTexts.h"
#include "PictureHeader.h"
#include "SitePicture.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QVariant>
#include <QXmlStreamReader>
#include <QtEndian>

#include <poppler-qt5.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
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
// How often the calling thread asks the abort check while the bands draw.
constexpr std::chrono::milliseconds AbortPoll(40);

// Poppler reports every oddity of a file on stderr; the user gets one
// message from the program instead.
void quietPoppler(const QString &, const QVariant &) {}

bool startsWithSvg(const QByteArray &head)
{
    // An SVG is XML: a byte order mark, white space, an XML declaration,
    // comments or a doctype may come before the root element.
    QByteArray text = head.left(4096);
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    text = text.trimmed();
    if (!text.startsWith('<'))
        return false;
    return text.contains("<svg");
}

// A length attribute of the root element in metres, with CSS units: a
// number without unit or in px is 1/96 inch. 0 for percentages, em and
// anything else that has no size on paper.
double svgLengthMetres(QStringRef value)
{
    QString text = value.toString().trimmed();
    static const struct { const char *unit; double metres; } units[] = {
        { "mm", 0.001 }, { "cm", 0.01 }, { "in", MetresPerInch },
        { "pt", MetresPerInch / 72.0 }, { "pc", MetresPerInch / 6.0 },
        { "px", MetresPerInch / 96.0 },
    };
    double factor = MetresPerInch / 96.0;
    for (const auto &u : units) {
        if (text.endsWith(QLatin1String(u.unit))) {
            factor = u.metres;
            text.chop(2);
            break;
        }
    }
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || number <= 0.0)
        return 0.0;
    return number * factor;
}

bool stopRequested(const QVariant &closure)
{
    const auto *stop = reinterpret_cast<const std::atomic<bool> *>(closure.value<quintptr>());
    return stop && stop->load();
}

void setRenderHints(Poppler::Document &document)
{
    document.setRenderHint(Poppler::Document::Antialiasing);
    document.setRenderHint(Poppler::Document::TextAntialiasing);
    document.setPaperColor(Qt::white);
}

bool abortRequested(const QVariant &closure)
{
    const auto *check = reinterpret_cast<const DrawingRenderer::AbortCheck *>(closure.value<quintptr>());
    return check && *check && (*check)();
}

} // namespace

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

    if (kind == Svg) {
        m_svg = std::make_unique<QSvgRenderer>();
        if (!m_svg->load(data) || !m_svg->isValid())
            return fail(DrawingTexts::SvgUnreadable);
        m_svgMetres = svgSizeMetres();
        if (renderSize(0).isEmpty())
            return fail(DrawingTexts::SvgUnreadable);
        m_pageCount = 1;
        return true;
    }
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

QSizeF DrawingRenderer::svgSizeMetres() const
{
    QXmlStreamReader xml(m_data);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() != QLatin1String("svg"))
            return QSizeF();
        const QXmlStreamAttributes attributes = xml.attributes();
        const double w = svgLengthMetres(attributes.value(QLatin1String("width")));
        const double h = svgLengthMetres(attributes.value(QLatin1String("height")));
        if (w > 0.0 && h > 0.0)
            return QSizeF(w, h);
        return QSizeF();
    }
    return QSizeF();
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
    if (!(points.width() > 0.0) || !(points.height() > 0.0))
        return QSizeF();
    return points * (MetresPerInch / PointsPerInch);
}

QSize DrawingRenderer::largestSize(const QSizeF &proportions)
{
    const double w = proportions.width();
    const double h = proportions.height();
    if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h))
        return QSize();
    double k = MaxPictureSide / std::max(w, h);
    k = std::min(k, std::sqrt(double(MaxPicturePixels) / (w * h)));
    // A sliver of a page still gets one pixel across.
    return QSize(std::max(1, int(std::floor(w * k))), std::max(1, int(std::floor(h * k))));
}

QSize DrawingRenderer::renderSize(int page) const
{
    if (m_svg) {
        if (m_svgMetres.isValid())
            return largestSize(m_svgMetres);
        const QRectF box = m_svg->viewBoxF();
        if (box.width() > 0.0 && box.height() > 0.0)
            return largestSize(box.size());
        return largestSize(QSizeF(m_svg->defaultSize()));
    }
    return largestSize(pageSizeMetres(page));
}

DrawingRenderer::Picture DrawingRenderer::render(int page, const QSize &wanted, const AbortCheck &abort) const
{
    Picture picture;
    if (page < 0 || page >= m_pageCount) {
        picture.messageEntry = DrawingTexts::PageNotDrawn;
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
        QImage image(size, QImage::Format_RGB32);
        if (image.isNull()) {
            picture.messageEntry = DrawingTexts::PageNotDrawn;
            return picture;
        }
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                               | QPainter::SmoothPixmapTransform);
        m_svg->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        picture.image = image;
        return picture;
    }

    std::unique_ptr<Poppler::Page> p(m_pdf ? m_pdf->page(page) : nullptr);
    if (!p) {
        picture.messageEntry = DrawingTexts::PageNotDrawn;
        return picture;
    }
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
    uchar *const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();

    // Poppler's documents are made and destroyed on this thread only; a
    // band's thread draws with its own.
    struct Band
    {
        std::unique_ptr<Poppler::Document> document;
        std::unique_ptr<Poppler::Page> page;
        int top = 0;
        int height = 0;
        bool drawn = false;
    };
    std::vector<Band> bands(static_cast<size_t>(bandCount));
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
        threads.emplace_back([&, bandPtr = &band]() {
            Band &b = *bandPtr;
            QImage part = b.page->renderToImage(xres, yres, 0, b.top, size.width(), b.height,
                                                Poppler::Page::Rotate0, nullptr, nullptr, stopRequested,
                                                QVariant::fromValue(quintptr(&stop)));
            if (!stop.load() && part.size() == QSize(size.width(), b.height)) {
                if (part.format() != QImage::Format_RGB32)
                    part = part.convertToFormat(QImage::Format_RGB32);
                // Each band owns its rows of the picture.
                for (int y = 0; y < b.height; ++y)
                    std::memcpy(bits + qsizetype(b.top + y) * bytesPerLine, part.constScanLine(y),
                                size_t(size.width()) * 4);
                b.drawn = true;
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
        if (!stop.load() && abort && abort())
            stop.store(true);
    }
    for (std::thread &thread : threads)
        thread.join();
    const bool whole = std::all_of(bands.begin(), bands.end(), [](const Band &band) { return band.drawn; });
    bands.clear();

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

QImage DrawingRenderer::preview(int page, int side) const
{
    if (page < 0 || page >= m_pageCount || side <= 0)
        return QImage();
    const QSize full = renderSize(page);
    if (full.isEmpty())
        return QImage();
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
