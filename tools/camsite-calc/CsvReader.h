// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CSVREADER_H
#define CSVREADER_H

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class LineReader;

// Splits comma-separated records (RFC 4180): fields may be quoted, a quoted
// field may hold commas, doubled quotes and line breaks. Empty lines (or lines of
// blanks only) between records are skipped.
//
// A quoted field is held to MaxQuotedBytes and MaxQuotedLines. One that
// passes either, or is still open at the end of the input, makes its record
// Malformed ("unterminated"), and the lines it had taken in after the
// record's first line are read again as records of their own: one stray
// quote costs one row, not the rest of the input.
class CsvReader
{
public:
    enum Status { Record, Malformed, End };

    static constexpr size_t MaxQuotedBytes = 64 * 1024;
    static constexpr int MaxQuotedLines = 100;
    static constexpr int MaxFields = 4096;

    explicit CsvReader(LineReader &lines);

    // Reads the next record. On Malformed errorMessage() says what was
    // wrong; reading goes on after the record (or, for an unterminated
    // quoted field, after its first line).
    Status next();

    int fieldCount() const { return m_count; }
    const std::string &field(int i) const { return m_fields[size_t(i)]; }
    // Line on which the record began.
    long startLine() const { return m_startLine; }
    const std::string &errorMessage() const { return m_error; }

    // Appends a field to out, quoted when it holds a comma, a quote or a
    // line break.
    static void appendField(std::string &out, std::string_view field);

private:
    struct Line
    {
        std::string text;
        long number = 0;
        bool overlong = false;
    };

    std::string &newField();
    // The next line: one to be read again, else the next from the input.
    bool nextLine(std::string_view *line);
    Status unterminated();

    LineReader &m_lines;
    std::vector<std::string> m_fields;
    int m_count = 0;
    long m_startLine = 0;
    std::string m_error;

    // Lines given back by an unterminated field, oldest first, and the
    // lines the quoted field being read has taken in so far.
    std::deque<Line> m_replay;
    std::vector<Line> m_taken;
    std::string m_replayText;
    long m_lineNumber = 0;
    bool m_overlong = false;
};

#endif // CSVREADER_H
