// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PICTUREHEADER_H
#define PICTUREHEADER_H

#include <QByteArray>
#include <QSize>

class QIODevice;

// What a site picture's file says about itself before any pixel is
// decoded: its format, its size, what decoding it will cost, and whether
// its data is all there. Only PNG, JPEG and BMP are recognised, by their
// content (never by the file name).
//
// The whole file is walked (markers and chunks, not pixels), so a
// truncated or damaged file is found before the decoder fills the missing
// part with grey or black.
class PictureHeader
{
public:
    enum Completeness {
        Complete,
        Truncated,    // some of the picture's data is there, the end is missing
        DataMissing,  // the header is there but no picture data
    };

    // Reads the device from its start; it must be random-access. The device
    // is left at its start again.
    static PictureHeader read(QIODevice *device);

    // "png", "jpeg" or "bmp"; empty when the content is none of them.
    QByteArray format() const { return m_format; }
    QSize size() const { return m_size; }
    Completeness completeness() const { return m_completeness; }
    // A JPEG that libjpeg decodes through a buffer of every DCT coefficient
    // of the whole frame (progressive, or components in separate scans):
    // that buffer has full size whatever reduction is asked for.
    bool buffersWholeFrame() const { return m_wholeFrameBytes > 0; }
    // Scans of a JPEG (start-of-scan markers) before its end.
    int scanCount() const { return m_scanCount; }
    // Whether a PNG holds text chunks (tEXt, zTXt, iTXt). Nothing in the
    // program uses them, and a compressed one may unpack to any size.
    bool hasTextChunks() const { return m_textChunks; }

    // Bytes the decoder holds at once to produce the picture at shown size:
    // the decoded pixels before any reduction it cannot do while reading,
    // plus the whole-frame buffer of a progressive JPEG.
    qint64 decodeBytes(const QSize &shown) const;

    // Pixels per metre a raster picture's header stores (PNG pHYs, JPEG
    // JFIF density, BMP header); 0 when it stores none. Qt gives every
    // picture without one 96 dpi, which must not pass for a paper size.
    static double storedDotsPerMetre(const QByteArray &data);

private:
    void readPng(QIODevice *device);
    void readJpeg(QIODevice *device);
    void readBmp(QIODevice *device);
    Completeness walkRunLengths(QIODevice *device, qint64 dataOffset, bool fourBits) const;

    QByteArray m_format;
    QSize m_size;
    Completeness m_completeness = DataMissing;
    int m_bytesPerPixel = 4;
    qint64 m_wholeFrameBytes = 0;
    int m_scanCount = 0;
    bool m_textChunks = false;
};

#endif // PICTUREHEADER_H
