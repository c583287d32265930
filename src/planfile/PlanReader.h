// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANREADER_H
#define PLANREADER_H

#include "PlanData.h"

#include <QString>

#include <limits>

// Reads a plan file. A plan is read whole or not at all: every table and
// every value is checked, and the site picture decoded, before anything is
// handed back, so a damaged file can never leave a half-filled plan behind.
//
// A large site picture takes a second or more to decode, far longer than
// the rest of the plan; the caller may ask for it to be checked only (its
// structure, size and memory need, as the picture tool checks a file before
// it decodes it) and decode it itself, after the plan is shown.
class PlanReader
{
public:
    // What kept a file from being read.
    enum Problem {
        NoProblem = 0,
        Unreadable,     // missing, not a file, no permission
        TooLarge,
        NotAPlan,       // another kind of file, or another program's database
        NewerVersion,   // written by a newer version of the program
        Damaged,        // truncated or corrupt database
        BadValue,       // a row or value missing or out of range
        BadPicture,     // the site picture does not decode
        ForeignSchema,  // tables other than those the program writes
        TooManyItems,   // more cameras, lines, polygons or icons than the program supports
    };

    struct Result
    {
        Problem problem = NoProblem;
        // What exactly is wrong (a key or column name, a database message);
        // technical, shown after the text for the problem.
        QString detail;
        PlanData plan;

        bool ok() const { return problem == NoProblem; }
    };

    // Pictures of more pixels than this (at the size they are read, for a
    // drawing the size it is drawn at) are checked, not decoded: their
    // picture.image is null and picture.shownSize tells the size it will
    // have. 0 checks every picture.
    static constexpr qint64 DecodeEveryPicture = std::numeric_limits<qint64>::max();
    static Result read(const QString &path, qint64 decodePixelsUpTo = DecodeEveryPicture);

    // The text of the failure popup: what is wrong with which file, in the
    // language in use, as rich text with the file name escaped.
    static QString message(const QString &path, const Result &result);
};

#endif // PLANREADER_H
