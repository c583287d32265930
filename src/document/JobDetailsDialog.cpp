// SPDX-License-Identifier: GPL-3.0-or-later
#include "JobDetailsDialog.h"

#include "DocumentTexts.h"
#include "IColorConfig.h"
#include "InterfaceTexts.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseLineEdit.h"
#include "KXClientBaseWidget.h"
#include "LanguageTable.h"
#include "PlanSchema.h"
#include "ScaleRules.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Lays out a two-column form of captions and edits and converts between those edits and a
// JobDetails value. setDetails fills the edits and details reads them back, so the edits
// themselves are the only place the data is held. Closing goes through done, which refuses an
// accepting close while dateValid fails. The constructor ends by calling SetScale, which uses the
// hint, the notes and the grid, so these must exist by then.
const QColor kBorder(IColorConfig::GetColor(85));
const QColor kCaption(80, 80, 80);
const QColor kHint(200, 40, 40);
constexpr int kNotesHeight = 90;
// Used both to write the date and to read it, so what setDetails puts in the field is readable
// again. Month and day take two digits each, so values below ten need their leading zero.
const char kDateFormat[] = "yyyy-MM-dd";

} // namespace

JobDetailsDialog::JobDetailsDialog(QWidget *parent)
    : DocumentDialog(parent)
{
    SetBaseWidth(520);
    setTitle(LanguageTable::text(DocumentTexts::JobTitle));

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(8);
    bodyLayout()->addLayout(m_grid);

    m_project = addField(DocumentTexts::JobProject, 0);
    m_customer = addField(DocumentTexts::JobCustomer, 1);
    m_siteAddress = addField(DocumentTexts::JobSiteAddress, 2);
    m_installer = addField(DocumentTexts::JobInstaller, 3);
    m_author = addField(DocumentTexts::JobAuthor, 4);
    m_date = addField(DocumentTexts::JobRevisionDate, 5);
    m_date->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    // Four, two and two digits plus two hyphens make ten characters; this replaces the longer
    // limit set in addField.
    m_date->setMaxLength(10);
    // OK with a date that cannot be read keeps the form open; the hint
    // below the field tells why, until the date is edited.
    m_dateHint = new KXClientBaseLabel(body());
    m_dateHint->SetText(LanguageTable::text(InterfaceTexts::DateHint));
    m_dateHint->SetFontPixelSize(12);
    m_dateHint->SetTextColor(kHint);
    m_dateHint->setWordWrap(true);
    m_dateHint->hide();
    m_grid->addWidget(m_dateHint, 6, 1);
    // textEdited is emitted for the user's typing but not for setText, so filling the form from
    // code leaves the hint as it is.
    connect(m_date, &QLineEdit::textEdited, m_dateHint, &QWidget::hide);

    auto *notesCaption = new KXClientBaseLabel(body());
    notesCaption->SetText(LanguageTable::text(DocumentTexts::JobNotes));
    notesCaption->SetFontPixelSize(13);
    notesCaption->SetTextColor(kCaption);
    notesCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_captions.append(notesCaption);
    m_notes = new QPlainTextEdit(body());
    m_notes->setStyleSheet(QStringLiteral("QPlainTextEdit{border: 1px solid %1; border-radius: 2px; background: white;}")
                               .arg(IColorConfig::ColorToString(kBorder)));
    m_grid->addWidget(notesCaption, 7, 0);
    m_grid->addWidget(m_notes, 7, 1);
    // Spare width goes to the edits; the captions keep the width they need.
    m_grid->setColumnStretch(1, 1);

    addButton(LanguageTable::text(DocumentTexts::ButtonOk), Accepted, true);
    addButton(LanguageTable::text(DocumentTexts::ButtonCancel), Cancelled, false);
    setRejectCode(Cancelled);
    SetScale(1.0);
}

// Adds one row and returns its edit for the caller to keep. The caption has no member of its own:
// m_captions is how SetScale reaches it later.
KXClientBaseLineEdit *JobDetailsDialog::addField(int entry, int row)
{
    auto *caption = new KXClientBaseLabel(body());
    caption->SetText(LanguageTable::text(entry));
    caption->SetFontPixelSize(13);
    caption->SetTextColor(kCaption);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_captions.append(caption);

    auto *edit = new KXClientBaseLineEdit(body());
    edit->SetColors(kBorder, kBorder, Qt::white);
    edit->SetMetrics(1, 2);
    edit->SetBaseHeight(32);
    // As wide as the form's column, at every factor.
    edit->SetBaseWidth(0);
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    edit->setMaxLength(PlanSchema::MaxTextLength);
    m_grid->addWidget(caption, row, 0);
    m_grid->addWidget(edit, row, 1);
    return edit;
}

void JobDetailsDialog::setDetails(const JobDetails &details)
{
    m_project->setText(details.projectName);
    m_customer->setText(details.customer);
    m_siteAddress->setText(details.siteAddress);
    m_installer->setText(details.installerCompany);
    m_author->setText(details.author);
    // A missing date becomes an empty field, which dateValid accepts and details turns back into
    // an invalid QDate, so "no date" survives the round trip.
    m_date->setText(details.revisionDate.isValid() ? details.revisionDate.toString(QLatin1String(kDateFormat))
                                                   : QString());
    m_notes->setPlainText(details.notes);
}

// Does not check the date: an empty field and an unreadable one both give an invalid QDate, and
// only dateValid tells them apart.
JobDetails JobDetailsDialog::details() const
{
    JobDetails d;
    d.projectName = m_project->text().trimmed();
    d.customer = m_customer->text().trimmed();
    d.siteAddress = m_siteAddress->text().trimmed();
    d.installerCompany = m_installer->text().trimmed();
    d.author = m_author->text().trimmed();
    d.revisionDate = QDate::fromString(m_date->text().trimmed(), QLatin1String(kDateFormat));
    // Notes are one line in reports and files keep them whole; only the
    // length is bounded.
    d.notes = m_notes->toPlainText().left(PlanSchema::MaxTextLength);
    return d;
}

// Trims as details does, so both judge the same text. Blanks alone count as no date, while a day
// the calendar lacks, such as 30 February, fails.
bool JobDetailsDialog::dateValid() const
{
    const QString text = m_date->text().trimmed();
    return text.isEmpty() || QDate::fromString(text, QLatin1String(kDateFormat)).isValid();
}

// Codes other than Accepted go straight to the base class, so a form with an unreadable date can
// still be cancelled.
void JobDetailsDialog::done(int code)
{
    // A date that cannot be read is not dropped silently: the form stays
    // open on it.
    if (code == Accepted && !dateValid()) {
        m_dateHint->show();
        m_date->setFocus();
        m_date->selectAll();
        // The hint has just become visible and needs room of its own.
        adjustSize();
        return;
    }
    DocumentDialog::done(code);
}

// Sizes are worked out from the unscaled values on each call, not from the current ones, so
// repeated calls do not add up: a spacing of 12 becomes 18 at 1.5 and is 12 again at 1.0. A null
// scale leaves the sizes as they are.
void JobDetailsDialog::SetScale(double scale)
{
    if (ScaleRules::IsNullScale(scale))
        return;
    DocumentDialog::SetScale(scale);
    for (KXClientBaseLabel *caption : qAsConst(m_captions))
        caption->SetScale(scale);
    m_dateHint->SetScale(scale);
    m_notes->setFixedHeight(ScaleRules::Truncated(kNotesHeight, scale));
    m_grid->setHorizontalSpacing(ScaleRules::Truncated(12, scale));
    m_grid->setVerticalSpacing(ScaleRules::Truncated(8, scale));
    adjustSize();
}
