#include "StoreTestUtil.h"

#include "store/DiaryFiles.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"
#include "store/RecordFile.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The system refuses to open the lock file for writing, as it does for another user's file
// (root is refused nothing, so the refusal is made here).
class LockFileRefused : public SystemCalls
{
public:
    int open(const char* path, int flags, mode_t mode) override
    {
        const char* name = std::strrchr(path, '/');
        if (name && std::strcmp(name + 1, "polarino.lock") == 0 &&
            (flags & O_ACCMODE) != O_RDONLY) {
            errno = EACCES;
            return -1;
        }
        return SystemCalls::open(path, flags, mode);
    }
};

// What stands in place of the lock file.
void putInPlace(const QString& kind, const QString& folder)
{
    const QString lock = QDir(folder).filePath(DiaryLock::FileName);
    const QByteArray native = QFile::encodeName(lock);
    if (kind == u"folder"_s) {
        QVERIFY(QDir(folder).mkdir(DiaryLock::FileName));
    } else if (kind == u"link"_s) {
        writeBytes(QDir(folder).filePath(u"stand-in.txt"_s), "the user's file");
        QVERIFY(QFile::link(QDir(folder).filePath(u"stand-in.txt"_s), lock));
    } else if (kind == u"FIFO"_s) {
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
    }
}

// The highest process id the system hands out plus one: no process has it.
qint64 pidOfNoProcess()
{
    QFile file(u"/proc/sys/kernel/pid_max"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 4194304;
}

// Another machine's lock file, as a sync tool brings it.
const QByteArray OtherMachinesNote = "pid 4321 on the-other-machine, since 2026-12-20T07:00:00\n"
                                     "program: window\n";

} // namespace

