// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef JSONLINEPARSER_H
#define JSONLINEPARSER_H

#include "InputValue.h"

#include <string>
#include <string_view>
#include <vector>

// Reads one line holding one flat JSON object, such as
//   {"pitchAngle": 10, "sensorFormat": "1/2.8''"}
// The whole of RFC 8259 is accepted syntactically (nested arrays and objects
// are read and reported as Composite values), so that a malformed line is told
// apart from a well-formed one with a value of the wrong kind. Written for
// speed: the member list and its strings are reused from line to line.
class JsonLineParser
{
public:
    struct Member
    {
        std::string key;
        InputValue value;
    };

    // False when the line is not a JSON object; errorMessage() then says why
    // and where.
    bool parse(std::string_view line);

    int memberCount() const { return m_count; }
    const Member &member(int i) const { return m_members[size_t(i)]; }
    const std::string &errorMessage() const { return m_error; }

private:
    bool fail(const char *what);
    void skipSpace();
    bool parseString(std::string &out);
    bool parseNumber(InputValue &value);
    bool parseValue(InputValue &value, int depth);
    bool skipComposite(int depth);
    bool literal(std::string_view word);

    std::string_view m_text;
    size_t m_pos = 0;
    std::vector<Member> m_members;
    int m_count = 0;
    std::string m_error;
    std::string m_scratch;
    const std::string *m_currentKey = nullptr;
};

#endif // JSONLINEPARSER_H
