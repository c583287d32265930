// SPDX-License-Identifier: GPL-3.0-or-later
#include "scaleSettingWidget.h"
#include "ui_scaleSettingWidget.h"

#include "DrawingScale.h"
#include "DrawingTexts.h"
#include "IColorConfig.h"
#include "IiconBase.h"
#include "MessagePopup.h"
#include "LanguageTable.h"

#include <QColor>
#include <QKeyEvent>

#include <cmath>

namespace {

// Takes the number that calibrates the plan, in one of two modes: a length in metres, or the N of
// a printed scale 1:N. The OK button and the Return key both end in confirm, which parses the text
// by the current mode and then either emits that mode's signal or shows a failure popup. The mode
// also picks the prompt, so a change of mode rewrites the texts.
constexpr int kFailureSeconds = 30;

} // namespace

scaleSettingWidget::scaleSettingWidget(QWidget *parent)
    : KXClientBaseWidget(parent)
    , ui(new Ui::scaleSettingWidget)
{
    ui->setupUi(this);

    ui->m_labTips->SetFontPixelSize(14);

    ui->m_lineNum->SetBaseWidth(90);
    ui->m_lineNum->SetBaseHeight(35);
    ui->m_lineNum->SetMetrics(1, 2);
    const QColor border(IColorConfig::GetColor(85));
    ui->m_lineNum->SetColors(border, border, QColor(IColorConfig::GetColor(4)));

    ui->m_btnOk->SetBaseWidth(90);
    ui->m_btnOk->SetBaseHeight(35);
    const QColor hover(1, 170, 193);
    ui->m_btnOk->SetBackgroundColors(QColor(1, 185, 209), hover, hover, hover);
    ui->m_btnOk->SetTextColors(Qt::white, Qt::white, Qt::white,
                               QColor(IColorConfig::GetColor(6)));

    connect(ui->m_btnOk, &QPushButton::clicked, this, &scaleSettingWidget::confirm);
    connect(ui->m_lineNum, &QLineEdit::returnPressed, this, &scaleSettingWidget::confirm);

    retranslateUi();
}

scaleSettingWidget::~scaleSettingWidget() = default;

void scaleSettingWidget::clearInput()
{
    ui->m_lineNum->clear();
}

void scaleSettingWidget::focusInput()
{
    ui->m_lineNum->setFocus(Qt::OtherFocusReason);
}

void scaleSettingWidget::keyPressEvent(QKeyEvent *event)
{
    // The line edit leaves Esc to its parent.
    if (event->key() == Qt::Key_Escape) {
        emit scaleCancelSig();
        event->accept();
        return;
    }
    KXClientBaseWidget::keyPressEvent(event);
}

void scaleSettingWidget::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    retranslateUi();
    // The two prompts can differ in length, so the widget is fitted to the new one.
    adjustSize();
}

void scaleSettingWidget::retranslateUi()
{
    ui->m_labTips->SetText(LanguageTable::text(m_mode == DrawingScaleMode ? DrawingTexts::DrawingScaleCaption : 105));
    ui->m_btnOk->setText(LanguageTable::text(106));
}

bool scaleSettingWidget::parseDistance(const QString &text, qreal *metres)
{
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    // toDouble accepts "nan" and "inf"; neither gives the plan a scale.
    if (!ok || !std::isfinite(value) || value <= 0.0)
        return false;
    // Written only on success, so a caller's value survives a refused text; a null pointer just
    // checks the text.
    if (metres)
        *metres = value;
    return true;
}

void scaleSettingWidget::confirm()
{
    if (m_mode == DrawingScaleMode) {
        double denominator = 0.0;
        if (DrawingScale::parse(ui->m_lineNum->text(), &denominator)) {
            emit drawingScaleSig(denominator);
            // The text stays in the box after success too; emptying it is left to a caller of
            // clearInput.
            return;
        }
        MessagePopup::showFailure(LanguageTable::text(DrawingTexts::DrawingScaleInvalid), kFailureSeconds);
        return;
    }
    qreal metres = 0.0;
    if (parseDistance(ui->m_lineNum->text(), &metres)) {
        emit scaleChangeSig(metres);
        return;
    }
    MessagePopup::showFailure(LanguageTable::text(104), kFailureSeconds);
}
