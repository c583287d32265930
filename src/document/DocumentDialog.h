// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DOCUMENTDIALOG_H
#define DOCUMENTDIALOG_H

#include "IWidgetBase.h"

#include <QDialog>
#include <QList>
#include <QPoint>

class KXClientBaseWidget;
class KXClientIconPushBtn;
class KXDialogBaseTitleBar;
class QHBoxLayout;
class QVBoxLayout;

// The frame of the document's small modal windows in the program's look:
// the kit's dialog title bar, a white body and a row of buttons at the
// bottom right. The first button added is the default one.
class DocumentDialog : public QDialog, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase)

public:
    explicit DocumentDialog(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // A button that ends the dialog with code; accent buttons stand out.
    KXClientIconPushBtn *addButton(const QString &text, int code, bool accent);
    QList<KXClientIconPushBtn *> buttons() const { return m_buttons; }
    KXDialogBaseTitleBar *titleBar() const { return m_titleBar; }
    // Where subclasses put their content.
    KXClientBaseWidget *body() const { return m_body; }
    QVBoxLayout *bodyLayout() const { return m_bodyLayout; }

    void SetScale(double scale) override;

    // Shows the dialog centred over parent and waits for the answer.
    int ask();

    // The code the title bar's close button and Esc end with.
    void setRejectCode(int code) { m_rejectCode = code; }

protected:
    void reject() override;

private:
    KXDialogBaseTitleBar *m_titleBar = nullptr;
    KXClientBaseWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QHBoxLayout *m_buttonLayout = nullptr;
    QList<KXClientIconPushBtn *> m_buttons;
    int m_rejectCode = 0;
    double m_scale = 1.0;
};

#endif // DOCUMENTDIALOG_H
