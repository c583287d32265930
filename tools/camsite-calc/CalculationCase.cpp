// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalculationCase.h"

#include "ResultWriter.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Turns parsed input values into the types a calculation needs, finds fields by name and wraps
// results for output. Each conversion looks at the value's kind: a typed JSON value must already
// match, while Text, a CSV cell, is read from its characters. On a mismatch it returns false and
// fills in a problem text built with the helpers here, so the converted value counts only after
// true.
const char *kindName(InputValue::Kind kind)
{
    switch (kind) {
    case InputValue::Boolean: return "true or false";
    case InputValue::Number: return "a number";
    case InputValue::String: return "a string";
    case InputValue::Composite: return "an array or object";
    // Text would end up here too, but all four conversions deal with it before they ask for a kind
    // name.
    default: return "nothing";
    }
}

// Returns a view into the same characters, so nothing is copied; a cell of blanks only comes back
// empty.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Quotes a cell for a message, cut short so a stray paragraph stays readable.
// A JSON number as written; only digits and signs, but maybe very long.
std::string cutLiteral(std::string_view s)
{
    if (s.size() <= ResultWriter::QuoteBytes)
        return std::string(s);
    return std::string(s.substr(0, ResultWriter::QuoteBytes)) + "...";
}

std::string quotedCell(std::string_view s)
{
    return ResultWriter::quoted(s);
}

// A CSV cell as a finite number: decimal point, optional sign and exponent.
bool parseCell(std::string_view cell, double *out)
{
    std::string_view s = trimmed(cell);
    // from_chars accepts a leading minus but not a plus, so the plus is taken off first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    // from_chars also takes "inf" and "nan"; no field can use them.
    const char c = s.front() == '-' && s.size() > 1 ? s[1] : s.front();
    if (!(c >= '0' && c <= '9') && c != '.')
        return false;
    // The number must use up the whole cell: "12abc" and "1,5" stop early and fail, and "1e999"
    // fails as out of range.
    const auto res = std::from_chars(s.data(), s.data() + s.size(), *out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(*out);
}

} // namespace

OutputValue OutputValue::number(double v)
{
    // A fresh value is Null, so a figure that fails the test below is returned as Null.
    OutputValue o;
    // Nothing on a planner's sheet can use an infinite or undefined figure.
    if (std::isfinite(v)) {
        o.kind = Real;
        o.real = v;
    }
    return o;
}

OutputValue OutputValue::whole(long long v)
{
    OutputValue o;
    o.kind = Integer;
    o.integer = v;
    return o;
}

// Only the view is stored, so the characters must outlive the value.
OutputValue OutputValue::string(std::string_view v)
{
    OutputValue o;
    o.kind = Text;
    o.text = v;
    return o;
}

// Compares names exactly, case included, and gives the first match in the order of inputs().
int CalculationCase::findInput(std::string_view key) const
{
    const std::vector<FieldInfo> &fields = inputs();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (key == fields[i].name)
            return int(i);
    }
    return -1;
}

int CalculationCase::findOutput(std::string_view name) const
{
    const std::vector<FieldInfo> &fields = outputs();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (name == fields[i].name)
            return int(i);
    }
    return -1;
}

bool CalculationCase::toBoolean(const InputValue &value, bool *out, std::string *problem)
{
    if (value.kind == InputValue::Boolean) {
        *out = value.boolean;
        return true;
    }
    if (value.kind == InputValue::Text) {
        // Only these spellings count: a cell "1" is true, but "tRUE" is refused, and so is the
        // JSON number 1, which is of kind Number.
        const std::string_view s = trimmed(value.text);
        if (s == "true" || s == "TRUE" || s == "True" || s == "1") {
            *out = true;
            return true;
        }
        if (s == "false" || s == "FALSE" || s == "False" || s == "0") {
            *out = false;
            return true;
        }
        *problem = "expected true or false, got " + quotedCell(value.text);
        return false;
    }
    *problem = std::string("expected true or false, got ") + kindName(value.kind);
    return false;
}

bool CalculationCase::toInteger(const InputValue &value, int *out, std::string *problem)
{
    double v = 0;
    if (value.kind == InputValue::Number) {
        v = value.number;
    } else if (value.kind == InputValue::Text) {
        if (!parseCell(value.text, &v)) {
            *problem = "expected an integer, got " + quotedCell(value.text);
            return false;
        }
    } else {
        *problem = std::string("expected an integer, got ") + kindName(value.kind);
        return false;
    }
    // Whole values pass however they are written: "2.0" gives 2 and "1e3" gives 1000, while 2.5 is
    // refused.
    if (v != std::trunc(v)) {
        *problem = "expected an integer, got "
            + (value.kind == InputValue::Text ? quotedCell(value.text) : cutLiteral(value.text));
        return false;
    }
    // Checked before the cast, because converting a double outside the range of int is undefined;
    // 2147483648 is the first whole value refused at the top.
    if (v < double(INT_MIN) || v > double(INT_MAX)) {
        *problem = "integer out of range";
        return false;
    }
    *out = int(v);
    return true;
}

bool CalculationCase::toReal(const InputValue &value, double *out, std::string *problem)
{
    if (value.kind == InputValue::Number) {
        *out = value.number;
        return true;
    }
    if (value.kind == InputValue::Text) {
        if (parseCell(value.text, out))
            return true;
        *problem = "expected a number, got " + quotedCell(value.text);
        return false;
    }
    *problem = std::string("expected a number, got ") + kindName(value.kind);
    return false;
}

// Hands out a view of the input's own text, blanks kept, so the caller must use or copy it while
// that text lives.
bool CalculationCase::toText(const InputValue &value, std::string_view *out, std::string *problem)
{
    if (value.kind == InputValue::String || value.kind == InputValue::Text) {
        *out = value.text;
        return true;
    }
    *problem = std::string("expected a string, got ") + kindName(value.kind);
    return false;
}
