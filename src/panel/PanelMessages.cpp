// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelMessages.h"

#include "KXClientMsgPopup.h"
#include "MessagePopup.h"

PanelMessages::PanelMessages(QObject *parent)
    : QObject(parent)
{
    connect(KXClientMsgPopup::Instance(), &QDialog::finished, this,
            [this](int) { m_resultShown = false; });
}

void PanelMessages::showError(const QString &error)
{
    if (m_resultShown)
        return;
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    if (error.isEmpty()) {
        popup->ClosePopup();
        return;
    }
    // The popup always shows the current complaint: one already on screen
    // takes the new text where it is.
    if (popup->isVisible() && popup->Msg() == error)
        return;
    MessagePopup::showPersistentFailure(error);
}

void PanelMessages::withdraw(const QString &error)
{
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    if (!m_resultShown && !error.isEmpty() && popup->isVisible() && popup->Msg() == error)
        popup->ClosePopup();
}
