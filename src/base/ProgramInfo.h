// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PROGRAMINFO_H
#define PROGRAMINFO_H

#include <QString>

// What the programs say about themselves on the command line: the version
// (from the build), the licence, and the window program's --help. Both
// programs print these texts, and the manual pages are made from them.
class ProgramInfo
{
public:
    // "1.0.0"
    static QString version();
    // "camsite-calc 1.0.0" and the copyright and licence lines below it.
    static QString versionText(const QString &program);
    // The window program's usage, options and files.
    static QString plannerHelpText();

    enum class Request { Run, Help, Version };
    // What the window program's arguments ask for before any window is
    // made: --help and --version are answered without a display.
    static Request plannerRequest(int argc, const char *const *argv);
};

#endif // PROGRAMINFO_H
