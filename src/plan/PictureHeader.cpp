// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureHeader.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

// Buffered reading of a random-access device, one byte at a time, with
// cheap skips: a JPEG is walked byte by byte through its coded data.
class ByteSource
{
public:
    explicit ByteSource(QIODevice *device) : m_device(device) { m_device->seek(0); }

    int get()
    {
        if (m_pos == m_buffer.size() && !refill())
            return -1;
        return quint8(m_buffer.at(m_pos++));
    }

    // Reads n bytes; fewer at the end of the file.
    QByteArray take(int n)
    {
        QByteArray out;
        out.reserve(n);
        while (out.size() < n) {
            if (m_pos == m_buffer.size() && !refill())
                break;
            const int part = std::min(n - out.size(), m_buffer.size() - m_pos);
            out.append(m_buffer.constData() + m_pos, part);
            m_pos += part;
        }
        return out;
    }

    // Skips n bytes; false when the file ends first.
    bool skip(qint64 n)
    {
        const qint64 buffered = m_buffer.size() - m_pos;
        if (n <= buffered) {
            m_pos += int(n);
            return true;
        }
        const qint64 target = position() + n;
        if (target > m_device->size())
            return false;
        m_device->seek(target);
        m_bufferStart = target;
        m_buffer.clear();
        m_pos = 0;
        return true;
    }

    qint64 position() const { return m_bufferStart + m_pos; }

private:
    bool refill()
    {
        m_bufferStart += m_buffer.size();
        m_buffer = m_device->read(ChunkSize);
        m_pos = 0;
        return !m_buffer.isEmpty();
    }

    static constexpr int ChunkSize = 64 * 1024;
    QIODevice *m_device;
    QByteArray m_buffer;
    qint64 m_bufferStart = 0;
    int m_pos = 0;
};

quint32 bigEndian32(const QByteArray &b, int at)
{
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16)
        | (quint32(quint8(b[at + 2])) << 8) | quint32(quint8(b[at + 3]));
}

quint16 bigEndian16(const QByteArray &b, int at)
{
    return quint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}

quint32 littleEndian32(const QByteArray &b, int at)
{
    return quint32(quint8(b[at])) | (quint32(quint8(b[at + 1])) << 8)
        | (quint32(quint8(b[at + 2])) << 16) | (quint32(quint8(b[at + 3])) << 24);
}

quint16 littleEndian16(const QByteArray &b, int at)
{
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}

// Start-of-frame markers libjpeg knows; the four progressive ones decode
// through a whole-frame coefficient buffer.
bool isStartOfFrame(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressive(int marker)
{
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

// Markers without a length field.
bool isStandalone(int marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9);
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}

// Bytes of JCOEF (16-bit) for every 8 x 8 block of every component, blocks
// rounded up to whole MCUs as libjpeg allocates them.
qint64 coefficientBytes(const QSize &size, const QByteArray &frame)
{
    const int components = quint8(frame[5]);
    int hMax = 1, vMax = 1;
    for (int i = 0; i < components; ++i) {
        const int hv = quint8(frame[6 + 3 * i + 1]);
        hMax = std::max(hMax, hv >> 4);
        vMax = std::max(vMax, hv & 15);
    }
    const qint64 mcusAcross = ceilDiv(size.width(), 8LL * hMax);
    const qint64 mcusDown = ceilDiv(size.height(), 8LL * vMax);
    qint64 blocks = 0;
    for (int i = 0; i < components; ++i) {
        const int hv = quint8(frame[6 + 3 * i + 1]);
        blocks += mcusAcross * std::max(1, hv >> 4) * mcusDown * std::max(1, hv & 15);
    }
    return blocks * 64 * 2;
}

constexpr double MetresPerInch = 0.0254;

quint32 bigEndian32At(const QByteArray &data, int at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(data.constData() + at));
}

quint16 bigEndian16At(const QByteArray &data, int at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(data.constData() + at));
}

