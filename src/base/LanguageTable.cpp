#include "LanguageTable.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace {
LanguageTable *g_table = nullptr;
}

void LanguageTable::load(const QString &path)
{
    // Callers release first; a stray second load must not leak the old table.
    delete g_table;
    g_table = new LanguageTable;
    g_table->readFile(path);
}

void LanguageTable::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_count = 0;
        return;
    }
    // Only the first MaxFileBytes are read: past them the file ends as if it
    // were cut there, which keeps the entries before the cut, as for any
    // broken file. A huge comment or entry then costs no more than this.
    const QByteArray data = file.read(MaxFileBytes);
    const bool cut = !file.atEnd();
    file.close();
    readData(data);
    if (cut) {
        qWarning("%s: the language file is larger than %lld bytes; reading stopped there, after %d entries",
                 qPrintable(QDir::toNativeSeparators(path)), MaxFileBytes, m_count);
    }
}

void LanguageTable::readData(const QByteArray &data)
{
    QXmlStreamReader reader(data);
    reader.readNext();
    // atEnd() is also true after the first XML error, so entries read before
    // a broken part of the file are kept and the rest is ignored.
    while (!reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == QLatin1String("string")) {
            const qint64 line = reader.lineNumber();
            QString text = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (text.size() > MaxEntryLength) {
                qWarning("language file line %lld: entry %d is longer than %d characters; "
                         "reading stops there",
                         line, int(m_entries.size()), MaxEntryLength);
                break;
            }
            m_entries.append(std::move(text));
        }
        reader.readNext();
    }
    reader.clear();
    m_count = m_entries.size();
}

void LanguageTable::loadData(const QByteArray &data)
{
    delete g_table;
    g_table = new LanguageTable;
    g_table->readData(data);
}

QString LanguageTable::text(int n)
{
    if (!g_table || n < 0 || n >= g_table->m_count)
        return QString();
    return g_table->m_entries.at(n);
}

int LanguageTable::count()
{
    return g_table ? g_table->m_count : 0;
}

void LanguageTable::release()
{
    delete g_table;
    g_table = nullptr;
}

LanguageTable *LanguageTable::instance()
{
    return g_table;
}
