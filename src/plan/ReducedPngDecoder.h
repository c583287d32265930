// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef REDUCEDPNGDECODER_H
#define REDUCEDPNGDECODER_H

#include <QImage>
#include <QSize>

#include <atomic>

class QIODevice;

// Decodes a PNG straight to a smaller size: rows are read one band at a
// time and averaged into the smaller picture as they come, so only the
// smaller picture and two bands of rows are ever held, never the picture at
// its full size. Each pixel of the result is the average of the area of the
// file it covers (a box filter of any ratio), so thin lines and fine grids
// stay smooth instead of breaking into steps.
//
// Averaging a band runs on another thread while the next band is read; the
// result does not depend on how the two meet.
class ReducedPngDecoder
{
public:
    // Whether the file can be decoded this way: a PNG read row after row
    // (not interlaced). The device must be random-access; it is left at its
    // start.
    static bool handles(QIODevice *device);

    enum Outcome {
        Done,
        Failed,    // the data is broken or ends early: no picture
        Stopped,   // *stop became true
    };

    struct Result
    {
        QImage image;   // RGB32, or ARGB32_Premultiplied for a picture with transparency
        Outcome outcome = Failed;
    };

    // Decodes the PNG on device (read from its start) at size, which must
    // be no larger than the file's own size in either direction. stop, when
    // given, is looked at between bands.
    static Result decode(QIODevice *device, const QSize &size, const std::atomic<bool> *stop = nullptr);
};

#endif // REDUCEDPNGDECODER_H
