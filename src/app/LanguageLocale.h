// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef LANGUAGELOCALE_H
#define LANGUAGELOCALE_H

#include <QLocale>
#include <QString>

// The locale that writes dates and times the way readers of a language file
// expect: "18.12.2026 18:41" beside Russian texts, not the system's form.
// Numbers keep the program's own "12.5" in every language, so this is not
// made the default locale.
class LanguageLocale
{
public:
    // code: a three-letter language code ("ENU", "RUS", "CHS", ...); an
    // unknown or empty code gives English.
    static QLocale forCode(const QString &code);
    // A date and time in the short form of the language in use.
    static QString shortDateTime(const QDateTime &when);
};

#endif // LANGUAGELOCALE_H
