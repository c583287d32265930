// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef REPORTFILE_H
#define REPORTFILE_H

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// The file a report is exported to. The finished document is written to a
// temporary file beside the target, which then takes the target's place in
// one step: an export that fails part way (no room on the disk, the folder
// not writable, the old file held open by another program) leaves whatever
// was there before untouched and no half-written file behind.
class ReportFile
{
public:
    explicit ReportFile(const QString &path);

    // Whether the target's folder takes a new file; worth knowing before a
    // report is drawn.
    bool open();
    // Writes contents and puts them in place of the target. Short writes
    // are failures: a disk that fills up may accept part of a block without
    // reporting an error.
    bool commit(const QByteArray &contents);

private:
    QSaveFile m_file;
};

#endif // REPORTFILE_H
