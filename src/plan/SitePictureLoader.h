// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SITEPICTURELOADER_H
#define SITEPICTURELOADER_H

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

class QIODevice;

// Decodes a site picture (PNG, JPEG or BMP) within a fixed memory budget.
// No widget is involved: the caller shows the picture and the message.
//
// A picture larger than the plan can show is reduced while it is decoded;
// one whose decoding would need more memory than the budget is refused
// before any pixel is read. A picture whose data ends early is shown as
// far as it could be read and said to be damaged; one with no picture
// data at all is refused.
class SitePictureLoader
{
public:
    enum Status {
        Ok,       // the picture as it is
        Reduced,  // the whole picture, at a smaller size
        Damaged,  // the part that could be read; the rest is missing
        Refused,  // nothing to show: unreadable, empty or too large
    };

    struct Result
    {
        QImage image;              // null when refused
        Status status = Refused;
        int messageEntry = -1;     // string-table entry to tell the user; -1 for none
        QSize sourceSize;          // as the file's header gives it; invalid when unknown
        QSize shownSize;           // the size the picture is shown at; invalid when refused
        // Sizes for the message, e.g. "9000 × 9000 px → 8000 × 8000 px".
        QString detail;
    };

    // Site pictures are shown at most this large; a larger one is reduced
    // to fit (and the user is told).
    static constexpr int MaxPictureSide = 8192;
    static constexpr qint64 MaxPicturePixels = 64LL * 1000 * 1000;
    // Bytes a picture may take while it is decoded: the pixels the decoder
    // holds before it reduces them, plus the whole-frame buffer of a
    // progressive JPEG. PNG and BMP decode at full size before they are
    // reduced; JPEG decodes at a fraction. A picture that needs more is
    // refused before any pixel is read.
    static constexpr qint64 MaxDecodeBytes = 512LL * 1000 * 1000;

    static Result load(const QString &path);
    // stop, when given, ends the decoding early once it becomes true (the
    // picture is no longer wanted); the result is then Refused.
    static Result load(const QByteArray &data, const std::atomic<bool> *stop = nullptr);
    // The device must be open and random-access (a file or a buffer).
    static Result load(QIODevice *device);

    // What is known of a picture before a pixel is decoded: Refused (with
    // the same message load would give), or the status it starts with (Ok,
    // Reduced, or Damaged for a file whose end is missing), with its sizes.
    // No image. Takes a few milliseconds where decoding takes a second.
    static Result inspect(const QByteArray &data);

    // The size a picture of the given size is shown at: itself, or reduced
    // to fit MaxPictureSide and MaxPicturePixels keeping its proportions.
    static QSize shownSize(const QSize &pictureSize);
};

#endif // SITEPICTURELOADER_H
