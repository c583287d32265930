// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PICTUREBYTES_H
#define PICTUREBYTES_H

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

// The bytes of image written in format ("png", "jpeg", "bmp"), a JPEG
// optionally progressive.
inline QByteArray encode(const QImage &image, const char *format, bool progressive = false)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return buffer.data();
}

// The JPEG with the width and height of its frame header replaced; empty
// when it has no frame header.
inline QByteArray withFrameSize(QByteArray jpeg, quint16 width, quint16 height)
{
    for (int i = 2; i + 9 < jpeg.size(); ++i) {
        const quint8 m = quint8(jpeg[i + 1]);
        if (quint8(jpeg[i]) == 0xFF && (m == 0xC0 || m == 0xC2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
    }
    return QByteArray();
}

// A grey progressive JPEG of the given size coded in at least `scans`
// scans: each AC coefficient in a scan of its own, first at half precision
// and then refined, the DC likewise, repeated in further refinement passes
// where more are wanted. Every scan is valid; a real picture has ten or so.
inline QByteArray manyScanJpeg(const QSize &size, int scans)
{
    std::vector<jpeg_scan_info> script;
    if (scans <= 64) {
        // DC, then the AC coefficients in bands, at full precision.
        script.push_back({1, {0, 0, 0, 0}, 0, 0, 0, 0});
        const int bands = std::max(1, scans - 1);
        for (int b = 0; b < bands; ++b)
            script.push_back({1, {0, 0, 0, 0}, 1 + 63 * b / bands, 63 * (b + 1) / bands, 0, 0});
    }
    // DC at 1/2^n precision, then refinements; AC coefficient by
    // coefficient at the same precision, then refinements.
    int bits = 1;
    while ((1 + 63) * (bits + 1) < scans && bits < 10)
        ++bits;
    if (scans > 64) {
        script.push_back({1, {0, 0, 0, 0}, 0, 0, 0, bits});
        for (int k = 1; k <= 63; ++k)
            script.push_back({1, {0, 0, 0, 0}, k, k, 0, bits});
    }
    for (int al = scans > 64 ? bits - 1 : -1; al >= 0; --al) {
        script.push_back({1, {0, 0, 0, 0}, 0, 0, al + 1, al});
        for (int k = 1; k <= 63; ++k)
            script.push_back({1, {0, 0, 0, 0}, k, k, al + 1, al});
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(size.width());
    cinfo.image_height = JDIMENSION(size.height());
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    cinfo.scan_info = script.data();
    cinfo.num_scans = int(script.size());
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(size.width()));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            row[size_t(x)] = JSAMPLE((x * 7 + y * 13) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    const QByteArray bytes(reinterpret_cast<const char *>(out), int(outSize));
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return bytes;
}

// An 8-bit run-length encoded BMP of width x height, 256 greys: each row
// in runs of 255 pixels and an end-of-row code, then the end mark; rows
// only to `rows` (all when negative) and no end mark when cut short.
inline QByteArray runLengthBmp(int width, int height, int rows = -1)
{
    QByteArray codes;
    const int coded = rows < 0 ? height : rows;
    for (int y = 0; y < coded; ++y) {
        for (int x = 0; x < width; x += 255) {
            codes.append(char(std::min(255, width - x)));
            codes.append(char((y * 3) & 0xFF));
        }
        codes.append('\0');
        codes.append('\0');
    }
    if (rows < 0) {
        codes.append('\0');
        codes.append('\1');
    }
    QByteArray bmp(14 + 40 + 256 * 4, '\0');
    auto put32 = [&bmp](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, quint32(bmp.size() + codes.size()));
    put32(10, quint32(bmp.size()));
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    bmp[26] = 1;   // planes
    bmp[28] = 8;   // bits
    put32(30, 1);  // RLE8
    put32(34, quint32(codes.size()));
    put32(46, 256);
    for (int i = 0; i < 256; ++i)
        put32(54 + 4 * i, quint32(i * 0x010101));
    return bmp + codes;
}

// A PNG chunk of the given type and contents, with its CRC.
inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk;
    const quint32 n = quint32(data.size());
    chunk.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    chunk.append(type).append(data);
    const QByteArray covered = type + data;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(covered.constData()), uInt(covered.size())));
    chunk.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    return chunk;
}

// The PNG with `count` compressed text chunks, each unpacking to
// `unpackedBytes` bytes, put before its picture data.
inline QByteArray withTextChunks(const QByteArray &png, int count, int unpackedBytes)
{
    const QByteArray text(unpackedBytes, 'a');
    uLongf packedSize = compressBound(uLong(text.size()));
    QByteArray packed(int(packedSize), '\0');
    compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef *>(text.constData()), uLong(text.size()), 9);
    packed.truncate(int(packedSize));
    const QByteArray chunk = pngChunk("zTXt", QByteArray("Comment\0\0", 9) + packed);
    const int idat = png.indexOf("IDAT") - 4;
    QByteArray out = png.left(idat);
    for (int i = 0; i < count; ++i)
        out += chunk;
    return out + png.mid(idat);
}

#endif // PICTUREBYTES_H
