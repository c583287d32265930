// SPDX-License-Identifier: GPL-3.0-or-later
#include "JsonLineParser.h"

#include "ResultWriter.h"

#include <charconv>
#include <algorithm>

namespace {

// Arrays and objects inside a value are only checked for syntax; the limit
// keeps a hostile line from exhausting the stack.
constexpr int MaxDepth = 64;

// Parses one line as a JSON object by recursive descent, moving m_pos forward through m_text.
// parse() reads the top-level members into reused slots and hands each value to parseValue(),
// which picks the routine by the first character; skipComposite() calls back into parseValue() to
// check nested content without storing it. The routines share the position and the error text: the
// first failure goes through fail(), and the false it returns is passed straight up. m_text is a
// view of the caller's line, while keys and values are copied out.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only asked about literals that do not fit a double, which are either far
// above 1 or far below it; the decimal exponent of the first significant
// digit tells which.
bool magnitudeBelowOne(std::string_view literal)
{
    size_t i = 0;
    if (i < literal.size() && literal[i] == '-')
        ++i;
    long position = 0; // decimal exponent of the first significant digit, plus one
    bool seen = false;
    for (; i < literal.size() && isDigit(literal[i]); ++i) {
        if (literal[i] != '0')
            seen = true;
        if (seen)
            ++position;
    }
    if (i < literal.size() && literal[i] == '.') {
        for (++i; i < literal.size() && isDigit(literal[i]); ++i) {
            if (seen)
                continue;
            if (literal[i] != '0')
                seen = true;
            else
                --position;
        }
    }
    long exponent = 0;
    if (i < literal.size() && (literal[i] == 'e' || literal[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < literal.size() && (literal[i] == '+' || literal[i] == '-'))
            negative = literal[i++] == '-';
        // The cap keeps a very long exponent from overflowing: even at the cap, one more step
        // gives at most 1000000009, which fits a 32-bit long.
        for (; i < literal.size() && isDigit(literal[i]); ++i)
            exponent = std::min(exponent * 10 + (literal[i] - '0'), 100000000L);
        if (negative)
            exponent = -exponent;
    }
    // For "1e400" position is 1 and the sum 401, so the value is large. For "0.001e-400" two zeros
    // after the point make position -2 and the sum -402, so it is below one.
    return position + exponent <= 0;
}

// Expects a code point up to 0x10FFFF that is not a surrogate; parseString() has sorted those out
// before calling.
void appendUtf8(std::string &out, unsigned cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

// Returns false so that callers can write "return fail(...)". The column is the byte offset in
// m_pos plus one, so m_pos must stand at the offending place when this is called.
bool JsonLineParser::fail(const char *what)
{
    m_error = "column " + std::to_string(m_pos + 1) + ": " + what;
    if (m_currentKey)
        m_error += " (in the value of " + ResultWriter::quoted(*m_currentKey) + ")";
    return false;
}

void JsonLineParser::skipSpace()
{
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return;
        ++m_pos;
    }
}

// Checks just the letters of the word. In "truex" the word passes, and the caller then stops at
// the "x" because it expects a comma or a closing bracket.
bool JsonLineParser::literal(std::string_view word)
{
    if (m_text.substr(m_pos, word.size()) != word)
        return fail("unexpected character");
    m_pos += word.size();
    return true;
}

bool JsonLineParser::parseString(std::string &out)
{
    // At the opening quote.
    ++m_pos;
    out.clear();
    // Plain characters are not copied one by one: runStart marks the start of a stretch that is
    // appended whole at the next backslash or at the closing quote.
    size_t runStart = m_pos;
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (c == '"') {
            out.append(m_text.data() + runStart, m_pos - runStart);
            ++m_pos;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            return fail("control character in a string");
        if (c != '\\') {
            ++m_pos;
            continue;
        }
        out.append(m_text.data() + runStart, m_pos - runStart);
        // A backslash as the last character of the line leaves nothing to escape and ends as an
        // unterminated string.
        if (++m_pos >= m_text.size())
            break;
        const char e = m_text[m_pos++];
        switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            // Moves m_pos past the four digits only on success, so an error here points at the
            // first of them.
            auto readHex = [this](unsigned &cp) {
                if (m_pos + 4 > m_text.size())
                    return false;
                cp = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = hexValue(m_text[m_pos + size_t(i)]);
                    if (h < 0)
                        return false;
                    cp = cp * 16 + unsigned(h);
                }
                m_pos += 4;
                return true;
            };
            unsigned cp = 0;
            if (!readHex(cp))
                return fail("bad \\u escape");
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                return fail("unpaired surrogate in \\u escape");
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                unsigned low = 0;
                if (m_text.substr(m_pos, 2) != "\\u")
                    return fail("unpaired surrogate in \\u escape");
                m_pos += 2;
                if (!readHex(low) || low < 0xDC00 || low > 0xDFFF)
                    return fail("unpaired surrogate in \\u escape");
                // Joins the pair into one code point: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                // = 0x1F600, which appendUtf8() writes as the four bytes F0 9F 98 80.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(out, cp);
            break;
        }
        default:
            // Steps back so that the reported column is that of the character after the backslash.
            --m_pos;
            return fail("unknown escape in a string");
        }
        runStart = m_pos;
    }
    return fail("unterminated string");
}

