// Records put into "データ.txt" in date order in one rewrite: where each goes, the bytes of every
// other line, one sync and one rename however many there are, nothing changed when the write
// fails, and the merge of a copy and the import of a CSV file writing the files they wrote.
#include "StoreTestUtil.h"

#include "store/CopyMerge.h"
#include "store/CsvImport.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/RecordFile.h"
#include "store/SystemCalls.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

// A record and its line in the writer's form, without a line end.
DiaryRecord rec(const QString& date, const QString& time, const QString& item = u"腹筋"_s)
{
    return record(date, time, item, 3);
}
QByteArray line(const QString& date, const QString& time, const QString& item = u"腹筋"_s)
{
    return sjis(u"\"%1\",\"%2\",\"%3\",3,\"\",\"\""_s.arg(date, time, item));
}
QByteArray crlf(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& l : lines)
        bytes += l + "\r\n";
    return bytes;
}

// 100 records, a few on each of the diary's days and between them, in no order.
QVector<DiaryRecord> hundredRecords()
{
    QVector<DiaryRecord> records;
    for (int i = 0; i < 100; ++i)
        records.append(rec(u"2004/10/%1"_s.arg(20 + (i * 7) % 10),
                           u"08:%1:00"_s.arg(i % 60, 2, 10, QLatin1Char('0'))));
    return records;
}

QByteArray smallDiary()
{
    return crlf({line(u"2004/10/23"_s, u"07:00:00"_s), line(u"2004/10/25"_s, u"07:00:00"_s),
                 line(u"2004/10/27"_s, u"07:00:00"_s)});
}

// The calls a save makes on the temporaries of the diary's folder (not of the backup folder
// under it), and the renames, written down; the write of such a temporary fails halfway when
// asked to: half the bytes go out, then the disk is full.
class TemporaryCalls : public SystemCalls
{
public:
    explicit TemporaryCalls(const QString& folder) : m_folder(QFileInfo(folder).absoluteFilePath())
    {
    }

    int fsyncs = 0;
    QStringList renamedTo;
    bool failWrite = false;
    bool failed = false; // a write was made to fail

    int open(const char* path, int flags, mode_t mode) override
    {
        const int fd = SystemCalls::open(path, flags, mode);
        const QFileInfo info(QFile::decodeName(path));
        if (fd >= 0 && info.absolutePath() == m_folder &&
            info.fileName().startsWith(u".polarino-"_s))
            m_temporaries.insert(fd);
        return fd;
    }
    ssize_t write(int fd, const void* data, size_t size) override
    {
        if (!failWrite || !m_temporaries.contains(fd))
            return SystemCalls::write(fd, data, size);
        if (m_written.contains(fd)) {
            failed = true;
            errno = ENOSPC;
            return -1;
        }
        m_written.insert(fd);
        return SystemCalls::write(fd, data, size / 2);
    }
    int fsync(int fd) override
    {
        if (m_temporaries.contains(fd))
            ++fsyncs;
        return SystemCalls::fsync(fd);
    }
    int close(int fd) override
    {
        m_temporaries.remove(fd);
        m_written.remove(fd);
        return SystemCalls::close(fd);
    }
    int rename(const char* from, const char* to) override
    {
        renamedTo.append(QFileInfo(QFile::decodeName(to)).fileName());
        return SystemCalls::rename(from, to);
    }

private:
    QString m_folder;
    QSet<int> m_temporaries;
    QSet<int> m_written;
};

// A diary with every kind of line: blank ones, a bad one, LF alone, an old writer's form and
// no line end after the last record.
QByteArray mixedDiary()
{
    return sjis(u"\"2026/12/18\",\"07:00:00\",\"腕立て\",20,\"\",\"\"\r\n"
                "\r\n"
                "記録ではない行\n"
                "\"2026/12/20\",\"08:00:00\",\"腕立て\",25,\"\",\"\"\n"
                "  \r\n"
                "\"2026/12/20\" ,\"21:00:00\",\"スクワット\",10.0,\"夜\",\"\"\r\n"
                "\"2026/12/21\",\"06:30:00\",\"腹筋\",40,\"\",\"\""_s);
}

} // namespace

