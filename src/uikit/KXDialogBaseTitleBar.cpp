// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXDialogBaseTitleBar.h"

#include "IWidgetBase.h"
#include "IiconBase.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseWidget.h"
#include "KXClientSvgPushBtn.h"
#include "ScaleRules.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Lays out a dialog's title bar, with an icon that starts hidden, a title over an optional
// subtitle, and a close button. The bar never moves or closes the window itself: a click on the
// button goes to closeRequest, and a drag with the left button is reported as moveWindowRequest
// offsets, which the owner has to act on. The base sizes given in the constructor are unscaled;
// SetScale applies the factor to the bar's height, to the scalable widgets at every level below it
// and to the margins.
constexpr int kLeftMargin = 6;
constexpr int kRightMargin = 12;

} // namespace

KXDialogBaseTitleBar::KXDialogBaseTitleBar(QWidget *parent)
    : QFrame(parent)
{
    m_iconLabel = new KXClientBaseLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("m_LabIcon"));
    m_iconLabel->SetImage(IiconBase::GetIconPath(QStringLiteral("common/CustomDialog/info")));
    m_iconLabel->setVisible(false);

    m_centre = new KXClientBaseWidget(this);
    m_centre->setObjectName(QStringLiteral("m_CentreWidget"));
    // Only a holder for the two labels: its white panel background would
    // sit as a box on the coloured bar.
    m_centre->setAttribute(Qt::WA_StyledBackground, false);

    m_titleLabel = new KXClientBaseLabel(m_centre);
    m_titleLabel->setObjectName(QStringLiteral("m_LabTitle"));
    m_titleLabel->SetBaseHeight(24);
    m_titleLabel->SetFontPixelSize(16);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->SetTextColor(QColor(0, 0, 0, 255));

    m_subtitleLabel = new KXClientBaseLabel(m_centre);
    m_subtitleLabel->setObjectName(QStringLiteral("m_LabSubtitle"));
    m_subtitleLabel->SetBaseHeight(20);
    m_subtitleLabel->SetTextColor(QColor(153, 153, 153));
    m_subtitleLabel->setAlignment(Qt::AlignCenter);
    m_subtitleLabel->setVisible(false);

    auto *centreLayout = new QVBoxLayout(m_centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    // The stretches above and below keep the text vertically centred whether or not the subtitle
    // is shown; a hidden label takes no room.
    centreLayout->addStretch();
    centreLayout->addWidget(m_titleLabel);
    centreLayout->addWidget(m_subtitleLabel);
    centreLayout->addStretch();

    m_closeButton = new KXClientSvgPushBtn(this);
    m_closeButton->setObjectName(QStringLiteral("m_BtnClose"));
    m_closeButton->SetImage(IiconBase::GetIconPath(QStringLiteral("home/Header/close")), QString(),
                            4, KXClientSvgPushBtn::LayoutLeftRight);
    // Must follow SetImage, which sets the base size to the sprite's frame size.
    m_closeButton->SetBaseWidth(24);
    m_closeButton->SetBaseHeight(24);
    // Keeps the keyboard focus in the dialog's own fields when the button is clicked or the user
    // tabs through.
    m_closeButton->setFocusPolicy(Qt::NoFocus);

    m_mainLayout = new QHBoxLayout(this);
    m_mainLayout->setContentsMargins(kLeftMargin, 0, kRightMargin, 0);
    m_mainLayout->addWidget(m_iconLabel);
    // The two equal stretches centre the title in the space between the icon and the close button,
    // not in the full width of the bar, so showing or hiding either one shifts it.
    m_mainLayout->addStretch();
    m_mainLayout->addWidget(m_centre);
    m_mainLayout->addStretch();
    m_mainLayout->addWidget(m_closeButton);

    connect(m_closeButton, &QPushButton::clicked, this, &KXDialogBaseTitleBar::closeRequest);
}

void KXDialogBaseTitleBar::SetCloseButtonVisible(bool visible)
{
    m_closeButton->setVisible(visible);
}

void KXDialogBaseTitleBar::SetIconVisible(bool visible)
{
    m_iconLabel->setVisible(visible);
}

void KXDialogBaseTitleBar::SetTitleVisible(bool visible)
{
    m_titleLabel->setVisible(visible);
}

void KXDialogBaseTitleBar::SetTitleColor(const QColor &color)
{
    m_titleLabel->SetTextColor(color);
    m_titleLabel->RefreshStyle();
}

void KXDialogBaseTitleBar::SetScale(double scale)
{
    // A null factor leaves the bar and its children at their present size.
    if (ScaleRules::IsNullScale(scale))
        return;
    setFixedHeight(qMax(0, ScaleRules::Truncated(m_baseHeight, scale)));

    // Guarded pointers, because scaling one widget may delete another that is still in the list;
    // its entry then turns null instead of dangling.
    QList<QPointer<QWidget>> descendants;
    // The search goes through all levels, so it also finds the labels inside m_centre.
    const QList<QWidget *> all = findChildren<QWidget *>();
    for (QWidget *widget : all)
        descendants.append(widget);
    for (const QPointer<QWidget> &widget : qAsConst(descendants)) {
        if (IWidgetBase *scalable = IWidgetBase::FromObject(widget.data()))
            scalable->SetScale(scale);
    }

    // Computed from the unscaled constants, not from the current margins, so repeated calls do not
    // compound.
    m_mainLayout->setContentsMargins(ScaleRules::Truncated(kLeftMargin, scale), 0,
                                     ScaleRules::Truncated(kRightMargin, scale), 0);
}

void KXDialogBaseTitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Global coordinates are needed because the bar moves along with the window, which would
        // shift a position measured inside it.
        m_lastPos = event->globalPos();
    }
    // An ignored event travels on to the parent widget, so the dialog can still handle the mouse
    // itself.
    event->ignore();
}

void KXDialogBaseTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        const QPoint now = event->globalPos();
        // Each offset counts from the previous move, not from the press: going from (100, 100) to
        // (103, 101) emits (3, 1), and m_lastPos then advances. The receiver must add the offsets
        // up.
        emit moveWindowRequest(now - m_lastPos);
        m_lastPos = now;
    }
    event->ignore();
}

void KXDialogBaseTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button during a drag does not end it.
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    event->ignore();
}
