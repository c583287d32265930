// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryStore.h"

#include "PlanData.h"
#include "PlanWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>

namespace {

const char PlanSuffix[] = ".camplan";
const char SourceSuffix[] = ".source";
const char LockSuffix[] = ".lock";
// Source names are file paths; anything longer is not one.
constexpr qint64 MaxSourceBytes = 64 * 1024;

QString readSource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(MaxSourceBytes)).trimmed();
}

} // namespace

RecoveryStore::RecoveryStore(const QString &folder)
    : m_folder(folder)
    // A name no other program, running or gone, has used: process ids are
    // reused, after a restart often.
    , m_name(QStringLiteral("recovery-") + QUuid::createUuid().toString(QUuid::Id128))
{
}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::pathOf(const QString &name, const char *suffix) const
{
    return m_folder + QLatin1Char('/') + name + QLatin1String(suffix);
}

QString RecoveryStore::copyPath() const
{
    return pathOf(m_name, PlanSuffix);
}

bool RecoveryStore::hasCopy() const
{
    return QFileInfo(copyPath()).isFile();
}

QString RecoveryStore::copySource() const
{
    return readSource(pathOf(m_name, SourceSuffix));
}

std::unique_ptr<QLockFile> RecoveryStore::takeLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // Only a lock whose program is gone is stale, however old it is: a
    // plan can stay open for days.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    // A lock naming this very process was left by an earlier run that had
    // the same process id. Removing it fails while any holder has it open,
    // another store of this process included.
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock->error() == QLockFile::LockFailedError && lock->getLockInfo(&pid, &host, &application)
        && pid == QCoreApplication::applicationPid()
        && (host.isEmpty() || host == QSysInfo::machineHostName()) && lock->removeStaleLockFile()
        && lock->tryLock(0))
        return lock;
    return nullptr;
}

bool RecoveryStore::holdOwnLock()
{
    if (m_lock)
        return true;
    if (!QDir().mkpath(m_folder))
        return false;
    m_lock = takeLock(pathOf(m_name, LockSuffix));
    return m_lock != nullptr;
}

void RecoveryStore::writeSource(const QString &name, const QString &sourceFile)
{
    QSaveFile source(pathOf(name, SourceSuffix));
    if (source.open(QIODevice::WriteOnly)) {
        source.write(sourceFile.toUtf8());
        source.commit();
    }
}

bool RecoveryStore::write(const PlanData &plan, const QString &sourceFile)
{
    // Never written without the lock: another program could take an
    // unlocked copy for a leftover and delete it.
    if (!holdOwnLock())
        return false;
    if (!PlanWriter::write(plan, copyPath()))
        return false;
    writeSource(m_name, sourceFile);
    return true;
}

void RecoveryStore::remove()
{
    // The files go before the lock, so that no other program sees them
    // unlocked.
    QFile::remove(copyPath());
    QFile::remove(pathOf(m_name, SourceSuffix));
    m_lock.reset();
}

QList<RecoveryStore::Copy> RecoveryStore::claimLeftovers()
{
    QList<Copy> found;
    // Half-written copies are hidden files of another name (see
    // PlanWriter); only whole ones are listed.
    const QStringList plans = QDir(m_folder).entryList({QStringLiteral("*") + QLatin1String(PlanSuffix)},
                                                       QDir::Files, QDir::Name);
    for (const QString &file : plans) {
        const QString name = file.left(file.size() - int(qstrlen(PlanSuffix)));
        if (name == m_name || m_claimed.count(name))
            continue;
        std::unique_ptr<QLockFile> lock = takeLock(pathOf(name, LockSuffix));
        if (!lock)
            continue;  // its program is running
        // Its program may have removed it and let go of it just now.
        const QFileInfo plan(pathOf(name, PlanSuffix));
        if (!plan.isFile())
            continue;
        found.append(Copy{name, plan.absoluteFilePath(), readSource(pathOf(name, SourceSuffix)), plan.lastModified()});
        m_claimed[name] = std::move(lock);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Copy &a, const Copy &b) { return a.written > b.written; });
    return found;
}

void RecoveryStore::discard(const Copy &copy)
{
    const auto it = m_claimed.find(copy.name);
    if (it == m_claimed.end())
        return;
    QFile::remove(pathOf(copy.name, PlanSuffix));
    QFile::remove(pathOf(copy.name, SourceSuffix));
    m_claimed.erase(it);
}

bool RecoveryStore::adopt(const Copy &copy)
{
    const auto it = m_claimed.find(copy.name);
    if (it == m_claimed.end() || !holdOwnLock())
        return false;
    // This program's own copy, if it had one, gives way to the restored work.
    QFile::remove(copyPath());
    QFile::remove(pathOf(m_name, SourceSuffix));
    if (!QFile::rename(pathOf(copy.name, PlanSuffix), copyPath()))
        return false;
    writeSource(m_name, copy.sourceFile);
    QFile::remove(pathOf(copy.name, SourceSuffix));
    m_claimed.erase(it);
    return true;
}

void RecoveryStore::releaseLeftovers()
{
    m_claimed.clear();
}
