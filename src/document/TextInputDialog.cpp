// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextInputDialog.h"

#include "DocumentTexts.h"
#include "IColorConfig.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseLineEdit.h"
#include "KXClientBaseWidget.h"
#include "LanguageTable.h"
#include "PlanSchema.h"
#include "ScaleRules.h"

#include <QVBoxLayout>

namespace {

// Builds a prompt from a caption, a line edit and two buttons on the shared dialog base, and
// scales them together. getText is the whole round trip: it creates the dialog, fills in the
// texts, waits for ask and reads the edit.
const QColor kBorder(IColorConfig::GetColor(85));
const QColor kCaption(80, 80, 80);

} // namespace

TextInputDialog::TextInputDialog(QWidget *parent)
    : DocumentDialog(parent)
{
    SetBaseWidth(360);
    m_label = new KXClientBaseLabel(body());
    m_label->SetFontPixelSize(13);
    m_label->SetTextColor(kCaption);
    m_label->setWordWrap(true);
    bodyLayout()->addWidget(m_label);

    m_edit = new KXClientBaseLineEdit(body());
    m_edit->SetColors(kBorder, kBorder, Qt::white);
    m_edit->SetMetrics(1, 2);
    m_edit->SetBaseHeight(32);
    m_edit->SetBaseWidth(0);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The limit counts blanks too, since trimming happens only when the text is read.
    m_edit->setMaxLength(PlanSchema::MaxTextLength);
    bodyLayout()->addWidget(m_edit);

    addButton(LanguageTable::text(DocumentTexts::ButtonOk), Accepted, true);
    addButton(LanguageTable::text(DocumentTexts::ButtonCancel), Cancelled, false);
    setRejectCode(Cancelled);
    m_edit->setFocus();
    // Must come after both widgets exist, because SetScale uses them without a null check.
    SetScale(1.0);
}

void TextInputDialog::setLabel(const QString &label)
{
    m_label->SetText(label);
}

QString TextInputDialog::text() const
{
    return m_edit->text().trimmed();
}

QString TextInputDialog::getText(QWidget *parent, const QString &title, const QString &label)
{
    TextInputDialog dialog(parent);
    dialog.setTitle(title);
    dialog.setLabel(label);
    // Cancelling and accepting only blanks both give an empty string, so callers cannot tell them
    // apart.
    return dialog.ask() == Accepted ? dialog.text() : QString();
}

void TextInputDialog::SetScale(double scale)
{
    // A null scale leaves the previous sizes in place.
    if (ScaleRules::IsNullScale(scale))
        return;
    DocumentDialog::SetScale(scale);
    m_label->SetScale(scale);
    m_edit->SetScale(scale);
    adjustSize();
}
