// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CALCULATIONCASE_H
#define CALCULATIONCASE_H

#include "InputValue.h"

#include <string>
#include <string_view>
#include <vector>

// What one input or result field is, for the parser and for --help.
struct FieldInfo
{
    enum Type { Boolean, Integer, Real, Text };

    const char *name;
    Type type;
    const char *unit;    // empty when the field has none
    const char *meaning;
};

// One result value, ready to be written as JSON or CSV.
struct OutputValue
{
    enum Kind { Null, Real, Integer, Text };

    Kind kind = Null;
    double real = 0;
    long long integer = 0;
    std::string_view text;

    static OutputValue null() { return OutputValue(); }
    static OutputValue number(double v);
    static OutputValue whole(long long v);
    static OutputValue string(std::string_view v);
};

// One kind of calculation the batch tool runs: its input keys, its result
// fields, and the evaluation of one case. A case object is reused for every
// line; reset() returns it to a fresh record.
class CalculationCase
{
public:
    virtual ~CalculationCase() = default;

    virtual const std::vector<FieldInfo> &inputs() const = 0;
    virtual const std::vector<FieldInfo> &outputs() const = 0;

    // Index into inputs() of the key, or -1.
    int findInput(std::string_view key) const;
    // Index into outputs() of the name, or -1.
    int findOutput(std::string_view name) const;

    virtual void reset() = 0;
    // Stores one input. An absent value leaves the default. False, with a
    // description of what is wrong, when the value does not fit the field.
    virtual bool set(int input, const InputValue &value, std::string *problem) = 0;
    // Runs the calculation on what has been set.
    virtual void evaluate() = 0;
    // outputs().size() values, valid until the next reset().
    virtual const OutputValue *results() const = 0;

    // The conversions every kind uses. Each returns false with a problem
    // text when the value cannot be read as that type.
    static bool toBoolean(const InputValue &value, bool *out, std::string *problem);
    static bool toInteger(const InputValue &value, int *out, std::string *problem);
    static bool toReal(const InputValue &value, double *out, std::string *problem);
    static bool toText(const InputValue &value, std::string_view *out, std::string *problem);
};

#endif // CALCULATIONCASE_H
