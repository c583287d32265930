// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef QTTRANSLATIONS_H
#define QTTRANSLATIONS_H

#include <QString>

class QTranslator;

// Qt's own texts (file dialogs, standard buttons, the context menu of a text
// field) in the language of the program. Qt's translations are installed
// beside Qt (qtbase_ru.qm, qtbase_zh_CN.qm, ...); the program's string table
// does not carry them.
class QtTranslations
{
public:
    // Installs Qt's translation for the language code ("RUS", "CHS", ...)
    // on the application, in place of the one before. English, an unknown
    // code or a missing translation file leave Qt's own English texts.
    // Returns whether a translation is installed now.
    static bool apply(const QString &code);

    // The folder Qt's translations are read from; the folder Qt was built
    // with unless set.
    static QString folder();
    static void setFolder(const QString &folder);

    // The loaded translation, null while Qt speaks English.
    static const QTranslator *current();
};

#endif // QTTRANSLATIONS_H
