#include "StoreTestUtil.h"

#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/FileStamp.h"
#include "store/RecordFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The lines of fixtures/broken-data.txt: records, lines that are not records, a line of
// blanks, and no CR LF after the last line.
const QString Fixture = QStringLiteral(POLARINO_SOURCE_DIR "/tests/store/fixtures/broken-data.txt");

QByteArray crlfLines(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// One record line as the writer forms it.
QByteArray line(const QString& date, const QString& time, const QString& item, const char* count,
                const QString& note = QString())
{
    return sjis(u"\"%1\",\"%2\",\"%3\","_s.arg(date, time, item) + QLatin1String(count) +
                u",\"%1\",\"\""_s.arg(note));
}

} // namespace

class TestRecordFile : public QObject
{
    Q_OBJECT

    QTemporaryDir* m_dir = nullptr;
    QString dataPath() const { return m_dir->filePath(DiaryFiles::Data); }
    RecordFile file() const { return RecordFile(*m_store); }
    std::unique_ptr<DiaryStore> m_store;
    QList<QByteArray> fixtureLines() const { return readBytes(Fixture).split('\n'); }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_store = std::make_unique<DiaryStore>(m_dir->path());
        QVERIFY(m_dir->isValid());
    }
    void cleanup()
    {
        m_store.reset();
        delete m_dir;
        m_dir = nullptr;
    }

    void readsRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<DiaryRecord>>("records");
        const DiaryRecord taiso = record(u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, 20);
        const QByteArray taisoLine = line(u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, "20");
        QTest::newRow("0 bytes: a diary without records") << QByteArray() << QList<DiaryRecord>();
        QTest::newRow("one record with CR LF") << taisoLine + "\r\n" << QList<DiaryRecord>{taiso};
        QTest::newRow("last line without CR LF")
            << taisoLine + "\r\n" + taisoLine << QList<DiaryRecord>{taiso, taiso};
        QTest::newRow("LF alone ends a line too") << taisoLine + "\n" + taisoLine + "\n"
                                                  << QList<DiaryRecord>{taiso, taiso};
        QTest::newRow("blank lines skipped") << "\r\n  \r\n" + taisoLine + "\r\n\t\r\n"
                                             << QList<DiaryRecord>{taiso};
        QTest::newRow("the reading rule: blanks, rest after quotes, bare count")
            << sjis(u"  \"2004/10/27\" ,  \"07:05:09\"x,\"体操\",  20 ,\"肩, 腰\",\"\"\r\n"_s)
            << QList<DiaryRecord>{
                   record(u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, 20, u"肩, 腰"_s)};
        QTest::newRow("fraction, spare kept, item not in any menu")
            << sjis(u"\"2004/10/27\",\"21:00:00\",\"ジョギング(km)\",.5,\"雨\",\"x\"\r\n"_s)
            << QList<DiaryRecord>{DiaryRecord{u"2004/10/27"_s, u"21:00:00"_s, u"ジョギング(km)"_s,
                                              0.5f, u"雨"_s, u"x"_s}};
        QTest::newRow("～ and ① in a note")
            << line(u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, "20", u"朝～夜①"_s) + "\r\n"
            << QList<DiaryRecord>{
                   record(u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, 20, u"朝～夜①"_s)};
    }

    void readsRecords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<DiaryRecord>, records);
        writeBytes(dataPath(), bytes);
        const ReadResult<RecordList> read = file().readAll();
        QVERIFY(read.ok());
        QCOMPARE(read.value.records, records);
        QVERIFY(read.value.badLines.isEmpty());
    }

    // A count beyond what a record holds makes the line a bad line (kept byte for byte); the
    // largest one is still a record. Writers refuse such a count.
    void hugeCountsAreNotRecords_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("isRecord");
        QTest::newRow("1e11") << u"1e11"_s << true;
        QTest::newRow("-1e11") << u"-1e11"_s << true;
        QTest::newRow("2e11") << u"200000000000"_s << false;
        QTest::newRow("1e19") << u"1e19"_s << false;
        QTest::newRow("3.4e38") << u"3.4e38"_s << false;
    }

    void hugeCountsAreNotRecords()
    {
        QFETCH(QString, count);
        QFETCH(bool, isRecord);
        const QByteArray bytes =
            sjis(u"\"2004/10/23\",\"07:00:00\",\"腹筋\","_s + count + u",\"\",\"\"\r\n"_s);
        writeBytes(dataPath(), bytes);
        const RecordList read = file().readAll().value;
        QCOMPARE(read.records.size(), isRecord ? 1 : 0);
        QCOMPARE(read.badLines.size(), isRecord ? 0 : 1);
        if (!isRecord)
            QCOMPARE(read.badLines[0].raw + "\r\n", bytes);
        const WriteStatus status =
            file().append(record(u"2004/10/24"_s, u"07:00:00"_s, u"腹筋"_s, count.toFloat()));
        QCOMPARE(status.ok(), isRecord);
        if (!isRecord)
            QVERIFY2(status.error.contains(u"大きすぎます"_s), qPrintable(status.error));
    }

    void reportsBadLines()
    {
        QVERIFY(QFile::copy(Fixture, dataPath()));
        const ReadResult<RecordList> read = file().readAll();
        QVERIFY(read.ok());
        const QList<QByteArray> lines = fixtureLines();

        // The lines after a bad line are read as they are.
        QCOMPARE(read.value.records,
                 (QList<DiaryRecord>{
                     record(u"2004/10/23"_s, u"07:00:00"_s, u"腕立て伏せ"_s, 20),
                     record(u"2004/10/24"_s, u"07:05:00"_s, u"腹筋"_s, 30, u"よし"_s),
                     record(u"2004/10/26"_s, u"07:00:00"_s, u"スクワット"_s, 15, u"膝に注意"_s)}));

        const QList<BadLine>& bad = read.value.badLines;
        QCOMPARE(bad.size(), 3);
        const int numbers[] = {2, 5, 6}; // five fields; a count "abc"; bytes not CP932
        const int recordsBefore[] = {1, 2, 2};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(bad[i].lineNumber, numbers[i]);
            QCOMPARE(bad[i].recordsBefore, recordsBefore[i]);
            QCOMPARE(bad[i].raw, lines[numbers[i] - 1].chopped(1)); // without its CR
        }
        QCOMPARE(bad[1].text, u"\"2004/10/24\",\"08:00:00\",\"腹筋\",abc,\"\",\"\""_s);
        QCOMPARE(bad[2].text, u"\"2004/10/25\",\"07:00:00\",\"\ufffd\",10,\"\",\"\""_s);
    }

    void missingAndUnreadable()
    {
        ReadResult<RecordList> read = file().readAll();
        QCOMPARE(read.status, ReadStatus::Missing);
        QVERIFY(read.error.contains(DiaryFiles::Data));

        QVERIFY(QDir(m_dir->path()).mkdir(DiaryFiles::Data)); // there, but no file to open
        read = file().readAll();
        QCOMPARE(read.status, ReadStatus::Unreadable);
        QVERIFY(read.error.contains(DiaryFiles::Data));
    }

    void appends_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("old");
        const QByteArray first = line(u"2004/10/23"_s, u"07:00:00"_s, u"腹筋"_s, "30");
        QTest::newRow("file created") << false << QByteArray();
        QTest::newRow("empty file") << true << QByteArray();
        QTest::newRow("after CR LF") << true << first + "\r\n";
        QTest::newRow("last line without CR LF gets one") << true << first;
    }

    void appends()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, old);
        if (exists)
            writeBytes(dataPath(), old);
        const DiaryRecord added = record(u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, 1.5f);
        QVERIFY(file().append(added).ok());
        const QByteArray before = old.isEmpty() || old.endsWith('\n') ? old : old + "\r\n";
        QCOMPARE(readBytes(dataPath()),
                 before + line(u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, "1.5") + "\r\n");
        QCOMPARE(file().readAll().value.records.last(), added);
    }

    void insertsAfterTheDaysRecords_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("position");
        QTest::newRow("before the first day") << u"2004/10/20"_s << 0;
        QTest::newRow("after the first day's record") << u"2004/10/23"_s << 1;
        QTest::newRow("after all records of its day") << u"2004/10/25"_s << 3;
        QTest::newRow("between two days") << u"2004/10/26"_s << 3;
        QTest::newRow("after the last day") << u"2004/10/30"_s << 4;
    }

    void insertsAfterTheDaysRecords()
    {
        QFETCH(QString, date);
        QFETCH(int, position);
        // A record saved in the window: records of one day stand in the order of saving; a
        // later time on the same day does not make a record go first (the new one here is saved
        // at 06:00). Records from elsewhere go by their time (tst_recordinsert).
        QList<QByteArray> lines{
            line(u"2004/10/23"_s, u"07:00:00"_s, u"腕立て伏せ"_s, "20", u"初日"_s),
            line(u"2004/10/25"_s, u"21:00:00"_s, u"腹筋"_s, "30"),
            // an old writer's form, kept byte for byte
            sjis(u"\"2004/10/25\" ,\"07:00:00\",\"背筋\",15.0,\"朝, 雨\",\"\""_s),
            line(u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, "20", u"よし"_s)};
        writeBytes(dataPath(), crlfLines(lines));

        QVERIFY(file().add(record(date, u"06:00:00"_s, u"スクワット"_s, 12)).ok());
        lines.insert(position, line(date, u"06:00:00"_s, u"スクワット"_s, "12"));
        QCOMPARE(readBytes(dataPath()), crlfLines(lines));
        QCOMPARE(entriesOf(m_dir->path()), QStringList{DiaryFiles::Data}); // no copy left
    }

    void insertGoesBeforeTheFirstLaterRecord_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<int>("position");
        const QByteArray first = line(u"2004/10/23"_s, u"07:00:00"_s, u"腕立て伏せ"_s, "20");
        const QByteArray later = line(u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, "20");
        // Lines with a later date that are not records do not count.
        QTest::newRow("later line of five fields")
            << QList<QByteArray>{first, sjis(u"\"2004/10/29\",\"x\",\"y\",1,\"\""_s), later} << 2;
        QTest::newRow("later line with no number")
            << QList<QByteArray>{first, sjis(u"\"2004/10/29\",\"x\",\"y\",z,\"\",\"\""_s), later}
            << 2;
        QTest::newRow("later line that is not CP932")
            << QList<QByteArray>{first, QByteArray("\"2004/10/29\xff\",\"x\",\"y\",1,\"\",\"\""),
                                 later}
            << 2;
        // A date written in other characters compares as its text.
        QTest::newRow("full-width date")
            << QList<QByteArray>{first, line(u"２００４/10/01"_s, u"07:00:00"_s, u"腹筋"_s, "1"),
                                 later}
            << 1;
        QTest::newRow("unquoted date")
            << QList<QByteArray>{first, sjis(u"2004/10/26,07:00:00,腹筋,1,,"_s), later} << 1;
    }

    void insertGoesBeforeTheFirstLaterRecord()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(int, position);
        writeBytes(dataPath(), crlfLines(lines));
        QVERIFY(
            file().insertInDateOrder(record(u"2004/10/25"_s, u"06:00:00"_s, u"腹筋"_s, 3)).ok());
        lines.insert(position, line(u"2004/10/25"_s, u"06:00:00"_s, u"腹筋"_s, "3"));
        QCOMPARE(readBytes(dataPath()), crlfLines(lines));
    }

    void insertIntoMissingFile()
    {
        QVERIFY(
            file().insertInDateOrder(record(u"2004/10/23"_s, u"06:00:00"_s, u"腹筋"_s, 1)).ok());
        QCOMPARE(readBytes(dataPath()),
                 line(u"2004/10/23"_s, u"06:00:00"_s, u"腹筋"_s, "1") + "\r\n");
    }

    // Every writer keeps the lines that are not records; an insert keeps every line's bytes,
    // the line of blanks and the last line without its CR LF too.
    void insertKeepsBadLines()
    {
        QVERIFY(QFile::copy(Fixture, dataPath()));
        QVERIFY(
            file().insertInDateOrder(record(u"2004/10/24"_s, u"22:00:00"_s, u"腹筋"_s, 5)).ok());
        QList<QByteArray> expected = fixtureLines();
        // After the day's last record and the bad lines that follow it, before 2004/10/26.
        expected.insert(6, line(u"2004/10/24"_s, u"22:00:00"_s, u"腹筋"_s, "5") + "\r");
        QCOMPARE(readBytes(dataPath()), expected.join('\n'));
    }

    void rewriteKeepsBadLines_data()
    {
        QTest::addColumn<QList<int>>("kept");          // which of the three records are written
        QTest::addColumn<QList<int>>("expectedLines"); // fixture lines (1-based), 0 = record
        // Same records back: the file is the same, its blank line and missing CR LF mended.
        QTest::newRow("records unchanged") << QList<int>{0, 1, 2} << QList<int>{1, 2, 4, 5, 6, 7};
        // The first record deleted: each bad line still follows as many records as before
        // it, as far as there are records left.
        QTest::newRow("first record deleted") << QList<int>{1, 2} << QList<int>{4, 2, 7, 5, 6};
        QTest::newRow("all records deleted") << QList<int>{} << QList<int>{2, 5, 6};
    }

    void rewriteKeepsBadLines()
    {
        QFETCH(QList<int>, kept);
        QFETCH(QList<int>, expectedLines);
        QVERIFY(QFile::copy(Fixture, dataPath()));
        const QList<DiaryRecord> all = file().readAll().value.records;
        QList<DiaryRecord> records;
        for (int i : kept)
            records.append(all[i]);
        QVERIFY(file().rewriteAll(records).ok());

        const QList<QByteArray> lines = fixtureLines();
        QList<QByteArray> expected;
        for (int n : expectedLines)
            expected.append(lines[n - 1].endsWith('\r') ? lines[n - 1].chopped(1) : lines[n - 1]);
        QCOMPARE(readBytes(dataPath()), crlfLines(expected));
    }

    void rewriteWritesEveryField()
    {
        const QList<DiaryRecord> records{
            DiaryRecord{u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, 20, u"肩, 腰"_s, u"予備"_s},
            record(u"2004/10/27"_s, u"19:30:00"_s, u"ジョギング(km)"_s, 1.5f, u"～①"_s)};
        QVERIFY(file().rewriteAll(records).ok());
        QCOMPARE(readBytes(dataPath()),
                 sjis(u"\"2004/10/27\",\"07:05:09\",\"体操\",20,\"肩, 腰\",\"予備\"\r\n"
                      "\"2004/10/27\",\"19:30:00\",\"ジョギング(km)\",1.5,\"～①\",\"\"\r\n"_s));
        QCOMPARE(file().readAll().value.records, records);
        QVERIFY(file().clear().ok());
        QCOMPARE(QFileInfo(dataPath()).size(), 0);
    }

    void checkedRewriteWritesWhatTheRecordByRecordRewriteWrites_data()
    {
        QTest::addColumn<QList<DiaryRecord>>("records");
        const QString shared = u"ジョギング(km)"_s;
        QList<DiaryRecord> many;
        for (int i = 0; i < 200; ++i)
            many.append(record(u"2004/10/27"_s, u"07:%1:00"_s.arg(i % 60, 2, 10, QLatin1Char('0')),
                               i % 3 ? shared : u"腹筋"_s, float(i) / 4,
                               i % 2 ? u"〜朝"_s : QString()));
        QTest::newRow("repeated texts") << many;
        QTest::newRow("look-alikes, ideographic space, half-width kana, backslash, tilde")
            << QList<DiaryRecord>{
                   DiaryRecord{u"2004/10/27"_s, u"07:05:09"_s, u"体操−"_s, -0.0f, u"a\u3000b"_s,
                               u"ｶﾅ\\~"_s},
                   DiaryRecord{u"2004/10/27"_s, u"07:05:09"_s, u"体操−"_s, 1e-7f, u"¢£¬—‖"_s,
                               u""_s},
                   DiaryRecord{QString(), QString(), QString(), 123456.5f, QString(), QString()}};
    }

    void checkedRewriteWritesWhatTheRecordByRecordRewriteWrites()
    {
        QFETCH(QList<DiaryRecord>, records);
        QVERIFY(file().rewriteAll(records).ok());
        const QByteArray expected = readBytes(dataPath());
        QVERIFY(QFile::remove(dataPath()));
        FileStamp stamp = FileStamp::missing();
        QVector<BadLine> none;
        bool changed = true;
        QVERIFY(file().rewriteAllIfUnchanged(records, none, stamp, changed).ok());
        QVERIFY(!changed);
        QCOMPARE(readBytes(dataPath()), expected);
    }

    void renamesItem()
    {
        QVERIFY(QFile::copy(Fixture, dataPath()));
        QVERIFY(file().renameItem(u"腹筋"_s, u"腹筋(ゆっくり)"_s).ok());
        QList<QByteArray> expected;
        for (const QByteArray& l : fixtureLines())
            if (!l.trimmed().isEmpty())
                expected.append(l.endsWith('\r') ? l.chopped(1) : l);
        // Only the record changes; the bad line that names 腹筋 stays as it was.
        expected[2] = line(u"2004/10/24"_s, u"07:05:00"_s, u"腹筋(ゆっくり)"_s, "30", u"よし"_s);
        QCOMPARE(readBytes(dataPath()), crlfLines(expected));
        QCOMPARE(entriesOf(m_dir->path()), QStringList{DiaryFiles::Data});
    }

    void refusesWhatTheFormCannotHold_data()
    {
        QTest::addColumn<DiaryRecord>("bad");
        QTest::addColumn<QString>("named"); // the field and the character in the error
        const DiaryRecord good = record(u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, 20);
        DiaryRecord r = good;
        r.note = u"18\"の鉄アレイ"_s;
        QTest::newRow("quote in a note") << r << u"一言日記に二重引用符「\"」(U+0022)"_s;
        r = good;
        r.note = u"朝\r\n夜"_s;
        QTest::newRow("line break in a note") << r << u"一言日記に改行"_s;
        r = good;
        r.item = u"腹筋💪"_s;
        QTest::newRow("emoji in an item") << r << u"項目に「💪」(U+1F4AA)"_s;
        r = good;
        r.item = u"18\"の鉄アレイ"_s;
        QTest::newRow("quote in an item") << r << u"項目に二重引用符"_s;
        r = good;
        r.spare = u"ş"_s;
        QTest::newRow("character not in CP932 in the spare field") << r << u"予備に「ş」(U+015F)"_s;
    }

    void refusesWhatTheFormCannotHold()
    {
        QFETCH(DiaryRecord, bad);
        QFETCH(QString, named);
        QVERIFY(QFile::copy(Fixture, dataPath()));
        const QByteArray old = readBytes(dataPath());
        QList<WriteStatus> statuses{file().append(bad), file().insertInDateOrder(bad),
                                    file().rewriteAll({bad})};
        if (bad.item != u"体操"_s) // a new item name is refused by the rename too
            statuses.append(file().renameItem(u"腹筋"_s, bad.item));
        for (const WriteStatus& status : statuses) {
            QVERIFY(!status.ok());
            QVERIFY2(status.error.contains(named), qPrintable(status.error));
            QVERIFY(status.error.contains(DiaryFiles::Data));
        }
        QCOMPARE(readBytes(dataPath()), old);
        QCOMPARE(entriesOf(m_dir->path()), QStringList{DiaryFiles::Data});
    }

    void usesCaseVariantOfTheName()
    {
        // A diary copied from a case-insensitive disk.
        const QString variant = m_dir->filePath(u"データ.TXT"_s);
        writeBytes(variant, line(u"2004/10/23"_s, u"07:00:00"_s, u"腹筋"_s, "30") + "\r\n");
        QCOMPARE(file().readAll().value.records.size(), 1);
        QVERIFY(file().append(record(u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, 20)).ok());
        QVERIFY(
            file().insertInDateOrder(record(u"2004/10/24"_s, u"07:05:09"_s, u"体操"_s, 2)).ok());
        QCOMPARE(file().readAll().value.records.size(), 3);
        QCOMPARE(entriesOf(m_dir->path()), QStringList{u"データ.TXT"_s});
    }

    // add() looks at the file as it is when it saves: a line another program wrote after the
    // view last read the file decides as much as the others.
    void addDecidesFromTheFileAsItIs_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("position");
        const QByteArray d23 = line(u"2004/10/23"_s, u"07:00:00"_s, u"腹筋"_s, "1");
        const QByteArray d25 = line(u"2004/10/25"_s, u"07:00:00"_s, u"腹筋"_s, "2");
        const QByteArray bad = sjis(u"記録ではない行"_s);
        QTest::newRow("empty file") << QList<QByteArray>{} << u"2004/10/24"_s << 0;
        QTest::newRow("same day as the last: appended")
            << QList<QByteArray>{d23, d25} << u"2004/10/25"_s << 2;
        QTest::newRow("same day as the last: the blank line after it stays")
            << QList<QByteArray>{d23, d25, ""} << u"2004/10/25"_s << 3;
        QTest::newRow("later day: appended") << QList<QByteArray>{d23} << u"2004/10/30"_s << 1;
        QTest::newRow("earlier day: inserted")
            << QList<QByteArray>{d23, d25} << u"2004/10/24"_s << 1;
        QTest::newRow("a bad last line does not count")
            << QList<QByteArray>{d23, d25, bad} << u"2004/10/24"_s << 1;
        QTest::newRow("after a bad last line")
            << QList<QByteArray>{d23, bad} << u"2004/10/24"_s << 2;
        QTest::newRow("empty lines first, no record")
            << QList<QByteArray>{"", "", bad} << u"2004/10/24"_s << 3;
    }

    void addDecidesFromTheFileAsItIs()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QString, date);
        QFETCH(int, position);
        writeBytes(dataPath(), crlfLines(lines));
        QVERIFY(file().add(record(date, u"06:00:00"_s, u"背筋"_s, 3)).ok());
        lines.insert(position, line(date, u"06:00:00"_s, u"背筋"_s, "3"));
        QCOMPARE(readBytes(dataPath()), crlfLines(lines));
    }

    // A file whose last line ends in a lone CR has that line ended already: the new line
    // follows after an LF, not after another CR LF.
    void appendAfterALoneCr()
    {
        const QByteArray first = line(u"2004/10/23"_s, u"07:00:00"_s, u"腹筋"_s, "30");
        writeBytes(dataPath(), first + "\r");
        QVERIFY(file().add(record(u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, 1.5f)).ok());
        QCOMPARE(readBytes(dataPath()),
                 first + "\r\n" + line(u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s, "1.5") + "\r\n");
        QCOMPARE(file().readAll().value.records.size(), 2);
    }

    // The search for the last record from the end stops at the first byte.
    void addToAFileStartingWithALineFeed()
    {
        writeBytes(dataPath(), "\n" + sjis(u"記録ではない行"_s) + "\n");
        QVERIFY(file().add(record(u"2004/10/24"_s, u"06:00:00"_s, u"背筋"_s, 3)).ok());
        QCOMPARE(readBytes(dataPath()), "\n" + sjis(u"記録ではない行"_s) + "\n" +
                                            line(u"2004/10/24"_s, u"06:00:00"_s, u"背筋"_s, "3") +
                                            "\r\n");
    }

    void addAfterAnotherProgramsLine()
    {
        writeBytes(dataPath(), crlfLines({line(u"2004/10/23"_s, u"07:00:00"_s, u"腹筋"_s, "1")}));
        QCOMPARE(file().readAll().value.records.size(), 1); // what the view saw: LastDate 10/23
        const QByteArray later = line(u"2004/10/27"_s, u"08:00:00"_s, u"体操"_s, "5");
        QFile other(dataPath());
        QVERIFY(other.open(QIODevice::Append));
        other.write(later + "\r\n");
        other.close();
        QVERIFY(file().add(record(u"2004/10/24"_s, u"09:00:00"_s, u"背筋"_s, 2)).ok());
        const QVector<DiaryRecord> records = file().readAll().value.records;
        QCOMPARE(records.size(), 3);
        QCOMPARE(records[1].date, u"2004/10/24"_s);
        QCOMPARE(records[2].date, u"2004/10/27"_s);
    }

    // A list edited from an earlier read never overwrites what another program wrote since.
    void rewriteOfAChangedFileIsRefused()
    {
        writeBytes(dataPath(), crlfLines({line(u"2004/10/23"_s, u"07:00:00"_s, u"腹筋"_s, "1")}));
        QVector<DiaryRecord> records = file().readAll().value.records;
        const QByteArray changed =
            crlfLines({line(u"2004/10/23"_s, u"07:00:00"_s, u"腹筋"_s, "1"),
                       line(u"2004/10/24"_s, u"07:00:00"_s, u"体操"_s, "9")});
        writeBytes(dataPath(), changed);
        records[0].count = 2;
        const WriteStatus status = file().rewriteAll(records);
        QVERIFY(status.conflict);
        QVERIFY2(status.error.contains(u"「データ.txt」"_s), qPrintable(status.error));
        QCOMPARE(readBytes(dataPath()), changed);
        // Read again, the edit goes through.
        records = file().readAll().value.records;
        records[0].count = 2;
        QVERIFY(file().rewriteAll(records).ok());
        QCOMPARE(file().readAll().value.records.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_recordfile.moc"
