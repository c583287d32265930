// SPDX-License-Identifier: GPL-3.0-or-later
#include "colorSelectedWidget.h"
#include "ui_colorSelectedWidget.h"

#include "IFontConfig.h"
#include "KXClientBaseLabel.h"
#include "KXClientIconPushBtn.h"

namespace {

// Only markSwatch uses this pair: the selected swatch gets the black border and the others the
// grey one.
const QColor kUnmarkedBorder(204, 204, 204);
const QColor kMarkedBorder(0, 0, 0);

} // namespace

// Pairs each button with its colour once; every later lookup goes through m_swatchColors. A click
// (btnClicked) and a call from outside (setColor) both end in markSwatch, but only the click emits
// colorChanged.
colorSelectedWidget::colorSelectedWidget(QWidget *parent)
    : KXClientBaseFrame(parent)
    , ui(new Ui::colorSelectedWidget)
{
    ui->setupUi(this);

    // The order matters: button i takes entry i of swatchColors(), so the two lists must stay
    // equally long and in step. The loop runs over the buttons, and at(i) needs a colour for each
    // of them.
    m_swatches = {ui->m_btn1,  ui->m_btn2,  ui->m_btn3,  ui->m_btn4,  ui->m_btn5,
                  ui->m_btn6,  ui->m_btn7,  ui->m_btn8,  ui->m_btn9,  ui->m_btn10,
                  ui->m_btn11, ui->m_btn12, ui->m_btn13, ui->m_btn14, ui->m_btn15};
    const QVector<QColor> colors = swatchColors();
    for (int i = 0; i < m_swatches.size(); ++i) {
        KXClientIconPushBtn *swatch = m_swatches.at(i);
        const QColor &color = colors.at(i);
        m_swatchColors.insert(swatch, color);
        swatch->SetBackgroundColors(color, color, color, kUnmarkedBorder);
        swatch->SetMetrics(2, 2, 0, 1);
        swatch->SetBaseWidth(24);
        swatch->SetBaseHeight(24);
        connect(swatch, &QPushButton::clicked, this, &colorSelectedWidget::btnClicked);
    }

    QFont titleFont = IFontConfig::GetFont();
    titleFont.setWeight(50);
    titleFont.setPixelSize(13);
    ui->m_labTitle->SetFont(titleFont);
    ui->m_labTitle->SetTextColor(QColor(80, 80, 80));
    ui->m_labTitle->SetBaseHeight(20);
    ui->m_labTitle->SetText(QString());
    // The title stays hidden until setTitle gives it a text.
    ui->m_labTitle->hide();
}

colorSelectedWidget::~colorSelectedWidget() = default;

QVector<QColor> colorSelectedWidget::swatchColors()
{
    return {
        QColor(227, 103, 119), QColor(255, 218, 117), QColor(239, 229, 102),
        QColor(185, 154, 128), QColor(111, 232, 182), QColor(107, 182, 151),
        QColor(215, 112, 236), QColor(188, 113, 254), QColor(129, 211, 245),
        QColor(150, 238, 218), QColor(212, 242, 183), QColor(102, 102, 102),
        QColor(163, 163, 163), QColor(194, 194, 194), QColor(224, 224, 224),
    };
}

// Compares by rgb(), which leaves alpha out, so (255, 218, 117) at half opacity still marks the
// second swatch. An invalid colour skips the search and, like an unknown one, clears the mark.
void colorSelectedWidget::setColor(QColor c)
{
    c.setAlpha(255);
    KXClientIconPushBtn *match = nullptr;
    if (c.isValid()) {
        for (KXClientIconPushBtn *swatch : qAsConst(m_swatches)) {
            if (m_swatchColors.value(swatch).rgb() == c.rgb()) {
                match = swatch;
                break;
            }
        }
    }
    markSwatch(match);
}

QColor colorSelectedWidget::selectedColor() const
{
    return m_selected ? m_swatchColors.value(m_selected) : QColor();
}

void colorSelectedWidget::setTitle(const QString &text)
{
    ui->m_labTitle->SetText(text);
    ui->m_labTitle->show();
}

void colorSelectedWidget::btnClicked()
{
    // The slot finds its swatch through sender(), so it only works when a button's signal invokes
    // it; a direct call normally has no sender and returns without effect.
    auto *swatch = qobject_cast<KXClientIconPushBtn *>(sender());
    if (!swatch || !m_swatchColors.contains(swatch))
        return;
    markSwatch(swatch);
    emit colorChanged(m_swatchColors.value(swatch));
}

void colorSelectedWidget::markSwatch(KXClientIconPushBtn *selected)
{
    // Restyling is a style sheet rebuild, and the colour panel marks the
    // colours of every camera that becomes current (every undo of a camera
    // edit): only the swatches whose mark changes are rebuilt.
    KXClientIconPushBtn *previous = m_selected;
    m_selected = selected;
    for (KXClientIconPushBtn *swatch : qAsConst(m_swatches)) {
        // Skips a swatch that was marked before and still is, or was not and still is not. Moving
        // the mark from the second swatch to the fifth restyles just those two. The first call
        // skips none, even with a null selection, because m_marksShown is still false.
        if (m_marksShown && (swatch == previous) == (swatch == selected))
            continue;
        swatch->SetBorderColor(swatch == selected ? kMarkedBorder : kUnmarkedBorder);
        swatch->RefreshStyle();
    }
    m_marksShown = true;
}
