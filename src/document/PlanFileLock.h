// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANFILELOCK_H
#define PLANFILELOCK_H

#include <QString>

#include <memory>

class QLockFile;

// The lock an open plan holds beside its file (".NAME.camplan.lock" in the
// plan's folder), so that a second running copy of the program that opens
// the same plan learns who has it open instead of overwriting that copy's
// work, or having its own overwritten, at the next save. A lock whose
// program has ended is taken over.
//
// Where no lock can be made at all (a folder the user may not write, such
// as a read-only medium), the plan is open without one: no copy can save
// there either.
class PlanFileLock
{
public:
    // Who holds a lock, as its file tells.
    struct Holder
    {
        qint64 pid = 0;
        QString host;
        QString user;
    };

    PlanFileLock();
    ~PlanFileLock();
    PlanFileLock(const PlanFileLock &) = delete;
    PlanFileLock &operator=(const PlanFileLock &) = delete;

    static QString lockPath(const QString &planPath);

    // Takes the lock of the plan at planPath, letting go of any other.
    // False when another running program holds it; *holder then names it.
    bool take(const QString &planPath, Holder *holder = nullptr);
    // Whether another running program holds the lock of planPath.
    static bool heldElsewhere(const QString &planPath, Holder *holder = nullptr);
    void release();
    // The plan whose lock is held; empty when none is.
    QString planPath() const;
    bool holds(const QString &planPath) const;

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_planPath;
};

#endif // PLANFILELOCK_H
