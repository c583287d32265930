// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanFileLock.h"

#include "RecoveryStore.h"

#include <QFileInfo>
#include <QLockFile>

namespace {

// Links to one plan share its lock.
QString canonical(const QString &planPath)
{
    // A path that does not exist yet has no canonical form and Qt returns an empty string, so a
    // new plan is known by its absolute path.
    const QFileInfo info(planPath);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
}

} // namespace

PlanFileLock::PlanFileLock() = default;

PlanFileLock::~PlanFileLock() = default;

QString PlanFileLock::lockPath(const QString &planPath)
{
    const QFileInfo info(canonical(planPath));
    // The plan /plans/site.camplan gets /plans/.site.camplan.lock.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

bool PlanFileLock::take(const QString &planPath, Holder *holder)
{
    const QString plan = canonical(planPath);
    // Answered before the probe, which would otherwise run into the lock this object holds itself.
    if (m_lock && plan == m_planPath)
        return true;
    // The old lock goes first, so after a refusal no lock is held at all.
    release();
    if (heldElsewhere(plan, holder))
        return false;
    // This may be null where no lock can be made; take still succeeds, and planPath and holds test
    // m_lock to tell the difference.
    m_lock = RecoveryStore::takeLock(lockPath(plan));
    m_planPath = plan;
    return true;
}

bool PlanFileLock::heldElsewhere(const QString &planPath, Holder *holder)
{
    const QString path = lockPath(planPath);
    QLockFile probe(path);
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    if (probe.error() != QLockFile::LockFailedError)
        return false; // no lock can be made here
    Holder who;
    QString application;
    probe.getLockInfo(&who.pid, &who.host, &application);
    // The lock's own information has no user name, so the owner of the file stands for it.
    who.user = QFileInfo(path).owner();
    if (holder)
        *holder = who;
    return true;
}

void PlanFileLock::release()
{
    m_lock.reset();
    m_planPath.clear();
}

QString PlanFileLock::planPath() const
{
    return m_lock ? m_planPath : QString();
}

bool PlanFileLock::holds(const QString &planPath) const
{
    return m_lock && canonical(planPath) == m_planPath;
}
