// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const int kEntryCount = 1200;

// Entries from here on are added in blocks; an entry that is empty in ENU is
// a reserved place of a block that is not used yet.
const int kFirstBlockEntry = 164;

QString languagePath(const QString &code)
{
    return QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(code);
}

// The placeholders (%1, %2, ...) of a text, so formats stay usable with arg()
// in every language.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("%\\d+"));
    QSet<QString> found;
    auto it = re.globalMatch(text);
    while (it.hasNext())
        found.insert(it.next().captured());
    return found;
}

QStringList loadEntries(const QString &code)
{
    LanguageTable::load(languagePath(code));
    const QStringList entries = LanguageTable::instance() ? LanguageTable::instance()->entries()
                                                          : QStringList();
    LanguageTable::release();
    return entries;
}

} // namespace

class tst_LanguageFiles : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void wellFormed_data();
    void wellFormed();
    void entries_data();
    void entries();
    void russianUnits();
};

// A failed check leaves the table loaded; the next row must start clean.
void tst_LanguageFiles::cleanup()
{
    LanguageTable::release();
}

void tst_LanguageFiles::wellFormed_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("ENU") << "ENU";
    QTest::newRow("RUS") << "RUS";
    QTest::newRow("CHS") << "CHS";
}

// The table loader silently stops at the first XML error, so a broken tail
// would only show up as missing texts. Read the whole document here.
void tst_LanguageFiles::wellFormed()
{
    QFETCH(QString, code);
    QFile file(languagePath(code));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QXmlStreamReader reader(&file);
    bool rootSeen = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && !rootSeen) {
            rootSeen = true;
            QCOMPARE(reader.name().toString(), QStringLiteral("language"));
            QCOMPARE(reader.attributes().value(QLatin1String("code")).toString(), code);
        }
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QVERIFY(rootSeen);
}

void tst_LanguageFiles::entries_data()
{
    wellFormed_data();
}

void tst_LanguageFiles::entries()
{
    QFETCH(QString, code);
    const QStringList reference = loadEntries(QStringLiteral("ENU"));
    QCOMPARE(reference.size(), kEntryCount);

    LanguageTable::load(languagePath(code));
    QCOMPARE(LanguageTable::count(), kEntryCount);

    for (int n = 0; n < kEntryCount; ++n) {
        const QString text = LanguageTable::text(n);
        // 98 and 103 are never shown; they only keep the positions.
        const bool reserved = n >= kFirstBlockEntry && reference.at(n).isEmpty();
        if (reserved)
            QVERIFY2(text.isEmpty(),
                     qPrintable(QStringLiteral("entry %1 is reserved but has a text").arg(n)));
        else if (n != 98 && n != 103)
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QStringLiteral("entry %1 is empty").arg(n)));
        // Line breaks belong to the three-line about notice only; elsewhere
        // they would come from file formatting and break labels and combos.
        if (n != 132)
            QVERIFY2(!text.contains(QLatin1Char('\n')),
                     qPrintable(QStringLiteral("entry %1 has a line break").arg(n)));
        QVERIFY2(placeholders(text) == placeholders(reference.at(n)),
                 qPrintable(QStringLiteral("entry %1: placeholders differ from ENU").arg(n)));
    }

    // Texts the program finds again by comparing a combo's or a menu
    // action's current text: equal texts would pick the wrong mode, plate,
    // mounting or language.
    QList<QList<int>> distinctGroups = {
        {12, 13, 14, 114, 137, 138}, // working-mode combo, visible and thermal items
        {680, 661},                  // page of the type selector
        {17, 18},                    // installation mode
        {29, 30, 31},                // plate type
        {143, 144},                  // detection target
    };
    QList<int> menu = {62, 63, 133};
    for (int n = 64; n <= 96; ++n) {
        if (n != 90) // overwritten by 96 (same code), never offered
            menu.append(n);
    }
    distinctGroups.append(menu);

    for (const QList<int> &group : distinctGroups) {
        QHash<QString, int> seen;
        for (int n : group) {
            const QString text = LanguageTable::text(n);
            QVERIFY2(!seen.contains(text),
                     qPrintable(QStringLiteral("entries %1 and %2 are both \"%3\"")
                                    .arg(seen.value(text)).arg(n).arg(text)));
            seen.insert(text, n);
        }
    }

    LanguageTable::release();
    QCOMPARE(LanguageTable::count(), 0);
}

// Russian texts name their units in Cyrillic, as the plan labels and the
// scale bar do: a stray "(m)" beside "20 м" reads as untranslated.
void tst_LanguageFiles::russianUnits()
{
    static const QRegularExpression latinUnit(
        QStringLiteral("(?<![A-Za-z@.0-9])(m|mm|px|cm|km)(?![A-Za-z])"));
    const QStringList entries = loadEntries(QStringLiteral("RUS"));
    QCOMPARE(entries.size(), kEntryCount);
    for (int n = 0; n < entries.size(); ++n) {
        const QRegularExpressionMatch match = latinUnit.match(entries.at(n));
        QVERIFY2(!match.hasMatch(), qPrintable(QStringLiteral("entry %1 has the unit \"%2\": %3")
                                                  .arg(n)
                                                  .arg(match.captured(), entries.at(n))));
    }
}

QTEST_MAIN(tst_LanguageFiles)
#include "tst_languagefiles.moc"
