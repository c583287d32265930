// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANDOCUMENT_H
#define PLANDOCUMENT_H

#include "JobDetails.h"
#include "PlanFileLock.h"
#include "RecoveryStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

struct PlanData;
class PlanModel;
class QUndoStack;

// The state of the open plan around its content: which file it is, whether
// it has changes not yet saved, the job it belongs to, the recently used
// files, and the recovery copy that keeps unsaved work through a crash.
//
// Changes are counted in two places: the plan edits on the undo stack (the
// document is unchanged when the stack is at its clean index) and the edits
// that are not on the stack, which the window reports with markEdited().
class PlanDocument : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxRecentFiles = 8;
    // The quiet time after the last edit before the recovery copy is written.
    static constexpr int RecoveryDelayMs = 3000;

    explicit PlanDocument(QUndoStack *undoStack, QObject *parent = nullptr);
    ~PlanDocument() override;

    QString filePath() const { return m_filePath; }
    // The file name shown in the title, or the text for an untitled plan.
    QString displayName() const;
    bool isModified() const;

    // The plan the document is about; its job details are kept there, for
    // everything that reads the plan (the reports among them).
    void setPlanModel(PlanModel *model);

    JobDetails jobDetails() const;
    // A change of the details is an edit of the plan.
    void setJobDetails(const JobDetails &details);

    // An edit that is not on the undo stack (panel inputs, job details).
    void markEdited();

    // The document now is the file at path (after a save): no changes, a
    // recent file, no recovery copy.
    void setSaved(const QString &path);
    // A plan was read from path (or an empty one started for an empty
    // path): nothing to undo, no changes.
    void setOpened(const QString &path, const JobDetails &details);
    // A restored recovery copy: the file it belonged to, with changes.
    void setRecovered(const QString &path, const JobDetails &details);

    // A plan another running copy of the program has open is opened
    // read-only: a save goes to another file.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    // The lock beside the open file; the document holds it from the
    // moment the file is opened or saved until another one is.
    PlanFileLock *fileLock() { return &m_lock; }
    // Whether the file was changed on disk (by another program, another
    // copy of this one) since it was opened or last saved here.
    bool changedOnDisk() const;

    QStringList recentFiles() const;
    void addRecentFile(const QString &path);
    void removeRecentFile(const QString &path);
    void clearRecentFiles();

    // How the recovery copy gets the current plan.
    void setCapture(std::function<PlanData()> capture) { m_capture = std::move(capture); }
    // The folder of the recovery copies (in the user's data folder).
    static QString recoveryFolder();
    // This program's recovery copy: every running copy of the program has
    // its own, and copies left by programs that ended abnormally are
    // offered through recoveryStore().
    QString recoveryPath() const { return m_recovery.copyPath(); }
    bool recoveryExists() const { return m_recovery.hasCopy(); }
    RecoveryStore *recoveryStore() { return &m_recovery; }
    // Writes the copy now; false when it could not be written.
    bool writeRecovery();
    // Removes this program's copy only.
    void removeRecovery();
    QTimer *recoveryTimer() { return &m_recoveryTimer; }
    // Whether an edit is under way (a drag, a line being drawn); the copy
    // waits for it to end. Without one, any mouse button held counts.
    void setBusyProbe(std::function<bool()> busy) { m_busy = std::move(busy); }

    QUndoStack *undoStack() const { return m_undoStack; }

signals:
    void modifiedChanged(bool modified);
    void readOnlyChanged(bool readOnly);
    void filePathChanged(const QString &path);
    void recentFilesChanged(const QStringList &files);

private:
    void edited();
    void recoveryDue();
    void setFilePath(const QString &path);
    void notifyModified();

    // What the file on disk was when this document last read or wrote it.
    struct DiskState
    {
        bool known = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        bool operator==(const DiskState &o) const
        {
            return known == o.known && size == o.size && modifiedNs == o.modifiedNs && inode == o.inode;
        }
    };
    static DiskState diskState(const QString &path);

    QUndoStack *m_undoStack = nullptr;
    QString m_filePath;
    DiskState m_diskState;
    bool m_readOnly = false;
    PlanFileLock m_lock;
    void storeJob(const JobDetails &details);

    JobDetails m_jobDetails;
    QPointer<PlanModel> m_model;
    // Changes that are not on the undo stack.
    bool m_edited = false;
    bool m_lastModified = false;
    QTimer m_recoveryTimer;
    RecoveryStore m_recovery;
    std::function<PlanData()> m_capture;
    std::function<bool()> m_busy;
};

#endif // PLANDOCUMENT_H
