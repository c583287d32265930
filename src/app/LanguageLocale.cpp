// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageLocale.h"

#include "CurrentLanguage.h"

#include <QDateTime>
#include <QHash>

// Maps the three-letter code of a language file to a QLocale and formats dates with the result.
// forCode looks the code up in a fixed table, and shortDateTime passes it the global
// currentLanguage on each call, so a language switch shows in the next date written.
// QtTranslations::apply uses the same lookup to pick Qt's catalogue, so a changed row affects Qt's
// own dialogs as well as dates.
QLocale LanguageLocale::forCode(const QString &code)
{
    // Built on the first call and only read afterwards. Keys are case-sensitive: "rus" misses. CHS
    // and CHT, like PTG and PTB, share a language and differ by country, so their rows must name
    // the country.
    static const QHash<QString, QLocale> locales = {
        {QStringLiteral("CHS"), QLocale(QLocale::Chinese, QLocale::China)},
        {QStringLiteral("CHT"), QLocale(QLocale::Chinese, QLocale::Taiwan)},
        {QStringLiteral("CSY"), QLocale(QLocale::Czech)},
        {QStringLiteral("DAN"), QLocale(QLocale::Danish)},
        {QStringLiteral("ENU"), QLocale(QLocale::English, QLocale::UnitedStates)},
        {QStringLiteral("FIN"), QLocale(QLocale::Finnish)},
        {QStringLiteral("FRA"), QLocale(QLocale::French)},
        {QStringLiteral("DEU"), QLocale(QLocale::German)},
        {QStringLiteral("ELL"), QLocale(QLocale::Greek)},
        {QStringLiteral("HEB"), QLocale(QLocale::Hebrew)},
        {QStringLiteral("HUN"), QLocale(QLocale::Hungarian)},
        {QStringLiteral("ITA"), QLocale(QLocale::Italian)},
        {QStringLiteral("JPN"), QLocale(QLocale::Japanese)},
        {QStringLiteral("PLK"), QLocale(QLocale::Polish)},
        {QStringLiteral("PTG"), QLocale(QLocale::Portuguese, QLocale::Portugal)},
        {QStringLiteral("RUS"), QLocale(QLocale::Russian)},
        {QStringLiteral("ESN"), QLocale(QLocale::Spanish)},
        {QStringLiteral("THA"), QLocale(QLocale::Thai)},
        {QStringLiteral("SLV"), QLocale(QLocale::Slovenian)},
        {QStringLiteral("ROM"), QLocale(QLocale::Romanian)},
        {QStringLiteral("BRG"), QLocale(QLocale::Bulgarian)},
        {QStringLiteral("ARA"), QLocale(QLocale::Arabic)},
        {QStringLiteral("HIN"), QLocale(QLocale::Hindi)},
        {QStringLiteral("VIE"), QLocale(QLocale::Vietnamese)},
        {QStringLiteral("HOL"), QLocale(QLocale::Dutch)},
        {QStringLiteral("TUR"), QLocale(QLocale::Turkish)},
        {QStringLiteral("SVE"), QLocale(QLocale::Swedish)},
        {QStringLiteral("KOR"), QLocale(QLocale::Korean)},
        {QStringLiteral("IND"), QLocale(QLocale::Indonesian)},
        {QStringLiteral("PTB"), QLocale(QLocale::Portuguese, QLocale::Brazil)},
        {QStringLiteral("UKA"), QLocale(QLocale::Ukrainian)},
    };
    // A miss, say "XYZ", yields a locale whose language is English, which makes
    // QtTranslations::apply load no catalogue.
    return locales.value(code, QLocale(QLocale::English, QLocale::UnitedStates));
}

QString LanguageLocale::shortDateTime(const QDateTime &when)
{
    return forCode(currentLanguage).toString(when, QLocale::ShortFormat);
}