double pngDotsPerMetre(const QByteArray &data)
{
    int at = 8;
    while (at + 8 <= data.size()) {
        const quint32 length = bigEndian32At(data, at);
        const QByteArray type = data.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND" || length > quint32(data.size()))
            break;
        if (type == "pHYs" && length >= 9 && at + 8 + 9 <= data.size()) {
            const quint32 x = bigEndian32At(data, at + 8);
            const quint8 unit = quint8(data.at(at + 16));
            return unit == 1 && x > 0 ? double(x) : 0.0;
        }
        at += 12 + int(length);
    }
    return 0.0;
}

double jpegDotsPerMetre(const QByteArray &data)
{
    int at = 2;
    while (at + 4 <= data.size() && quint8(data.at(at)) == 0xFF) {
        const quint8 marker = quint8(data.at(at + 1));
        if (marker == 0xDA || marker == 0xD9)
            break;
        const int length = bigEndian16At(data, at + 2);
        if (length < 2)
            break;
        if (marker == 0xE0 && length >= 14 && at + 4 + 12 <= data.size()
            && data.mid(at + 4, 5) == QByteArray("JFIF\0", 5)) {
            const quint8 unit = quint8(data.at(at + 11));
            const quint16 x = bigEndian16At(data, at + 12);
            if (x == 0)
                return 0.0;
            if (unit == 1)
                return x / MetresPerInch;
            if (unit == 2)
                return x * 100.0;
            return 0.0;
        }
        at += 2 + length;
    }
    return 0.0;
}

double bmpDotsPerMetre(const QByteArray &data)
{
    if (data.size() < 46)
        return 0.0;
    const quint32 headerSize = qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(data.constData() + 14));
    if (headerSize < 40)
        return 0.0;
    const qint32 x = qFromLittleEndian<qint32>(reinterpret_cast<const uchar *>(data.constData() + 38));
    return x > 0 ? double(x) : 0.0;
}

} // namespace

PictureHeader PictureHeader::read(QIODevice *device)
{
    PictureHeader header;
    if (!device || !device->isOpen() || device->isSequential())
        return header;
    const QByteArray start = device->peek(8);
    if (start.startsWith("\x89PNG\r\n\x1a\n"))
        header.readPng(device);
    else if (start.startsWith("\xff\xd8"))
        header.readJpeg(device);
    else if (start.startsWith("BM"))
        header.readBmp(device);
    device->seek(0);
    return header;
}

qint64 PictureHeader::decodeBytes(const QSize &shown) const
{
    const qint64 w = m_size.width(), h = m_size.height();
    qint64 pixels = w * h;
    if (m_format == "jpeg" && shown != m_size) {
        // libjpeg reduces by 2, 4 or 8 while it decodes.
        qint64 d = 1;
        while (d < 8 && w / (d * 2) >= shown.width() && h / (d * 2) >= shown.height())
            d *= 2;
        pixels = ceilDiv(w, d) * ceilDiv(h, d);
    }
    // Sides up to 2^31 each: a product past what qint64 holds is simply
    // too large.
    const qint64 most = std::numeric_limits<qint64>::max() / 16;
    if (pixels > most / m_bytesPerPixel || m_wholeFrameBytes > most)
        return std::numeric_limits<qint64>::max();
    return pixels * m_bytesPerPixel + m_wholeFrameBytes;
}

