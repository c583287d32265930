// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReducedPngDecoder.h"

#include <QFuture>
#include <QIODevice>
#include <QtConcurrent>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <numeric>
#include <vector>

namespace {

// Rows are read and averaged in bands of about this many bytes.
constexpr qint64 BandBytes = 2 * 1024 * 1024;

// Fixed-point scales of the weights: a row's weights sum to 1 << 16, so an
// averaged channel keeps 8 bits of fraction in 16 bits; a column's sum to
// 1 << 15, so the sum of averaged rows stays within 32 bits.
constexpr qint64 RowScale = 1 << 16;
constexpr qint64 ColumnScale = 1 << 15;

void readFromDevice(png_structp png, png_bytep out, png_size_t length)
{
    auto *device = static_cast<QIODevice *>(png_get_io_ptr(png));
    if (device->read(reinterpret_cast<char *>(out), qint64(length)) != qint64(length))
        png_error(png, "file ends early");
}

// libpng would print its messages; the caller tells the user instead.
void failSilently(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Owns the decoder's structures.
struct PngReader
{
    png_structp png = nullptr;
    png_infop info = nullptr;

    explicit PngReader(QIODevice *device)
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failSilently, ignoreWarning);
        if (png)
            info = png_create_info_struct(png);
        if (png && info)
            png_set_read_fn(png, device, readFromDevice);
    }
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    Q_DISABLE_COPY(PngReader)
    bool ok() const { return png && info; }
};

// libpng reports errors by a long jump back into the function that set it
// up; these two hold nothing that needs destroying, so nothing is skipped.
bool readInfo(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    return true;
}

// Sets up 8-bit RGB or RGBA pixels and gives their channel count. The
// order QImage keeps them in is made while averaging, on the other thread:
// libpng's own reordering would cost the reading thread a pass per row.
bool setUpPixels(png_structp png, png_infop info, int *channels)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    *channels = png_get_channels(png, info);
    return true;
}

bool readRows(png_structp png, unsigned char *rows, qint64 stride, int count)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int i = 0; i < count; ++i)
        png_read_row(png, rows + i * stride, nullptr);
    return true;
}

// Where input pixel i of n lies over output pixel o of m (m <= n): both
// axes cut into n * m fine units, input pixel i spans [i m, (i + 1) m) and
// output pixel o spans [o n, (o + 1) n). Its weight is the share of the
// output pixel it covers, rounded from running sums so that the weights of
// each output pixel add up to exactly scale.
quint32 overlapWeight(qint64 i, qint64 o, qint64 n, qint64 m, qint64 scale)
{
    const qint64 start = std::max(o * n, i * m) - o * n;
    const qint64 end = std::min((o + 1) * n, (i + 1) * m) - o * n;
    if (end <= start)
        return 0;
    auto rounded = [&](qint64 at) { return (at * scale + n / 2) / n; };
    return quint32(rounded(end) - rounded(start));
}

// Averages rows, given in order, into the smaller picture. The output
// columns are cut into slices that are averaged apart, each on a thread of
// its own: a slice keeps its own sums and writes only its own columns.
class BoxReducer
{
public:
    // channels: 3 for RGB, 4 for RGBA, in that order.
    BoxReducer(const QSize &from, const QSize &to, int channels, int slices, QImage *image)
        : m_inHeight(from.height())
        , m_outHeight(to.height())
        , m_channels(channels)
        , m_image(image)
    {
        const qint64 n = from.width(), m = to.width();
        m_taps.reserve(size_t(m));
        for (qint64 o = 0; o < m; ++o) {
            Tap tap;
            tap.first = int(o * n / m);
            const int last = int(((o + 1) * n - 1) / m);
            tap.count = last - tap.first + 1;
            tap.weights = int(m_weights.size());
            for (int i = tap.first; i <= last; ++i)
                m_weights.push_back(overlapWeight(i, o, n, m, RowScale));
            m_taps.push_back(tap);
        }
        slices = int(std::clamp<qint64>(slices, 1, m));
        for (int i = 0; i < slices; ++i) {
            Slice slice;
            slice.first = int(m * i / slices);
            slice.end = int(m * (i + 1) / slices);
            const size_t values = size_t(slice.end - slice.first) * 4;
            slice.row.resize(values);
            slice.sums[0].resize(values);
            slice.sums[1].resize(values);
            m_slices.push_back(std::move(slice));
        }
    }

