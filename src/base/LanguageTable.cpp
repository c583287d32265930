// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageTable.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace {
LanguageTable *g_table = nullptr;

// The line of the first byte that is not part of well-formed UTF-8, or 0
// when there is none. The XML reader puts a replacement character in place
// of such bytes without a word.
qint64 firstInvalidUtf8Line(const QByteArray &data)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const qint64 n = data.size();
    qint64 line = 1;
    for (qint64 i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (c == '\n')
                ++line;
            ++i;
            continue;
        }
        int follow = 0;
        unsigned int min = 0;
        unsigned int cp = 0;
        if ((c & 0xE0) == 0xC0) {
            follow = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            follow = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            follow = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return line;
        }
        for (int k = 1; k <= follow; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return line;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8.
        if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return line;
        i += follow + 1;
    }
    return 0;
}

// Whether the document says it is in another encoding than UTF-8.
bool declaresOtherEncoding(const QByteArray &data)
{
    const QByteArray head = data.left(200).toLower();
    if (!head.startsWith("<?xml"))
        return false;
    const int end = head.indexOf("?>");
    const int at = head.indexOf("encoding");
    if (at < 0 || (end >= 0 && at > end))
        return false;
    const QByteArray rest = head.mid(at);
    return !rest.contains("utf-8") && !rest.contains("utf8");
}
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
        m_problem = file.errorString();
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
        m_problem = QStringLiteral("larger than %1 bytes").arg(MaxFileBytes);
        qWarning("%s: the language file is larger than %lld bytes; reading stopped there, after %d entries",
                 qPrintable(QDir::toNativeSeparators(path)), MaxFileBytes, m_count);
    }
}

void LanguageTable::readData(const QByteArray &data)
{
    if (!declaresOtherEncoding(data)) {
        if (const qint64 line = firstInvalidUtf8Line(data))
            m_problem = QStringLiteral("line %1: bytes that are not UTF-8 text").arg(line);
    }
    QXmlStreamReader reader(data);
    reader.readNext();
    // atEnd() is also true after the first XML error, so entries read before
    // a broken part of the file are kept and the rest is ignored.
    while (!reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == QLatin1String("string")) {
            const qint64 line = reader.lineNumber();
            QString text = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (text.size() > MaxEntryLength) {
                m_problem = QStringLiteral("entry %1 is longer than %2 characters").arg(m_entries.size()).arg(MaxEntryLength);
                qWarning("language file line %lld: entry %d is longer than %d characters; "
                         "reading stops there",
                         line, int(m_entries.size()), MaxEntryLength);
                break;
            }
            m_entries.append(std::move(text));
        }
        reader.readNext();
    }
    if (reader.hasError() && m_problem.isEmpty()) {
        m_problem = QStringLiteral("line %1, column %2: %3")
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber())
                        .arg(reader.errorString());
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

QString LanguageTable::loadOrFallBack(const QString &path)
{
    load(path);
    QString wrong = g_table->m_problem;
    const int needed = builtInCount();
    if (wrong.isEmpty() && g_table->m_count < needed)
        wrong = QStringLiteral("%1 entries where the program reads %2").arg(g_table->m_count).arg(needed);
    if (!wrong.isEmpty() && needed > 0)
        load(QString::fromLatin1(BuiltInPath));
    return wrong;
}

int LanguageTable::builtInCount()
{
    static const int count = [] {
        LanguageTable table;
        table.readFile(QString::fromLatin1(BuiltInPath));
        return table.m_count;
    }();
    return count;
}

QString LanguageTable::problem()
{
    return g_table ? g_table->m_problem : QString();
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