void PictureHeader::readPng(QIODevice *device)
{
    ByteSource in(device);
    if (!in.skip(8))
        return;
    const QByteArray ihdr = in.take(8 + 13 + 4);
    if (ihdr.size() < 8 + 13 || bigEndian32(ihdr, 0) != 13 || ihdr.mid(4, 4) != "IHDR")
        return;
    const quint32 w = bigEndian32(ihdr, 8), h = bigEndian32(ihdr, 12);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff)
        return;
    m_format = "png";
    m_size = QSize(int(w), int(h));
    // Qt keeps 16 bits per channel: 8 bytes a pixel.
    m_bytesPerPixel = quint8(ihdr[16]) == 16 ? 8 : 4;

    bool data = false;
    for (;;) {
        const QByteArray chunk = in.take(8);
        if (chunk.size() < 8)
            break;
        const quint32 length = bigEndian32(chunk, 0);
        const QByteArray type = chunk.mid(4, 4);
        if (type == "IEND") {
            m_completeness = data ? Complete : DataMissing;
            return;
        }
        if (type == "IDAT" && length > 0)
            data = true;
        if (type == "tEXt" || type == "zTXt" || type == "iTXt")
            m_textChunks = true;
        if (length > 0x7fffffff || !in.skip(qint64(length) + 4))
            break;
    }
    m_completeness = data ? Truncated : DataMissing;
}

void PictureHeader::readJpeg(QIODevice *device)
{
    ByteSource in(device);
    in.skip(2);
    QByteArray frame;
    int frameMarker = 0;
    int firstScanComponents = 0;
    qint64 codedBytes = 0;
    bool ended = false;

    int marker = -1;
    for (;;) {
        if (marker < 0) {
            // Between segments: skip stray bytes up to the next marker.
            int b = in.get();
            while (b >= 0 && b != 0xFF)
                b = in.get();
            while (b == 0xFF)
                b = in.get();
            if (b < 0)
                break;
            marker = b;
        }
        const int current = marker;
        marker = -1;
        if (current == 0xD9) {
            ended = true;
            break;
        }
        if (isStandalone(current))
            continue;
        const QByteArray lengthBytes = in.take(2);
        if (lengthBytes.size() < 2)
            break;
        const int length = bigEndian16(lengthBytes, 0);
        if (length < 2)
            break;
        if (isStartOfFrame(current) && frame.isEmpty()) {
            frame = in.take(length - 2);
            frameMarker = current;
            if (frame.size() < 6 || frame.size() < 6 + 3 * quint8(frame[5]))
                break;
            continue;
        }
        if (current != 0xDA) {
            if (!in.skip(length - 2))
                break;
            continue;
        }
        // Start of scan: its coded data runs to the next marker that is
        // not a stuffed 0xFF or a restart marker.
        const QByteArray scan = in.take(length - 2);
        if (scan.size() < length - 2)
            break;
        ++m_scanCount;
        if (firstScanComponents == 0 && !scan.isEmpty())
            firstScanComponents = quint8(scan[0]);
        for (;;) {
            int b = in.get();
            if (b < 0)
                break;
            if (b != 0xFF) {
                ++codedBytes;
                continue;
            }
            while (b == 0xFF)
                b = in.get();
            if (b < 0)
                break;
            if (b == 0x00 || (b >= 0xD0 && b <= 0xD7)) {
                ++codedBytes;
                continue;
            }
            marker = b;
            break;
        }
        if (marker < 0)
            break;
    }

    // A frame header cut short names components it does not describe.
    if (frame.size() < 6 || frame.size() < 6 + 3 * quint8(frame[5]))
        return;
    const int h = bigEndian16(frame, 1), w = bigEndian16(frame, 3);
    const int components = quint8(frame[5]);
    if (w == 0 || h == 0 || components == 0)
        return;
    m_format = "jpeg";
    m_size = QSize(w, h);
    m_bytesPerPixel = 4;
    if (isProgressive(frameMarker) || (components > 1 && firstScanComponents > 0 && firstScanComponents < components))
        m_wholeFrameBytes = coefficientBytes(m_size, frame);
    // Huffman coding spends at least one bit on each 8 x 8 block of the
    // first component. Coded data that could not reach one block in a
    // hundred is a header without its picture, however large it claims to
    // be: decoding it would only paint grey. Arithmetic coding can go below
    // a bit a block and is left to the decoder.
    const bool arithmetic = frameMarker >= 0xC9;
    const qint64 blocks = ceilDiv(w, 8) * ceilDiv(h, 8);
    if (codedBytes == 0 || (!arithmetic && codedBytes * 8 * 100 < blocks))
        m_completeness = DataMissing;
    else
        m_completeness = ended ? Complete : Truncated;
}

