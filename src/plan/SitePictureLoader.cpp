#include "SitePictureLoader.h"

#include "PictureHeader.h"
#include "ReducedPngDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMutex>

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
//
// Pictures are decoded on more than one thread (a plan's picture in the
// background while the user loads another), so a warning counts for the
// decoding on the thread that gave it, and the handler stays installed
// while any decoding watches.
class DecoderFaults
{
public:
    explicit DecoderFaults(bool active)
    {
        if (!active)
            return;
        t_watching = true;
        t_seen = false;
        QMutexLocker lock(&s_mutex);
        if (s_users++ == 0)
            s_previous = qInstallMessageHandler(&DecoderFaults::handle);
        m_installed = true;
    }
    ~DecoderFaults()
    {
        if (!m_installed)
            return;
        t_watching = false;
        QMutexLocker lock(&s_mutex);
        if (--s_users == 0)
            qInstallMessageHandler(s_previous);
    }
    Q_DISABLE_COPY(DecoderFaults)
    bool seen() const { return m_installed && t_seen; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Extraneous bytes between segments are skipped without loss.
        if (t_watching && type == QtWarningMsg
            && (message.contains(QLatin1String("premature end"), Qt::CaseInsensitive)
                || (message.startsWith(QLatin1String("Corrupt JPEG data"))
                    && !message.contains(QLatin1String("extraneous bytes")))))
            t_seen = true;
        if (const QtMessageHandler previous = s_previous.load())
            previous(type, context, message);
    }

    static thread_local bool t_watching;
    static thread_local bool t_seen;
    static QMutex s_mutex;
    static int s_users;
    static std::atomic<QtMessageHandler> s_previous;
    bool m_installed = false;
};

thread_local bool DecoderFaults::t_watching = false;
thread_local bool DecoderFaults::t_seen = false;
QMutex DecoderFaults::s_mutex;
int DecoderFaults::s_users = 0;
std::atomic<QtMessageHandler> DecoderFaults::s_previous{ nullptr };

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
    bool faultReported = false;
    if (reduced && header.format() == "png" && ReducedPngDecoder::handles(device)) {
        // Qt's own reduced reading of a PNG divides every channel of every
        // pixel twice; this one averages on another thread as it reads.
        image = ReducedPngDecoder::decode(device, shown, stop).image;
    } else {
        QImageReader reader(device, header.format());
        // The decoder must see the same picture as the walk did; a file its
        // reader understands differently is not trusted with the budget.
        if (!reader.canRead() || reader.size() != size)
            return refused(TextPictureUnreadable, size);
        if (reduced)
            reader.setScaledSize(shown);
        DecoderFaults faults(header.format() == "jpeg");
        image = reader.read();
        faultReported = faults.seen();
    }
    if (image.isNull() || (stop && stop->load()))
        return refused(TextPictureUnreadable, size);

    SitePictureLoader::Result result;
    result.image = image;
    result.sourceSize = size;
    result.shownSize = image.size();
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
