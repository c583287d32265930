// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenFolder.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

const char *const OpenFolder::Service = "org.freedesktop.FileManager1";
const char *const OpenFolder::ObjectPath = "/org/freedesktop/FileManager1";
const char *const OpenFolder::Interface = "org.freedesktop.FileManager1";
const char *const OpenFolder::Method = "ShowItems";

namespace {

void openContainingFolder(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

void OpenFolder::Show(const QString &path)
{
    const QString local = LocalPath(path);
    if (local.isEmpty())
        return;
#ifdef Q_OS_WIN
    QProcess::startDetached(QStringLiteral("explorer"), ExplorerArguments(local));
#else
    ShowOnBus(local, QDBusConnection::sessionBus());
#endif
}

QStringList OpenFolder::ExplorerArguments(const QString &path)
{
    // Explorer expects backslashes, while Qt paths use forward slashes, so C:/a/b.txt becomes
    // C:\a\b.txt.
    QString native = path;
    native.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return {QStringLiteral("/select,"), native};
}

void OpenFolder::ShowOnBus(const QString &path, const QDBusConnection &bus)
{
    // The file manager has its own working directory, so a relative path could not be resolved
    // there.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!bus.isConnected()) {
        openContainingFolder(absolute);
        return;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(Service),
                                                       QLatin1String(ObjectPath),
                                                       QLatin1String(Interface),
                                                       QLatin1String(Method));
    // A URI must be encoded; a space in the file name, for example, becomes %20.
    const QString uri = QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded);
    call << QStringList{uri} << QString();
    // Asynchronous: a slow or hung file manager must not freeze the window.
    const QDBusPendingCall pending = bus.asyncCall(call, CallTimeoutMs);
    // The watcher has no parent, so the finished handler below must release it, on success as on
    // failure.
    auto *watcher = new QDBusPendingCallWatcher(pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [absolute](QDBusPendingCallWatcher *w) {
                         // A call that times out after CallTimeoutMs counts as an error too.
                         if (w->isError())
                             openContainingFolder(absolute);
                         w->deleteLater();
                     });
}

QString OpenFolder::LocalPath(const QString &target)
{
    // "C:/x" would parse as a URL with scheme "c", so only an explicit file
    // scheme counts as a URL.
    if (target.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(target).toLocalFile();
    // Other text, including a URL with another scheme, is passed back unchanged.
    return target;
}
