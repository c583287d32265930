// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFile.h"

ReportFile::ReportFile(const QString &path)
    : m_file(path)
{
}

bool ReportFile::open()
{
    return m_file.isOpen() || m_file.open(QIODevice::WriteOnly);
}

bool ReportFile::commit(const QByteArray &contents)
{
    if (!open())
        return false;
    // Only what reaches the disk counts: the buffered tail is flushed here,
    // where its failure can still be seen.
    if (m_file.write(contents) != contents.size() || !m_file.flush()) {
        m_file.cancelWriting();
        m_file.commit(); // discards the temporary file now
        return false;
    }
    return m_file.commit();
}
