// SPDX-License-Identifier: GPL-3.0-or-later
#include "aboutWidget.h"
#include "ui_aboutWidget.h"

#include "AboutTexts.h"
#include "LanguageTable.h"
#include "ProgramInfo.h"

#include <QColor>

namespace {
// These are positions in the language file, so an entry inserted before them there shifts what the
// labels show.
constexpr int kEntryColon = 47;
constexpr int kEntryTitle = 48;
constexpr int kEntryName = 49;
constexpr int kEntryVersion = 50;
constexpr int kEntryNotice = 132;
} // namespace

aboutWidget::aboutWidget(QWidget *parent)
    : KXClientBaseWidget(parent)
    , ui(std::make_unique<Ui::aboutWidget>())
{
    ui->setupUi(this);

    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);

    ui->m_menuBar->SetBackgroundColor(QColor(46, 58, 77));
    ui->m_menuBar->SetBaseHeight(30);
    ui->m_menuBar->init(false);
    ui->m_menuBar->setMinimizeVisible(false);
    ui->m_menuBar->setIconVisible(false);

    ui->m_labIcon->SetImage(QStringLiteral(":/res/installTool.ico"));
    ui->m_labIcon->SetBaseWidth(50);
    ui->m_labIcon->SetBaseHeight(50);

    for (KXClientBaseLabel *label : {ui->m_lab1, ui->m_lab2, ui->m_lab3, ui->m_lab4,
                                     ui->m_labName, ui->m_labVersion, ui->m_labillustrate}) {
        label->SetFontPixelSize(12);
        label->SetTextColor(Qt::black);
        label->SetBaseHeight(20);
    }
    // The notice runs to three lines or more, which a fixed 40 units would
    // cut off; it takes the height its wrapped text needs.
    ui->m_labillustrate->SetBaseHeight(0);

    SetBackgroundColor(Qt::white);
    SetBaseWidth(450);
    // Tall enough for the toolkit notice and the licence below it in every
    // language and either font set.
    SetBaseHeight(290);

    retranslate();
}

// The destructor is defined here because unique_ptr needs the complete Ui::aboutWidget to delete
// it, and the header only declares that type.
aboutWidget::~aboutWidget() = default;

QString aboutWidget::version()
{
    return QStringLiteral("V") + ProgramInfo::version();
}

void aboutWidget::retranslate()
{
    ui->m_lab1->SetText(LanguageTable::text(kEntryName));
    ui->m_lab3->SetText(LanguageTable::text(kEntryColon));
    ui->m_labName->SetText(LanguageTable::text(kEntryTitle));
    ui->m_lab2->SetText(LanguageTable::text(kEntryVersion));
    ui->m_lab4->SetText(LanguageTable::text(kEntryColon));
    ui->m_labVersion->SetText(version());
    // The program's own licence follows the notice on the toolkit.
    ui->m_labillustrate->SetText(LanguageTable::text(kEntryNotice) + QStringLiteral("\n\n")
                                 + LanguageTable::text(AboutTexts::LicenceNotice));
}
