// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef RECOVERYSTORE_H
#define RECOVERYSTORE_H

#include <QDateTime>
#include <QList>
#include <QString>

#include <map>
#include <memory>

class QLockFile;
struct PlanData;

// The recovery copies in the user's data folder. Every running copy of the
// program keeps its own copy under a name of its own, and holds a lock on
// it for as long as the copy exists. A copy whose lock nobody holds (its
// program ended without removing it: a crash, a power cut) is left over and
// is offered at a start; one whose program still runs never is, and no two
// running programs write the same file.
//
// Each copy is three files: NAME.camplan (the plan), NAME.source (the plan
// file it belonged to, empty for an untitled plan) and NAME.lock.
class RecoveryStore
{
public:
    struct Copy
    {
        QString name;
        QString planPath;
        QString sourceFile;   // the plan's own file; empty for an untitled plan
        QDateTime written;
    };

    explicit RecoveryStore(const QString &folder);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    QString folder() const { return m_folder; }
    // This program's copy; it exists while there is unsaved work.
    QString copyPath() const;
    bool hasCopy() const;
    // The plan file this program's copy belongs to.
    QString copySource() const;
    // Writes this program's copy, taking its lock first; false when the
    // copy could not be written or the lock not taken.
    bool write(const PlanData &plan, const QString &sourceFile);
    // Removes this program's copy and lets go of its lock. Copies of
    // other programs are never touched.
    void remove();

    // The copies left by programs no longer running, newest first. Each
    // one is held from now on, so that a program starting at the same time
    // does not offer it as well, until it is discarded, adopted or let go.
    QList<Copy> claimLeftovers();
    // Deletes a claimed copy: the user did not want it.
    void discard(const Copy &copy);
    // A claimed copy that was restored becomes this program's copy, kept
    // until the restored plan is saved or the program ends normally.
    bool adopt(const Copy &copy);
    // Lets go of the claimed copies that are left, for a later start.
    void releaseLeftovers();

    // Takes the lock at path when no running program holds it. A lock
    // naming a program that is gone is stale and is taken over.
    static std::unique_ptr<QLockFile> takeLock(const QString &path);

private:
    QString pathOf(const QString &name, const char *suffix) const;
    bool holdOwnLock();
    void writeSource(const QString &name, const QString &sourceFile);

    QString m_folder;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    std::map<QString, std::unique_ptr<QLockFile>> m_claimed;
};

#endif // RECOVERYSTORE_H
