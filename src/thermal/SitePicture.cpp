/*
 * Turns the stored bytes of a site picture back into an image with its resolution. PDF and SVG
 * data goes to the drawing renderer with the page and size; any other format goes to the raster
 * loader, which needs neither. Failure is reported through a null image and a message entry.
 */
#include "SitePicture.h"

#include "DrawingRenderer.h"
#include "SitePictureLoader.h"

SitePicture::Decoded SitePicture::decode(const QByteArray &data, const QByteArray &format, int page,
                                         const QSize &renderSize, const std::atomic<bool> *stop)
{
    Decoded decoded;
    if (format == "pdf" || format == "svg") {
        DrawingRenderer drawing;
        if (!drawing.open(data, format == "pdf" ? DrawingRenderer::Pdf : DrawingRenderer::Svg)) {
            decoded.messageEntry = drawing.messageEntry();
            return decoded;
        }
        const DrawingRenderer::Picture picture =
            drawing.render(page, renderSize, [stop] { return stop && stop->load(); });
        // A stopped drawing is dropped whole, so the caller gets a null image and no message
        // entry.
        if (stop && stop->load())
            return decoded;
        decoded.image = picture.image;
        decoded.dotsPerMetre = picture.dotsPerMetre;
        decoded.messageEntry = picture.messageEntry;
        return decoded;
    }

    const SitePictureLoader::Result loaded = SitePictureLoader::load(data, stop);
    decoded.image = loaded.image;
    decoded.messageEntry = loaded.messageEntry;
    decoded.detail = loaded.detail;
    decoded.damaged = loaded.status == SitePictureLoader::Damaged;
    // A picture reduced to fit the plan has fewer pixels per metre of paper
    // than the file says.
    const double stored = DrawingRenderer::storedDotsPerMetre(data);
    // A source 16000 px wide storing 10000 dots per metre, reduced to 8192 px, gives 5120.
    if (stored > 0.0 && !loaded.image.isNull() && loaded.sourceSize.width() > 0)
        decoded.dotsPerMetre = stored * loaded.image.width() / loaded.sourceSize.width();
    return decoded;
}
