// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// What the decoder said while it ran, and where to go when it gives up.
struct Errors
{
    jpeg_error_mgr manager;
    std::jmp_buf escape;
    // Warnings that mean pixels are missing or made up.
    int damage = 0;
    bool tooManyScans = false;
    bool stopped = false;
};

// Codes of the errors raised from the progress hook.
constexpr int StopCode = JMSG_LASTMSGCODE + 1;
constexpr int ScanLimitCode = JMSG_LASTMSGCODE + 2;

struct Progress
{
    jpeg_progress_mgr manager;
    const std::atomic<bool> *stop = nullptr;
};

[[noreturn]] void giveUp(j_common_ptr cinfo)
{
    auto *errors = reinterpret_cast<Errors *>(cinfo->err);
    std::longjmp(errors->escape, 1);
}

// Every warning is counted; those that leave the pixels as they are coded
// are not damage.
void countMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace messages
    auto *errors = reinterpret_cast<Errors *>(cinfo->err);
    errors->manager.num_warnings++;
    switch (errors->manager.msg_code) {
    case JWRN_EXTRANEOUS_DATA: // stray bytes between segments, skipped
    case JWRN_JFIF_MAJOR:      // a JFIF version the library does not know
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC:       // the colour profile only
        break;
    default:
        errors->damage++;
    }
}

// libjpeg would print its messages; the caller tells the user instead.
void printNothing(j_common_ptr) {}

// Called between rows of blocks, also while the scans of a progressive
// picture are read into the frame.
void watchProgress(j_common_ptr cinfo)
{
    auto *progress = reinterpret_cast<Progress *>(cinfo->progress);
    auto *errors = reinterpret_cast<Errors *>(cinfo->err);
    if (progress->stop && progress->stop->load(std::memory_order_relaxed)) {
        errors->stopped = true;
        errors->manager.msg_code = StopCode;
        giveUp(cinfo);
    }
    if (!cinfo->is_decompressor)
        return;
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > JpegDecoder::MaxScans) {
        errors->tooManyScans = true;
        errors->manager.msg_code = ScanLimitCode;
        giveUp(cinfo);
    }
}

// Owns the decoder's structures; destroyed on every way out.
struct Decompress
{
    jpeg_decompress_struct cinfo;
    Errors errors;
    Progress progress;

    Decompress()
    {
        cinfo.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = giveUp;
        errors.manager.emit_message = countMessage;
        errors.manager.output_message = printNothing;
        jpeg_create_decompress(&cinfo);
        progress.manager.progress_monitor = watchProgress;
        cinfo.progress = &progress.manager;
    }
    ~Decompress() { jpeg_destroy_decompress(&cinfo); }
    Q_DISABLE_COPY(Decompress)
};

int reduction(const QSize &from, const QSize &to)
{
    int d = 1;
    while (d < 8 && from.width() / (d * 2) >= to.width() && from.height() / (d * 2) >= to.height())
        d *= 2;
    return d;
}

// One row of CMYK as Adobe writes it (inverted) to RGB, as image readers
// commonly show it.
void cmykToRgb(const JSAMPLE *in, QRgb *out, int width)
{
    for (int x = 0; x < width; ++x, in += 4) {
        const int k = in[3];
        out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
    }
}

} // namespace

JpegDecoder::Result JpegDecoder::decode(const QByteArray &data, const QSize &size, const std::atomic<bool> *stop)
{
    if (data.size() < 4)
        return Result();
    Decompress d;
    d.progress.stop = stop;
    // Everything changed between the jump target and a jump back lives in
    // memory reached through this pointer, which itself stays the same.
    struct State
    {
        Result result;
        QImage image;
        std::vector<JSAMPLE> row;
        int rowsDelivered = 0;
    };
    const std::unique_ptr<State> state = std::make_unique<State>();
    State &st = *state;
    if (setjmp(d.errors.escape)) {
        Result &r = st.result;
        r.outcome = d.errors.stopped ? Stopped : d.errors.tooManyScans ? TooManyScans : Failed;
        // The rows read before the data broke off are the picture as far
        // as it goes; the rest stays a flat fill.
        if (r.outcome == Failed && st.rowsDelivered > 0 && !st.image.isNull()) {
            r.image = st.image;
            r.outcome = Damaged;
            if (size.isValid() && !size.isEmpty() && r.image.size() != size)
                r.image = r.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        return r;
    }

    jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char *>(data.constData()), (unsigned long)data.size());
    jpeg_read_header(&d.cinfo, TRUE);
    st.result.sourceSize = QSize(int(d.cinfo.image_width), int(d.cinfo.image_height));
    const QSize source = st.result.sourceSize;
    const QSize wanted = size.isValid() && !size.isEmpty() ? size : source;
    if (wanted.width() > source.width() || wanted.height() > source.height())
        return st.result;

    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = unsigned(reduction(source, wanted));
    d.cinfo.dct_method = JDCT_ISLOW;
    bool cmyk = false;
    switch (d.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
        d.cinfo.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        d.cinfo.out_color_space = JCS_CMYK;
        cmyk = true;
        break;
    default:
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        d.cinfo.out_color_space = JCS_EXT_BGRX;
#else
        d.cinfo.out_color_space = JCS_EXT_XRGB;
#endif
        break;
    }
    jpeg_start_decompress(&d.cinfo);

    const int width = int(d.cinfo.output_width);
    const int height = int(d.cinfo.output_height);
    const bool gray = d.cinfo.out_color_space == JCS_GRAYSCALE;
    st.image = QImage(width, height, gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (st.image.isNull()) {
        jpeg_abort_decompress(&d.cinfo);
        return st.result;
    }
    // Rows never delivered show as one flat grey, as the decoder fills
    // missing blocks.
    st.image.fill(gray ? 128u : qRgb(128, 128, 128));
    if (cmyk)
        st.row.resize(size_t(width) * 4);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        const int y = int(d.cinfo.output_scanline);
        JSAMPROW target = cmyk ? st.row.data() : st.image.scanLine(y);
        if (jpeg_read_scanlines(&d.cinfo, &target, 1) != 1)
            break;
        if (cmyk) {
            cmykToRgb(st.row.data(), reinterpret_cast<QRgb *>(st.image.scanLine(y)), width);
        } else if (!gray) {
            // The fourth byte is left as libjpeg found it; RGB32 wants it opaque.
            QRgb *pixels = reinterpret_cast<QRgb *>(st.image.scanLine(y));
            for (int x = 0; x < width; ++x)
                pixels[x] |= 0xff000000u;
        }
        ++st.rowsDelivered;
    }
    const bool allRows = st.rowsDelivered == height;
    // The end of the file is read as well: a missing end is damage too.
    if (allRows)
        jpeg_finish_decompress(&d.cinfo);
    else
        jpeg_abort_decompress(&d.cinfo);

    Result &r = st.result;
    if (st.rowsDelivered == 0) {
        r.outcome = Failed;
        return r;
    }
    r.outcome = allRows && d.errors.damage == 0 ? Done : Damaged;
    r.image = st.image.size() == wanted ? st.image
                                        : st.image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return r;
}
