// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef OPENFOLDER_H
#define OPENFOLDER_H

#include <QDBusConnection>
#include <QString>
#include <QStringList>

// Shows a written file in the desktop's file manager, with the file
// selected, so the user finds an exported report at once. Nothing waits for
// the file manager and a failure to reach one is not reported: the file has
// been written either way.
//
// On Windows the explorer is started detached with "/select," and the
// native path. Elsewhere the file manager is asked over the session bus
// (the freedesktop FileManager1 service); when none answers, the containing
// folder is opened through QDesktopServices instead. The path never passes
// through a shell.
class OpenFolder
{
public:
    // Shows path (a local path with either kind of separator, or a file URL).
    static void Show(const QString &path);

    // The explorer's arguments for path: "/select," and the path with every
    // "/" turned into "\".
    static QStringList ExplorerArguments(const QString &path);

    // Asks the file manager on bus to show path selected. Returns at once;
    // when the bus is not connected, or later when the call fails (no
    // file manager registered, error reply, timeout), the containing folder
    // is opened with QDesktopServices::openUrl instead.
    static void ShowOnBus(const QString &path, const QDBusConnection &bus);

    // The local path a link target names: a file URL is converted, anything
    // else is taken as a path.
    static QString LocalPath(const QString &target);

    // The bus address of the file manager interface.
    static const char *const Service;
    static const char *const ObjectPath;
    static const char *const Interface;
    static const char *const Method;

    // How long a file manager may take to answer before the folder is
    // opened instead.
    static constexpr int CallTimeoutMs = 5000;
};

#endif // OPENFOLDER_H
