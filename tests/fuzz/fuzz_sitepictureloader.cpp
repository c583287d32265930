// SPDX-License-Identifier: GPL-3.0-or-later
// Site picture loader: any bytes as a picture file. The loader must answer
// within its memory budget, and a picture it shows must have a size.
#include "SitePictureLoader.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void silent(QtMsgType, const QMessageLogContext &, const QString &) {}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    qInstallMessageHandler(silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SitePictureLoader::Result result
        = SitePictureLoader::load(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    const bool shown = !result.image.isNull();
    if (shown != (result.status != SitePictureLoader::Refused))
        std::abort();
    if (shown && (result.image.width() > SitePictureLoader::MaxPictureSide
                  || result.image.height() > SitePictureLoader::MaxPictureSide))
        std::abort();
    if (result.status != SitePictureLoader::Ok && result.messageEntry < 0)
        std::abort();
    // What is known before decoding never promises more than decoding
    // gives: a picture refused early is never shown.
    const SitePictureLoader::Result early
        = SitePictureLoader::inspect(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (early.status == SitePictureLoader::Refused && shown)
        std::abort();
    return 0;
}
