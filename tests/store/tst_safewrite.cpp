#include "StoreTestUtil.h"

#include "store/DiaryFiles.h"
#include "store/MemoFile.h"
#include "store/MenuFile.h"
#include "store/PrivateData.h"
#include "store/RecordFile.h"
#include "store/SafeWrite.h"
#include "store/SettingsFile.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// A device that takes `limit` bytes and then fails, as a disk does when it fills up.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 limit, qint64 chunk = 1 << 30) : m_limit(limit), m_chunk(chunk)
    {
        open(QIODevice::WriteOnly);
    }
    QByteArray received;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (received.size() >= m_limit) {
            setErrorString(u"No space left on device"_s);
            return -1;
        }
        // Short writes, as a pipe or a socket gives them: the writer has to go on.
        const qint64 n = std::min({size, m_chunk, m_limit - received.size()});
        received.append(data, n);
        return n;
    }

private:
    qint64 m_limit;
    qint64 m_chunk;
};

// While it lives, no file of this process may grow beyond `bytes` (writes fail with EFBIG):
// a real write failure on a real file system, also for root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    bool m_ok = false;
};

const QString Content = u"\"2004/10/23\",\"07:00:00\",\"腕立て伏せ\",20,\"\",\"\""_s;

} // namespace

class TestSafeWrite : public QObject
{
    Q_OBJECT

private slots:
    void writeAllStopsAtTheFirstFailure_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("nothing taken") << qint64(0);
        QTest::newRow("some taken") << qint64(7);
        QTest::newRow("all but the last byte") << qint64(99);
    }

    void writeAllStopsAtTheFirstFailure()
    {
        QFETCH(qint64, limit);
        FailingDevice device(limit, 3);
        const WriteStatus status =
            SafeWrite::writeAll(device, QByteArray(100, 'x'), u"/diary/データ.txt"_s);
        QVERIFY(!status.ok());
        QVERIFY2(status.error.contains(u"「データ.txt」"_s), qPrintable(status.error));
        QVERIFY(status.error.contains(u"No space left on device"_s));
        QCOMPARE(device.received.size(), limit);
    }

    void writeAllCompletesShortWrites()
    {
        FailingDevice device(1000, 3);
        const QByteArray content = sjis(Content);
        QVERIFY(SafeWrite::writeAll(device, content, u"データ.txt"_s).ok());
        QCOMPARE(device.received, content);
    }

    // Each writer, on a disk that refuses to grow the file: an error naming the file and the
    // system's reason, the old file byte for byte as it was, no temporary file left.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("fileName");
        for (const char* op : {"append", "insert", "rewrite", "rename"})
            QTest::newRow(op) << QString::fromLatin1(op) << DiaryFiles::Data;
        QTest::newRow("menu rewrite") << u"menu rewrite"_s << DiaryFiles::Menu;
        QTest::newRow("menu rename") << u"menu rename"_s << DiaryFiles::Menu;
        QTest::newRow("memo") << u"memo"_s << DiaryFiles::Memo;
        QTest::newRow("private data") << u"private"_s << DiaryFiles::Private;
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(QString, operation);
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        const DiaryFolder folder(dir.path());
        const QString path = dir.filePath(fileName);
        QByteArray old;
        for (int i = 0; i < 40; ++i)
            old += sjis(Content) + "\r\n";
        if (fileName == DiaryFiles::Menu)
            old = sjis(u"腕立て伏せ\r\n"_s).repeated(180);
        if (fileName != DiaryFiles::Private)
            writeBytes(path, old);
        else
            old.clear(); // a file never written stays absent
        const QStringList before = entriesOf(dir.path());

        const QString many = QString(4000, u'腹');
        WriteStatus status;
        {
            FileSizeLimit limit(old.size() + 10);
            QVERIFY(limit.ok());
            const DiaryRecord r = record(u"2004/10/22"_s, u"07:00:00"_s, u"腹筋"_s, 1, many);
            if (operation == u"append"_s)
                status = RecordFile(folder).append(r);
            else if (operation == u"insert"_s)
                status = RecordFile(folder).insertInDateOrder(r);
            else if (operation == u"rewrite"_s)
                status = RecordFile(folder).rewriteAll({r});
            else if (operation == u"rename"_s)
                status = RecordFile(folder).renameItem(u"腕立て伏せ"_s, u"腕立て伏せ(ゆっくり)"_s);
            else if (operation == u"menu rewrite"_s)
                status = MenuFile(folder).rewriteAll({many});
            else if (operation == u"menu rename"_s)
                status = MenuFile(folder).renameItem(u"腕立て伏せ"_s, u"腕立て伏せ(膝つき)"_s);
            else if (operation == u"memo"_s)
                status = MemoFile(folder).write(many);
            else if (operation == u"private"_s)
                status = PrivateFiles(folder).write({many, many, many});
        }
        QVERIFY(!status.ok());
        QVERIFY2(status.error.contains(QStringLiteral("「%1」").arg(fileName)),
                 qPrintable(status.error));
        QVERIFY2(status.error.contains(u"File too large"_s), qPrintable(status.error));
        if (fileName != DiaryFiles::Private)
            QCOMPARE(readBytes(path), old);
        QCOMPARE(entriesOf(dir.path()), before);
    }

    void saveIntoFolderThatIsGone_data()
    {
        QTest::addColumn<bool>("throughCopy");
        QTest::newRow("in place") << false;
        QTest::newRow("through a copy") << true;
    }

    void saveIntoFolderThatIsGone()
    {
        QFETCH(bool, throughCopy);
        QString gone;
        {
            QTemporaryDir dir;
            gone = dir.path();
            writeBytes(dir.filePath(DiaryFiles::Data), sjis(Content) + "\r\n");
        }
        QVERIFY(!QFileInfo::exists(gone));
        const RecordFile file{DiaryFolder(gone)};
        const DiaryRecord r = record(u"2004/10/22"_s, u"07:00:00"_s, u"腹筋"_s, 1);
        const WriteStatus status =
            throughCopy ? SafeWrite::replaceThrough(gone + u"/データコピー.txt"_s,
                                                    gone + u"/データ.txt"_s, sjis(Content))
                        : file.append(r);
        QVERIFY(!status.ok());
        QVERIFY2(status.error.contains(u"「データ"_s), qPrintable(status.error));
        QVERIFY(!QFileInfo::exists(gone));
        QCOMPARE(file.readAll().status, ReadStatus::Missing);
    }

    // The copy of an insert lands on a full disk.
    void copyOntoFullDisk()
    {
        if (!QFileInfo(u"/dev/full"_s).exists())
            QSKIP("this platform has no /dev/full");
        QTemporaryDir dir;
        const QString data = dir.filePath(DiaryFiles::Data);
        const QByteArray old = sjis(Content) + "\r\n";
        writeBytes(data, old);
        QVERIFY(QFile::link(u"/dev/full"_s, dir.filePath(DiaryFiles::DataCopy)));

        const WriteStatus status =
            RecordFile(DiaryFolder(dir.path()))
                .insertInDateOrder(record(u"2004/10/01"_s, u"07:00:00"_s, u"腹筋"_s, 1));
        QVERIFY(!status.ok());
        QVERIFY2(status.error.contains(u"「データ.txt」"_s) &&
                     status.error.contains(u"「データコピー.txt」"_s) &&
                     status.error.contains(u"No space left on device"_s),
                 qPrintable(status.error));
        QCOMPARE(readBytes(data), old);
        QCOMPARE(entriesOf(dir.path()), QStringList{DiaryFiles::Data}); // the copy is gone
        QVERIFY(QFileInfo(u"/dev/full"_s).exists());
    }

    void failedRenameKeepsTheTarget()
    {
        // The target is a folder holding a file: no rename can replace it.
        QTemporaryDir dir;
        const QString target = dir.filePath(DiaryFiles::Data);
        QVERIFY(QDir(dir.path()).mkdir(DiaryFiles::Data));
        writeBytes(target + u"/inside"_s, "old");
        const WriteStatus status =
            SafeWrite::replaceThrough(dir.filePath(DiaryFiles::DataCopy), target, "new");
        QVERIFY(!status.ok());
        QVERIFY2(status.error.contains(u"名前を変更できません"_s), qPrintable(status.error));
        QCOMPARE(readBytes(target + u"/inside"_s), QByteArray("old"));
        QCOMPARE(entriesOf(dir.path()), QStringList{DiaryFiles::Data});
    }

    void replacesAndReads()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(DiaryFiles::Data);
        QVERIFY(SafeWrite::replaceFile(target, "first").ok());
        QVERIFY(
            SafeWrite::replaceThrough(dir.filePath(DiaryFiles::DataCopy), target, "second").ok());
        const ReadResult<QByteArray> read = SafeWrite::readFile(target);
        QVERIFY(read.ok());
        QCOMPARE(read.value, QByteArray("second"));
        QCOMPARE(entriesOf(dir.path()), QStringList{DiaryFiles::Data});
    }
};

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "tst_safewrite.moc"
