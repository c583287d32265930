// SPDX-License-Identifier: GPL-3.0-or-later
#include "driColorSelectWidget.h"
#include "ui_driColorSelectWidget.h"

#include "LanguageTable.h"
#include "colorSelectedWidget.h"

// Relays a colour picked in one of the three pickers as the popup's own signal for that ring, then
// hides the popup; colours and titles go straight to the pickers, with no copy kept here.
driColorSelectWidget::driColorSelectWidget(QWidget *parent)
    : KXClientBaseFrame(parent)
    , ui(new Ui::driColorSelectWidget)
{
    // Creates the lines and pickers, so whatever goes through their pointers must come after it.
    ui->setupUi(this);

    for (KXClientBaseFrame *line : {ui->m_line1, ui->m_line2})
        line->SetBackgroundColor(QColor(192, 192, 192));
    SetBaseWidth(550);
    SetBaseHeight(150);

    // The signal goes out first: the receiver may still look at the popup.
    connect(ui->m_dWidget, &colorSelectedWidget::colorChanged, this, [this](QColor c) {
        emit dColorChanged(c);
        hide();
    });
    connect(ui->m_rWidget, &colorSelectedWidget::colorChanged, this, [this](QColor c) {
        emit rColorChanged(c);
        hide();
    });
    connect(ui->m_iWidget, &colorSelectedWidget::colorChanged, this, [this](QColor c) {
        emit iColorChanged(c);
        hide();
    });

    retranslateUi();
}

// Defined here, where the Ui class is complete: unique_ptr cannot delete a type that is only
// declared, as in the header.
driColorSelectWidget::~driColorSelectWidget() = default;

void driColorSelectWidget::setColors(QColor d, QColor r, QColor i)
{
    ui->m_dWidget->setColor(d);
    ui->m_rWidget->setColor(r);
    ui->m_iWidget->setColor(i);
}

// Looks the titles up on each call, so a change of language needs another call.
void driColorSelectWidget::retranslateUi()
{
    ui->m_dWidget->setTitle(LanguageTable::text(145));
    ui->m_rWidget->setTitle(LanguageTable::text(146));
    ui->m_iWidget->setTitle(LanguageTable::text(147));
}