// Walks the JSON grammar first and converts afterwards, since from_chars alone would also take
// forms JSON forbids, such as "inf" or "01". Here "01" ends after the zero, and the caller then
// rejects the "1".
bool JsonLineParser::parseNumber(InputValue &value)
{
    const size_t start = m_pos;
    // Yields a NUL past the end, which matches none of the characters tested below, so the scan
    // needs no separate bounds checks.
    auto at = [this](size_t i) { return i < m_text.size() ? m_text[i] : '\0'; };
    if (at(m_pos) == '-')
        ++m_pos;
    if (at(m_pos) == '0') {
        ++m_pos;
    } else if (isDigit(at(m_pos))) {
        while (isDigit(at(m_pos)))
            ++m_pos;
    } else {
        return fail("unexpected character");
    }
    if (at(m_pos) == '.') {
        ++m_pos;
        if (!isDigit(at(m_pos)))
            return fail("digit expected after the decimal point");
        while (isDigit(at(m_pos)))
            ++m_pos;
    }
    if (at(m_pos) == 'e' || at(m_pos) == 'E') {
        ++m_pos;
        if (at(m_pos) == '+' || at(m_pos) == '-')
            ++m_pos;
        if (!isDigit(at(m_pos)))
            return fail("digit expected in the exponent");
        while (isDigit(at(m_pos)))
            ++m_pos;
    }
    const char *first = m_text.data() + start;
    const char *last = m_text.data() + m_pos;
    value.kind = InputValue::Number;
    value.text.assign(first, last);
    const auto res = std::from_chars(first, last, value.number);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow towards zero is harmless; an overflow is not a number
        // any field can take.
        if (!magnitudeBelowOne(std::string_view(first, size_t(last - first)))) {
            // Back to the start, so that the column names the number and not what follows it.
            m_pos = start;
            return fail("number out of range");
        }
        // Needed because from_chars leaves its output untouched when the result is out of range,
        // and the slot may hold a number from an earlier line.
        value.number = 0;
    }
    return true;
}

// Called at the opening bracket. Members of the object being parsed have depth 1, so 64 nested
// levels pass and the 65th fails.
bool JsonLineParser::skipComposite(int depth)
{
    if (depth > MaxDepth)
        return fail("nested too deeply");
    const char open = m_text[m_pos++];
    const char close = open == '[' ? ']' : '}';
    skipSpace();
    // Empty brackets are dealt with here because the loop demands an element on every pass; that
    // is also what rejects a trailing comma as in "[1,]".
    if (m_pos < m_text.size() && m_text[m_pos] == close) {
        ++m_pos;
        return true;
    }
    InputValue inner;
    while (true) {
        skipSpace();
        if (open == '{') {
            if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                return fail("key expected");
            // Nested keys are checked and dropped, so all levels can share one scratch string.
            if (!parseString(m_scratch))
                return false;
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':')
                return fail("':' expected");
            ++m_pos;
            skipSpace();
        }
        if (!parseValue(inner, depth + 1))
            return false;
        skipSpace();
        if (m_pos >= m_text.size())
            return fail("unexpected end of line");
        if (m_text[m_pos] == close) {
            ++m_pos;
            return true;
        }
        if (m_text[m_pos] != ',')
            return fail(open == '[' ? "',' or ']' expected" : "',' or '}' expected");
        ++m_pos;
    }
}

// Sets kind and the part that goes with it, leaving the rest as it was. In a reused slot text may
// be left over from an earlier line, so readers must go by kind first.
bool JsonLineParser::parseValue(InputValue &value, int depth)
{
    if (m_pos >= m_text.size())
        return fail("value expected");
    switch (m_text[m_pos]) {
    case '"':
        value.kind = InputValue::String;
        return parseString(value.text);
    case 't':
        value.kind = InputValue::Boolean;
        value.boolean = true;
        return literal("true");
    case 'f':
        value.kind = InputValue::Boolean;
        value.boolean = false;
        return literal("false");
    case 'n':
        value.kind = InputValue::Absent;
        return literal("null");
    case '[':
    case '{':
        value.kind = InputValue::Composite;
        return skipComposite(depth);
    default:
        return parseNumber(value);
    }
}

// On failure the members read so far stay visible through memberCount(), the last perhaps
// incomplete, so they are to be used only after a true result. A repeated key is not an error:
// both members are kept, in the order written.
bool JsonLineParser::parse(std::string_view line)
{
    m_text = line;
    m_pos = 0;
    m_count = 0;
    m_error.clear();
    m_currentKey = nullptr;

    skipSpace();
    if (m_pos >= m_text.size() || m_text[m_pos] != '{')
        return fail("'{' expected");
    ++m_pos;
    skipSpace();
    if (m_pos < m_text.size() && m_text[m_pos] == '}') {
        ++m_pos;
    } else {
        while (true) {
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                return fail("key expected");
            // Slots are added only when a line has more members than any before it; otherwise the
            // old strings are overwritten and keep their capacity.
            if (size_t(m_count) == m_members.size())
                m_members.emplace_back();
            Member &m = m_members[size_t(m_count)];
            if (!parseString(m.key))
                return false;
            ++m_count;
            // From here until the value is done, errors name this key. The pointer stays valid
            // because m_members does not grow in between.
            m_currentKey = &m.key;
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':')
                return fail("':' expected");
            ++m_pos;
            skipSpace();
            if (!parseValue(m.value, 1))
                return false;
            m_currentKey = nullptr;
            skipSpace();
            if (m_pos >= m_text.size())
                return fail("unexpected end of line");
            if (m_text[m_pos] == '}') {
                ++m_pos;
                break;
            }
            if (m_text[m_pos] != ',')
                return fail("',' or '}' expected");
            ++m_pos;
        }
    }
    skipSpace();
    // Only blanks may follow the closing brace, so two objects on one line are refused.
    if (m_pos != m_text.size())
        return fail("text after the end of the object");
    return true;
}
