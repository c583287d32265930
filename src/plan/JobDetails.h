// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef JOBDETAILS_H
#define JOBDETAILS_H

#include <QDate>
#include <QString>

// The job a plan belongs to: who it is for, where, and who drew it. Kept in
// the plan file and printed at the head of every report.
struct JobDetails
{
    QString projectName;
    QString customer;
    QString siteAddress;
    QString installerCompany;
    QString author;
    QDate revisionDate;
    QString notes;

    // True when nothing has been entered yet.
    bool isEmpty() const;

    bool operator==(const JobDetails &other) const;
    bool operator!=(const JobDetails &other) const { return !(*this == other); }
};

#endif // JOBDETAILS_H
