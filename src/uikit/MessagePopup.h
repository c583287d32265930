// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MESSAGEPOPUP_H
#define MESSAGEPOPUP_H

#include <QString>

// Shows a message in the program's single popup. Every caller goes through
// here, so the popup is set up the same way for each message: icon, close
// button and the time it stays on screen.
class MessagePopup
{
public:
    // Seconds a message stays when the caller does not say otherwise.
    static constexpr int DefaultSeconds = 10;

    static void showSuccess(const QString &text, int seconds = DefaultSeconds);
    static void showFailure(const QString &text, int seconds = DefaultSeconds);
    // A note that is neither a success nor a failure (the information icon).
    static void showInfo(const QString &text, int seconds = DefaultSeconds);
    // A failure that stays, without a close button, until the caller closes
    // it (the visible page's input errors). A popup already on screen takes
    // the new text where it is, so a changed condition never leaves the
    // advice for the old one showing.
    static void showPersistentFailure(const QString &text);

private:
    enum class Kind { Success, Failure, Info };
    static void show(Kind kind, const QString &text, int seconds, bool closeButton, bool inPlace);
};

#endif // MESSAGEPOPUP_H
