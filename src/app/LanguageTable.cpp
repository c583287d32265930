#include "LanguageTable.h"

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
    QXmlStreamReader reader(&file);
    reader.readNext();
    // atEnd() is also true after the first XML error, so entries read before
    // a broken part of the file are kept and the rest is ignored.
    while (!reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == QLatin1String("string"))
            m_entries.append(reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
        reader.readNext();
    }
    reader.clear();
    m_count = m_entries.size();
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
