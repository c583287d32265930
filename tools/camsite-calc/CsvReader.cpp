// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvReader.h"

#include "LineReader.h"

// Turns CSV text into records, one per call of next(), and can also write a single field back with
// the quoting it needs. next() pulls lines through nextLine(), which serves those handed back by
// unterminated() before it asks the LineReader for more. Field strings are reused from record to
// record, so a reference from field() holds its text until the following call of next(). The
// LineReader is held by reference and must outlive this object.
CsvReader::CsvReader(LineReader &lines)
    : m_lines(lines)
{
}

// m_count, not the size of m_fields, says how many fields belong to the record. Growing the vector
// may move the strings, so a reference from an earlier call must not be kept.
std::string &CsvReader::newField()
{
    if (size_t(m_count) == m_fields.size())
        m_fields.emplace_back();
    std::string &f = m_fields[size_t(m_count++)];
    f.clear();
    return f;
}

bool CsvReader::nextLine(std::string_view *line)
{
    if (!m_replay.empty()) {
        Line &l = m_replay.front();
        // Moved into a member because the view handed out has to outlive the queue entry popped
        // below.
        m_replayText = std::move(l.text);
        m_lineNumber = l.number;
        m_overlong = l.overlong;
        m_replay.pop_front();
        *line = m_replayText;
        return true;
    }
    if (!m_lines.next(line))
        return false;
    m_lineNumber = m_lines.lineNumber();
    m_overlong = m_lines.overlong();
    return true;
}

CsvReader::Status CsvReader::unterminated()
{
    m_error = "unterminated quoted field (none closes within " + std::to_string(MaxQuotedLines)
        + " lines or " + std::to_string(MaxQuotedBytes) + " bytes)";
    // Walking backwards with push_front keeps the oldest line first, ahead of lines still queued
    // from an earlier replay.
    for (auto it = m_taken.rbegin(); it != m_taken.rend(); ++it)
        m_replay.push_front(std::move(*it));
    m_taken.clear();
    return Malformed;
}

CsvReader::Status CsvReader::next()
{
    std::string_view line;
    do {
        if (!nextLine(&line))
            return End;
    } while (!m_overlong && line.find_first_not_of(" \t") == std::string_view::npos);

    m_startLine = m_lineNumber;
    m_count = 0;
    m_error.clear();
    m_taken.clear();
    if (m_overlong) {
        m_error = "line longer than " + std::to_string(m_lines.maxLineBytes()) + " bytes, skipped";
        return Malformed;
    }

    size_t pos = 0;
    std::string *field = &newField();
    while (true) {
        if (pos < line.size() && line[pos] == '"') {
            ++pos;
            // Quoted: runs to the closing quote, across lines if need be.
            while (true) {
                const size_t q = line.find('"', pos);
                if (q == std::string_view::npos) {
                    field->append(line.substr(pos));
                    // The opening line counts too: with 99 lines taken in, the field spans 100 and
                    // no further line is read.
                    if (field->size() > MaxQuotedBytes || m_taken.size() + 1 >= size_t(MaxQuotedLines)
                        || !nextLine(&line))
                        return unterminated();
                    // Kept to be read again should the field never close.
                    m_taken.push_back({ std::string(line), m_lineNumber, m_overlong });
                    // The overlong line is already in m_taken, so it is replayed with its flag and
                    // then reported as a record of its own.
                    if (m_overlong)
                        return unterminated();
                    // Line breaks inside a field are kept as "\n" whatever
                    // the file used.
                    *field += '\n';
                    pos = 0;
                    continue;
                }
                field->append(line.substr(pos, q - pos));
                if (field->size() > MaxQuotedBytes)
                    return unterminated();
                if (q + 1 < line.size() && line[q + 1] == '"') {
                    *field += '"';
                    pos = q + 2;
                    continue;
                }
                pos = q + 1;
                break;
            }
            // The field closed, so its lines are used up; a later unterminated field in this
            // record gives back just its own.
            m_taken.clear();
            if (pos < line.size() && line[pos] != ',') {
                m_error = "unexpected character after a closing quote in field "
                    + std::to_string(m_count);
                // Swallow nothing more: the record ends with this line.
                return Malformed;
            }
        } else {
            // A quote inside an unquoted field is plain text. After a trailing comma pos equals
            // the line size, which yields an empty last field: "a," gives "a" and "".
            const size_t comma = line.find(',', pos);
            const size_t end = comma == std::string_view::npos ? line.size() : comma;
            field->append(line.substr(pos, end - pos));
            pos = end;
        }
        if (pos >= line.size())
            return Record;
        // At a comma: another field follows, possibly empty.
        if (m_count >= MaxFields) {
            m_error = "more than " + std::to_string(MaxFields) + " fields";
            return Malformed;
        }
        ++pos;
        field = &newField();
    }
}

void CsvReader::appendField(std::string &out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(field);
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}
