// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THEMENAME_H
#define THEMENAME_H

#include <QString>

// Name of the colour theme, the second path component of every themed image
// (":/res/<theme>/png/..."). Fixed for the life of the program and set up by
// static initialisation, before main runs.
extern const QString g_themeName;

#endif // THEMENAME_H
