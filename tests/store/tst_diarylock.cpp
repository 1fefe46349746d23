#include "StoreTestUtil.h"

#include "store/DiaryFiles.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"
#include "store/RecordFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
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
            QCOMPARE(window.holdsFolder(), kind != u"file"_s);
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
        QCOMPARE(window.holdsFolder(), firstRefused);
        DiaryLock other(second);
        QCOMPARE(other.tryLock(), DiaryLock::Result::HeldElsewhere);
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
        QCOMPARE(note.count('\n'), 1);
        QVERIFY(note.endsWith('\n'));
        QVERIFY(!note.contains('#'));
    }
};

QTEST_GUILESS_MAIN(TestDiaryLock)
#include "tst_diarylock.moc"
