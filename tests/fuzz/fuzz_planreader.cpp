// SPDX-License-Identifier: GPL-3.0-or-later
// Plan reader: any bytes as a plan file. The reader must answer with a plan
// read whole or a problem, never a half-read plan, within bounded memory.
#include "DrawingRenderer.h"
#include "PlanReader.h"
#include "PlanSchema.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {
void silent(QtMsgType, const QMessageLogContext &, const QString &) {}
std::unique_ptr<QTemporaryDir> folder;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    qInstallMessageHandler(silent);
    // Drawings under a plan are opened and drawn, as in the program.
    DrawingRenderer::installForSitePictures();
    folder = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // SQLite reads files, so each input becomes one.
    const QString path = folder->filePath(QStringLiteral("input.camplan"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const PlanReader::Result result = PlanReader::read(path);
    // Read with its picture only checked (as the window reads a plan with a
    // large picture), a plan is accepted whenever it is accepted decoded,
    // and a raster picture's size is known before it is decoded.
    const PlanReader::Result checked = PlanReader::read(path, 0);
    if (result.ok() && !checked.ok())
        std::abort();
    if (result.ok() && !result.plan.picture.isDrawing() && !result.plan.picture.data.isEmpty()
        && checked.plan.picture.shownSize != result.plan.picture.image.size())
        std::abort();
    if (!result.ok()) {
        if (!result.plan.cameras.isEmpty() || !result.plan.picture.data.isEmpty() || !result.plan.lines.isEmpty())
            std::abort();
        return 0;
    }
    // A plan that was read is one the program can show.
    if (!(result.plan.viewZoom > 0) || result.plan.metresPerPixel < 0)
        std::abort();
    if (!result.plan.picture.data.isEmpty() && result.plan.picture.image.isNull())
        std::abort();
    // No more items than the program supports.
    if (result.plan.cameras.size() > PlanSchema::MaxCameras || result.plan.lines.size() > PlanSchema::MaxLines
        || result.plan.polygons.size() > PlanSchema::MaxPolygons || result.plan.icons.size() > PlanSchema::MaxIcons)
        std::abort();
    for (const PlanCamera &camera : result.plan.cameras) {
        if (!(camera.info.focalLength > 0))
            std::abort();
    }
    return 0;
}
