// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PANELMESSAGES_H
#define PANELMESSAGES_H

#include <QObject>
#include <QString>

// The panel's complaints in the single message popup. A complaint about the
// inputs stays until it is withdrawn; it never replaces the message of an
// export or a document command, which the user has to see to its end.
class PanelMessages : public QObject
{
    Q_OBJECT

public:
    explicit PanelMessages(QObject *parent = nullptr);

    // The message of an export or a document command is on screen.
    bool resultShown() const { return m_resultShown; }
    void setResultShown(bool shown) { m_resultShown = shown; }

    // Shows a complaint, or closes the popup for an empty one.
    void showError(const QString &error);
    // Closes the popup if it still shows this complaint.
    void withdraw(const QString &error);

private:
    bool m_resultShown = false;
};

#endif // PANELMESSAGES_H
