// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CURRENTLANGUAGE_H
#define CURRENTLANGUAGE_H

#include <QString>

// Three-letter code of the language in use ("ENU", "RUS", ...). Empty until a
// title bar reads it from the settings; the title bars change it from the
// language menu and write it back at exit.
extern QString currentLanguage;

#endif // CURRENTLANGUAGE_H
