// SPDX-License-Identifier: GPL-3.0-or-later
#include "JobDetails.h"

// Tells whether job details are blank and whether two sets are equal, going through the same seven
// fields in both. Text is taken as it stands, so a single space already counts as an entry.
bool JobDetails::isEmpty() const
{
    return projectName.isEmpty() && customer.isEmpty() && siteAddress.isEmpty()
        && installerCompany.isEmpty() && author.isEmpty() && revisionDate.isNull()
        && notes.isEmpty();
}

bool JobDetails::operator==(const JobDetails &other) const
{
    return projectName == other.projectName && customer == other.customer
        && siteAddress == other.siteAddress && installerCompany == other.installerCompany
        && author == other.author && revisionDate == other.revisionDate && notes == other.notes;
}
