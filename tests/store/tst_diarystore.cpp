// The diary store: what one store remembers, locks and names its backups by is its own, and
// every save syncs its file and its folder and waits for another writer's lock.
#include "StoreTestUtil.h"

#include "store/Backups.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/MemoFile.h"
#include "store/RecordFile.h"
#include "store/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const DiaryRecord Record{u"2004/10/27"_s, u"07:05:09"_s, u"腹筋"_s, 20, {}, {}};

// The real calls, each written down with the path or descriptor it was made on.
class RecordingCalls : public SystemCalls
{
public:
    QStringList log;

    int open(const char* path, int flags, mode_t mode) override
    {
        const int fd = SystemCalls::open(path, flags, mode);
        const QString name = QFileInfo(QFile::decodeName(path)).fileName();
        m_names[fd] = (flags & O_DIRECTORY)              ? u"folder"_s
                      : name.startsWith(u".polarino-"_s) ? u"temporary"_s
                                                         : name;
        return fd;
    }
    int fsync(int fd) override
    {
        log.append(u"fsync "_s + m_names.value(fd));
        return SystemCalls::fsync(fd);
    }
    int rename(const char* from, const char* to) override
    {
        log.append(u"rename "_s + QFileInfo(QFile::decodeName(to)).fileName());
        return SystemCalls::rename(from, to);
    }
    int flock(int fd, int operation) override
    {
        const QString what = (operation & LOCK_UN) ? u"unlock "_s : u"lock "_s;
        log.append(what + m_names.value(fd));
        return SystemCalls::flock(fd, operation);
    }

private:
    QHash<int, QString> m_names;
};

} // namespace

class TestDiaryStore : public QObject
{
    Q_OBJECT

private slots:
    // The order of the calls makes the save durable and exclusive: the folder locked before
    // anything is read, the new content synced before the rename, the rename synced in the
    // folder, the lock let go last. Each writer of the records and the memo alike.
    void aSaveSyncsTheFileAndTheFolderUnderTheLock_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("add a record") << u"add"_s;
        QTest::newRow("rewrite the records") << u"rewrite"_s;
        QTest::newRow("memo") << u"memo"_s;
    }
    void aSaveSyncsTheFileAndTheFolderUnderTheLock()
    {
        QFETCH(QString, writer);
        QTemporaryDir dir;
        writeBytes(dir.filePath(DiaryFiles::Data),
                   "\"2004/10/26\",\"07:00:00\",\"腹筋\",5,\"\",\"\"\r\n");
        DiaryStore store(dir.path());
        RecordingCalls calls;
        store.setSystemCalls(&calls);
        WriteStatus status;
        if (writer == u"add"_s)
            status = store.records().add(Record);
        else if (writer == u"rewrite"_s)
            status = store.records().rewriteAll({Record});
        else
            status = store.memo().write(u"メモ"_s);
        QVERIFY2(status.ok(), qPrintable(status.error));

        const QString file = writer == u"memo"_s ? DiaryFiles::Memo : DiaryFiles::Data;
        const QStringList& log = calls.log;
        const qsizetype renamed = log.lastIndexOf(u"rename "_s + file);
        const qsizetype locked = log.indexOf(u"lock folder"_s);
        const qsizetype synced = log.lastIndexOf(u"fsync temporary"_s, renamed);
        const qsizetype folderSynced = log.indexOf(u"fsync folder"_s, renamed);
        const qsizetype unlocked = log.lastIndexOf(u"unlock folder"_s);
        QVERIFY2(locked >= 0 && locked < synced && synced < renamed && renamed < folderSynced &&
                     folderSynced < unlocked,
                 qPrintable(log.join(u", "_s)));
    }

    // While another process holds the folder's lock, a save waits for it: it neither fails
    // nor writes over the holder's work, and goes through once the lock is let go.
    void aSaveWaitsForAnotherWritersLock()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(DiaryFiles::Data);
        writeBytes(data, QByteArray());
        const int held = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);

        DiaryStore store(dir.path());
        std::atomic<bool> done = false;
        WriteStatus status;
        std::thread saver([&] {
            status = store.records().add(Record);
            done = true;
        });
        QTest::qWait(300);
        const bool savedWhileHeld = done;
        const QByteArray whileHeld = readBytes(data);
        ::flock(held, LOCK_UN);
        ::close(held);
        saver.join();
        QVERIFY(!savedWhileHeld);
        QCOMPARE(whileHeld, QByteArray());
        QVERIFY2(status.ok(), qPrintable(status.error));
        QCOMPARE(store.records().readAll().value.records, QVector<DiaryRecord>{Record});
    }

    // What one store remembers, the clock it names backups by and its lock are its own: two
    // diaries in one process never meet.
    void twoStoresDoNotSeeEachOther()
    {
        QTemporaryDir a, b;
        for (QTemporaryDir* dir : {&a, &b})
            writeBytes(dir->filePath(DiaryFiles::Memo), "old\r\n");
        DiaryStore first(a.path());
        DiaryStore second(b.path());
        first.setClock([] { return QDateTime(QDate(2026, 12, 20), QTime(8, 0)); });
        second.setClock([] { return QDateTime(QDate(2030, 1, 2), QTime(9, 0)); });

        // The first read its memo, which another program then changed: its save is refused.
        // The second never read its own: a save there goes through.
        QVERIFY(first.memo().read().ok());
        writeBytes(a.filePath(DiaryFiles::Memo), "another program's\r\n");
        writeBytes(b.filePath(DiaryFiles::Memo), "another program's\r\n");
        QVERIFY(first.memo().write(u"mine"_s).conflict);
        QVERIFY(second.memo().write(u"mine"_s).ok());
        SafeWrite::Snapshot seen;
        QVERIFY(!second.remembered(a.filePath(DiaryFiles::Memo), seen));

        // Each names its backups by its own clock.
        writeBytes(a.filePath(DiaryFiles::Data), "x\r\n");
        writeBytes(b.filePath(DiaryFiles::Data), "x\r\n");
        QVERIFY(first.records().clear().ok());
        QVERIFY(second.records().clear().ok());
        QCOMPARE(first.backups().list().value(0).made.date(), QDate(2026, 12, 20));
        QCOMPARE(second.backups().list().value(0).made.date(), QDate(2030, 1, 2));

        // A save in the second folder does not wait while the first holds its lock.
        const DiaryStore::WriteLock lock(first);
        QVERIFY(lock.ok());
        QVERIFY(second.records().add(Record).ok());
    }
};

QTEST_GUILESS_MAIN(TestDiaryStore)
#include "tst_diarystore.moc"
