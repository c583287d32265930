// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DRAWINGPAGEPICKER_H
#define DRAWINGPAGEPICKER_H

#include "KXClientBaseWidget.h"

class DrawingRenderer;
class KXClientBaseLabel;
class KXClientBaseListView;
class KXClientIconPushBtn;
class KXDialogBaseTitleBar;
class QEventLoop;
class QStandardItemModel;
class QTimer;

// Asks which page of a PDF with several pages is the site plan. The pages
// are listed at once as numbered tiles; their small previews are drawn one
// after the other while the window is open, so a file with hundreds of
// pages can be answered before every preview is ready, and closing the
// window stops the work.
class drawingPagePicker : public KXClientBaseWidget
{
    Q_OBJECT

public:
    explicit drawingPagePicker(const DrawingRenderer &drawing, QWidget *parent = nullptr);
    ~drawingPagePicker() override;

    // Shows the picker and waits: the chosen page (from 0), or -1 when the
    // user closes it or cancels.
    int exec();
    int chosenPage() const { return m_chosenPage; }
    // Previews drawn so far.
    int previewsDone() const { return m_nextPreview; }

    KXClientBaseListView *pageList() const { return m_list; }
    KXClientIconPushBtn *openButton() const { return m_btnOpen; }
    KXClientIconPushBtn *cancelButton() const { return m_btnCancel; }
    KXClientBaseLabel *progressLabel() const { return m_progress; }

    void SetScale(double scale) override;

signals:
    void finished(int page);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void drawNextPreview();
    void openCurrent();
    void cancel();

private:
    void finish(int page);

    const DrawingRenderer &m_drawing;
    KXDialogBaseTitleBar *m_titleBar = nullptr;
    KXClientBaseListView *m_list = nullptr;
    QStandardItemModel *m_model = nullptr;
    KXClientBaseLabel *m_progress = nullptr;
    KXClientIconPushBtn *m_btnOpen = nullptr;
    KXClientIconPushBtn *m_btnCancel = nullptr;
    QTimer *m_previewTimer = nullptr;
    QEventLoop *m_loop = nullptr;
    int m_nextPreview = 0;
    int m_chosenPage = -1;
    bool m_finished = false;
};

#endif // DRAWINGPAGEPICKER_H