void PictureHeader::readBmp(QIODevice *device)
{
    ByteSource in(device);
    const QByteArray head = in.take(14 + 20);
    if (head.size() < 14 + 16)
        return;
    const quint32 dataOffset = littleEndian32(head, 10);
    const quint32 infoSize = littleEndian32(head, 14);
    qint64 w = 0, h = 0;
    int bits = 0;
    quint32 compression = 0;
    if (infoSize == 12) {
        w = littleEndian16(head, 18);
        h = littleEndian16(head, 20);
        bits = littleEndian16(head, 24);
    } else if (infoSize >= 40 && head.size() >= 34) {
        w = qint32(littleEndian32(head, 18));
        h = qint32(littleEndian32(head, 22));
        bits = littleEndian16(head, 28);
        compression = littleEndian32(head, 30);
    } else {
        return;
    }
    h = std::abs(h); // negative for rows stored top-down
    if (w <= 0 || h <= 0 || w > 0x7fffffff || h > 0x7fffffff)
        return;
    m_format = "bmp";
    m_size = QSize(int(w), int(h));
    m_bytesPerPixel = 4;

    const qint64 fileSize = device->size();
    if (fileSize <= qint64(dataOffset)) {
        m_completeness = DataMissing;
        return;
    }
    // Run-length encoded rows have no size known in advance: the codes are
    // walked to their end mark, as the decoder would, which otherwise
    // leaves rows it never reached black without a word.
    if ((compression == 1 && bits == 8) || (compression == 2 && bits == 4)) {
        m_completeness = walkRunLengths(device, dataOffset, compression == 2);
        return;
    }
    // Uncompressed rows are padded to whole 32-bit words.
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (uncompressed && bits > 0) {
        const qint64 rowBytes = (w * bits + 31) / 32 * 4;
        if (fileSize < qint64(dataOffset) + rowBytes) {
            m_completeness = DataMissing;
            return;
        }
        // rowBytes * h may pass what qint64 holds; the data present may not.
        if ((fileSize - qint64(dataOffset)) / rowBytes < h) {
            m_completeness = Truncated;
            return;
        }
    }
    m_completeness = Complete;
}

PictureHeader::Completeness PictureHeader::walkRunLengths(QIODevice *device, qint64 dataOffset, bool fourBits) const
{
    ByteSource in(device);
    if (!in.skip(dataOffset))
        return DataMissing;
    const qint64 height = m_size.height();
    qint64 row = 0;       // rows finished
    qint64 column = 0;
    for (;;) {
        const int count = in.get();
        const int code = in.get();
        if (count < 0 || code < 0)
            break;
        if (count > 0) {
            column += count;
            continue;
        }
        if (code == 0) {            // end of row
            ++row;
            column = 0;
        } else if (code == 1) {     // end of picture: the rest is left empty on purpose
            return Complete;
        } else if (code == 2) {     // move right and down
            const int dx = in.get();
            const int dy = in.get();
            if (dx < 0 || dy < 0)
                break;
            column += dx;
            row += dy;
        } else {                    // code pixels stored as they are, padded to 16 bits
            const qint64 bytes = fourBits ? (code + 1) / 2 : code;
            if (!in.skip(bytes + (bytes & 1)))
                break;
            column += code;
        }
        if (row >= height)
            return Complete;
    }
    // As for a JPEG: codes that end before one row in a hundred are a
    // header without its picture.
    return row * 100 < height ? DataMissing : Truncated;
}

double PictureHeader::storedDotsPerMetre(const QByteArray &data)
{
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return pngDotsPerMetre(data);
    if (data.startsWith("\xFF\xD8"))
        return jpegDotsPerMetre(data);
    if (data.startsWith("BM"))
        return bmpDotsPerMetre(data);
    return 0.0;
}
