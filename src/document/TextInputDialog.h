// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef TEXTINPUTDIALOG_H
#define TEXTINPUTDIALOG_H

#include "DocumentDialog.h"

class KXClientBaseLabel;
class KXClientBaseLineEdit;

// Asks for one line of text in the program's own look, with OK and Cancel
// in the language in use (the toolkit's own input dialog would show its
// English button texts and a frame of its own).
class TextInputDialog : public DocumentDialog
{
    Q_OBJECT

public:
    enum Result { Cancelled = 0, Accepted = 1 };

    explicit TextInputDialog(QWidget *parent = nullptr);

    void setLabel(const QString &label);
    KXClientBaseLabel *label() const { return m_label; }
    KXClientBaseLineEdit *edit() const { return m_edit; }
    // What was typed, without surrounding blanks.
    QString text() const;

    // The text typed; empty when the user cancels or types nothing.
    static QString getText(QWidget *parent, const QString &title, const QString &label);

    void SetScale(double scale) override;

private:
    KXClientBaseLabel *m_label = nullptr;
    KXClientBaseLineEdit *m_edit = nullptr;
};

#endif // TEXTINPUTDIALOG_H
