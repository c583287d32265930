#ifndef CSVREADER_H
#define CSVREADER_H

#include <string>
#include <string_view>
#include <vector>

class LineReader;

// Splits comma-separated records (RFC 4180): fields may be quoted, a quoted
// field may hold commas, doubled quotes and line breaks. Empty lines (or lines of
// blanks only) between records are skipped.
class CsvReader
{
public:
    enum Status { Record, Malformed, End };

    explicit CsvReader(LineReader &lines);

    // Reads the next record. On Malformed the rest of that record's lines
    // have been consumed and errorMessage() says what was wrong.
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
    std::string &newField();

    LineReader &m_lines;
    std::vector<std::string> m_fields;
    int m_count = 0;
    long m_startLine = 0;
    std::string m_error;
};

#endif // CSVREADER_H
