// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanQuestionDialog.h"

#include "DocumentTexts.h"
#include "IFontConfig.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseWidget.h"
#include "LanguageTable.h"

#include <QVBoxLayout>

// Shows one wrapped message with a set of answer buttons. askSaveChanges builds the dialog, gives
// each button an Answer value as its code, runs it and returns the code chosen.
PlanQuestionDialog::PlanQuestionDialog(QWidget *parent)
    : DocumentDialog(parent)
{
    m_text = new KXClientBaseLabel(body());
    m_text->setWordWrap(true);
    // A plan name containing characters such as <b> is shown as typed, not read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->SetFontPixelSize(14);
    m_text->SetTextColor(QColor(51, 51, 51));
    m_text->setMinimumHeight(40);
    bodyLayout()->addWidget(m_text);
}

void PlanQuestionDialog::setText(const QString &text)
{
    m_text->SetText(text);
}

PlanQuestionDialog::Answer PlanQuestionDialog::askSaveChanges(QWidget *parent, const QString &planName)
{
    PlanQuestionDialog dialog(parent);
    dialog.setTitle(LanguageTable::text(DocumentTexts::UnsavedTitle));
    dialog.setText(LanguageTable::text(DocumentTexts::UnsavedQuestion).arg(planName));
    dialog.addButton(LanguageTable::text(DocumentTexts::ButtonSave), Save, true);
    dialog.addButton(LanguageTable::text(DocumentTexts::ButtonDontSave), DontSave, false);
    dialog.addButton(LanguageTable::text(DocumentTexts::ButtonCancel), Cancel, false);
    dialog.setRejectCode(Cancel);
    // The cast holds because each button code and the reject code set above are Answer values; a
    // new button needs a value in that enum.
    return Answer(dialog.ask());
}