    int sliceCount() const { return int(m_slices.size()); }

    // Adds count rows, the first of them row firstRow of the file, to the
    // columns of one slice.
    void addRows(int slice, const unsigned char *rows, qint64 stride, int count, int firstRow)
    {
        Slice &s = m_slices[size_t(slice)];
        for (int i = 0; i < count; ++i)
            addRow(s, rows + i * stride, firstRow + i);
    }

private:
    struct Tap
    {
        int first;
        int count;
        int weights;
    };
    struct Slice
    {
        int first = 0;                  // output columns [first, end)
        int end = 0;
        std::vector<quint16> row;       // the row being added, averaged across
        std::vector<quint32> sums[2];   // output rows o and o + 1, by o's parity
    };

    void addRow(Slice &s, const unsigned char *pixels, qint64 y)
    {
        averageAcross(s, pixels);
        const qint64 n = m_inHeight, m = m_outHeight;
        const qint64 o = y * m / n;
        addInto(s, s.sums[o & 1], overlapWeight(y, o, n, m, ColumnScale));
        // With m <= n a row reaches into the next output row at most.
        if ((y + 1) * m > (o + 1) * n)
            addInto(s, s.sums[(o + 1) & 1], overlapWeight(y, o + 1, n, m, ColumnScale));
        if ((y + 1) * m >= (o + 1) * n)
            emitRow(s, int(o));
    }

    // The slice's part of the row averaged across, in QImage's order of
    // channels (blue, green, red, alpha in memory on a little-endian
    // machine).
    void averageAcross(Slice &s, const unsigned char *pixels)
    {
        quint16 *out = s.row.data();
        const quint32 *weights = m_weights.data();
        const int step = m_channels;
        for (int x = s.first; x < s.end; ++x) {
            const Tap &tap = m_taps[size_t(x)];
            const unsigned char *p = pixels + size_t(tap.first) * size_t(step);
            const quint32 *w = weights + tap.weights;
            quint32 r = 0, g = 0, b = 0, a = 0;
            if (step == 4) {
                // Averaged with their colour scaled by their opacity, so a
                // transparent pixel's colour does not bleed into its
                // neighbours.
                for (int k = 0; k < tap.count; ++k, p += 4) {
                    const quint32 alpha = p[3];
                    r += w[k] * premultiplied(p[0], alpha);
                    g += w[k] * premultiplied(p[1], alpha);
                    b += w[k] * premultiplied(p[2], alpha);
                    a += w[k] * alpha;
                }
            } else {
                for (int k = 0; k < tap.count; ++k, p += 3) {
                    r += w[k] * p[0];
                    g += w[k] * p[1];
                    b += w[k] * p[2];
                }
                a = quint32(RowScale) * 255;
            }
            if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
                out[0] = quint16(b >> 8);
                out[1] = quint16(g >> 8);
                out[2] = quint16(r >> 8);
                out[3] = quint16(a >> 8);
            } else {
                out[0] = quint16(a >> 8);
                out[1] = quint16(r >> 8);
                out[2] = quint16(g >> 8);
                out[3] = quint16(b >> 8);
            }
            out += 4;
        }
    }

    static quint32 premultiplied(quint32 value, quint32 alpha)
    {
        const quint32 t = value * alpha + 128;
        return (t + (t >> 8)) >> 8;
    }

    static void addInto(const Slice &s, std::vector<quint32> &sums, quint32 weight)
    {
        if (weight == 0)
            return;
        const quint16 *row = s.row.data();
        quint32 *sum = sums.data();
        const size_t n = sums.size();
        for (size_t i = 0; i < n; ++i)
            sum[i] += weight * row[i];
    }

    void emitRow(Slice &s, int o)
    {
        std::vector<quint32> &sums = s.sums[o & 1];
        unsigned char *line = m_image->scanLine(o) + size_t(s.first) * 4;
        const size_t n = sums.size();
        for (size_t i = 0; i < n; ++i) {
            const quint32 v = (sums[i] + (1u << 22)) >> 23;
            line[i] = static_cast<unsigned char>(std::min<quint32>(v, 255));
            sums[i] = 0;
        }
    }

    const int m_inHeight;
    const int m_outHeight;
    const int m_channels;
    QImage *m_image;
    std::vector<Tap> m_taps;
    std::vector<quint32> m_weights;
    std::vector<Slice> m_slices;
};

