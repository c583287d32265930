#include "CsvReader.h"

#include "LineReader.h"

CsvReader::CsvReader(LineReader &lines)
    : m_lines(lines)
{
}

std::string &CsvReader::newField()
{
    if (size_t(m_count) == m_fields.size())
        m_fields.emplace_back();
    std::string &f = m_fields[size_t(m_count++)];
    f.clear();
    return f;
}

CsvReader::Status CsvReader::next()
{
    std::string_view line;
    do {
        if (!m_lines.next(&line))
            return End;
    } while (line.find_first_not_of(" \t") == std::string_view::npos);

    m_startLine = m_lines.lineNumber();
    m_count = 0;
    m_error.clear();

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
                    if (!m_lines.next(&line)) {
                        m_error = "unterminated quoted field";
                        return Malformed;
                    }
                    // Line breaks inside a field are kept as "\n" whatever
                    // the file used.
                    *field += '\n';
                    pos = 0;
                    continue;
                }
                field->append(line.substr(pos, q - pos));
                if (q + 1 < line.size() && line[q + 1] == '"') {
                    *field += '"';
                    pos = q + 2;
                    continue;
                }
                pos = q + 1;
                break;
            }
            if (pos < line.size() && line[pos] != ',') {
                m_error = "unexpected character after a closing quote in field "
                    + std::to_string(m_count);
                // Swallow nothing more: the record ends with this line.
                return Malformed;
            }
        } else {
            const size_t comma = line.find(',', pos);
            const size_t end = comma == std::string_view::npos ? line.size() : comma;
            field->append(line.substr(pos, end - pos));
            pos = end;
        }
        if (pos >= line.size())
            return Record;
        // At a comma: another field follows, possibly empty.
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
