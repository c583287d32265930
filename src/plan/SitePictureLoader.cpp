// SPDX-License-Identifier: GPL-3.0-or-later
#include "SitePictureLoader.h"

#include "JpegDecoder.h"
#include "PictureHeader.h"
#include "ReducedPngDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

// String-table entries of the messages about site pictures that cannot be
// shown as they are.
constexpr int TextPictureUnreadable = 161;
constexpr int TextPictureReduced = 162;
constexpr int TextPictureTooLarge = 163;
constexpr int TextPictureDamaged = 330;
constexpr int TextPictureTooManyScans = 1070;

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1 \u00d7 %2 px").arg(size.width()).arg(size.height());
}

// The PNG without its text chunks, which nothing here uses: Qt's reader
// unpacks every compressed one, whatever it holds, before the first pixel.
QByteArray withoutTextChunks(const QByteArray &png)
{
    QByteArray out;
    out.reserve(png.size());
    out.append(png.constData(), std::min(8, png.size()));
    int at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = (quint32(quint8(png[at])) << 24) | (quint32(quint8(png[at + 1])) << 16)
            | (quint32(quint8(png[at + 2])) << 8) | quint32(quint8(png[at + 3]));
        if (length > quint32(png.size() - at - 12)) {
            // A chunk cut short: kept as it is, for the decoder to find.
            out.append(png.constData() + at, png.size() - at);
            return out;
        }
        const QByteArray type = png.mid(at + 4, 4);
        const int chunk = 12 + int(length);
        if (type != "tEXt" && type != "zTXt" && type != "iTXt")
            out.append(png.constData() + at, chunk);
        at += chunk;
    }
    out.append(png.constData() + at, png.size() - at);
    return out;
}

// Picture bytes whose reading fails once the decoding is no longer wanted:
// every decoder then ends at once, as at the end of a short file.
class StoppableBuffer : public QBuffer
{
public:
    explicit StoppableBuffer(const std::atomic<bool> *stop) : m_stop(stop) {}

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_stop && m_stop->load(std::memory_order_relaxed))
            return -1;
        return QBuffer::readData(data, maxSize);
    }

private:
    const std::atomic<bool> *m_stop;
};

SitePictureLoader::Result refused(int entry, const QSize &size, const QString &detail = QString())
{
    SitePictureLoader::Result result;
    result.status = SitePictureLoader::Refused;
    result.messageEntry = entry;
    result.sourceSize = size;
    result.detail = detail;
    return result;
}

// The checks made before any pixel is decoded: the file is walked first, so
// nothing is allocated for a picture that is refused.
SitePictureLoader::Result inspectHeader(const PictureHeader &header)
{
    const QSize size = header.size();
    if (header.format().isEmpty() || !size.isValid() || size.isEmpty())
        return refused(TextPictureUnreadable, size);
    if (header.completeness() == PictureHeader::DataMissing)
        return refused(TextPictureUnreadable, size, sizeText(size));

    const QSize shown = SitePictureLoader::shownSize(size);
    if (header.decodeBytes(shown) > SitePictureLoader::MaxDecodeBytes)
        return refused(TextPictureTooLarge, size, sizeText(size));
    if (header.scanCount() > JpegDecoder::MaxScans)
        return refused(TextPictureTooManyScans, size,
                       QString::number(header.scanCount()) + QStringLiteral(" > ") + QString::number(JpegDecoder::MaxScans));

    SitePictureLoader::Result result;
    result.sourceSize = size;
    result.shownSize = shown;
    if (header.completeness() == PictureHeader::Truncated) {
        result.status = SitePictureLoader::Damaged;
        result.messageEntry = TextPictureDamaged;
    } else if (shown != size) {
        result.status = SitePictureLoader::Reduced;
        result.messageEntry = TextPictureReduced;
        result.detail = sizeText(size) + QStringLiteral(" \u2192 ") + sizeText(shown);
    } else {
        result.status = SitePictureLoader::Ok;
    }
    return result;
}

SitePictureLoader::Result decode(QIODevice *device, const std::atomic<bool> *stop = nullptr)
{
    const PictureHeader header = PictureHeader::read(device);
    const SitePictureLoader::Result checked = inspectHeader(header);
    if (checked.status == SitePictureLoader::Refused)
        return checked;
    const QSize size = checked.sourceSize;
    const QSize shown = checked.shownSize;
    const bool reduced = shown != size;

    QImage image;
    bool damageFound = false;
    if (header.format() == "jpeg") {
        // Read whole: the walk above has seen every byte, and the file is
        // within the size the caller allows.
        device->seek(0);
        const JpegDecoder::Result decoded = JpegDecoder::decode(device->readAll(), shown, stop);
        if (decoded.outcome == JpegDecoder::TooManyScans)
            return refused(TextPictureTooManyScans, size);
        if (decoded.sourceSize != size)
            return refused(TextPictureUnreadable, size);
        image = decoded.image;
        damageFound = decoded.outcome == JpegDecoder::Damaged;
    } else {
        QBuffer stripped;
        QIODevice *source = device;
        if (header.hasTextChunks()) {
            device->seek(0);
            stripped.setData(withoutTextChunks(device->readAll()));
            stripped.open(QIODevice::ReadOnly);
            source = &stripped;
        }
        if (reduced && header.format() == "png" && ReducedPngDecoder::handles(source)) {
            // Qt's own reduced reading of a PNG divides every channel of
            // every pixel twice; this one averages on another thread as it
            // reads.
            image = ReducedPngDecoder::decode(source, shown, stop).image;
        } else {
            QImageReader reader(source, header.format());
            // The decoder must see the same picture as the walk did; a file
            // its reader understands differently is not trusted with the
            // budget.
            if (!reader.canRead() || reader.size() != size)
                return refused(TextPictureUnreadable, size);
            if (reduced)
                reader.setScaledSize(shown);
            image = reader.read();
        }
    }
    if (image.isNull() || (stop && stop->load()))
        return refused(TextPictureUnreadable, size);

    SitePictureLoader::Result result;
    result.image = image;
    result.sourceSize = size;
    result.shownSize = image.size();
    if (reduced)
        result.detail = sizeText(size) + QStringLiteral(" \u2192 ") + sizeText(image.size());
    if (header.completeness() == PictureHeader::Truncated || damageFound) {
        result.status = SitePictureLoader::Damaged;
        result.messageEntry = TextPictureDamaged;
    } else if (reduced) {
        result.status = SitePictureLoader::Reduced;
        result.messageEntry = TextPictureReduced;
    } else {
        result.status = SitePictureLoader::Ok;
    }
    return result;
}

} // namespace

SitePictureLoader::Result SitePictureLoader::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(TextPictureUnreadable, QSize());
    return decode(&file);
}

SitePictureLoader::Result SitePictureLoader::load(const QByteArray &data, const std::atomic<bool> *stop)
{
    StoppableBuffer buffer(stop);
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return decode(&buffer, stop);
}

SitePictureLoader::Result SitePictureLoader::inspect(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return inspectHeader(PictureHeader::read(&buffer));
}

SitePictureLoader::Result SitePictureLoader::load(QIODevice *device)
{
    return decode(device);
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
