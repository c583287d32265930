// SPDX-License-Identifier: GPL-3.0-or-later
// Site plan drawings: any bytes as a PDF or an SVG, and as a picture whose
// header may store a resolution. Opening refuses with a message or gives
// pages; a page drawn at a given size has that size; nothing crashes.
#include "DrawingRenderer.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void silent(QtMsgType, const QMessageLogContext &, const QString &) {}

void check(const QByteArray &bytes, DrawingRenderer::Kind kind)
{
    DrawingRenderer drawing;
    const bool opened = drawing.open(bytes, kind);
    if (opened != (drawing.pageCount() > 0) || (!opened && drawing.messageEntry() < 0))
        std::abort();
    if (!opened)
        return;
    // A few pages at most: each costs a drawing.
    // An SVG opened can make a plan.
    if (kind == DrawingRenderer::Svg && !DrawingRenderer::usableSize(drawing.renderSize(0)))
        std::abort();
    const int pages = std::min(drawing.pageCount(), 3);
    for (int page = 0; page < pages; ++page) {
        const QSize full = drawing.renderSize(page);
        if (full.width() > DrawingRenderer::MaxPictureSide || full.height() > DrawingRenderer::MaxPictureSide
            || qint64(full.width()) * full.height() > DrawingRenderer::MaxPicturePixels)
            std::abort();
        const DrawingRenderer::Picture picture = drawing.render(page, QSize(48, 32));
        if (!picture.image.isNull() && picture.image.size() != QSize(48, 32))
            std::abort();
        if (picture.image.isNull() && picture.messageEntry < 0)
            std::abort();
        const QImage preview = drawing.preview(page, 40);
        if (preview.width() > 40 || preview.height() > 40)
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    qInstallMessageHandler(silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const DrawingRenderer::Kind kind = DrawingRenderer::kindOf(bytes);
    if (kind != DrawingRenderer::Raster)
        check(bytes, kind);
    const double dpm = DrawingRenderer::storedDotsPerMetre(bytes);
    if (!(dpm >= 0.0))
        std::abort();
    return 0;
}
