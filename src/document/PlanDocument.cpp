// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanDocument.h"

#include "DocumentTexts.h"
#include "LanguageTable.h"
#include "PlanData.h"
#include "PlanModel.h"
#include "StartupLanguage.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QUndoStack>

#include <sys/stat.h>

namespace {

const char RecentKey[] = "recentPlans";

QSettings settings()
{
    // QSettings cannot be copied; returning it straight from its constructor builds it in the
    // caller, which C++17 guarantees.
    return QSettings(QString::fromLatin1(StartupLanguage::organisation()),
                     QString::fromLatin1(StartupLanguage::application()));
}

} // namespace

PlanDocument::PlanDocument(QUndoStack *undoStack, QObject *parent)
    : QObject(parent)
    , m_undoStack(undoStack)
    , m_recovery(recoveryFolder())
{
    // Single shot, so each start allows one attempt and restarting it before it fires puts the
    // attempt off.
    m_recoveryTimer.setSingleShot(true);
    m_recoveryTimer.setInterval(RecoveryDelayMs);
    connect(&m_recoveryTimer, &QTimer::timeout, this, &PlanDocument::recoveryDue);
    if (m_undoStack) {
        connect(m_undoStack, &QUndoStack::indexChanged, this, [this](int) { edited(); });
        // The clean state can change without the index moving, as when setClean is called, so it
        // is watched separately.
        connect(m_undoStack, &QUndoStack::cleanChanged, this, [this](bool) { notifyModified(); });
    }
}

PlanDocument::~PlanDocument() = default;

QString PlanDocument::displayName() const
{
    if (m_filePath.isEmpty())
        return LanguageTable::text(DocumentTexts::Untitled);
    return QFileInfo(m_filePath).fileName();
}

bool PlanDocument::isModified() const
{
    // Two sources count: m_edited for changes outside the undo stack, and the stack's own clean
    // mark. Undoing everything clears the second but not the first.
    return m_edited || (m_undoStack && !m_undoStack->isClean());
}

void PlanDocument::setPlanModel(PlanModel *model)
{
    m_model = model;
    if (model)
        model->setJob(m_jobDetails);
}

JobDetails PlanDocument::jobDetails() const
{
    return m_model ? m_model->job() : m_jobDetails;
}

void PlanDocument::storeJob(const JobDetails &details)
{
    m_jobDetails = details;
    if (m_model)
        m_model->setJob(details);
}

void PlanDocument::setJobDetails(const JobDetails &details)
{
    if (details == jobDetails())
        return;
    storeJob(details);
    markEdited();
}

// The flag stays set until setSaved or setOpened clears it.
void PlanDocument::markEdited()
{
    m_edited = true;
    edited();
}

void PlanDocument::edited()
{
    notifyModified();
    // Each edit pushes the copy back: it is written once the user pauses.
    if (isModified())
        m_recoveryTimer.start();
    else
        m_recoveryTimer.stop();
}

// Compares with the state last announced, so ten edits in a row after a save emit modifiedChanged
// once.
void PlanDocument::notifyModified()
{
    const bool modified = isModified();
    if (modified == m_lastModified)
        return;
    m_lastModified = modified;
    emit modifiedChanged(modified);
}

void PlanDocument::setFilePath(const QString &path)
{
    if (path == m_filePath)
        return;
    m_filePath = path;
    emit filePathChanged(path);
}

PlanDocument::DiskState PlanDocument::diskState(const QString &path)
{
    DiskState state;
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return state;
    state.known = true;
    state.size = qint64(st.st_size);
    state.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    state.inode = quint64(st.st_ino);
    return state;
}

bool PlanDocument::changedOnDisk() const
{
    // A file that went away is not "changed": a save simply puts it back.
    if (m_filePath.isEmpty() || !m_diskState.known)
        return false;
    const DiskState now = diskState(m_filePath);
    return now.known && !(now == m_diskState);
}

