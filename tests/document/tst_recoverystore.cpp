// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanData.h"
#include "PlanReader.h"
#include "RecoveryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

const char HoldArgument[] = "--hold-copy";
const QString TheirSource = QStringLiteral("/plans/theirs.camplan");

// Run as a second program (this test started again with HoldArgument):
// keeps a recovery copy in the folder until told to quit on its input,
// or until it is killed.
int holdCopy(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RecoveryStore store(QString::fromLocal8Bit(argv[2]));
    PlanData plan;
    plan.panel.focalLength = 77;
    if (!store.write(plan, TheirSource))
        return 2;
    std::printf("ready %s\n", qPrintable(store.copyPath()));
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        if (qstrncmp(line, "quit", 4) == 0) {
            store.remove();
            return 0;
        }
    }
    return 0;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

PlanData planWithFocal(double focal)
{
    PlanData plan;
    plan.panel.focalLength = focal;
    return plan;
}

} // namespace

class tst_RecoveryStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void runningProgramKeepsItsCopy();
    void copyOfKilledProgramIsOffered();
    void adoptedCopyBecomesOwn();
    void leftoversWithoutLiveOwner();

private:
    // Starts the second program; returns the path of its copy.
    QString startHolder();
    QStringList folderFiles() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_holder;
};

void tst_RecoveryStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_RecoveryStore::cleanup()
{
    if (m_holder) {
        m_holder->kill();
        m_holder->waitForFinished();
        m_holder.reset();
    }
}

QString tst_RecoveryStore::startHolder()
{
    m_holder = std::make_unique<QProcess>();
    m_holder->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_holder->start(QCoreApplication::applicationFilePath(), {QLatin1String(HoldArgument), m_dir->path()});
    if (!m_holder->waitForStarted(10000))
        return QString();
    while (!m_holder->canReadLine()) {
        if (!m_holder->waitForReadyRead(30000))
            return QString();
    }
    const QString line = QString::fromLocal8Bit(m_holder->readLine()).trimmed();
    return line.startsWith(QLatin1String("ready ")) ? line.mid(6) : QString();
}

void tst_RecoveryStore::runningProgramKeepsItsCopy()
{
    const QString theirs = startHolder();
    QVERIFY(!theirs.isEmpty());
    const QByteArray theirBytes = contents(theirs);
    QVERIFY(!theirBytes.isEmpty());

    // A start while the other program runs offers nothing of it.
    RecoveryStore mine(m_dir->path());
    QVERIFY(mine.claimLeftovers().isEmpty());

    // Both keep a copy, each its own file.
    QVERIFY(mine.write(planWithFocal(21), QStringLiteral("/plans/mine.camplan")));
    QVERIFY(mine.copyPath() != theirs);
    QCOMPARE(PlanReader::read(mine.copyPath()).plan.panel.focalLength, 21.0);
    QVERIFY(mine.write(planWithFocal(22), QStringLiteral("/plans/mine.camplan")));
    QCOMPARE(contents(theirs), theirBytes);

    // Removing this program's copy leaves the other one alone.
    mine.remove();
    QVERIFY(!mine.hasCopy());
    QCOMPARE(contents(theirs), theirBytes);
    QVERIFY(mine.claimLeftovers().isEmpty());

    // The other program's normal end takes its own files away.
    m_holder->write("quit\n");
    QVERIFY(m_holder->waitForFinished(10000));
    QCOMPARE(m_holder->exitCode(), 0);
    QCOMPARE(folderFiles(), QStringList());
}