class TestDiaryLock : public QObject
{
    Q_OBJECT

private slots:
    // Whatever stands in place of the lock file, the first window holds the diary and saves
    // into it; a second is refused until the first ends. "refused" is a lock file the system
    // does not open for writing (another user's); "file" the lock file itself.
    void oneWindowWhateverStandsInPlaceOfTheLockFile_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"file", "folder", "link", "FIFO", "refused"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void oneWindowWhateverStandsInPlaceOfTheLockFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        putInPlace(kind, dir.path());
        LockFileRefused refused;
        DiaryStore windowStore(dir.path());
        DiaryStore secondStore(dir.path());
        if (kind == u"refused"_s) {
            windowStore.setSystemCalls(&refused);
            secondStore.setSystemCalls(&refused);
        }
        {
            DiaryLock window(windowStore);
            QCOMPARE(window.tryLock(), DiaryLock::Result::Acquired);
            QVERIFY(window.isLocked());
            QVERIFY(window.holdsFolder());
            QCOMPARE(window.usesLockFile(), kind == u"file"_s);
            // The window's own saves are not held up by its lock.
            const WriteStatus saved =
                windowStore.records().append(record(u"2004/10/23"_s, u"07:00:00"_s, u"腹筋"_s, 1));
            QVERIFY2(saved.ok(), qPrintable(saved.error));

            DiaryLock second(secondStore);
            QCOMPARE(second.tryLock(), DiaryLock::Result::HeldElsewhere);
            QVERIFY(!second.isLocked());
        }
        DiaryLock next(secondStore);
        QCOMPARE(next.tryLock(), DiaryLock::Result::Acquired);
        // What stood there is left as it was.
        const QFileInfo lock(dir.filePath(DiaryLock::FileName));
        QCOMPARE(lock.isDir(), kind == u"folder"_s);
        QCOMPARE(lock.isSymLink(), kind == u"link"_s);
        if (kind == u"link"_s)
            QCOMPARE(readBytes(dir.filePath(u"stand-in.txt"_s)), QByteArray("the user's file"));
    }

    // One start could open the lock file, the other could not: they still meet, whichever
    // came first.
    void aStartThatCanOpenTheLockFileAndOneThatCannotMeet_data()
    {
        QTest::addColumn<bool>("firstRefused");
        QTest::newRow("the first holds the folder") << true;
        QTest::newRow("the first holds the lock file") << false;
    }

    void aStartThatCanOpenTheLockFileAndOneThatCannotMeet()
    {
        QFETCH(bool, firstRefused);
        QTemporaryDir dir;
        LockFileRefused refused;
        DiaryStore first(dir.path());
        DiaryStore second(dir.path());
        (firstRefused ? first : second).setSystemCalls(&refused);
        DiaryLock window(first);
        QCOMPARE(window.tryLock(), DiaryLock::Result::Acquired);
        QCOMPARE(window.usesLockFile(), !firstRefused);
        DiaryLock other(second);
        QCOMPARE(other.tryLock(), DiaryLock::Result::HeldElsewhere);
    }

    // A sync tool puts the other machine's lock file in place of the window's (Syncthing
    // renames its temporary over it) or deletes it: the window still holds the folder, a
    // second start is refused, and the window saves on.
    void aReplacedLockFileLetsNoSecondIn_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("renamed over") << u"renamed"_s;
        QTest::newRow("deleted") << u"deleted"_s;
    }

    void aReplacedLockFileLetsNoSecondIn()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        DiaryStore windowStore(dir.path());
        DiaryStore secondStore(dir.path());
        DiaryLock window(windowStore);
        QCOMPARE(window.tryLock(), DiaryLock::Result::Acquired);
        const QString lock = dir.filePath(DiaryLock::FileName);
        if (how == u"renamed"_s) {
            const QString synced = dir.filePath(u".syncthing.polarino.lock.tmp"_s);
            writeBytes(synced, OtherMachinesNote);
            QCOMPARE(::rename(QFile::encodeName(synced).constData(),
                              QFile::encodeName(lock).constData()),
                     0);
        } else {
            QVERIFY(QFile::remove(lock));
        }

        DiaryLock second(secondStore);
        QCOMPARE(second.tryLock(), DiaryLock::Result::HeldElsewhere);
        QVERIFY(!second.isLocked());
        // The note came from elsewhere: it names nobody of this machine.
        QCOMPARE(second.holder(), DiaryLock::Holder::Unknown);
        const WriteStatus saved =
            windowStore.records().append(record(u"2004/10/23"_s, u"07:00:00"_s, u"腹筋"_s, 1));
        QVERIFY2(saved.ok(), qPrintable(saved.error));
        if (how == u"renamed"_s)
            QCOMPARE(readBytes(lock), OtherMachinesNote);
    }

    // What the lock file says is believed only of a process of this machine that still runs.
    void theNoteTellsWhoHoldsTheDiary_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("holder");
        QTest::addColumn<QString>("program");
        const QString here = QSysInfo::machineHostName();
        const qint64 me = QCoreApplication::applicationPid();
        QTest::newRow("a window") << DiaryLock::note(QString()) << int(DiaryLock::Holder::Window)
                                  << QString();
        QTest::newRow("a command")
            << DiaryLock::note(u"--merge"_s) << int(DiaryLock::Holder::Command) << u"--merge"_s;
        QTest::newRow("another machine")
            << QString::fromUtf8(OtherMachinesNote) << int(DiaryLock::Holder::Unknown) << QString();
        QTest::newRow("a process that is gone")
            << u"pid %1 on %2, since 2026-12-20T07:00:00\nprogram: window\n"_s.arg(pidOfNoProcess())
                   .arg(here)
            << int(DiaryLock::Holder::Unknown) << QString();
        QTest::newRow("a note without the program")
            << u"pid %1 on %2, since 2026-12-20T07:00:00\n"_s.arg(me).arg(here)
            << int(DiaryLock::Holder::Unknown) << QString();
        QTest::newRow("an unknown program")
            << u"pid %1 on %2, since 2026-12-20T07:00:00\nprogram: vi\n"_s.arg(me).arg(here)
            << int(DiaryLock::Holder::Unknown) << QString();
        QTest::newRow("nothing") << QString() << int(DiaryLock::Holder::Unknown) << QString();
    }

    void theNoteTellsWhoHoldsTheDiary()
    {
        QFETCH(QString, note);
        QFETCH(int, holder);
        QFETCH(QString, program);
        QString named;
        QCOMPARE(int(DiaryLock::readNote(note, named)), holder);
        QCOMPARE(named, program);
    }

    // A command's refusal names who holds the diary: the window (with the way to do it
    // there), another command, or, when the lock file tells nothing, either.
    void aRefusalNamesTheHolder_data()
    {
        QTest::addColumn<QString>("holderProgram"); // "window", a command, or "" for no note
        QTest::addColumn<QString>("text");
        QTest::newRow("a window")
            << u"window"_s
            << u"この日記はポラリノのウィンドウで開かれています。ポラリノを終了してから、もう一度"
               "実行してください（ウィンドウでは競合コピーを取り込めます）。"_s;
        QTest::newRow("another merge")
            << u"--merge"_s
            << u"この日記はいま polarino --merge が使っています。それが終わってから、もう一度"
               "実行してください。"_s;
        QTest::newRow("no note")
            << QString()
            << u"この日記はほかのポラリノ（ウィンドウかコマンド）が使っています。それが終わって"
               "から、もう一度実行してください。"_s;
    }

    void aRefusalNamesTheHolder()
    {
        QFETCH(QString, holderProgram);
        QFETCH(QString, text);
        QTemporaryDir dir;
        DiaryStore holderStore(dir.path());
        DiaryStore commandStore(dir.path());
        DiaryLock held(holderStore, holderProgram == u"window"_s ? QString() : holderProgram);
        QCOMPARE(held.tryLock(), DiaryLock::Result::Acquired);
        if (holderProgram.isEmpty())
            writeBytes(dir.filePath(DiaryLock::FileName), QByteArray());
        DiaryLock command(commandStore, u"--merge"_s);
        QCOMPARE(command.tryLock(), DiaryLock::Result::HeldElsewhere);
        QCOMPARE(command.busyText(u"ウィンドウでは競合コピーを取り込めます"_s), text);
    }

    // A window that did not end left its note, longer than the new one: the lock file says
    // who holds it now and nothing more.
    void theNoteOfAWindowThatDidNotEndIsReplacedWhole()
    {
        QTemporaryDir dir;
        const QString lock = QDir(dir.path()).filePath(DiaryLock::FileName);
        writeBytes(lock, "pid 1 on a-host-with-a-name-longer-than-any-real-one, since "
                         "2004-10-23T07:00:00\n" +
                             QByteArray(300, '#'));
        DiaryStore store(dir.path());
        DiaryLock window(store);
        QCOMPARE(window.tryLock(), DiaryLock::Result::Acquired);
        const QByteArray note = readBytes(lock);
        QVERIFY2(note.startsWith("pid " + QByteArray::number(::getpid()) + " on "), note);
        QCOMPARE(note.count('\n'), 2);
        QVERIFY(note.endsWith("program: window\n"));
        QVERIFY(!note.contains('#'));
    }
};

QTEST_GUILESS_MAIN(TestDiaryLock)
#include "tst_diarylock.moc"
