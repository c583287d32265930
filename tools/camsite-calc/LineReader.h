// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef LINEREADER_H
#define LINEREADER_H

#include <string>
#include <string_view>

class QIODevice;

// Hands out the lines of a device one by one without copying them, reading
// it in large blocks. A trailing "\r" is removed from each line (and noted),
// so files saved on Windows read like any other.
//
// A line longer than maxLineBytes is not kept: it is read to its end in
// constant memory and handed out empty, with overlong() set, so one huge
// line costs no more than a normal one.
class LineReader
{
public:
    static constexpr size_t DefaultMaxLineBytes = 1 << 20;

    explicit LineReader(QIODevice *device, size_t maxLineBytes = DefaultMaxLineBytes);

    // False at the end of the input or on a read error (see failed()).
    // The view stays valid until the next call.
    bool next(std::string_view *line);

    // Physical number of the line last returned, counting from 1.
    long lineNumber() const { return m_lineNumber; }
    bool lastEndedWithCR() const { return m_lastCR; }
    // The line last returned was longer than the limit and is given empty.
    bool overlong() const { return m_overlong; }
    size_t maxLineBytes() const { return m_maxLineBytes; }
    bool failed() const { return m_failed; }

private:
    bool fill();
    // Drops the unfinished line and reads on to its end; false at the end
    // of the input.
    bool skipToLineEnd();
    void markIfOverlong(std::string_view *line);

    QIODevice *m_device;
    size_t m_maxLineBytes;
    std::string m_buffer;
    size_t m_start = 0;
    size_t m_end = 0;
    long m_lineNumber = 0;
    bool m_eof = false;
    bool m_failed = false;
    bool m_lastCR = false;
    bool m_overlong = false;
};

#endif // LINEREADER_H