void PlanDocument::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    emit readOnlyChanged(readOnly);
}

void PlanDocument::setSaved(const QString &path)
{
    m_edited = false;
    m_diskState = diskState(path);
    if (!m_lock.holds(path))
        m_lock.take(path);
    setReadOnly(false);
    if (m_undoStack)
        m_undoStack->setClean();
    setFilePath(path);
    addRecentFile(path);
    m_recoveryTimer.stop();
    removeRecovery();
    notifyModified();
}

void PlanDocument::setOpened(const QString &path, const JobDetails &details)
{
    storeJob(details);
    m_edited = false;
    m_diskState = diskState(path);
    // The caller took the lock before it read the file, or opens it
    // read-only; any other is let go.
    if (path.isEmpty() || !m_lock.holds(path))
        m_lock.release();
    setReadOnly(false);
    if (m_undoStack) {
        m_undoStack->clear();
        m_undoStack->setClean();
    }
    setFilePath(path);
    if (!path.isEmpty())
        addRecentFile(path);
    m_recoveryTimer.stop();
    removeRecovery();
    notifyModified();
}

void PlanDocument::setRecovered(const QString &path, const JobDetails &details)
{
    // The copy stays until the restored plan is saved or a new copy
    // replaces it: the program could end abnormally again before that.
    storeJob(details);
    if (m_undoStack) {
        m_undoStack->clear();
        m_undoStack->setClean();
    }
    // The file the copy belonged to may have been saved since, elsewhere:
    // its state now is the one the copy's changes would replace.
    m_diskState = diskState(path);
    m_lock.release();
    if (!path.isEmpty())
        m_lock.take(path);
    setReadOnly(false);
    setFilePath(path);
    markEdited();
}

QStringList PlanDocument::recentFiles() const
{
    return settings().value(QLatin1String(RecentKey)).toStringList().mid(0, MaxRecentFiles);
}

void PlanDocument::addRecentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    // Made absolute so that a relative and a full path to one file share an entry.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = recentFiles();
    // Removing before prepending moves a known file to the front: a, b, c with c added becomes c,
    // a, b.
    files.removeAll(absolute);
    files.prepend(absolute);
    files = files.mid(0, MaxRecentFiles);
    settings().setValue(QLatin1String(RecentKey), files);
    emit recentFilesChanged(files);
}

void PlanDocument::removeRecentFile(const QString &path)
{
    QStringList files = recentFiles();
    // The path as given is tried only if its absolute form matched nothing; when neither is
    // listed, nothing is written or emitted.
    if (files.removeAll(QFileInfo(path).absoluteFilePath()) == 0 && files.removeAll(path) == 0)
        return;
    settings().setValue(QLatin1String(RecentKey), files);
    emit recentFilesChanged(files);
}

void PlanDocument::clearRecentFiles()
{
    settings().remove(QLatin1String(RecentKey));
    emit recentFilesChanged({});
}

// The program's folder in the user's data location, whichever executable
// asks (the program, its tests).
QString PlanDocument::recoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
        + QLatin1String(StartupLanguage::organisation()) + QLatin1Char('/')
        + QLatin1String(StartupLanguage::application());
}

void PlanDocument::recoveryDue()
{
    if (!isModified())
        return;
    // A drag in progress is not a state worth keeping, and writing the copy
    // would stall it; try again once the buttons are up.
    const bool busy = m_busy ? m_busy() : QGuiApplication::mouseButtons() != Qt::NoButton;
    if (busy) {
        // The single-shot timer has already run out, so it must be started again for another try
        // after the same delay.
        m_recoveryTimer.start();
        return;
    }
    writeRecovery();
}

// Returns false when no capture function is set; otherwise the plan is captured at this moment and
// written along with its file path.
bool PlanDocument::writeRecovery()
{
    if (!m_capture)
        return false;
    return m_recovery.write(m_capture(), m_filePath);
}

void PlanDocument::removeRecovery()
{
    m_recovery.remove();
}
