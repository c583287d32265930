// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANWRITER_H
#define PLANWRITER_H

#include <QString>

struct PlanData;

// Writes a plan file. The whole plan goes into a new file beside the target
// in one transaction, and only a complete file is renamed over the target:
// a save that fails for any reason leaves the previous file as it was.
//
// A save through a symbolic link writes the file the link points to and
// leaves the link in place. Only a plain file is replaced: a device, a pipe,
// a socket or a folder at the path is refused, and so is a file the user
// may not write (a read-only plan), before anything is written.
class PlanWriter
{
public:
    enum Refusal {
        NotRefused = 0,
        NotPlainFile,   // a device, pipe, socket or folder
        ReadOnly,       // a file the user may not write, or marked read-only
        TooManyItems,   // more items than the reader accepts: the file could not be opened again
    };

    // Returns false and a short technical reason in *error on failure;
    // *refusal says whether the target itself was refused.
    static bool write(const PlanData &plan, const QString &path, QString *error = nullptr,
                      Refusal *refusal = nullptr);

    // The file a save to path writes: path, or the end of the chain of
    // links it names. Empty when the links go round in a circle.
    static QString resolveTarget(const QString &path);
    // Whether a save to path would be refused, and why.
    static Refusal checkTarget(const QString &path);
};

#endif // PLANWRITER_H
