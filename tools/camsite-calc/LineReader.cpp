// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineReader.h"

#include <QIODevice>

#include <cstring>

namespace {
constexpr size_t BlockSize = 1 << 16;
}

LineReader::LineReader(QIODevice *device, size_t maxLineBytes)
    : m_device(device)
    , m_maxLineBytes(maxLineBytes)
{
    m_buffer.resize(BlockSize);
}

bool LineReader::fill()
{
    if (m_eof)
        return false;
    // Keep the unfinished line at the front, grow only for very long lines.
    if (m_start > 0) {
        std::memmove(&m_buffer[0], m_buffer.data() + m_start, m_end - m_start);
        m_end -= m_start;
        m_start = 0;
    }
    if (m_buffer.size() - m_end < BlockSize / 2)
        m_buffer.resize(m_buffer.size() * 2);
    const qint64 n = m_device->read(&m_buffer[m_end], qint64(m_buffer.size() - m_end));
    if (n < 0) {
        m_failed = true;
        m_eof = true;
        return false;
    }
    if (n == 0) {
        // Files, pipes and buffers block until there is data, so nothing read
        // means the end.
        m_eof = true;
        return false;
    }
    m_end += size_t(n);
    return true;
}

bool LineReader::skipToLineEnd()
{
    while (true) {
        m_start = m_end = 0;
        if (!fill())
            return false;
        const void *nl = std::memchr(m_buffer.data(), '\n', m_end);
        if (nl) {
            m_start = size_t(static_cast<const char *>(nl) - m_buffer.data()) + 1;
            return true;
        }
    }
}

void LineReader::markIfOverlong(std::string_view *line)
{
    // A long line that happened to arrive whole is treated as one that did
    // not, so the limit does not depend on how the input was read.
    if (line->size() > m_maxLineBytes) {
        m_overlong = true;
        m_lastCR = false;
        *line = std::string_view();
    }
}

bool LineReader::next(std::string_view *line)
{
    m_overlong = false;
    size_t scanFrom = m_start;
    while (true) {
        const void *nl = m_end > scanFrom
            ? std::memchr(m_buffer.data() + scanFrom, '\n', m_end - scanFrom)
            : nullptr;
        if (nl) {
            const size_t at = size_t(static_cast<const char *>(nl) - m_buffer.data());
            size_t len = at - m_start;
            m_lastCR = len > 0 && m_buffer[m_start + len - 1] == '\r';
            if (m_lastCR)
                --len;
            *line = std::string_view(m_buffer.data() + m_start, len);
            m_start = at + 1;
            ++m_lineNumber;
            markIfOverlong(line);
            return true;
        }
        const size_t scanned = m_end - m_start;
        // One byte over for the "\r" that may end the line.
        if (scanned > m_maxLineBytes + 1) {
            skipToLineEnd();
            m_overlong = true;
            m_lastCR = false;
            *line = std::string_view();
            ++m_lineNumber;
            return true;
        }
        if (!fill()) {
            if (m_end == m_start)
                return false;
            // Last line without a newline.
            size_t len = m_end - m_start;
            m_lastCR = m_buffer[m_start + len - 1] == '\r';
            if (m_lastCR)
                --len;
            *line = std::string_view(m_buffer.data() + m_start, len);
            m_start = m_end;
            ++m_lineNumber;
            markIfOverlong(line);
            return true;
        }
        scanFrom = m_start + scanned;
    }
}
