// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef STARTUPLANGUAGE_H
#define STARTUPLANGUAGE_H

#include <QString>

// Finds the language file the program starts with.
class StartupLanguage
{
public:
    // Settings identity shared by start-up and the title bars.
    static const char *organisation();
    static const char *application();

    // Reads the stored code ("language", default "RUS"). The settings are
    // opened and closed here; nothing is written.
    static QString storedCode();

    // "<appDir>/language/<code>.xml" when that file exists; otherwise the
    // first file with the exact suffix "xml" in the language folder, in
    // directory order; otherwise an empty string.
    // A code that is not a plain file name (a path separator or "..") is
    // treated as missing, so nothing outside the language folder is read.
    static QString resolvePath(const QString &appDir, const QString &code);

    static bool isPlainCode(const QString &code);

    // The code of a language file path: "RUS" for ".../language/RUS.xml".
    static QString codeOfPath(const QString &path);
};

#endif // STARTUPLANGUAGE_H