class TestRecordInsert : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DiaryStore> m_store;
    QString path(const QString& name) const { return m_dir->filePath(name); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<DiaryStore>(m_dir->path());
        m_store->setClock([] { return QDateTime(QDate(2026, 12, 21), QTime(9, 0)); });
    }
    void cleanup()
    {
        m_store.reset();
        m_dir.reset();
    }

    void inserts_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QVector<DiaryRecord>>("records");
        QTest::addColumn<QByteArray>("expected");
        const QString d23 = u"2004/10/23"_s;
        const QString d25 = u"2004/10/25"_s;
        const QString d27 = u"2004/10/27"_s;
        QTest::newRow("before, between, after and on days, given out of order")
            << smallDiary()
            << QVector<DiaryRecord>{rec(u"2004/10/30"_s, u"06:00:00"_s), rec(d25, u"08:00:00"_s),
                                    rec(u"2004/10/20"_s, u"06:00:00"_s),
                                    rec(u"2004/10/24"_s, u"06:00:00"_s)}
            << crlf({line(u"2004/10/20"_s, u"06:00:00"_s), line(d23, u"07:00:00"_s),
                     line(u"2004/10/24"_s, u"06:00:00"_s), line(d25, u"07:00:00"_s),
                     line(d25, u"08:00:00"_s), line(d27, u"07:00:00"_s),
                     line(u"2004/10/30"_s, u"06:00:00"_s)});
        // The day's records stand in the order of saving, its times out of order: a new one
        // follows the last of them with a time not later than its own, or comes first.
        QTest::newRow("a day of several records, times out of order")
            << crlf({line(d23, u"07:00:00"_s), line(d25, u"21:00:00"_s), line(d25, u"07:00:00"_s),
                     line(d25, u"12:00:00"_s), line(d27, u"07:00:00"_s)})
            << QVector<DiaryRecord>{rec(d25, u"23:00:00"_s, u"背筋"_s), rec(d27, u"06:00:00"_s),
                                    rec(d25, u"05:00:00"_s, u"背筋"_s)}
            << crlf({line(d23, u"07:00:00"_s), line(d25, u"05:00:00"_s, u"背筋"_s),
                     line(d25, u"21:00:00"_s), line(d25, u"07:00:00"_s), line(d25, u"12:00:00"_s),
                     line(d25, u"23:00:00"_s, u"背筋"_s), line(d27, u"06:00:00"_s),
                     line(d27, u"07:00:00"_s)});
        // Lines that are not records never decide, a later date of theirs neither; they,
        // the blank lines and the line ends stay as they were.
        const QByteArray fiveFields = sjis(u"\"2004/10/29\",\"x\",\"腹筋\",1,\"\""_s);
        const QByteArray text = sjis(u"記録ではない行"_s);
        QTest::newRow("bad lines, blank lines, LF alone")
            << line(d23, u"07:00:00"_s) + "\n" + fiveFields + "\r\n\r\n" + text + "\n \t\r\n" +
                   line(d27, u"07:00:00"_s) + "\n"
            << QVector<DiaryRecord>{rec(d25, u"06:00:00"_s), rec(u"2004/10/28"_s, u"06:00:00"_s)}
            << line(d23, u"07:00:00"_s) + "\n" + fiveFields + "\r\n\r\n" + text + "\n \t\r\n" +
                   line(d25, u"06:00:00"_s) + "\r\n" + line(d27, u"07:00:00"_s) + "\n" +
                   line(u"2004/10/28"_s, u"06:00:00"_s) + "\r\n";
        QTest::newRow("no line end after the last line, records after it")
            << line(d23, u"07:00:00"_s) + "\r\n" + line(d25, u"07:00:00"_s)
            << QVector<DiaryRecord>{rec(d27, u"06:00:00"_s), rec(d25, u"08:00:00"_s)}
            << crlf({line(d23, u"07:00:00"_s), line(d25, u"07:00:00"_s), line(d25, u"08:00:00"_s),
                     line(d27, u"06:00:00"_s)});
        QTest::newRow("no line end after the last line, records before it")
            << line(d23, u"07:00:00"_s) + "\r\n" + line(d25, u"07:00:00"_s)
            << QVector<DiaryRecord>{rec(u"2004/10/24"_s, u"06:00:00"_s)}
            << line(d23, u"07:00:00"_s) + "\r\n" + line(u"2004/10/24"_s, u"06:00:00"_s) + "\r\n" +
                   line(d25, u"07:00:00"_s);
        QTest::newRow("a last line ending in a lone CR")
            << line(d23, u"07:00:00"_s) + "\r" << QVector<DiaryRecord>{rec(d25, u"06:00:00"_s)}
            << crlf({line(d23, u"07:00:00"_s), line(d25, u"06:00:00"_s)});
        QTest::newRow("a bad line last, a record of its date after it")
            << crlf({line(d23, u"07:00:00"_s)}) + fiveFields
            << QVector<DiaryRecord>{rec(u"2004/10/29"_s, u"06:00:00"_s)}
            << crlf({line(d23, u"07:00:00"_s), fiveFields, line(u"2004/10/29"_s, u"06:00:00"_s)});
        QTest::newRow("an empty file")
            << QByteArray()
            << QVector<DiaryRecord>{rec(d25, u"06:00:00"_s), rec(d23, u"06:00:00"_s)}
            << crlf({line(d23, u"06:00:00"_s), line(d25, u"06:00:00"_s)});
        QTest::newRow("none") << smallDiary() << QVector<DiaryRecord>{} << smallDiary();
    }
    void inserts()
    {
        QFETCH(QByteArray, old);
        QFETCH(QVector<DiaryRecord>, records);
        QFETCH(QByteArray, expected);
        writeBytes(path(DiaryFiles::Data), old);
        const WriteStatus status = m_store->records().insertInDateOrder(records);
        QVERIFY2(status.ok(), qPrintable(status.error));
        QCOMPARE(readBytes(path(DiaryFiles::Data)), expected);
        // One record at a time puts them in the same places.
        writeBytes(path(DiaryFiles::Data), old);
        QVector<DiaryRecord> byDate = records;
        std::stable_sort(
            byDate.begin(), byDate.end(),
            [](const DiaryRecord& a, const DiaryRecord& b) { return a.date < b.date; });
        for (const DiaryRecord& r : std::as_const(byDate))
            QVERIFY(m_store->records().insertInDateOrder(r).ok());
        QCOMPARE(readBytes(path(DiaryFiles::Data)), expected);
    }

    // Records from elsewhere keep a day in time order: each goes after the day's records with
    // a time not later than its own, whether put back, merged from a copy or imported.
    void aDayInTimeOrder_data()
    {
        QTest::addColumn<QVector<DiaryRecord>>("own");      // the diary's of 2004/10/25
        QTest::addColumn<QVector<DiaryRecord>>("brought");  // in the order they come
        QTest::addColumn<QVector<DiaryRecord>>("expected"); // the day afterwards
        const auto own = [](const QString& time) { return rec(u"2004/10/25"_s, time); };
        const auto brought = [](const QString& time) {
            return rec(u"2004/10/25"_s, time, u"背筋"_s);
        };
        const QVector<DiaryRecord> day{own(u"08:29:08"_s), own(u"12:10:20"_s)};
        QTest::newRow("between") << day << QVector<DiaryRecord>{brought(u"09:01:57"_s)}
                                 << QVector<DiaryRecord>{own(u"08:29:08"_s), brought(u"09:01:57"_s),
                                                         own(u"12:10:20"_s)};
        QTest::newRow("before all")
            << day << QVector<DiaryRecord>{brought(u"06:00:00"_s)}
            << QVector<DiaryRecord>{brought(u"06:00:00"_s), own(u"08:29:08"_s), own(u"12:10:20"_s)};
        QTest::newRow("after all")
            << day << QVector<DiaryRecord>{brought(u"21:00:00"_s)}
            << QVector<DiaryRecord>{own(u"08:29:08"_s), own(u"12:10:20"_s), brought(u"21:00:00"_s)};
        QTest::newRow("an equal time: after the day's own")
            << day << QVector<DiaryRecord>{brought(u"08:29:08"_s)}
            << QVector<DiaryRecord>{own(u"08:29:08"_s), brought(u"08:29:08"_s), own(u"12:10:20"_s)};
        // The import reads it from a row whose time cell is empty.
        QTest::newRow("without a time, before the day's 12:10:20")
            << QVector<DiaryRecord>{own(u"12:10:20"_s)}
            << QVector<DiaryRecord>{brought(u"00:00:00"_s)}
            << QVector<DiaryRecord>{brought(u"00:00:00"_s), own(u"12:10:20"_s)};
        QTest::newRow("several of the day, in time order among the day's own")
            << day
            << QVector<DiaryRecord>{brought(u"21:00:00"_s), brought(u"06:00:00"_s),
                                    brought(u"09:01:57"_s)}
            << QVector<DiaryRecord>{brought(u"06:00:00"_s), own(u"08:29:08"_s),
                                    brought(u"09:01:57"_s), own(u"12:10:20"_s),
                                    brought(u"21:00:00"_s)};
        QTest::newRow("a day the diary has no record of")
            << QVector<DiaryRecord>{}
            << QVector<DiaryRecord>{brought(u"09:01:57"_s), brought(u"08:29:08"_s)}
            << QVector<DiaryRecord>{brought(u"08:29:08"_s), brought(u"09:01:57"_s)};
    }
    void aDayInTimeOrder()
    {
        QFETCH(QVector<DiaryRecord>, own);
        QFETCH(QVector<DiaryRecord>, brought);
        QFETCH(QVector<DiaryRecord>, expected);
        const auto diary = [](const QVector<DiaryRecord>& day) {
            QList<QByteArray> lines{line(u"2004/10/24"_s, u"22:00:00"_s)};
            for (const DiaryRecord& r : day)
                lines.append(line(r.date, r.time, r.item));
            lines.append(line(u"2004/10/26"_s, u"06:00:00"_s));
            return crlf(lines);
        };
        const QString copy = path(u"データ.sync-conflict-20261220-101010-ABCDEFG.txt"_s);
        QByteArray csv = "日付,時刻,項目,回数\r\n";
        for (const DiaryRecord& r : std::as_const(brought))
            csv += u"%1,%2,%3,3\r\n"_s
                       .arg(r.date, r.time == u"00:00:00"_s ? QString() : r.time, r.item)
                       .toUtf8();
        writeBytes(path(u"in.csv"_s), csv);
        for (const QString& way : {u"put back"_s, u"merge"_s, u"import"_s}) {
            writeBytes(path(DiaryFiles::Data), diary(own));
            int added = int(brought.size());
            WriteStatus status;
            if (way == u"put back"_s) {
                status = m_store->records().insertInDateOrder(brought);
            } else if (way == u"merge"_s) {
                writeBytes(copy, diary(own + brought));
                const CopyMerge::Offer offer = CopyMerge::examine(*m_store, copy, DiaryFiles::Data);
                const CopyMerge::Outcome outcome =
                    CopyMerge::apply(*m_store, offer, CopyMerge::everything(offer), false);
                QVERIFY(QFile::remove(copy));
                status = outcome.status;
                added = outcome.records;
            } else {
                const CsvImport::Plan plan = CsvImport::plan(*m_store, path(u"in.csv"_s));
                const CsvImport::Outcome outcome = CsvImport::import(*m_store, plan, false, false);
                status = outcome.status;
                added = outcome.records;
            }
            QVERIFY2(status.ok(), qPrintable(way + u": "_s + status.error));
            QCOMPARE(added, brought.size());
            QVERIFY2(readBytes(path(DiaryFiles::Data)) == diary(expected), qPrintable(way));
        }
    }

    // However many records go in, the file is written once: one temporary synced, one rename.
    void manyRecordsAreOneSyncAndOneRename()
    {
        writeBytes(path(DiaryFiles::Data), smallDiary());
        // Today's copy is there already: the save makes none.
        QVERIFY(m_store->records().insertInDateOrder(rec(u"2004/10/22"_s, u"06:00:00"_s)).ok());
        TemporaryCalls calls(m_dir->path());
        m_store->setSystemCalls(&calls);
        const WriteStatus status = m_store->records().insertInDateOrder(hundredRecords());
        m_store->setSystemCalls(nullptr);
        QVERIFY2(status.ok(), qPrintable(status.error));
        QCOMPARE(calls.fsyncs, 1);
        QCOMPARE(calls.renamedTo, QStringList{DiaryFiles::Data});
        QCOMPARE(m_store->records().readAll().value.records.size(), 104);
    }

    // A write that fails halfway, or a record the writer refuses among the others, leaves the
    // file exactly as it was: none of the records is put in.
    void aFailureMidwayPutsNoneIn_data()
    {
        QTest::addColumn<bool>("failWrite");
        QTest::addColumn<QString>("named"); // in the error
        QTest::newRow("the write fails halfway") << true << DiaryFiles::Data;
        QTest::newRow("the 50th record refused") << false << u"二重引用符"_s;
    }
    void aFailureMidwayPutsNoneIn()
    {
        QFETCH(bool, failWrite);
        QFETCH(QString, named);
        const QByteArray old = crlf({line(u"2004/10/23"_s, u"07:00:00"_s), "not a record",
                                     line(u"2004/10/25"_s, u"07:00:00"_s)}) +
                               "\r\n" + line(u"2004/10/27"_s, u"07:00:00"_s);
        writeBytes(path(DiaryFiles::Data), old);
        QVector<DiaryRecord> records = hundredRecords();
        if (!failWrite)
            records[49].note = u"say \"hi\""_s;
        TemporaryCalls calls(m_dir->path());
        calls.failWrite = failWrite;
        m_store->setSystemCalls(&calls);
        const WriteStatus status = m_store->records().insertInDateOrder(records);
        m_store->setSystemCalls(nullptr);
        QVERIFY(!status.ok());
        QVERIFY2(status.error.contains(named), qPrintable(status.error));
        QCOMPARE(calls.failed, failWrite);
        QVERIFY(!calls.renamedTo.contains(DiaryFiles::Data));
        QCOMPARE(readBytes(path(DiaryFiles::Data)), old);
        QCOMPARE(entriesOf(m_dir->path()), QStringList{DiaryFiles::Data}); // no temporary left
        // Once the disk has room, the same insert goes through.
        if (failWrite) {
            QVERIFY(m_store->records().insertInDateOrder(records).ok());
            QCOMPARE(m_store->records().readAll().value.records.size(), 103);
        }
    }

    // The bytes the merge and the import write into such a diary, pinned.
    void mergeAndImportWriteWhatTheyWrote_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("merged");
        const QByteArray copy = sjis(u"\"2026/12/10\",\"09:00:00\",\"懸垂\",5,\"\",\"\"\r\n"
                                     "\"2026/12/18\",\"07:00:00\",\"腕立て\",20,\"\",\"\"\r\n"
                                     "\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"
                                     "\"2026/12/20\",\"08:00:00\",\"腕立て\",25,\"\",\"\"\r\n"
                                     "\"2026/12/20\",\"06:00:00\",\"背筋\",7,\"\",\"\"\r\n"
                                     "\"2026/12/20\",\"23:00:00\",\"腹筋\",3,\"\",\"\"\r\n"
                                     "\"2026/12/21\",\"06:30:00\",\"腹筋\",40,\"\",\"\"\r\n"
                                     "\"2026/12/25\",\"07:00:00\",\"腹筋\",1,\"年末\",\"\"\r\n"
                                     "\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"_s);
        const QByteArray csv = u"日付,時刻,項目,回数,メモ\r\n"
                               "2026/12/25,07:00:00,腹筋,1,年末\r\n"
                               "2026/12/10,09:00:00,懸垂,5,\r\n"
                               "2026/12/20,23:00:00,腹筋,3,\r\n"
                               "2026/12/18,07:00:00,腕立て,20,\r\n"
                               "2026/12/20,21:00:00,スクワット,10,夜\r\n"
                               "2026/12/20,06:00:00,背筋,7,\r\n"
                               "2026/12/19,07:00:00,腹筋,30,\r\n"
                               "2026/12/19,07:00:00,腹筋,30,\r\n"_s.toUtf8();
        // Each by its time among the diary's own of its day, the copy's and the file's order
        // alike; the diary's lines as they were.
        const QByteArray merged =
            sjis(u"\"2026/12/10\",\"09:00:00\",\"懸垂\",5,\"\",\"\"\r\n"
                 "\"2026/12/18\",\"07:00:00\",\"腕立て\",20,\"\",\"\"\r\n"
                 "\r\n"
                 "記録ではない行\n"
                 "\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"
                 "\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"
                 "\"2026/12/20\",\"06:00:00\",\"背筋\",7,\"\",\"\"\r\n"
                 "\"2026/12/20\",\"08:00:00\",\"腕立て\",25,\"\",\"\"\n"
                 "  \r\n"
                 "\"2026/12/20\" ,\"21:00:00\",\"スクワット\",10.0,\"夜\",\"\"\r\n"
                 "\"2026/12/20\",\"23:00:00\",\"腹筋\",3,\"\",\"\"\r\n"
                 "\"2026/12/21\",\"06:30:00\",\"腹筋\",40,\"\",\"\"\r\n"
                 "\"2026/12/25\",\"07:00:00\",\"腹筋\",1,\"年末\",\"\"\r\n"_s);
        QTest::newRow("merge of a conflict copy") << true << copy << merged;
        QTest::newRow("import of a CSV file") << false << csv << merged;
    }
    void mergeAndImportWriteWhatTheyWrote()
    {
        QFETCH(bool, merge);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, merged);
        writeBytes(path(DiaryFiles::Data), mixedDiary());
        const QString from =
            path(merge ? u"データ.sync-conflict-20261220-101010-ABCDEFG.txt"_s : u"in.csv"_s);
        writeBytes(from, source);
        int added = 0;
        if (merge) {
            const CopyMerge::Offer offer = CopyMerge::examine(*m_store, from, DiaryFiles::Data);
            const CopyMerge::Outcome outcome =
                CopyMerge::apply(*m_store, offer, CopyMerge::everything(offer), false);
            QVERIFY2(outcome.status.ok(), qPrintable(outcome.status.error));
            added = outcome.records;
        } else {
            const CsvImport::Plan plan = CsvImport::plan(*m_store, from);
            const CsvImport::Outcome outcome = CsvImport::import(*m_store, plan, false, false);
            QVERIFY2(outcome.status.ok(), qPrintable(outcome.status.error));
            added = outcome.records;
        }
        QCOMPARE(added, 6);
        QCOMPARE(readBytes(path(DiaryFiles::Data)), merged);
    }
};

QTEST_GUILESS_MAIN(TestRecordInsert)
#include "tst_recordinsert.moc"
