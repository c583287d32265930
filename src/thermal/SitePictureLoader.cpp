#include "SitePictureLoader.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

namespace {

// String-table entries of the messages about site pictures that cannot be
// shown as they are.
constexpr int TextPictureUnreadable = 161;
constexpr int TextPictureReduced = 162;
constexpr int TextPictureTooLarge = 163;

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1 \u00d7 %2 px").arg(size.width()).arg(size.height());
}

// Pixels the decoder holds for a picture of source size shown at shown.
// Qt's PNG and BMP readers decode at full size and reduce afterwards; the
// JPEG reader lets the decoder reduce by 2, 4 or 8 while it reads.
qint64 decodePixels(const QByteArray &format, const QSize &source, const QSize &shown)
{
    const qint64 full = qint64(source.width()) * qint64(source.height());
    if (shown == source || (format != "jpeg" && format != "jpg"))
        return full;
    qint64 d = 1;
    while (d < 8 && source.width() / (d * 2) >= shown.width()
           && source.height() / (d * 2) >= shown.height())
        d *= 2;
    return full / (d * d);
}

SitePictureLoader::Result refused(int entry, const QSize &size, const QString &detail = QString())
{
    SitePictureLoader::Result result;
    result.status = SitePictureLoader::Refused;
    result.messageEntry = entry;
    result.sourceSize = size;
    result.detail = detail;
    return result;
}

SitePictureLoader::Result decode(QImageReader &reader)
{
    // Only the header is read here, so a huge picture costs nothing yet.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return refused(TextPictureUnreadable, size);

    const QSize shown = SitePictureLoader::shownSize(size);
    if (decodePixels(reader.format(), size, shown) > SitePictureLoader::MaxDecodePixels)
        return refused(TextPictureTooLarge, size, sizeText(size));
    const bool reduced = shown != size;
    if (reduced)
        reader.setScaledSize(shown);

    const QImage image = reader.read();
    if (image.isNull())
        return refused(TextPictureUnreadable, size);

    SitePictureLoader::Result result;
    result.image = image;
    result.sourceSize = size;
    if (reduced) {
        result.status = SitePictureLoader::Reduced;
        result.messageEntry = TextPictureReduced;
        result.detail = sizeText(size) + QStringLiteral(" \u2192 ") + sizeText(image.size());
    } else {
        result.status = SitePictureLoader::Ok;
    }
    return result;
}

} // namespace

SitePictureLoader::Result SitePictureLoader::load(const QString &path)
{
    QImageReader reader(path);
    return decode(reader);
}

SitePictureLoader::Result SitePictureLoader::load(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return load(&buffer);
}

SitePictureLoader::Result SitePictureLoader::load(QIODevice *device)
{
    QImageReader reader(device);
    return decode(reader);
}

QSize SitePictureLoader::shownSize(const QSize &pictureSize)
{
    if (pictureSize.isEmpty())
        return pictureSize;
    QSize shown = pictureSize;
    if (shown.width() > MaxPictureSide || shown.height() > MaxPictureSide)
        shown = shown.scaled(MaxPictureSide, MaxPictureSide, Qt::KeepAspectRatio);
    const qint64 area = qint64(shown.width()) * qint64(shown.height());
    if (area > MaxPicturePixels) {
        const double k = std::sqrt(double(MaxPicturePixels) / double(area));
        shown = QSize(int(std::floor(shown.width() * k)), int(std::floor(shown.height() * k)));
    }
    return shown.expandedTo(QSize(1, 1));
}
