// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultWriter.h"

#include "CsvReader.h"

#include <charconv>

// Turns rows of output values into bytes appended to the caller's string, as JSON lines or CSV
// cells, and escapes text for both and for messages. The constructor builds the key text of each
// column once, so appendJsonRow only alternates stored prefixes with values. Both row writers read
// m_count values through a bare pointer, so the array must be as long as the outputs list and in
// the same order. Nothing here clears the buffer, which lets a caller gather many rows before
// writing them out.
ResultWriter::ResultWriter(const std::vector<FieldInfo> &outputs)
    : m_count(outputs.size())
{
    for (size_t i = 0; i < outputs.size(); ++i) {
        std::string prefix = i == 0 ? "{" : ",";
        appendJsonString(prefix, outputs[i].name);
        prefix += ':';
        m_prefixes.push_back(prefix);
    }
}

void ResultWriter::appendNumber(std::string &out, double v)
{
    // The longest shortest-form double takes 24 characters, as in -2.2250738585072014e-308, so the
    // conversion cannot run out of room. to_chars ignores the locale, so the decimal sign stays a
    // point, and it writes no terminator, hence the length from res.ptr.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, size_t(res.ptr - buf));
}

void ResultWriter::appendInteger(std::string &out, long long v)
{
    // The longest value, -9223372036854775808, takes 20 characters.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, size_t(res.ptr - buf));
}

namespace {

// The length of the well-formed UTF-8 sequence at s[i] and its code point;
// 0 when the bytes there are not one.
size_t utf8Sequence(std::string_view s, size_t i, unsigned int *codePoint)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    unsigned int cp = 0;
    unsigned int min = 0;
    // The lead byte gives the length and the top bits; min is the smallest code point that needs
    // that length. C3 A9 starts with 3 and ends as (3 << 6) | 0x29 = 0xE9, while the overlong C0
    // AF gives 0x2F, below 0x80, and is refused further down.
    if ((c & 0xE0) == 0xC0) {
        length = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut off by the end of s is never read past it.
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, UTF-16 surrogates and values beyond the end of Unicode.
    if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return 0;
    *codePoint = cp;
    return length;
}

} // namespace

void ResultWriter::appendJsonString(std::string &out, std::string_view s)
{
    static const char hex[] = "0123456789abcdef";
    auto escape = [&out](unsigned int cp) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hex[(cp >> shift) & 15];
    };
    out += '"';
    // Start of the bytes not yet copied. Plain stretches are appended in one piece when an escape
    // or the end of s is reached.
    size_t run = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        unsigned int cp = 0;
        size_t length = 1;
        if (c >= 0x80) {
            length = utf8Sequence(s, i, &cp);
            // Text passes; the controls of the upper range (a terminal
            // reads U+009B as the start of a command), the line and
            // paragraph separators and bytes that are not UTF-8 at all
            // are written as escapes, each byte read as Latin-1.
            if (length > 0 && cp > 0x9F && cp != 0x2028 && cp != 0x2029) {
                i += length;
                continue;
            }
            // Only the one bad byte is consumed, so a valid character right after it is still
            // recognised.
            if (length == 0) {
                length = 1;
                cp = c;
            }
        }
        out.append(s.data() + run, i - run);
        run = i + length;
        // For a multi-byte sequence c is the lead byte, which matches none of the cases, so the
        // default branch escapes the whole code point.
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: escape(c >= 0x80 ? cp : c);
        }
        i += length;
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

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
        // The cell stays empty but its comma is still written, so later columns keep their place.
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
    // The limit counts bytes of s before escaping. If bytes 39 and 40 form one character, the cut
    // moves from 40 to 39 and the character is left out whole.
    size_t cut = QuoteBytes;
    // Back to the start of a UTF-8 sequence, so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
        --cut;
    appendJsonString(out, s.substr(0, cut));
    // The dots go after the closing quote, which tells a cut text from one that itself ends in
    // dots.
    out += "...";
}

std::string ResultWriter::quoted(std::string_view s)
{
    std::string out;
    appendQuoted(out, s);
    return out;
}

void ResultWriter::appendCsvText(std::string &out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}
