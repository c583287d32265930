// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef JOBDETAILSDIALOG_H
#define JOBDETAILSDIALOG_H

#include "DocumentDialog.h"
#include "JobDetails.h"

class KXClientBaseLabel;
class KXClientBaseLineEdit;
class QGridLayout;
class QPlainTextEdit;

// The form for the job a plan belongs to: project, customer, site address,
// installer company, author, date of revision and free notes.
class JobDetailsDialog : public DocumentDialog
{
    Q_OBJECT

public:
    enum Result { Cancelled = 0, Accepted = 1 };

    explicit JobDetailsDialog(QWidget *parent = nullptr);

    void setDetails(const JobDetails &details);
    // What the form holds now. A date that is not a valid YYYY-MM-DD date
    // leaves the date empty.
    JobDetails details() const;
    // Whether the date field holds either nothing or a valid date.
    bool dateValid() const;

    KXClientBaseLineEdit *projectEdit() const { return m_project; }
    KXClientBaseLineEdit *customerEdit() const { return m_customer; }
    KXClientBaseLineEdit *siteAddressEdit() const { return m_siteAddress; }
    KXClientBaseLineEdit *installerEdit() const { return m_installer; }
    KXClientBaseLineEdit *authorEdit() const { return m_author; }
    KXClientBaseLineEdit *dateEdit() const { return m_date; }
    QPlainTextEdit *notesEdit() const { return m_notes; }
    // Says how to write the date; shown while an unreadable date is refused.
    KXClientBaseLabel *dateHint() const { return m_dateHint; }

    void SetScale(double scale) override;

protected:
    void done(int code) override;

private:
    KXClientBaseLineEdit *addField(int entry, int row);

    QList<KXClientBaseLabel *> m_captions;
    KXClientBaseLineEdit *m_project = nullptr;
    KXClientBaseLineEdit *m_customer = nullptr;
    KXClientBaseLineEdit *m_siteAddress = nullptr;
    KXClientBaseLineEdit *m_installer = nullptr;
    KXClientBaseLineEdit *m_author = nullptr;
    KXClientBaseLineEdit *m_date = nullptr;
    KXClientBaseLabel *m_dateHint = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QGridLayout *m_grid = nullptr;
};

#endif // JOBDETAILSDIALOG_H
