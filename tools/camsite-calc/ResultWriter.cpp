/*
 * Formats values as JSON or CSV by appending to a string the caller owns, so many rows can share
 * one buffer. The constructor prepares the text in front of each JSON value once, and a row then
 * just alternates these prefixes with formatted values. Numbers go through std::to_chars, which
 * ignores the locale, so the decimal sign stays a point.
 */
#include "ResultWriter.h"

#include "CsvReader.h"

#include <charconv>

ResultWriter::ResultWriter(const std::vector<FieldInfo> &outputs)
    : m_count(outputs.size())
{
    // Outputs a and b give the prefixes {"a": and ,"b": here. The opening brace belongs to the
    // first prefix, so the list must not be empty.
    for (size_t i = 0; i < outputs.size(); ++i) {
        std::string prefix = i == 0 ? "{" : ",";
        appendJsonString(prefix, outputs[i].name);
        prefix += ':';
        m_prefixes.push_back(prefix);
    }
}

void ResultWriter::appendNumber(std::string &out, double v)
{
    // The longest shortest-form double takes 24 characters, so the conversion cannot run out of
    // room. No terminator is written; the length comes from res.ptr.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, size_t(res.ptr - buf));
}

void ResultWriter::appendInteger(std::string &out, long long v)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, size_t(res.ptr - buf));
}

void ResultWriter::appendJsonString(std::string &out, std::string_view s)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    // Start of the stretch not yet copied. For a"b the quote at 1 flushes a, run becomes 2, and
    // the final append adds b.
    size_t run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for control characters where
        // char is signed.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

// The values must number m_count and follow the order of the outputs given to the constructor.
void ResultWriter::appendJsonRow(std::string &out, const OutputValue *values) const
{
    for (size_t i = 0; i < m_count; ++i) {
        out += m_prefixes[i];
        const OutputValue &v = values[i];
        switch (v.kind) {
        case OutputValue::Null: out += "null"; break;
        case OutputValue::Real: appendNumber(out, v.real); break;
        case OutputValue::Integer: appendInteger(out, v.integer); break;
        case OutputValue::Text: appendJsonString(out, v.text); break;
        }
    }
    out += "}\n";
}

void ResultWriter::appendCsvCells(std::string &out, const OutputValue *values, bool afterCells) const
{
    for (size_t i = 0; i < m_count; ++i) {
        if (i > 0 || afterCells)
            out += ',';
        const OutputValue &v = values[i];
        switch (v.kind) {
        case OutputValue::Null: break;
        case OutputValue::Real: appendNumber(out, v.real); break;
        case OutputValue::Integer: appendInteger(out, v.integer); break;
        case OutputValue::Text: CsvReader::appendField(out, v.text); break;
        }
    }
}

void ResultWriter::appendQuoted(std::string &out, std::string_view s)
{
    if (s.size() <= QuoteBytes) {
        appendJsonString(out, s);
        return;
    }
    // If a two-byte character fills bytes 39 and 40, s[40] is a continuation byte and the cut
    // moves back to 39.
    size_t cut = QuoteBytes;
    // Back to the start of a UTF-8 sequence, so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
        --cut;
    appendJsonString(out, s.substr(0, cut));
    // Placed after the closing quote, so a cut differs from input that itself ends in dots.
    out += "...";
}

std::string ResultWriter::quoted(std::string_view s)
{
    std::string out;
    appendQuoted(out, s);
    return out;
}
