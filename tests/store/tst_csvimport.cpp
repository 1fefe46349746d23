// Records read from CSV: the export read back byte for byte, encodings, columns by their
// headers, the spellings of dates and times, every kind of row that cannot be a record,
// records the diary holds skipped, new items, and nothing written while bad rows remain.
#include "StoreTestUtil.h"

#include "store/CsvExport.h"
#include "store/CsvImport.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/MenuFile.h"
#include "store/RecordFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray crlf(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

} // namespace

class TestCsvImport : public QObject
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
    }
    void cleanup()
    {
        m_store.reset();
        m_dir.reset();
    }

    void theExportReadsBackByteForByte()
    {
        // The writer's own form, made by the program's writer; each day in time order, as an
        // import puts it.
        QTemporaryDir source;
        DiaryStore from(source.path());
        for (const DiaryRecord& r :
             {record(u"2004/10/27"_s, u"07:05:09"_s, u"腕立て伏せ"_s, 20, u"朝、早起き"_s),
              record(u"2004/10/27"_s, u"07:30:00"_s, u"腹筋"_s, 1.5f, u"前後 , 空白 "_s),
              record(u"2004/10/28"_s, u"21:10:00"_s, u"腕立て伏せ"_s, 0.1f),
              record(u"2004/10/28"_s, u"21:10:00"_s, u"腕立て伏せ"_s, 0.1f),
              record(u"2004/11/01"_s, u"00:00:00"_s, u"ス～ト"_s, 100000)})
            QVERIFY(from.records().append(r).ok());
        QVERIFY(CsvExport::exportRecords(from, path(u"out.csv"_s)).status.ok());
        const CsvImport::Plan plan = CsvImport::plan(*m_store, path(u"out.csv"_s));
        QVERIFY2(plan.parsed.ok(), qPrintable(plan.parsed.error));
        QCOMPARE(plan.parsed.badRows.size(), 0);
        QCOMPARE(plan.records.size(), 5);
        QVERIFY(CsvImport::import(*m_store, plan, true, false).status.ok());
        QCOMPARE(readBytes(path(DiaryFiles::Data)),
                 readBytes(QDir(source.path()).filePath(DiaryFiles::Data)));
        QCOMPARE(m_store->menu().read().value,
                 (QStringList{u"腕立て伏せ"_s, u"腹筋"_s, u"ス～ト"_s}));
    }

    void rows_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QStringList>("records"); // "date time item count note"
        const QStringList one{u"2026/12/20 07:05:09 腕立て 20 朝"_s};
        QTest::newRow("UTF-8 with BOM")
            << QByteArray("\xEF\xBB\xBF" + crlf({u"日付,時刻,項目,回数,メモ"_s,
                                                 u"2026/12/20,07:05:09,腕立て,20,朝"_s}))
            << u"UTF-8"_s << one;
        QTest::newRow("UTF-8 without BOM")
            << crlf({u"日付,時刻,項目,回数,メモ"_s, u"2026/12/20,07:05:09,腕立て,20,朝"_s})
            << u"UTF-8"_s << one;
        QTest::newRow("CP932")
            << sjis(u"日付,時刻,項目,回数,メモ\r\n2026/12/20,07:05:09,腕立て,20,朝\r\n"_s)
            << u"CP932"_s << one;
        QTest::newRow("columns in another order, LF")
            << QByteArray(
                   u"メモ,回数,項目,日付,時刻\n朝,20,腕立て,2026/12/20,07:05:09\n"_s.toUtf8())
            << u"UTF-8"_s << one;
        QTest::newRow("English headers, extra column")
            << crlf({u"Date,Item,Count,Time,Note,Weather"_s,
                     u"2026-12-20,腕立て,20,07:05:09,朝,晴れ"_s})
            << u"UTF-8"_s << one;
        QTest::newRow("no time column, no note column")
            << crlf({u"項目,日付,回数"_s, u"腕立て,2026/1/5,20"_s}) << u"UTF-8"_s
            << QStringList{u"2026/01/05 00:00:00 腕立て 20 "_s};
        QTest::newRow("spellings of dates and times")
            << crlf({u"日付,時刻,項目,回数"_s, u"2026/1/5,7:05,腕立て,20"_s,
                     u"2026-01-05,,腹筋,1.50"_s, u" 2026/12/20 , 23:59:59 ,懸垂, 3"_s})
            << u"UTF-8"_s
            << QStringList{u"2026/01/05 07:05:00 腕立て 20 "_s, u"2026/01/05 00:00:00 腹筋 1.5 "_s,
                           u"2026/12/20 23:59:59 懸垂 3 "_s};
        QTest::newRow("quoted fields, blank lines, CR only")
            << QByteArray(
                   u"\r日付,時刻,項目,回数,メモ\r\r\"2026/12/20\",\"07:05:09\",\"腕立て, 膝\",\"20\",\"\"\r"_s
                       .toUtf8())
            << u"UTF-8"_s << QStringList{u"2026/12/20 07:05:09 腕立て, 膝 20 "_s};
        QTest::newRow("look-alikes typed on Linux")
            << crlf({u"日付,項目,回数,メモ"_s, u"2026/12/20,ス\u301Cト,1,\u2212"_s}) << u"UTF-8"_s
            << QStringList{u"2026/12/20 00:00:00 ス～ト 1 －"_s};
    }
    void rows()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, encoding);
        QFETCH(QStringList, records);
        const CsvImport::Parsed parsed = CsvImport::parse(csv);
        QVERIFY2(parsed.ok(), qPrintable(parsed.error));
        QCOMPARE(parsed.encoding, encoding);
        QCOMPARE(parsed.badRows.size(), 0);
        QStringList got;
        for (const DiaryRecord& r : parsed.records)
            got.append(
                QStringList{r.date, r.time, r.item, Numbers::formatCount(r.count), r.note}.join(
                    u' '));
        QCOMPARE(got, records);
    }

    void badRows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no date") << u",07:00:00,腕立て,20,"_s << u"日付がありません"_s;
        QTest::newRow("not a date")
            << u"昨日,07:00:00,腕立て,20,"_s << u"日付「昨日」が読めません"_s;
        QTest::newRow("no such day")
            << u"2026/02/30,07:00:00,腕立て,20,"_s << u"日付「2026/02/30」が読めません"_s;
        QTest::newRow("a year that is no number")
            << u"20x4/10/23,07:00:00,腕立て,20,"_s << u"日付「20x4/10/23」が読めません"_s;
        QTest::newRow("not a time") << u"2026/12/20,朝,腕立て,20,"_s << u"時刻「朝」が読めません"_s;
        QTest::newRow("no item") << u"2026/12/20,07:00:00,,20,"_s << u"項目がありません"_s;
        QTest::newRow("count no number")
            << u"2026/12/20,07:00:00,腕立て,abc,"_s << u"回数「abc」は数ではありません"_s;
        QTest::newRow("count empty")
            << u"2026/12/20,07:00:00,腕立て,,"_s << u"回数「」は数ではありません"_s;
        QTest::newRow("text CP932 cannot hold")
            << u"2026/12/20,07:00:00,腕立て,20,ş"_s << u"U+015F"_s;
        QTest::newRow("a double quote")
            << u"2026/12/20,07:00:00,腕立て,20,\"say \"\"hi\"\"\""_s << u"U+0022"_s;
        QTest::newRow("a line break")
            << u"2026/12/20,07:00:00,腕立て,20,\"一行目\r\n二行目\""_s << u"改行"_s;
    }
    void badRows()
    {
        QFETCH(QString, row);
        QFETCH(QString, reason);
        // The bad row on line 3, a good one before and after it.
        const QString good = u"2026/12/19,07:00:00,腹筋,30,"_s;
        writeBytes(path(DiaryFiles::Data), QByteArray());
        writeBytes(path(u"in.csv"_s), crlf({u"日付,時刻,項目,回数,メモ"_s, good, row, good}));
        CsvImport::Plan plan = CsvImport::plan(*m_store, path(u"in.csv"_s));
        QVERIFY(plan.parsed.ok());
        QCOMPARE(plan.parsed.badRows.size(), 1);
        QCOMPARE(plan.parsed.badRows[0].line, 3);
        QVERIFY2(plan.parsed.badRows[0].reason.contains(reason),
                 qPrintable(plan.parsed.badRows[0].reason));
        // The row after a line break inside a field is told by the line it starts on.
        if (row.contains(u'\n')) {
            writeBytes(path(u"in.csv"_s), crlf({u"日付,時刻,項目,回数,メモ"_s, row, u"x,,,,"_s}));
            QCOMPARE(CsvImport::plan(*m_store, path(u"in.csv"_s)).parsed.badRows.last().line, 4);
        }
        // Nothing is written unless the bad rows are left out.
        const CsvImport::Outcome refused = CsvImport::import(*m_store, plan, true, false);
        QVERIFY(!refused.status.ok());
        QCOMPARE(readBytes(path(DiaryFiles::Data)), QByteArray());
        const CsvImport::Outcome done = CsvImport::import(*m_store, plan, false, true);
        QVERIFY(done.status.ok());
        QCOMPARE(done.records, 2);
        QCOMPARE(readBytes(path(DiaryFiles::Data)),
                 sjis(u"\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"_s).repeated(2));
    }

    void notRecordsAtAll_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no header") << crlf({u"2026/12/20,07:00:00,腕立て,20,"_s});
        QTest::newRow("no count column") << crlf({u"日付,項目"_s, u"2026/12/20,腕立て"_s});
        QTest::newRow("neither encoding") << QByteArray("\x82\xA0\xFF\xFF,\n");
    }
    void notRecordsAtAll()
    {
        QFETCH(QByteArray, csv);
        writeBytes(path(u"in.csv"_s), csv);
        const CsvImport::Plan plan = CsvImport::plan(*m_store, path(u"in.csv"_s));
        QVERIFY(!plan.parsed.ok());
        QVERIFY(plan.parsed.error.startsWith(u"「in.csv」は読み込めません"_s));
        QVERIFY(!CsvImport::import(*m_store, plan, true, true).status.ok());
        QVERIFY(!QFile::exists(path(DiaryFiles::Data)));
    }

    void recordsHeldAreSkippedAndNewItemsNamed()
    {
        writeBytes(path(DiaryFiles::Data),
                   sjis(u"\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"
                        "\"2026/12/21\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"_s));
        writeBytes(path(DiaryFiles::Menu), sjis(u"腹筋\r\n"_s));
        writeBytes(path(u"in.csv"_s),
                   crlf({u"日付,時刻,項目,回数,メモ"_s, u"2026/12/19,07:00:00,腹筋,30,"_s,
                         u"2026/12/20,08:00:00,懸垂,5,"_s, u"2026/12/20,08:00:00,懸垂,5,"_s,
                         u"2026/12/22,08:00:00,縄跳び,100,"_s}));
        const CsvImport::Plan plan = CsvImport::plan(*m_store, path(u"in.csv"_s));
        QCOMPARE(plan.duplicates, 1);
        QCOMPARE(plan.records.size(), 3);
        QCOMPARE(plan.newItems, (QStringList{u"懸垂"_s, u"縄跳び"_s}));
        const CsvImport::Outcome outcome = CsvImport::import(*m_store, plan, true, false);
        QVERIFY(outcome.status.ok());
        QCOMPARE(outcome.records, 3);
        QCOMPARE(outcome.items, 2);
        QVERIFY(!outcome.backupPath.isEmpty());
        QCOMPARE(readBytes(path(DiaryFiles::Data)),
                 sjis(u"\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"
                      "\"2026/12/20\",\"08:00:00\",\"懸垂\",5,\"\",\"\"\r\n"
                      "\"2026/12/20\",\"08:00:00\",\"懸垂\",5,\"\",\"\"\r\n"
                      "\"2026/12/21\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"
                      "\"2026/12/22\",\"08:00:00\",\"縄跳び\",100,\"\",\"\"\r\n"_s));
        QCOMPARE(m_store->menu().read().value, (QStringList{u"腹筋"_s, u"懸垂"_s, u"縄跳び"_s}));
        // The same file again brings nothing.
        const CsvImport::Plan again = CsvImport::plan(*m_store, path(u"in.csv"_s));
        QCOMPARE(again.records.size(), 0);
        QCOMPARE(again.duplicates, 4);
    }
};

QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
