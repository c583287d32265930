// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTranslations.h"

#include "LanguageLocale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// The file set Qt's widgets take their texts from: dialogs, buttons, menus.
const char *const kCatalogue = "qtbase";

// Qt reads the direction of the whole program from its translation and
// turns every window around for Arabic or Hebrew. The program's layouts and
// drawings are made for left to right, whatever language the texts are in.
class LeftToRightTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override
    {
        if (qstrcmp(context, "QGuiApplication") == 0
            && qstrcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0)
            return QStringLiteral("LTR");
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

std::unique_ptr<QTranslator> &installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QString &folderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString QtTranslations::folder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
}

void QtTranslations::setFolder(const QString &folder)
{
    folderOverride() = folder;
}

const QTranslator *QtTranslations::current()
{
    return installed().get();
}

bool QtTranslations::apply(const QString &code)
{
    if (!QCoreApplication::instance())
        return false;

    std::unique_ptr<QTranslator> next;
    const QLocale locale = LanguageLocale::forCode(code);
    if (locale.language() != QLocale::English) {
        next = std::make_unique<LeftToRightTranslator>();
        // Tries qtbase_zh_CN.qm, then qtbase_zh.qm and so on.
        if (!next->load(locale, QString::fromLatin1(kCatalogue), QStringLiteral("_"), folder()))
            next.reset();
    }

    // Each change tells every widget to retranslate; the new one goes in
    // before the old one leaves, so that no widget shows English between.
    if (next)
        QCoreApplication::installTranslator(next.get());
    if (installed())
        QCoreApplication::removeTranslator(installed().get());
    installed() = std::move(next);
    return installed() != nullptr;
}
