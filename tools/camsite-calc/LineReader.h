#ifndef LINEREADER_H
#define LINEREADER_H

#include <string>
#include <string_view>

class QIODevice;

// Hands out the lines of a device one by one without copying them, reading
// it in large blocks. A trailing "\r" is removed from each line (and noted),
// so files saved on Windows read like any other.
class LineReader
{
public:
    explicit LineReader(QIODevice *device);

    // False at the end of the input or on a read error (see failed()).
    // The view stays valid until the next call.
    bool next(std::string_view *line);

    // Physical number of the line last returned, counting from 1.
    long lineNumber() const { return m_lineNumber; }
    bool lastEndedWithCR() const { return m_lastCR; }
    bool failed() const { return m_failed; }

private:
    bool fill();

    QIODevice *m_device;
    std::string m_buffer;
    size_t m_start = 0;
    size_t m_end = 0;
    long m_lineNumber = 0;
    bool m_eof = false;
    bool m_failed = false;
    bool m_lastCR = false;
};

#endif // LINEREADER_H
