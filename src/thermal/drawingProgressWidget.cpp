// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawingProgressWidget.h"

#include "DrawingTexts.h"
#include "KXClientBaseLabel.h"
#include "KXClientIconPushBtn.h"
#include "LanguageTable.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QVBoxLayout>

// Shows a modal window with a text, a busy bar and a cancel button while a long drawing runs.
// Cancelling, by the button or by Escape, only sets m_cancelled and greys the button: it does not
// hide the window or stop any work itself. The work has to look at that flag, and events must be
// processed meanwhile for a click to arrive at all.
drawingProgressWidget::drawingProgressWidget(QWidget *parent)
    : KXClientBaseWidget(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    SetBackgroundColor(Qt::white);
    SetBorderColor(QColor(130, 135, 144));
    SetBorderWidth(1);
    SetBaseWidth(360);
    SetBaseHeight(110);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);

    m_text = new KXClientBaseLabel(this);
    m_text->SetFontPixelSize(14);
    // At the base width of 360 the margins leave 328 for a line, so longer texts wrap.
    m_text->setWordWrap(true);
    layout->addWidget(m_text);

    // The drawing does not say how far it is, so the bar only shows that
    // the program is at work.
    m_bar = new QProgressBar(this);
    // An equal minimum and maximum of 0 puts QProgressBar into its busy state.
    m_bar->setRange(0, 0);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    m_bar->setStyleSheet(QStringLiteral(
        "QProgressBar{border:none;background:#e6eaee;border-radius:3px}"
        "QProgressBar::chunk{background:#01b9d1;border-radius:3px}"));
    layout->addWidget(m_bar);

    m_btnCancel = new KXClientIconPushBtn(this);
    m_btnCancel->setText(LanguageTable::text(DrawingTexts::PickerCancel));
    m_btnCancel->SetBaseWidth(110);
    m_btnCancel->SetBaseHeight(32);
    m_btnCancel->SetMetrics(4, 0, 0, 1);
    const QColor accent(1, 170, 193);
    m_btnCancel->SetBackgroundColors(Qt::white, QColor(235, 248, 250), Qt::white, accent);
    m_btnCancel->SetTextColors(accent, accent, accent, QColor(160, 160, 160));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_btnCancel);
    layout->addLayout(row);

    connect(m_btnCancel, &QPushButton::clicked, this, &drawingProgressWidget::cancel);
}

void drawingProgressWidget::setText(const QString &text)
{
    m_text->SetText(text);
}

// The greyed button shows that the request was taken while the work may still be going on. Calling
// this again changes nothing more.
void drawingProgressWidget::cancel()
{
    m_cancelled = true;
    m_btnCancel->setEnabled(false);
}

void drawingProgressWidget::keyPressEvent(QKeyEvent *event)
{
    // Escape stays here and is not passed on to the base class.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    KXClientBaseWidget::keyPressEvent(event);
}
