#include "StoreTestUtil.h"

#include "store/Cp932.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/FieldLine.h"
#include "store/RecordCache.h"
#include "store/RecordFile.h"
#include "store/RecordReadAhead.h"
#include "store/SafeWrite.h"
#include "store/StoreText.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The reading rule spelled out line by line: decode the line, skip it when it holds only
// blanks, split its fields; six fields with a number in the fourth are a record.
RecordList lineByLine(const QByteArray& bytes)
{
    RecordList out;
    int number = 0;
    for (const QByteArray& raw : StoreText::splitLines(bytes)) {
        ++number;
        QString text;
        const bool decoded = Cp932::decode(raw, text);
        if (decoded && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
                return c == QLatin1Char(' ') || c == QLatin1Char('\t');
            }))
            continue;
        const QStringList fields = decoded ? FieldLine::split(text) : QStringList();
        float count = 0.0f;
        if (fields.size() == 6 && Numbers::parseCount(fields[3], count)) {
            out.records.append({fields[0], fields[1], fields[2], count, fields[4], fields[5]});
            continue;
        }
        out.badLines.append(BadLine{number, raw, Cp932::decodeLossy(raw), int(out.records.size())});
    }
    return out;
}

QString describe(const BadLine& b)
{
    return QStringLiteral("line %1 (%2 before): %3 [%4]")
        .arg(b.lineNumber)
        .arg(b.recordsBefore)
        .arg(b.text, QString::fromLatin1(b.raw.toHex()));
}

void compareLists(const RecordList& actual, const RecordList& expected)
{
    QCOMPARE(actual.records.size(), expected.records.size());
    for (qsizetype i = 0; i < actual.records.size(); ++i)
        QCOMPARE(actual.records[i], expected.records[i]);
    QCOMPARE(actual.badLines.size(), expected.badLines.size());
    for (qsizetype i = 0; i < actual.badLines.size(); ++i)
        QCOMPARE(describe(actual.badLines[i]), describe(expected.badLines[i]));
}

// True when no record's date comes before the one of the record before it.
bool inDateOrder(const QVector<DiaryRecord>& records)
{
    return std::adjacent_find(records.cbegin(), records.cend(),
                              [](const DiaryRecord& a, const DiaryRecord& b) {
                                  return b.date < a.date;
                              }) == records.cend();
}

QByteArray recordLine(int i)
{
    static const QStringList items = {QStringLiteral("腕立て伏せ"), QStringLiteral("ソース"),
                                      QStringLiteral("abc"), QStringLiteral("ｶﾀｶﾅ")};
    return sjis(QStringLiteral("\"2004/10/%1\",\"07:%2:00\",\"%3\",%4,\"%5\",\"\"")
                    .arg(10 + i / 7)
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(items[i % items.size()])
                    .arg(i % 5 == 0 ? QStringLiteral("1.5") : QString::number(i % 40))
                    .arg(i % 3 == 0 ? QStringLiteral("一言") : QString())) +
           "\r\n";
}

