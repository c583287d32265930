// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PROGRAMIDENTITY_H
#define PROGRAMIDENTITY_H

#include <QString>

// Who the program is to the settings store and to the user's data location:
// one name for the window, its tests and camsite-calc alike, whichever
// executable asks.
class ProgramIdentity
{
public:
    static const char *organisation();
    static const char *application();
    // The program's folder in the user's data location
    // (".../NORVALE/camSitePlanner"); not created here.
    static QString dataFolder();
};

#endif // PROGRAMIDENTITY_H
