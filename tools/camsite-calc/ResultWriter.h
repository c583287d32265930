// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef RESULTWRITER_H
#define RESULTWRITER_H

#include "CalculationCase.h"

#include <string>
#include <string_view>
#include <vector>

// Formats result rows into a byte buffer: one JSON object per line, or CSV
// cells. Numbers use the shortest text that reads back as the same double.
class ResultWriter
{
public:
    explicit ResultWriter(const std::vector<FieldInfo> &outputs);

    // {"name":value,...}\n
    void appendJsonRow(std::string &out, const OutputValue *values) const;
    // value,value... with a comma in front when cells precede them; no line end.
    void appendCsvCells(std::string &out, const OutputValue *values, bool afterCells) const;

    // A text cell of CSV: as it is, or in double quotes (quotes doubled)
    // when it holds a comma, a quote or a line break.
    static void appendCsvText(std::string &out, std::string_view text);
    static void appendNumber(std::string &out, double v);
    static void appendInteger(std::string &out, long long v);
    // A JSON string literal with its quotes.
    static void appendJsonString(std::string &out, std::string_view s);
    // Input quoted in a message: a JSON string literal of at most
    // QuoteBytes of s (cut between characters), then "..." when cut. Line
    // breaks and control characters are escaped, so input cannot forge a
    // message line.
    static constexpr size_t QuoteBytes = 40;
    static void appendQuoted(std::string &out, std::string_view s);
    static std::string quoted(std::string_view s);

private:
    std::vector<std::string> m_prefixes; // {"L1": then ,"W1": ...
    size_t m_count;
};

#endif // RESULTWRITER_H
