// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentDialog.h"

#include "IColorConfig.h"
#include "IFontConfig.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseWidget.h"
#include "KXClientIconPushBtn.h"
#include "KXDialogBaseTitleBar.h"
#include "ScaleRules.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds a frameless modal window whose result is an integer code. Each button ends the dialog
// with the code it was added with, the close button and Esc end it with the reject code, and ask()
// returns whichever came. Sizes are kept as unscaled base values, and SetScale works out the real
// ones from them, so it can be called repeatedly without rounding errors adding up.
const QColor kTitleBackground(46, 58, 77);
const QColor kTitleText(1, 185, 209);
const QColor kAccent(1, 185, 209);
const QColor kAccentDark(1, 170, 193);
constexpr int kMargin = 16;

} // namespace

DocumentDialog::DocumentDialog(QWidget *parent)
    : QDialog(parent)
    , IWidgetBase(420, 0)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_titleBar = new KXDialogBaseTitleBar(this);
    m_titleBar->SetIconVisible(false);
    m_titleBar->setStyleSheet(QStringLiteral("KXDialogBaseTitleBar{background: %1}")
                                  .arg(IColorConfig::ColorToString(kTitleBackground)));
    m_titleBar->SetTitleColor(kTitleText);
    layout->addWidget(m_titleBar);

    m_body = new KXClientBaseWidget(this);
    m_body->SetBackgroundColor(Qt::white);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_bodyLayout->setSpacing(10);
    layout->addWidget(m_body);

    auto *buttonRow = new KXClientBaseWidget(this);
    buttonRow->SetBackgroundColor(Qt::white);
    m_buttonLayout = new QHBoxLayout(buttonRow);
    m_buttonLayout->setContentsMargins(kMargin, 0, kMargin, kMargin);
    m_buttonLayout->setSpacing(10);
    // The stretch comes first, so buttons added later sit at the right, in the order they were
    // added.
    m_buttonLayout->addStretch();
    layout->addWidget(buttonRow);

    connect(m_titleBar, &KXDialogBaseTitleBar::closeRequest, this, &DocumentDialog::reject);
    // A frameless window has no system title bar to drag, so the kit's bar reports the movement
    // and the dialog moves itself.
    connect(m_titleBar, &KXDialogBaseTitleBar::moveWindowRequest, this,
            [this](QPoint delta) { move(pos() + delta); });
}

void DocumentDialog::setTitle(const QString &title)
{
    m_titleBar->TitleLabel()->SetText(title);
    setWindowTitle(title);
}

KXClientIconPushBtn *DocumentDialog::addButton(const QString &text, int code, bool accent)
{
    auto *button = new KXClientIconPushBtn(this);
    button->setText(text);
    button->SetBaseHeight(32);
    button->SetMetrics(4, 4, 0, accent ? 0 : 1);
    QFont font = IFontConfig::GetFont();
    // The width below is measured at this unscaled size: a text 100 pixels wide gives 128, one of
    // 60 gives the minimum of 110.
    font.setPixelSize(14);
    button->SetFont(font);
    // Wide enough for its text in every language ("Open read-only" is
    // twice as long in Russian).
    button->SetBaseWidth(std::max(110, QFontMetrics(font).horizontalAdvance(text) + 28));
    if (accent) {
        button->SetBackgroundColors(kAccent, kAccentDark, kAccentDark, kAccentDark);
        button->SetTextColors(Qt::white, Qt::white, Qt::white, QColor(IColorConfig::GetColor(6)));
    } else {
        button->SetBackgroundColors(Qt::white, QColor(240, 250, 252), QColor(230, 245, 248), Qt::white);
        button->SetBorderColor(kAccent);
        button->SetTextColors(kAccentDark, kAccentDark, kAccentDark, QColor(IColorConfig::GetColor(6)));
    }
    // Must be tested before the append below, while the list is still empty for the first button.
    if (m_buttons.isEmpty()) {
        button->setDefault(true);
        button->setAutoDefault(true);
    }
    m_buttons.append(button);
    m_buttonLayout->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, code] { done(code); });
    // A button added after SetScale has run would otherwise miss the scale in force.
    button->SetScale(m_scale);
    return button;
}

void DocumentDialog::SetScale(double scale)
{
    // A null scale is ignored and the last usable one stays in m_scale.
    if (ScaleRules::IsNullScale(scale))
        return;
    m_scale = scale;
    m_titleBar->SetScale(scale);
    m_body->SetScale(scale);
    for (KXClientIconPushBtn *button : qAsConst(m_buttons))
        button->SetScale(scale);
    const int margin = ScaleRules::Truncated(kMargin, scale);
    m_bodyLayout->setContentsMargins(margin, margin, margin, margin);
    m_buttonLayout->setContentsMargins(margin, 0, margin, margin);
    setFixedWidth(qMax(0, ScaleRules::Truncated(GetBaseWidth(), scale)));
    adjustSize();
}

int DocumentDialog::ask()
{
    // The fixed width is set in SetScale, so this applies it even if no caller did. It must come
    // before the centring, which needs the final size.
    SetScale(m_scale);
    adjustSize();
    if (QWidget *owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        // With the owner's centre at (960, 540) and a 420 by 200 dialog, rect().center() is (209,
        // 99) and the dialog goes to (751, 441).
        move(area.center() - rect().center());
    }
    return exec();
}

void DocumentDialog::reject()
{
    // Replaces QDialog's fixed Rejected result, so callers can tell closing from their own button
    // codes.
    done(m_rejectCode);
}
