// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessagePopup.h"

#include "IiconBase.h"
#include "KXClientMsgPopup.h"

void MessagePopup::showSuccess(const QString &text, int seconds)
{
    show(Kind::Success, text, seconds, true, false);
}

void MessagePopup::showFailure(const QString &text, int seconds)
{
    show(Kind::Failure, text, seconds, true, false);
}

void MessagePopup::showInfo(const QString &text, int seconds)
{
    show(Kind::Info, text, seconds, true, false);
}

void MessagePopup::showPersistentFailure(const QString &text)
{
    show(Kind::Failure, text, 0, false, true);
}

void MessagePopup::show(Kind kind, const QString &text, int seconds, bool closeButton,
                        bool inPlace)
{
    // The popup is shared, so button, time, icon and text are all set again before it appears;
    // skipping one would leave the previous message's value.
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetCloseButtonVisible(closeButton);
    popup->SetAutoCloseSeconds(seconds);
    QString icon;
    switch (kind) {
    case Kind::Success:
        icon = QStringLiteral("common/CustomDialog/success");
        break;
    case Kind::Failure:
        icon = QStringLiteral("common/CustomDialog/failed");
        break;
    case Kind::Info:
        icon = QStringLiteral("common/CustomDialog/info");
        break;
    }
    popup->SetIcon(IiconBase::GetIconPath(icon));
    popup->SetMsg(text);
    // Only the persistent failure takes this path.
    if (inPlace)
        popup->UpdatePopup();
    else
        popup->ShowPopup();
}
