#include "SitePictureLoader.h"

#include "PictureHeader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cmath>

namespace {

// String-table entries of the messages about site pictures that cannot be
// shown as they are.
constexpr int TextPictureUnreadable = 161;
constexpr int TextPictureReduced = 162;
constexpr int TextPictureTooLarge = 163;
constexpr int TextPictureDamaged = 330;

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1 \u00d7 %2 px").arg(size.width()).arg(size.height());
}

// Notes the faults libjpeg finds in the coded data while a picture is
// decoded. It reports them only as warnings and goes on, filling what it
// could not decode with grey: coded data that ends before the frame is
// full, or that is broken in the middle, gives no error of its own.
class DecoderFaults
{
public:
    explicit DecoderFaults(bool active)
    {
        if (!active)
            return;
        s_seen = false;
        s_previous = qInstallMessageHandler(&DecoderFaults::handle);
        m_installed = true;
    }
    ~DecoderFaults()
    {
        if (m_installed)
            qInstallMessageHandler(s_previous);
    }
    Q_DISABLE_COPY(DecoderFaults)
    bool seen() const { return m_installed && s_seen; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Extraneous bytes between segments are skipped without loss.
        if (type == QtWarningMsg
            && (message.contains(QLatin1String("premature end"), Qt::CaseInsensitive)
                || (message.startsWith(QLatin1String("Corrupt JPEG data"))
                    && !message.contains(QLatin1String("extraneous bytes")))))
            s_seen = true;
        if (s_previous)
            s_previous(type, context, message);
    }

    static bool s_seen;
    static QtMessageHandler s_previous;
    bool m_installed = false;
};

bool DecoderFaults::s_seen = false;
QtMessageHandler DecoderFaults::s_previous = nullptr;

SitePictureLoader::Result refused(int entry, const QSize &size, const QString &detail = QString())
{
    SitePictureLoader::Result result;
    result.status = SitePictureLoader::Refused;
    result.messageEntry = entry;
    result.sourceSize = size;
    result.detail = detail;
    return result;
}

SitePictureLoader::Result decode(QIODevice *device)
{
    // The file is walked first, without decoding a pixel, so nothing is
    // allocated for a picture that is refused.
    const PictureHeader header = PictureHeader::read(device);
    const QSize size = header.size();
    if (header.format().isEmpty() || !size.isValid() || size.isEmpty())
        return refused(TextPictureUnreadable, size);
    if (header.completeness() == PictureHeader::DataMissing)
        return refused(TextPictureUnreadable, size, sizeText(size));

    const QSize shown = SitePictureLoader::shownSize(size);
    if (header.decodeBytes(shown) > SitePictureLoader::MaxDecodeBytes)
        return refused(TextPictureTooLarge, size, sizeText(size));

    QImageReader reader(device, header.format());
    // The decoder must see the same picture as the walk did; a file its
    // reader understands differently is not trusted with the budget.
    if (!reader.canRead() || reader.size() != size)
        return refused(TextPictureUnreadable, size);
    const bool reduced = shown != size;
    if (reduced)
        reader.setScaledSize(shown);

    QImage image;
    bool faultReported = false;
    {
        DecoderFaults faults(header.format() == "jpeg");
        image = reader.read();
        faultReported = faults.seen();
    }
    if (image.isNull())
        return refused(TextPictureUnreadable, size);

    SitePictureLoader::Result result;
    result.image = image;
    result.sourceSize = size;
    if (reduced)
        result.detail = sizeText(size) + QStringLiteral(" \u2192 ") + sizeText(image.size());
    if (header.completeness() == PictureHeader::Truncated || faultReported) {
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

SitePictureLoader::Result SitePictureLoader::load(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return load(&buffer);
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
