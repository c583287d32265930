#include "MessagePopup.h"

#include "IiconBase.h"
#include "KXClientMsgPopup.h"

void MessagePopup::showSuccess(const QString &text, int seconds)
{
    show(Kind::Success, text, seconds, true);
}

void MessagePopup::showFailure(const QString &text, int seconds)
{
    show(Kind::Failure, text, seconds, true);
}

void MessagePopup::showInfo(const QString &text, int seconds)
{
    show(Kind::Info, text, seconds, true);
}

void MessagePopup::showPersistentFailure(const QString &text)
{
    show(Kind::Failure, text, 0, false);
}

void MessagePopup::show(Kind kind, const QString &text, int seconds, bool closeButton)
{
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetCloseButtonVisible(closeButton);
    popup->SetAutoCloseSeconds(seconds);
    // The popup keeps the look of its last message, so every message sets it.
    popup->SetSuccess(kind != Kind::Failure);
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
    popup->ShowPopup();
}
