#ifndef LANGUAGETABLE_H
#define LANGUAGETABLE_H

#include <QString>
#include <QStringList>

// The loaded language file: every "string" element of the document, in
// document order. Texts are found by position only.
class LanguageTable
{
public:
    // Creates the process-wide table from the file at path. Any previous
    // table must have been released first.
    static void load(const QString &path);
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

    QStringList m_entries;
    int m_count = 0;
};

#endif // LANGUAGETABLE_H
