// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DRAWINGPROGRESSWIDGET_H
#define DRAWINGPROGRESSWIDGET_H

#include "KXClientBaseWidget.h"

class KXClientBaseLabel;
class KXClientIconPushBtn;
class QProgressBar;

// A small window that says a page is being drawn and lets the user stop
// it. The drawing asks cancelled() between its steps; the window is shown
// only when a page takes long enough to be noticed.
class drawingProgressWidget : public KXClientBaseWidget
{
    Q_OBJECT

public:
    explicit drawingProgressWidget(QWidget *parent = nullptr);

    void setText(const QString &text);
    bool cancelled() const { return m_cancelled; }
    KXClientIconPushBtn *cancelButton() const { return m_btnCancel; }

public slots:
    void cancel();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    KXClientBaseLabel *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
    KXClientIconPushBtn *m_btnCancel = nullptr;
    bool m_cancelled = false;
};

#endif // DRAWINGPROGRESSWIDGET_H
