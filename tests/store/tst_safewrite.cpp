#include "StoreTestUtil.h"

#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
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
#include <sys/stat.h>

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

mode_t modeOf(const QString& path)
{
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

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
        DiaryStore folder(dir.path());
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
        QVERIFY2(status.error.contains(u"（ファイルが大きすぎます）"_s), qPrintable(status.error));
        if (fileName != DiaryFiles::Private)
            QCOMPARE(readBytes(path), old);
        QCOMPARE(entriesOf(dir.path()), before);
    }

    void saveIntoFolderThatIsGone_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("append") << false;
        QTest::newRow("replace") << true;
    }

    void saveIntoFolderThatIsGone()
    {
        QFETCH(bool, replace);
        QString gone;
        {
            QTemporaryDir dir;
            gone = dir.path();
            writeBytes(dir.filePath(DiaryFiles::Data), sjis(Content) + "\r\n");
        }
        QVERIFY(!QFileInfo::exists(gone));
        DiaryStore store(gone);
        const RecordFile file = store.records();
        const DiaryRecord r = record(u"2004/10/22"_s, u"07:00:00"_s, u"腹筋"_s, 1);
        const WriteStatus status =
            replace ? store.replaceFile(gone + u"/データ.txt"_s, sjis(Content)) : file.append(r);
        QVERIFY(!status.ok());
        QVERIFY2(status.error.contains(u"「データ"_s), qPrintable(status.error));
        QVERIFY(!QFileInfo::exists(gone));
        QCOMPARE(file.readAll().status, ReadStatus::Missing);
    }

    // A link planted under the old fixed name of the insert's copy points at a device (or any
    // file the user can write): the insert never writes through it and leaves it alone.
    void plantedCopyLinkIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(DiaryFiles::Data);
        const QByteArray old = sjis(Content) + "\r\n";
        writeBytes(data, old);
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(u"victim.txt"_s);
        writeBytes(victim, "precious");
        QVERIFY(QFile::link(victim, dir.filePath(DiaryFiles::DataCopy)));
        QVERIFY(QFile::link(u"/dev/full"_s, dir.filePath(DiaryFiles::DataRename)));

        DiaryStore store(dir.path());
        const RecordFile file = store.records();
        QVERIFY(file.insertInDateOrder(record(u"2004/10/01"_s, u"07:00:00"_s, u"腹筋"_s, 1)).ok());
        QVERIFY(file.renameItem(u"腹筋"_s, u"腹筋2"_s).ok());
        QCOMPARE(readBytes(victim), QByteArray("precious"));
        QVERIFY(!QFileInfo(data).isSymLink());
        QCOMPARE(file.readAll().value.records.size(), 2);
        QCOMPARE(QFileInfo(dir.filePath(DiaryFiles::DataCopy)).symLinkTarget(), victim);
        QStringList expected{DiaryFiles::Data, DiaryFiles::DataRename, DiaryFiles::DataCopy};
        expected.sort();
        QCOMPARE(entriesOf(dir.path()), expected);
    }

    // A user's own file under one of the old temporary names is not consumed.
    void ownFileUnderTheOldCopyNameStays()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath(DiaryFiles::Data), sjis(Content) + "\r\n");
        writeBytes(dir.filePath(DiaryFiles::DataCopy), "my notes");
        QVERIFY(DiaryStore(dir.path())
                    .records()
                    .insertInDateOrder(record(u"2004/10/01"_s, u"07:00:00"_s, u"腹筋"_s, 1))
                    .ok());
        QCOMPARE(readBytes(dir.filePath(DiaryFiles::DataCopy)), QByteArray("my notes"));
    }

    void targetThatIsNoFileIsRefused()
    {
        // The target is a folder holding a file: nothing replaces it.
        QTemporaryDir dir;
        const QString target = dir.filePath(DiaryFiles::Data);
        QVERIFY(QDir(dir.path()).mkdir(DiaryFiles::Data));
        writeBytes(target + u"/inside"_s, "old");
        const WriteStatus status = DiaryStore(dir.path()).replaceFile(target, "new");
        QVERIFY(!status.ok());
        QVERIFY2(status.error.contains(u"通常のファイルではありません"_s),
                 qPrintable(status.error));
        QCOMPARE(readBytes(target + u"/inside"_s), QByteArray("old"));
        QCOMPARE(entriesOf(dir.path()), QStringList{DiaryFiles::Data});
    }

    // What a hostile folder puts where a diary file should be: the read ends at once with a
    // message, nothing blocks, nothing fills the memory, and no writer replaces it.
    void hostileEntriesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << u"fifo"_s << u"通常のファイルではありません"_s;
        QTest::newRow("link to /dev/zero") << u"zero"_s << u"通常のファイルではありません"_s;
        QTest::newRow("symlink loop") << u"loop"_s << u"リンクをたどれません"_s;
        QTest::newRow("link to nothing") << u"dangling"_s << u"リンク先のファイルがありません"_s;
        QTest::newRow("beyond 256 MB") << u"huge"_s << u"256 MB を超える"_s;
    }

    void hostileEntriesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString data = dir.filePath(DiaryFiles::Data);
        const QByteArray native = QFile::encodeName(data);
        if (kind == u"fifo"_s)
            QCOMPARE(::mkfifo(native.constData(), 0644), 0);
        else if (kind == u"zero"_s)
            QVERIFY(QFile::link(u"/dev/zero"_s, data));
        else if (kind == u"loop"_s)
            QVERIFY(QFile::link(data, data));
        else if (kind == u"dangling"_s)
            QVERIFY(QFile::link(dir.filePath(u"gone.txt"_s), data));
        else if (kind == u"huge"_s) {
            QFile file(data);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(SafeWrite::MaxFileSize + 1)); // sparse: no disk taken
        }
        const QStringList before = entriesOf(dir.path());
        DiaryStore folder(dir.path());
        QVERIFY(
            folder.folder().exists(DiaryFiles::Data)); // never taken for missing and created anew

        const ReadResult<RecordList> read = RecordFile(folder).readAll();
        QCOMPARE(read.status, ReadStatus::Unreadable);
        QVERIFY2(read.error.contains(reason) && read.error.contains(DiaryFiles::Data),
                 qPrintable(read.error));
        const RecordFile file(folder);
        const DiaryRecord r = record(u"2004/10/01"_s, u"07:00:00"_s, u"腹筋"_s, 1);
        for (const WriteStatus& status :
             {file.append(r), file.add(r), file.insertInDateOrder(r), file.rewriteAll({r}),
              file.renameItem(u"腹筋"_s, u"背筋"_s), file.clear()})
            QVERIFY2(!status.ok() && status.error.contains(DiaryFiles::Data),
                     qPrintable(status.error));
        QCOMPARE(entriesOf(dir.path()), before);
        if (kind == u"zero"_s || kind == u"loop"_s || kind == u"dangling"_s)
            QVERIFY(QFileInfo(data).isSymLink());
    }

    // Each writer on a symlinked, a private (0600) and a read-only (0444) diary: the link
    // still points at the diary, which got the change; the permissions stay; the read-only
    // one is refused by every writer.
    void writersKeepLinksAndPermissions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("operation");
        for (const char* kind : {"symlinked", "0600", "0444"})
            for (const char* op : {"append", "add", "insert", "rewrite", "rename", "clear"})
                QTest::addRow("%s %s", kind, op)
                    << QString::fromLatin1(kind) << QString::fromLatin1(op);
    }

    void writersKeepLinksAndPermissions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, operation);
        QTemporaryDir dir, elsewhere;
        const QString data = dir.filePath(DiaryFiles::Data);
        const QString real = kind == u"symlinked"_s ? elsewhere.filePath(u"diary.txt"_s) : data;
        const QByteArray old = sjis(Content) + "\r\n";
        writeBytes(real, old);
        if (kind == u"symlinked"_s)
            QVERIFY(QFile::link(real, data));
        const mode_t mode = kind == u"0444"_s ? 0444 : kind == u"0600"_s ? 0600 : 0640;
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode), 0);

        DiaryStore store(dir.path());
        const RecordFile file = store.records();
        const DiaryRecord r = record(u"2004/10/01"_s, u"07:00:00"_s, u"腕立て伏せ"_s, 1);
        WriteStatus status;
        if (operation == u"append"_s)
            status = file.append(r);
        else if (operation == u"add"_s)
            status = file.add(r);
        else if (operation == u"insert"_s)
            status = file.insertInDateOrder(r);
        else if (operation == u"rewrite"_s)
            status = file.rewriteAll({r});
        else if (operation == u"rename"_s)
            status = file.renameItem(u"腕立て伏せ"_s, u"腕立て"_s);
        else
            status = file.clear();

        if (kind == u"0444"_s) {
            QVERIFY(!status.ok());
            QVERIFY2(status.error.contains(u"読み取り専用"_s), qPrintable(status.error));
            QCOMPARE(readBytes(real), old);
        } else {
            QVERIFY2(status.ok(), qPrintable(status.error));
            QVERIFY(readBytes(real) != old);
        }
        QCOMPARE(modeOf(real), mode);
        QCOMPARE(QFileInfo(data).isSymLink(), kind == u"symlinked"_s);
        QCOMPARE(entriesOf(QFileInfo(real).absolutePath()).size(), 1); // no temporary left
    }

    // A replace made from values read earlier is refused once the file changed under it;
    // told once, the user can save again.
    void replaceOfWhatChangedIsRefused()
    {
        QTemporaryDir dir;
        const QString memo = dir.filePath(DiaryFiles::Memo);
        writeBytes(memo, "old\r\n");
        DiaryStore store(dir.path());
        QVERIFY(store.readFile(memo).ok());
        writeBytes(memo, "another program's\r\n");
        const WriteStatus refused = store.replaceFile(memo, "mine\r\n");
        QVERIFY(!refused.ok());
        QVERIFY(refused.conflict);
        QVERIFY2(refused.error.contains(u"ほかのプログラムで変更されています"_s),
                 qPrintable(refused.error));
        QCOMPARE(readBytes(memo), QByteArray("another program's\r\n"));
        QVERIFY(store.replaceFile(memo, "mine\r\n").ok());
        QCOMPARE(readBytes(memo), QByteArray("mine\r\n"));
    }

    void replaceIfComparesRightBeforeTheRename()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(DiaryFiles::Data);
        writeBytes(path, "now");
        DiaryStore store(dir.path());
        const WriteStatus stale = store.replaceIf(path, {true, "then"}, "new");
        QVERIFY(stale.conflict);
        QCOMPARE(readBytes(path), QByteArray("now"));
        QVERIFY(store.replaceIf(path, {true, "now"}, "new").ok());
        QCOMPARE(readBytes(path), QByteArray("new"));
        QVERIFY(store.replaceIf(dir.filePath(u"x.txt"_s), {true, "x"}, "y").conflict);
        QCOMPARE(entriesOf(dir.path()), QStringList{DiaryFiles::Data});
    }

    // A crash between creating the temporary and the rename leaves it; the next start removes
    // it and nothing else.
    void leftoversAreRemoved()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath(u".polarino-0123456789ab.tmp"_s), "half");
        writeBytes(dir.filePath(u".polarino-notmine.tmp"_s), "keep");
        writeBytes(dir.filePath(DiaryFiles::DataCopy), "keep");
        QVERIFY(QDir(dir.path()).mkdir(u".polarino-aaaaaaaaaaaa.tmp"_s));
        QCOMPARE(SafeWrite::removeLeftovers(dir.path()),
                 QStringList{u".polarino-0123456789ab.tmp"_s});
        QCOMPARE(entriesOf(dir.path()),
                 (QStringList{u".polarino-aaaaaaaaaaaa.tmp"_s, u".polarino-notmine.tmp"_s,
                              DiaryFiles::DataCopy}));
    }

    void replacesAndReads()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(DiaryFiles::Data);
        DiaryStore store(dir.path());
        QVERIFY(store.replaceFile(target, "first").ok());
        QVERIFY(store.replaceFile(target, "second").ok());
        const ReadResult<QByteArray> read = store.readFile(target);
        QVERIFY(read.ok());
        QCOMPARE(read.value, QByteArray("second"));
        QCOMPARE(entriesOf(dir.path()), QStringList{DiaryFiles::Data});
    }
};

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "tst_safewrite.moc"
