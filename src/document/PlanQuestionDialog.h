// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANQUESTIONDIALOG_H
#define PLANQUESTIONDIALOG_H

#include "DocumentDialog.h"

class KXClientBaseLabel;

// A question about the plan with two or three answers: whether to save
// changes before they would be lost, whether to restore a recovery copy.
class PlanQuestionDialog : public DocumentDialog
{
    Q_OBJECT

public:
    // The answers to "save the changes first?".
    enum Answer { Cancel = 0, Save = 1, DontSave = 2 };

    explicit PlanQuestionDialog(QWidget *parent = nullptr);

    void setText(const QString &text);
    KXClientBaseLabel *textLabel() const { return m_text; }

    // Save / Don't save / Cancel for the named plan; closing is Cancel.
    static Answer askSaveChanges(QWidget *parent, const QString &planName);

private:
    KXClientBaseLabel *m_text = nullptr;
};

#endif // PLANQUESTIONDIALOG_H
