#ifndef PICTUREBYTES_H
#define PICTUREBYTES_H

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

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

#endif // PICTUREBYTES_H