// Lines of every kind the reading rule tells apart.
const QList<QByteArray>& oddLines()
{
    static const QList<QByteArray> lines = {
        "\"2004/10/27\",\"07:05:09\",\"abc\",20,\"\",\"\"\r\n",
        "  \"2004/10/27\" , \"07:05:09\",abc, 1.5 ,x,\r\n",           // blanks, unquoted fields
        "\"2004/10/27\",\"07:05:09\",\"abc\",20,\"\"\r\n",            // five fields
        "\"2004/10/27\",\"07:05:09\",\"abc\",20,\"\",\"\",\"\"\r\n",  // seven
        "\"2004/10/27\",\"07:05:09\",\"abc\",abc,\"\",\"\"\r\n",      // count not a number
        "\"2004/10/27\",\"07:05:09\",\"abc\",.5e1,\"\",\"\r\n",       // unclosed quote
        "\"2004/10/27\",\"07:05:09\",\"a\x82\",20,\"\",\"\"\r\n",     // lead byte before quote
        "\"2004/10/27\",\"07:05:09\",\"a\"\x82\x9f,20,\"\",\"\"\r\n", // text after a quote
        "\"2004/10/27\",\"07:05:09\",\"a\"\xff,20,\"\",\"\"\r\n",     // a bad byte after it
        "\"2004/10/27\",\"07:05:09\",\x83\x5c,20,\"\",\"\"\r\n",      // trail byte 0x5c
        "\"2004/10/27\",\"07:05:09\",\"\xb1\xb2\",20,\"\x81\x60\",\"\"\r\n",
        "\"2004/10/27\",\"07:05:09\",\"\x82\",20,\"\",\"\"\r\n",
        "\"\x82\xa0\",\"07:05:09\",\"x\",20,\"\",\"\"\r\n",         // a date that is not ASCII
        "\"2004/10/27\",\"07:05:09\",\"x\",\x82\x4f,\"\",\"\"\r\n", // full-width digit
        "\"2004/10/27\",\"07:05:09\",\"x\",20,\"\",\"\"\r\r\n",
        "\"2004/10/27\",\"07:05:09\",\"x\",20,\"\",\r\r\n",
        "\"2004/10/27\",\"07:05:09\",\"x\x01y\",20,\"\",\"\"\n",
        "\"2004/10/27\",\"07:05:09\",\"x\x7fy\x1a\",20,\"\",\"\"\n", // codes the table swaps
        "\xff\xfe\r\n",
        "\x81\r\n",
        "   \r\n",
        "\t \t\n",
        "\r\n",
        "\n",
        "\x81\x40\r\n", // a full-width blank is not a blank
        // Times kept as written: minutes and seconds past 59, the end of the day, no leading
        // zero; a second of the day written two ways stays two texts.
        "\"2004/10/27\",\"00:99:00\",\"x\",20,\"\",\"\"\r\n",
        "\"2004/10/27\",\"01:39:00\",\"x\",20,\"\",\"\"\r\n",
        "\"2004/10/27\",\"00:00:99\",\"x\",20,\"\",\"\"\r\n",
        "\"2004/10/27\",\"00:01:39\",\"x\",20,\"\",\"\"\r\n",
        "\"2004/10/27\",\"24:00:00\",\"x\",20,\"\",\"\"\r\n",
        "\"2004/10/27\",\"23:59:59\",\"x\",20,\"\",\"\"\r\n",
        "\"2004/10/27\",\"7:05:09\",\"x\",20,\"\",\"\"\r\n",
        "\"2004/10/27\",07:05:09 ,\"x\",20,\"\",\"\"\r\n",
        // Dates kept as written too, in any form.
        "\"2004/10/2x\",\"07:05:09\",\"x\",20,\"\",\"\"\r\n",
        "\"2004-10-27\",\"07:05:09\",\"x\",20,\"\",\"\"\r\n",
        "\"2004/10/270\",\"07:05:09\",\"x\",20,\"\",\"\"\r\n",
        "\"2004/10/27\",\"07:05:09\",\"x\",20,\"\",\"\"\r\n",
        " 2004/10/27 ,\"07:05:09\",\"x\",20,\"\",\"\"\r\n",
        "plain text\r\n",
    };
    return lines;
}

} // namespace

class TestRecordCache : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    DiaryStore m_store{m_dir.path()};
    QString path() const { return m_dir.filePath(QStringLiteral("data.txt")); }

