// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef INPUTVALUE_H
#define INPUTVALUE_H

#include <string>

// One value of one case, as read from a JSON line or a CSV cell, before it
// is checked against the type of the field it is meant for.
struct InputValue
{
    enum Kind {
        Absent,    // JSON null or an empty CSV cell: the field keeps its default
        Boolean,   // JSON true/false
        Number,    // JSON number
        String,    // JSON string
        Composite, // JSON array or object: never valid for a field
        Text       // CSV cell: untyped, read according to the field
    };

    Kind kind = Absent;
    bool boolean = false;
    double number = 0;
    std::string text; // String, Text; for Number the literal as written
};

#endif // INPUTVALUE_H
