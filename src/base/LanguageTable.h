// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef LANGUAGETABLE_H
#define LANGUAGETABLE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// The loaded language file: every "string" element of the document, in
// document order. Texts are found by position only.
class LanguageTable
{
public:
    // A language file is read up to this size, and an entry may hold this
    // many characters; the real files are a small fraction of either. Past
    // a limit reading stops, keeping the entries before it, and a warning
    // goes to standard error.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;
    static constexpr int MaxEntryLength = 64 * 1024;

    // Creates the process-wide table from the file at path. Any previous
    // table must have been released first.
    static void load(const QString &path);
    // The same from the bytes of a language file.
    static void loadData(const QByteArray &data);
    // The English table compiled into the program, the one to show when a
    // language file cannot be used.
    static constexpr const char *BuiltInPath = ":/language/ENU.xml";
    // Loads the file at path as load() does and checks it: a file that
    // cannot be read, is not well-formed to its end, or has fewer entries
    // than the built-in table is replaced by the built-in table. Returns
    // what was wrong with the file (a short technical text), or an empty
    // string when it is in use.
    static QString loadOrFallBack(const QString &path);
    // The entries of the built-in table; 0 when the program has none.
    static int builtInCount();
    // What the last load found wrong with its file; empty when nothing.
    static QString problem();

    // Entry n, or an empty string when the loaded file does not provide it
    // (or no table is loaded).
    static QString text(int n);
    // Number of entries read; 0 when no table is loaded.
    static int count();
    static void release();
    // The process-wide table, or null when none is loaded.
    static LanguageTable *instance();

    const QStringList &entries() const { return m_entries; }

private:
    LanguageTable() = default;
    void readFile(const QString &path);
    void readData(const QByteArray &data);

    QStringList m_entries;
    int m_count = 0;
    QString m_problem;
};

#endif // LANGUAGETABLE_H
