// The records as CSV: quoting, the byte-order mark and header, counts as the file holds them,
// the lines that are not records counted, refusals and failures that write nothing; and the
// sample diary read back by Python's csv module.
#include "StoreTestUtil.h"

#include "store/CsvExport.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/RecordFile.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray utf8Csv(const QStringList& lines)
{
    QByteArray bytes = CsvExport::ByteOrderMark;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// Kills the process at the export's first write: the write a kill interrupts.
class KilledAtWrite : public SystemCalls
{
public:
    ssize_t write(int, const void*, size_t) override
    {
        ::raise(SIGKILL);
        return -1;
    }
};

} // namespace

class TestCsvExport : public QObject
{
    Q_OBJECT

    QTemporaryDir* m_dir = nullptr;
    QString path(const QString& name) const { return m_dir->filePath(name); }
    DiaryStore& store() const { return *m_store; }
    std::unique_ptr<DiaryStore> m_store;

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_store = std::make_unique<DiaryStore>(m_dir->path());
    }
    void cleanup()
    {
        m_store.reset();
        delete m_dir;
        m_dir = nullptr;
    }

    void quotesOnlyWhatNeedsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << u"腕立て"_s << u"腕立て"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks kept") << u" 前後 "_s << u" 前後 "_s;
        QTest::newRow("comma") << u"腕立て, 膝つき"_s << u"\"腕立て, 膝つき\""_s;
        QTest::newRow("ASCII comma") << u"push, up"_s << u"\"push, up\""_s;
        QTest::newRow("quote doubled") << u"say \"hi\""_s << u"\"say \"\"hi\"\"\""_s;
        QTest::newRow("only a quote") << u"\""_s << u"\"\"\"\""_s;
        QTest::newRow("line feed") << u"一行目\n二行目"_s << u"\"一行目\n二行目\""_s;
        QTest::newRow("carriage return") << u"a\rb"_s << u"\"a\rb\""_s;
        QTest::newRow("CR LF") << u"a\r\nb"_s << u"\"a\r\nb\""_s;
        QTest::newRow("ideographic comma stays bare") << u"一、二"_s << u"一、二"_s;
    }
    void quotesOnlyWhatNeedsIt()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(CsvExport::field(text), field);
        // A row quotes its item and its note alike, whether ASCII or not.
        QCOMPARE(CsvExport::csv({record(u"2004/10/27"_s, u"07:05:09"_s, text, 1, text)}),
                 utf8Csv({CsvExport::Header, u"2004/10/27,07:05:09,%1,1,%1"_s.arg(field)}));
    }

    void fileHasMarkHeaderAndRows()
    {
        const QVector<DiaryRecord> records{
            record(u"2004/10/27"_s, u"07:05:09"_s, u"腕立て"_s, 20, u"朝, 少し\"きつい\""_s),
            record(u"2004/10/27"_s, u"21:00:00"_s, u"腹筋"_s, 1.5f)};
        const QByteArray bytes = CsvExport::csv(records, {u"20"_s, u"1.50"_s});
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(bytes, utf8Csv({u"日付,時刻,項目,回数,メモ"_s,
                                 u"2004/10/27,07:05:09,腕立て,20,\"朝, 少し\"\"きつい\"\"\""_s,
                                 u"2004/10/27,21:00:00,腹筋,1.50,"_s}));
        // Without the texts of the file, the shortest form of each value.
        QCOMPARE(CsvExport::csv(records).split('\n').at(2), "2004/10/27,21:00:00,腹筋,1.5,\r"_ba);
        QCOMPARE(CsvExport::csv({}), utf8Csv({u"日付,時刻,項目,回数,メモ"_s}));
    }

    // Counts as the file holds them, the blanks around a bare field dropped; lines that are not
    // records (and lines of blanks) left out, the former counted.
    void exportsTheFileAsHeld()
    {
        writeBytes(path(DiaryFiles::Data),
                   sjis(u"\"2004/10/27\",\"07:05:09\",\"腕立て\",20,\"朝, 晴れ\",\"\"\r\n"
                        "\"2004/10/27\",\"08:00:00\",\"腹筋\", 1.50 ,\"\",\"予備\"\r\n"
                        "これは記録ではない\r\n"
                        "   \r\n"
                        "\"2004/10/28\",\"09:00:00\",\"スクワット\",abc,\"\",\"\"\r\n"
                        "\"2004/10/28\",\"10:00:00\",\"スクワット\",.5,\"ｶﾅ①～\",\"\"\r\n"
                        "\"2004/10/29\",\"11:00:00\",\"背筋\",-3,\"\",\"\""_s) +
                       "\r\n\"bad\",\x82\r\n");
        const QByteArray before = readBytes(path(DiaryFiles::Data));
        const CsvExport::Result result = CsvExport::exportRecords(store(), path(u"out.csv"_s));
        QVERIFY2(result.status.ok(), qPrintable(result.message));
        QCOMPARE(result.records, 4);
        QCOMPARE(result.skippedLines, 3);
        QCOMPARE(
            readBytes(path(u"out.csv"_s)),
            utf8Csv({u"日付,時刻,項目,回数,メモ"_s, u"2004/10/27,07:05:09,腕立て,20,\"朝, 晴れ\""_s,
                     u"2004/10/27,08:00:00,腹筋,1.50,"_s,
                     u"2004/10/28,10:00:00,スクワット,.5,ｶﾅ①～"_s,
                     u"2004/10/29,11:00:00,背筋,-3,"_s}));
        QVERIFY2(result.message.startsWith(u"記録 4 件を「out.csv」に書き出しました。"_s),
                 qPrintable(result.message));
        QVERIFY2(
            result.message.contains(
                u"「データ.txt」の記録として読めない 3 行（3, 5, 8 行目）は書き出していません。"_s),
            qPrintable(result.message));
        QCOMPARE(readBytes(path(DiaryFiles::Data)), before);

        // The export's reading gives the records and bad lines every other reader gives.
        QStringList counts;
        const ReadResult<RecordList> held = RecordFile(store()).readAsHeld(counts);
        const ReadResult<RecordList> all = RecordFile(store()).readAll();
        QVERIFY(held.ok() && all.ok());
        QCOMPARE(held.value.records, all.value.records);
        QCOMPARE(counts, (QStringList{u"20"_s, u"1.50"_s, u".5"_s, u"-3"_s}));
        QCOMPARE(held.value.badLines.size(), all.value.badLines.size());
        for (qsizetype i = 0; i < held.value.badLines.size(); ++i) {
            QCOMPARE(held.value.badLines[i].lineNumber, all.value.badLines[i].lineNumber);
            QCOMPARE(held.value.badLines[i].raw, all.value.badLines[i].raw);
        }
    }

    // A long file is exported in stretches made side by side: records and bad lines in every
    // one, bytes that are not CP932 among lines that decode, no line end at the very end. The
    // rows, their order and the lines named as left out are the ones of every other reader.
    void longFileReadsAsEveryReaderReadsIt()
    {
        QByteArray bytes;
        for (int i = 0; i < 120000; ++i) {
            bytes +=
                sjis(u"\"2004/10/27\",\"07:05:09\",\"腕立て伏せ\",%1,\"ひとこと\",\"\"\r\n"_s.arg(
                    i % 7 ? QString::number(i) : u"1.50"_s));
            if (i % 9000 == 4500)
                bytes += "\"2004/10/27\",\"\x82\",\"x\",1,\"\",\"\"\r\n"; // a lead byte alone
            if (i % 13000 == 7)
                bytes += sjis(u"壊れた行\r\n   \r\n"_s);
        }
        bytes += "\"2004/10/28\",\"07:05:09\",\"x\",2,\"\",\"\""; // the last line, no CR LF
        QVERIFY(bytes.size() > 6 * 1024 * 1024);
        writeBytes(path(DiaryFiles::Data), bytes);
        QStringList counts;
        const ReadResult<RecordList> held = RecordFile(store()).readAsHeld(counts);
        const ReadResult<RecordList> all = RecordFile(store()).readAll();
        QVERIFY(held.ok() && all.ok());
        QCOMPARE(held.value.records.size(), 120001);
        QVERIFY(held.value.records == all.value.records);
        QCOMPARE(counts.at(0), u"1.50"_s);
        QCOMPARE(counts.at(59999), u"59999"_s);

        const CsvExport::Result result = CsvExport::exportRecords(store(), path(u"out.csv"_s));
        QVERIFY2(result.status.ok(), qPrintable(result.message));
        QCOMPARE(result.records, 120001);
        QVERIFY(readBytes(path(u"out.csv"_s)) == CsvExport::csv(all.value.records, counts));
        QCOMPARE(result.skippedLines, int(all.value.badLines.size()));
        QStringList firstTen;
        for (qsizetype i = 0; i < 10; ++i)
            firstTen.append(QString::number(all.value.badLines[i].lineNumber));
        QVERIFY2(result.message.contains(u"（%1 ほか 行目）"_s.arg(firstTen.join(u", "_s))),
                 qPrintable(result.message));
        QCOMPARE(held.value.badLines.size(), all.value.badLines.size());
        QVERIFY(held.value.badLines.size() > 10);
        for (qsizetype i = 0; i < held.value.badLines.size(); ++i) {
            QCOMPARE(held.value.badLines[i].lineNumber, all.value.badLines[i].lineNumber);
            QCOMPARE(held.value.badLines[i].raw, all.value.badLines[i].raw);
            QCOMPARE(held.value.badLines[i].recordsBefore, all.value.badLines[i].recordsBefore);
        }
    }

    void replacesAnOldExport()
    {
        writeBytes(path(DiaryFiles::Data),
                   sjis(u"\"2004/10/27\",\"07:05:09\",\"腕立て\",20,\"\",\"\"\r\n"_s));
        writeBytes(path(u"out.csv"_s), "old export, much longer than the new one\r\n");
        ::chmod(QFile::encodeName(path(u"out.csv"_s)).constData(), 0640);
        const CsvExport::Result result = CsvExport::exportRecords(store(), path(u"out.csv"_s));
        QVERIFY2(result.status.ok(), qPrintable(result.message));
        QCOMPARE(readBytes(path(u"out.csv"_s)),
                 utf8Csv({u"日付,時刻,項目,回数,メモ"_s, u"2004/10/27,07:05:09,腕立て,20,"_s}));
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(path(u"out.csv"_s)).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0640u);
        QCOMPARE(entriesOf(m_dir->path()), (QStringList{u"out.csv"_s, DiaryFiles::Data}));
    }

    // An export killed while it writes leaves nothing in the folder it writes to (which no
    // start of the program cleans): a new file and a replace alike.
    void killedExportLeavesNothingBehind_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("a new file") << false;
        QTest::newRow("over an older export") << true;
    }

    void killedExportLeavesNothingBehind()
    {
        QFETCH(bool, replace);
        writeBytes(path(DiaryFiles::Data),
                   sjis(u"\"2004/10/27\",\"07:05:09\",\"腕立て\",20,\"\",\"\"\r\n"_s));
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(u"out.csv"_s);
        if (replace)
            writeBytes(target, "older export");
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            KilledAtWrite calls;
            DiaryStore store(m_dir->path());
            store.setSystemCalls(&calls);
            CsvExport::exportRecords(store, target);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(
            QDir(elsewhere.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            replace ? QStringList{u"out.csv"_s} : QStringList{});
        if (replace)
            QCOMPARE(readBytes(target), "older export"_ba);
    }

    // Nothing is written, and the old file stays whole, when the export cannot be made.
    void failsWithoutWriting_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("withData");
        QTest::addColumn<QString>("message");
        QTest::newRow("no record file")
            << u"out.csv"_s << false << u"「データ.txt」が見つかりません。"_s;
        QTest::newRow("onto the record file")
            << DiaryFiles::Data << true << u"「データ.txt」は日記のファイルです。"_s;
        QTest::newRow("onto the menu, other letter case")
            << u"メニュー.TXT"_s << true << u"「メニュー.txt」は日記のファイルです。"_s;
        QTest::newRow("onto the record file by a link")
            << u"link.csv"_s << true << u"「データ.txt」は日記のファイルです。"_s;
        QTest::newRow("into a missing folder")
            << u"no/such/out.csv"_s << true << u"「out.csv」を作成できませんでした"_s;
        QTest::newRow("into a read-only folder")
            << u"ro/out.csv"_s << true << u"「out.csv」を作成できませんでした"_s;
        QTest::newRow("read-only target")
            << u"ro.csv"_s << true << u"「ro.csv」を保存できませんでした"_s;
        QTest::newRow("onto a folder") << u"ro"_s << true << u"「ro」を"_s;
        QTest::newRow("onto a backup")
            << u"バックアップ/20261219-070000_データ.txt"_s << true
            << u"「バックアップ」フォルダには日記のバックアップが入っています"_s;
        QTest::newRow("a new file in the backup folder")
            << u"バックアップ/out.csv"_s << true
            << u"「バックアップ」フォルダには日記のバックアップが入っています"_s;
    }
    void failsWithoutWriting()
    {
        QFETCH(QString, target);
        QFETCH(bool, withData);
        QFETCH(QString, message);
        if (::geteuid() == 0 && target == u"ro/out.csv"_s)
            QSKIP("permission bits do not stop root");
        const QByteArray data = sjis(u"\"2004/10/27\",\"07:05:09\",\"腕立て\",20,\"\",\"\"\r\n"_s);
        if (withData)
            writeBytes(path(DiaryFiles::Data), data);
        writeBytes(path(DiaryFiles::Menu), sjis(u"\"腕立て\"\r\n"_s));
        QVERIFY(QFile::link(path(DiaryFiles::Data), path(u"link.csv"_s)));
        QVERIFY(QDir(m_dir->path()).mkdir(u"ro"_s));
        writeBytes(path(u"ro.csv"_s), "old");
        QVERIFY(QDir(m_dir->path()).mkdir(u"バックアップ"_s));
        const QString copy = path(u"バックアップ/20261219-070000_データ.txt"_s);
        writeBytes(copy, data);
        ::chmod(QFile::encodeName(path(u"ro.csv"_s)).constData(), 0444);
        ::chmod(QFile::encodeName(path(u"ro"_s)).constData(), 0555);
        const QStringList before = entriesOf(m_dir->path());

        const CsvExport::Result result = CsvExport::exportRecords(store(), path(target));
        ::chmod(QFile::encodeName(path(u"ro"_s)).constData(), 0755);
        QVERIFY(!result.status.ok());
        QCOMPARE(result.message, result.status.error);
        QVERIFY2(result.message.contains(message), qPrintable(result.message));
        QCOMPARE(entriesOf(m_dir->path()), before);
        QCOMPARE(
            QDir(path(u"ro"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{});
        QCOMPARE(readBytes(path(u"ro.csv"_s)), "old"_ba);
        QCOMPARE(QDir(path(u"バックアップ"_s)).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(copy).fileName()});
        QCOMPARE(readBytes(copy), data);
        if (withData)
            QCOMPARE(readBytes(path(DiaryFiles::Data)), data);
    }

    // The sample diary's CSV, read by Python's csv module, gives every record's values.
    void sampleReadsBackInPython()
    {
        const QString python = QStandardPaths::findExecutable(u"python3"_s);
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        DiaryStore sample(QStringLiteral(POLARINO_SOURCE_DIR "/data/sample"));
        const CsvExport::Result result = CsvExport::exportRecords(sample, path(u"sample.csv"_s));
        QVERIFY2(result.status.ok(), qPrintable(result.message));
        QCOMPARE(result.skippedLines, 0);

        // Python prints every row's fields, separated by US and ended by RS, as UTF-8.
        QProcess process;
        process.start(
            python,
            {u"-c"_s,
             u"import csv, sys\n"
             "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
             "    for row in csv.reader(f):\n"
             "        sys.stdout.buffer.write(('\\x1f'.join(row) + '\\x1e').encode('utf-8'))\n"_s,
             path(u"sample.csv"_s)});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        QStringList rows = QString::fromUtf8(process.readAllStandardOutput()).split(u'\x1e');
        QCOMPARE(rows.takeLast(), QString());

        QStringList counts;
        const ReadResult<RecordList> read = RecordFile(sample).readAsHeld(counts);
        QVERIFY(read.ok());
        QCOMPARE(rows.size(), read.value.records.size() + 1);
        QCOMPARE(result.records, read.value.records.size());
        QCOMPARE(rows.first(), u"日付\x1f時刻\x1f項目\x1f回数\x1fメモ"_s);
        for (qsizetype i = 0; i < read.value.records.size(); ++i) {
            const DiaryRecord& r = read.value.records[i];
            const QStringList expected{r.date, r.time, r.item, counts[i], r.note};
            QCOMPARE(rows[i + 1].split(u'\x1f'), expected);
            QCOMPARE(counts[i].toFloat(), r.count);
        }
    }
};

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