bool stopped(const std::atomic<bool> *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

} // namespace

bool ReducedPngDecoder::handles(QIODevice *device)
{
    if (!device || !device->isOpen() || device->isSequential())
        return false;
    // Signature, IHDR length and type, width, height, depth, colour type,
    // compression, filter, interlace.
    const QByteArray head = device->peek(8 + 8 + 13);
    return head.size() == 29 && head.startsWith("\x89PNG\r\n\x1a\n") && head.mid(12, 4) == "IHDR"
        && head.at(28) == 0;
}

ReducedPngDecoder::Result ReducedPngDecoder::decode(QIODevice *device, const QSize &size,
                                                   const std::atomic<bool> *stop)
{
    Result result;
    if (!handles(device) || size.isEmpty())
        return result;
    device->seek(0);
    PngReader reader(device);
    if (!reader.ok() || !readInfo(reader.png, reader.info))
        return result;
    const QSize from(int(png_get_image_width(reader.png, reader.info)),
                     int(png_get_image_height(reader.png, reader.info)));
    int channels = 0;
    if (from.width() < size.width() || from.height() < size.height()
        || png_get_interlace_type(reader.png, reader.info) != PNG_INTERLACE_NONE
        || !setUpPixels(reader.png, reader.info, &channels) || (channels != 3 && channels != 4))
        return result;
    const qint64 stride = qint64(from.width()) * channels;
    if (qint64(png_get_rowbytes(reader.png, reader.info)) != stride)
        return result;

    QImage image(size, channels == 4 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return result;
    const int bandRows = int(std::clamp<qint64>(BandBytes / stride, 1, from.height()));
    std::vector<unsigned char> bands[2];
    bands[0].resize(size_t(bandRows * stride));
    bands[1].resize(size_t(bandRows * stride));

    // Band k is read into one buffer while band k - 1, in the other, is
    // averaged; a buffer is reused only once its band has been averaged.
    // A few threads: the averaging needs to keep up with the reading, not
    // take the machine.
    BoxReducer reducer(from, size, channels, std::min(4, std::max(1, QThread::idealThreadCount() - 1)), &image);
    std::vector<int> slices(size_t(reducer.sliceCount()));
    std::iota(slices.begin(), slices.end(), 0);
    QFuture<void> averaging;
    Outcome outcome = Done;
    for (int y = 0, band = 0; y < from.height(); y += bandRows, ++band) {
        if (stopped(stop)) {
            outcome = Stopped;
            break;
        }
        const int count = std::min(bandRows, from.height() - y);
        unsigned char *rows = bands[band & 1].data();
        if (!readRows(reader.png, rows, stride, count)) {
            outcome = Failed;
            break;
        }
        averaging.waitForFinished();
        averaging = QtConcurrent::map(slices, [&reducer, rows, stride, count, y](int slice) {
            reducer.addRows(slice, rows, stride, count, y);
        });
    }
    averaging.waitForFinished();
    result.outcome = outcome;
    if (outcome == Done)
        result.image = image;
    return result;
}
