// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef JPEGDECODER_H
#define JPEGDECODER_H

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <atomic>

// Decodes a JPEG site picture with libjpeg, judging the outcome by what
// the decoder itself reports: how many rows it delivered and every warning
// it gave, not the first one only. libjpeg goes on past damage in the coded
// data, filling what it could not decode with grey, and says so only in a
// warning.
//
// A progressive JPEG is decoded scan by scan over the whole frame; a file
// of thousands of tiny scans costs minutes of work for a few kilobytes. The
// number of scans is limited, and the decoding can be stopped between any
// two rows of blocks.
class JpegDecoder
{
public:
    // More scans than a real progressive picture ever has (ten or so).
    static constexpr int MaxScans = 100;

    enum Outcome {
        Done,
        Damaged,       // delivered, but the decoder found the data broken or short
        Failed,        // nothing to show
        TooManyScans,  // more than MaxScans scans
        Stopped,       // *stop became true
    };

    struct Result
    {
        QImage image;        // RGB32 or Grayscale8; null unless Done or Damaged
        Outcome outcome = Failed;
        QSize sourceSize;    // as the frame header gives it
    };

    // Decodes data at size (the file's own size or smaller, keeping its
    // proportions): libjpeg reduces by 2, 4 or 8 while it reads, and the
    // rest is scaled smoothly. An empty size decodes at the file's size.
    static Result decode(const QByteArray &data, const QSize &size = QSize(),
                         const std::atomic<bool> *stop = nullptr);
};

#endif // JPEGDECODER_H
