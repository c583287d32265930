// SPDX-License-Identifier: GPL-3.0-or-later
#include "SitePicture.h"

#include "PictureHeader.h"
#include "SitePictureLoader.h"

namespace {

// Turns a site picture's bytes back into an image, choosing the route by format: PDF and SVG go to
// functions installed in one process-wide object, other formats to SitePictureLoader. That object
// has no lock, so setDrawingSupport must finish before other threads decode.
SitePicture::DrawingSupport &drawingSupport()
{
    // Starts with both functions empty; calling an empty std::function throws, so callers test
    // first.
    static SitePicture::DrawingSupport support;
    return support;
}

} // namespace

void SitePicture::setDrawingSupport(const DrawingSupport &support)
{
    drawingSupport() = support;
}

bool SitePicture::drawsDrawings()
{
    return bool(drawingSupport().draw);
}

int SitePicture::drawingPages(const QByteArray &data, const QByteArray &format)
{
    const DrawingSupport &support = drawingSupport();
    if (!support.pageCount)
        return NoDrawingSupport;
    return support.pageCount(data, format);
}

SitePicture::Decoded SitePicture::decode(const QByteArray &data, const QByteArray &format, int page,
                                         const QSize &renderSize, const std::atomic<bool> *stop)
{
    Decoded decoded;
    if (format == "pdf" || format == "svg") {
        const DrawingSupport &support = drawingSupport();
        if (support.draw)
            decoded = support.draw(data, format, page, renderSize, stop);
        return decoded;
    }

    // Page and renderSize play no part here; the loader works out the shown size itself.
    const SitePictureLoader::Result loaded = SitePictureLoader::load(data, stop);
    decoded.image = loaded.image;
    decoded.messageEntry = loaded.messageEntry;
    decoded.detail = loaded.detail;
    decoded.damaged = loaded.status == SitePictureLoader::Damaged;
    // A picture reduced to fit the plan has fewer pixels per metre of paper
    // than the file says.
    const double stored = PictureHeader::storedDotsPerMetre(data);
    // A file 4000 px wide at 10000 dots per metre, reduced to 2000 px, gives 5000. Otherwise the
    // value stays 0, meaning unknown.
    if (stored > 0.0 && !loaded.image.isNull() && loaded.sourceSize.width() > 0)
        decoded.dotsPerMetre = stored * loaded.image.width() / loaded.sourceSize.width();
    return decoded;
}