private slots:
    void readsLikeTheLineByLineRule()
    {
        // Every odd line between records, and the same without the last line end.
        QByteArray bytes;
        int i = 0;
        for (const QByteArray& odd : oddLines())
            bytes += recordLine(i++) + odd;
        for (const QByteArray& content :
             {bytes, bytes + "\"2004/11/01\",\"x\",\"y\",3,\"\",\"\""}) {
            writeBytes(m_dir.filePath(DiaryFiles::Data), content);
            const ReadResult<RecordList> read = DiaryStore(m_dir.path()).records().readAll();
            QVERIFY(read.ok());
            compareLists(read.value, lineByLine(content));
            RecordCache cache(m_store);
            compareLists(cache.read(m_dir.filePath(DiaryFiles::Data)).value, lineByLine(content));
        }
    }

    void eachOddLineAlone_data()
    {
        QTest::addColumn<QByteArray>("line");
        int i = 0;
        for (const QByteArray& odd : oddLines())
            QTest::addRow("%d", i++) << odd;
    }

    void eachOddLineAlone()
    {
        QFETCH(QByteArray, line);
        writeBytes(path(), line);
        RecordCache cache(m_store);
        compareLists(cache.read(path()).value, lineByLine(line));
        QByteArray chopped = line;
        while (chopped.endsWith('\n') || chopped.endsWith('\r'))
            chopped.chop(1);
        writeBytes(path(), chopped);
        compareLists(cache.read(path()).value, lineByLine(chopped));
    }

    void parsesOnlyWhatChanged_data()
    {
        QTest::addColumn<int>("at");      // the line changed, -1 for a line added at the end
        QTest::addColumn<int>("removed"); // lines taken out there
        QTest::addColumn<int>("added");   // lines put in there
        QTest::addColumn<int>("parsed");
        QTest::newRow("append") << -1 << 0 << 1 << 1;
        QTest::newRow("insert") << 20 << 0 << 1 << 1;
        QTest::newRow("insert first") << 0 << 0 << 1 << 1;
        QTest::newRow("delete") << 20 << 1 << 0 << 0;
        QTest::newRow("change") << 20 << 1 << 1 << 1;
        QTest::newRow("change last") << 39 << 1 << 1 << 1;
        QTest::newRow("odd lines put in") << 10 << 0 << 3 << 3;
    }

    void parsesOnlyWhatChanged()
    {
        QFETCH(int, at);
        QFETCH(int, removed);
        QFETCH(int, added);
        QFETCH(int, parsed);
        QList<QByteArray> lines;
        for (int i = 0; i < 40; ++i)
            lines.append(recordLine(i));
        lines.insert(5, oddLines()[2]);
        lines.insert(30, oddLines()[4]);
        auto join = [](const QList<QByteArray>& list) {
            QByteArray bytes;
            for (const QByteArray& l : list)
                bytes += l;
            return bytes;
        };
        writeBytes(path(), join(lines));
        RecordCache cache(m_store);
        QVERIFY(cache.read(path()).ok());
        QCOMPARE(cache.read(path()).value.records.size(), 40);
        QCOMPARE(cache.lastParsedLines(), 0);

        const int place = at < 0 ? int(lines.size()) : at;
        lines.remove(place, removed);
        for (int i = 0; i < added; ++i)
            lines.insert(place + i, added == 3 ? oddLines()[i + 2] : recordLine(100 + i));
        const QByteArray changed = join(lines);
        writeBytes(path(), changed);
        compareLists(cache.read(path()).value, lineByLine(changed));
        QCOMPARE(cache.lastParsedLines(), parsed);
    }

    void followsRandomEdits()
    {
        // Byte-level edits anywhere, line ends and multi-byte characters cut in half included:
        // after each the cache reads what a fresh reading of the file gives.
        QRandomGenerator random(1027);
        QByteArray bytes;
        for (int i = 0; i < 60; ++i)
            bytes += recordLine(i);
        RecordCache cache(m_store);
        const QByteArray pieces[] = {"\r\n", "\n", ",", "\"", "\x82", "\xa0", " ", "1.5", "x"};
        for (int step = 0; step < 400; ++step) {
            const int kind = random.bounded(6);
            const qsizetype at = bytes.isEmpty() ? 0 : random.bounded(int(bytes.size()) + 1);
            if (kind == 0)
                bytes.insert(at, recordLine(random.bounded(200)));
            else if (kind == 1)
                bytes.insert(at, oddLines()[random.bounded(int(oddLines().size()))]);
            else if (kind == 2)
                bytes.remove(at, random.bounded(1, 60));
            else if (kind == 3)
                bytes.insert(at, pieces[random.bounded(int(std::size(pieces)))]);
            else if (kind == 4)
                bytes += recordLine(random.bounded(200));
            else if (step % 50 == 0)
                bytes.clear();
            writeBytes(path(), bytes);
            const ReadResult<RecordList> read = cache.read(path());
            QVERIFY(read.ok());
            compareLists(read.value, lineByLine(bytes));
            // Known to be in date order only when it is (a list once out of order is not
            // looked over again until it is parsed whole).
            QVERIFY(!read.value.datesInOrder || inDateOrder(read.value.records));
            if (QTest::currentTestFailed()) {
                qWarning("step %d", step);
                return;
            }
        }
    }

    void aLongDiaryFollowsAChange()
    {
        // Lines that are not records here and there, some at the very start and end.
        QByteArray bytes = oddLines()[2];
        for (int i = 0; bytes.size() < 3 * 1024 * 1024; ++i)
            bytes += i % 997 == 0 ? oddLines()[i % oddLines().size()] : recordLine(i);
        bytes += oddLines()[4];
        writeBytes(path(), bytes);
        RecordCache cache(m_store);
        compareLists(cache.read(path()).value, lineByLine(bytes));
        bytes.insert(bytes.indexOf('\n', bytes.size() / 2) + 1, recordLine(5));
        writeBytes(path(), bytes);
        compareLists(cache.read(path()).value, lineByLine(bytes));
        QCOMPARE(cache.lastParsedLines(), 1);
    }

    void aParseInStretchesIsTheParseInOne_data()
    {
        QTest::addColumn<int>("stretches");
        QTest::addColumn<bool>("inOrder"); // the dates rise through the file
        for (const int stretches : {1, 2, 3, 7, 64})
            for (const bool inOrder : {true, false})
                QTest::addRow("%d stretches, %s", stretches, inOrder ? "in order" : "not in order")
                    << stretches << inOrder;
    }

    void aParseInStretchesIsTheParseInOne()
    {
        // Lines that are not records at the very start and end and in runs that fill a
        // stretch, a last line without its end; dates that go back once, when asked, at the
        // middle (where stretches meet).
        QFETCH(int, stretches);
        QFETCH(bool, inOrder);
        QList<QByteArray> noRecords;
        for (const QByteArray& odd : oddLines())
            if (lineByLine(odd).records.isEmpty())
                noRecords.append(odd);
        QByteArray bytes = noRecords[0] + noRecords[1];
        for (int i = 0; i < 200; ++i)
            bytes += i % 23 == 0 ? noRecords[i % noRecords.size()] : recordLine(i);
        if (!inOrder)
            bytes.insert(bytes.indexOf('\n', bytes.size() / 2) + 1, recordLine(0));
        for (int i = 0; i < 30; ++i)
            bytes += noRecords[i % noRecords.size()];
        bytes += "\"2004/11/01\",\"x\",\"y\",3,\"\",\"\"";

        ParsedRecords one;
        one.parseAll(bytes, 1);
        ParsedRecords several;
        several.parseAll(bytes, stretches);
        const RecordList expected = lineByLine(bytes);
        compareLists(several.list, expected);
        QCOMPARE(several.lineStarts, one.lineStarts);
        QCOMPARE(several.recordStarts, one.recordStarts);
        QCOMPARE(inDateOrder(expected.records), inOrder);
        QCOMPARE(several.list.datesInOrder, inOrder);
    }

    void theDateOrderAcrossWhereStretchesMeet_data()
    {
        QTest::addColumn<int>("stretches");
        QTest::addColumn<bool>("rising"); // the blocks one after the other rise in date
        for (const int stretches : {2, 4})
            for (const bool rising : {true, false})
                QTest::addRow("%d stretches, %s", stretches, rising ? "rising" : "going back")
                    << stretches << rising;
    }

    void theDateOrderAcrossWhereStretchesMeet()
    {
        // Blocks of ten lines of one length, each in date order: the stretches are cut
        // exactly where the blocks meet, so only there can the dates go back.
        QFETCH(int, stretches);
        QFETCH(bool, rising);
        QByteArray bytes;
        for (int block = 0; block < stretches; ++block) {
            const int first = 10 * (rising ? 1 + block : stretches - block);
            for (int day = first; day < first + 10; ++day)
                bytes += QStringLiteral("\"2004/10/%1\",\"07:00:00\",\"x\",1,\"\",\"\"\r\n")
                             .arg(day)
                             .toLatin1();
        }
        ParsedRecords parsed;
        parsed.parseAll(bytes, stretches);
        compareLists(parsed.list, lineByLine(bytes));
        QCOMPARE(parsed.list.datesInOrder, rising);
    }

    void aSaveOfTheSameBytesLeavesOneCopy()
    {
        QByteArray bytes;
        for (int i = 0; i < 1000; ++i)
            bytes += recordLine(i);
        writeBytes(path(), bytes);
        RecordCache cache(m_store);
        const RecordList before = cache.read(path()).value;
        const QByteArray again(bytes.constData(), bytes.size()); // equal bytes, another array
        QVERIFY(m_store.replaceFile(path(), again).ok());
        compareLists(cache.read(path()).value, before);
        QCOMPARE(cache.lastParsedLines(), 0);
        // The cache holds the array the store remembers, not a second one of the same bytes.
        SafeWrite::Snapshot seen;
        QVERIFY(m_store.remembered(path(), seen));
        QCOMPARE(static_cast<const void*>(cache.bytes().constData()),
                 static_cast<const void*>(seen.bytes.constData()));
    }

    void aReadAheadServesOnlyTheBytesItRead_data()
    {
        QTest::addColumn<bool>("changedSince"); // the file rewritten after the read-ahead
        QTest::addColumn<bool>("otherFolder");  // the same bytes read in another folder
        QTest::addColumn<int>("stretches");     // parsed side by side in as many stretches
        QTest::addColumn<bool>("taken");
        QTest::newRow("same bytes") << false << false << 1 << true;
        QTest::newRow("file changed since") << true << false << 1 << false;
        QTest::newRow("another folder") << false << true << 1 << false;
        QTest::newRow("same bytes, 3 stretches") << false << false << 3 << true;
        QTest::newRow("same bytes, 8 stretches") << false << false << 8 << true;
        QTest::newRow("file changed since, 3 stretches") << true << false << 3 << false;
    }

    void aReadAheadServesOnlyTheBytesItRead()
    {
        QFETCH(bool, changedSince);
        QFETCH(bool, otherFolder);
        QFETCH(int, stretches);
        QFETCH(bool, taken);
        QByteArray bytes = oddLines()[2];
        for (int i = 0; i < 300; ++i)
            bytes += i % 97 == 0 ? oddLines()[i % oddLines().size()] : recordLine(i);
        const QString data = m_dir.filePath(DiaryFiles::Data);
        writeBytes(data, bytes);
        QTemporaryDir other;
        writeBytes(other.filePath(DiaryFiles::Data), bytes);

        RecordReadAhead ahead(otherFolder ? other.path() : m_dir.path(), stretches);
        ahead.wait();
        if (changedSince) {
            bytes.insert(bytes.indexOf('\n', bytes.size() / 2) + 1, recordLine(500));
            writeBytes(data, bytes);
        }
        RecordCache cache(m_store);
        cache.useReadAhead(&ahead);
        compareLists(cache.read(data).value, lineByLine(bytes));
        QCOMPARE(cache.lastParsedLines() == 0, taken);
        // The cache holds the array the store remembers, and what follows builds on what it
        // took: an appended record is the one line parsed.
        SafeWrite::Snapshot seen;
        QVERIFY(m_store.remembered(data, seen));
        QCOMPARE(static_cast<const void*>(cache.bytes().constData()),
                 static_cast<const void*>(seen.bytes.constData()));
        bytes += recordLine(501);
        writeBytes(data, bytes);
        compareLists(cache.read(data).value, lineByLine(bytes));
        QCOMPARE(cache.lastParsedLines(), 1);
        // A record that goes back in date takes the order away; lines that go on from the
        // last date keep it.
        bytes += recordLine(0);
        writeBytes(data, bytes);
        QVERIFY(!cache.read(data).value.datesInOrder);
    }

    void theDateOrderFollowsTheChanges_data()
    {
        QTest::addColumn<QByteArray>("changed"); // the lines after a change
        QTest::addColumn<bool>("inOrder");
        const QByteArray a = "\"2004/10/01\",\"07:00:00\",\"x\",1,\"\",\"\"\r\n";
        const QByteArray b = "\"2004/10/02\",\"07:00:00\",\"x\",1,\"\",\"\"\r\n";
        const QByteArray c = "\"2004/10/03\",\"07:00:00\",\"x\",1,\"\",\"\"\r\n";
        QTest::newRow("a record appended on the last day") << a + b + c + c << true;
        QTest::newRow("a record put in on its day") << a + b + b + c << true;
        QTest::newRow("a bad line put in") << a + b + oddLines()[2] + c << true;
        QTest::newRow("the middle record taken out") << a + c << true;
        QTest::newRow("a record of a later day before") << a + c + b + c << false;
        QTest::newRow("an earlier day appended") << a + b + c + a << false;
        QTest::newRow("an earlier day first") << b + a + b + c << false;
        QTest::newRow("the middle day changed to an earlier one") << a + a + c << true;
        QTest::newRow("the middle day changed to a later one")
            << a + "\"2004/10/04\",\"07:00:00\",\"x\",1,\"\",\"\"\r\n" + c << false;
    }

    void theDateOrderFollowsTheChanges()
    {
        QFETCH(QByteArray, changed);
        QFETCH(bool, inOrder);
        const QByteArray a = "\"2004/10/01\",\"07:00:00\",\"x\",1,\"\",\"\"\r\n";
        const QByteArray b = "\"2004/10/02\",\"07:00:00\",\"x\",1,\"\",\"\"\r\n";
        const QByteArray c = "\"2004/10/03\",\"07:00:00\",\"x\",1,\"\",\"\"\r\n";
        writeBytes(path(), a + b + c);
        RecordCache cache(m_store);
        QVERIFY(cache.read(path()).value.datesInOrder);
        writeBytes(path(), changed);
        const RecordList read = cache.read(path()).value;
        compareLists(read, lineByLine(changed));
        QCOMPARE(read.datesInOrder, inOrder);
    }

    void aMissingFileReadsAsMissing()
    {
        RecordCache cache(m_store);
        writeBytes(path(), recordLine(1));
        QCOMPARE(cache.read(path()).value.records.size(), 1);
        QFile::remove(path());
        const ReadResult<RecordList> read = cache.read(path());
        QCOMPARE(read.status, ReadStatus::Missing);
        QVERIFY(read.value.records.isEmpty());
        writeBytes(path(), recordLine(1));
        QCOMPARE(cache.read(path()).value.records.size(), 1);
    }
};

QTEST_MAIN(TestRecordCache)
#include "tst_recordcache.moc"