void tst_RecoveryStore::copyOfKilledProgramIsOffered()
{
    const QString theirs = startHolder();
    QVERIFY(!theirs.isEmpty());
    m_holder->kill();
    QVERIFY(m_holder->waitForFinished(10000));
    // The killed program's lock is left behind, naming a process gone.
    const QString lockPath = QFileInfo(theirs).path() + QLatin1Char('/') + QFileInfo(theirs).completeBaseName()
        + QStringLiteral(".lock");
    QVERIFY(QFileInfo::exists(lockPath));

    RecoveryStore mine(m_dir->path());
    const QList<RecoveryStore::Copy> left = mine.claimLeftovers();
    QCOMPARE(left.size(), 1);
    QCOMPARE(QFileInfo(left.first().planPath), QFileInfo(theirs));
    QCOMPARE(left.first().sourceFile, TheirSource);
    QCOMPARE(PlanReader::read(left.first().planPath).plan.panel.focalLength, 77.0);

    // Claimed, it is not offered by another program starting meanwhile.
    RecoveryStore second(m_dir->path());
    QVERIFY(second.claimLeftovers().isEmpty());
    // Let go, it is offered again.
    mine.releaseLeftovers();
    const QList<RecoveryStore::Copy> again = second.claimLeftovers();
    QCOMPARE(again.size(), 1);
    // Declined: nothing of it remains.
    second.discard(again.first());
    QCOMPARE(folderFiles(), QStringList());
}

void tst_RecoveryStore::adoptedCopyBecomesOwn()
{
    {
        // A program that ended without removing its copy.
        RecoveryStore gone(m_dir->path());
        QVERIFY(gone.write(planWithFocal(55), TheirSource));
    }
    RecoveryStore mine(m_dir->path());
    QVERIFY(mine.write(planWithFocal(1), QString()));
    const QList<RecoveryStore::Copy> left = mine.claimLeftovers();
    QCOMPARE(left.size(), 1);
    QVERIFY(mine.adopt(left.first()));

    // The restored work is now this program's copy, in place of its own.
    QVERIFY(mine.hasCopy());
    QCOMPARE(PlanReader::read(mine.copyPath()).plan.panel.focalLength, 55.0);
    QCOMPARE(mine.copySource(), TheirSource);
    QVERIFY(!QFileInfo::exists(left.first().planPath));
    RecoveryStore second(m_dir->path());
    QVERIFY(second.claimLeftovers().isEmpty());

    mine.remove();
    QCOMPARE(folderFiles(), QStringList());
}

void tst_RecoveryStore::leftoversWithoutLiveOwner()
{
    const QString folder = m_dir->path();
    // Other files of the folder are not copies.
    QFile other(folder + QStringLiteral("/notes.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    // The copy of an earlier version of the program, which kept a single
    // copy without a lock.
    {
        RecoveryStore gone(folder);
        QVERIFY(gone.write(planWithFocal(10), QString()));
        QVERIFY(QFile::rename(gone.copyPath(), folder + QStringLiteral("/recovery.camplan")));
        gone.remove();
    }
    // A lock naming this process's id, left by an earlier run that had
    // the same id: a copy of a lock file of this process nobody holds.
    {
        QLockFile held(folder + QStringLiteral("/held.lock"));
        QVERIFY(held.tryLock(0));
        QVERIFY(QFile::copy(folder + QStringLiteral("/held.lock"), folder + QStringLiteral("/recovery-old.lock")));
        RecoveryStore gone(folder);
        QVERIFY(gone.write(planWithFocal(20), QString()));
        QVERIFY(QFile::rename(gone.copyPath(), folder + QStringLiteral("/recovery-old.camplan")));
        gone.remove();
    }
    QVERIFY(QFileInfo(folder + QStringLiteral("/recovery-old.lock")).isFile());

    RecoveryStore mine(folder);
    const QList<RecoveryStore::Copy> left = mine.claimLeftovers();
    QStringList focals;
    for (const RecoveryStore::Copy &copy : left)
        focals << QString::number(PlanReader::read(copy.planPath).plan.panel.focalLength);
    focals.sort();
    QCOMPARE(focals, QStringList({QStringLiteral("10"), QStringLiteral("20")}));
    for (const RecoveryStore::Copy &copy : left)
        mine.discard(copy);
    QCOMPARE(folderFiles(), QStringList{QStringLiteral("notes.txt")});
}

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], HoldArgument) == 0)
        return holdCopy(argc, argv);
    QCoreApplication app(argc, argv);
    tst_RecoveryStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recoverystore.moc"
