// Records read from CSV: the export (also the one for spreadsheets) read back byte for byte,
// encodings, columns by their headers, the spellings of dates and times, quoting as RFC 4180
// has it, every kind of row that cannot be a record and of file that cannot be read, bad rows
// bounded, records the diary holds skipped, new items, and nothing written while bad rows
// remain or when the reading is stopped.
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
        QCOMPARE(plan.newRecords, 5);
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
        QTest::newRow("English headers, a column without a name")
            << crlf({u"Date,Item,Count,Time,Note,"_s, u"2026-12-20,腕立て,20,07:05:09,朝,晴れ"_s})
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
        QTest::newRow("times as spreadsheets show them")
            << crlf({u"日付,時刻,項目,回数"_s, u"2026/1/5,06:59:38 AM,腕立て,1"_s,
                     u"2026/1/5,12:00:00 AM,腕立て,2"_s, u"2026/1/5,12:30 pm,腕立て,3"_s,
                     u"2026/1/5,9:05:09PM,腕立て,4"_s, u"2026/1/5,午後 9:05:09,腕立て,5"_s,
                     u"2026/1/5,午前0:05,腕立て,6"_s})
            << u"UTF-8"_s
            << QStringList{u"2026/01/05 06:59:38 腕立て 1 "_s, u"2026/01/05 00:00:00 腕立て 2 "_s,
                           u"2026/01/05 12:30:00 腕立て 3 "_s, u"2026/01/05 21:05:09 腕立て 4 "_s,
                           u"2026/01/05 21:05:09 腕立て 5 "_s, u"2026/01/05 00:05:00 腕立て 6 "_s};
        QTest::newRow("quoted fields, blank lines, CR only")
            << QByteArray(
                   u"\r日付,時刻,項目,回数,メモ\r\r\"2026/12/20\",\"07:05:09\",\"腕立て, 膝\",\"20\",\"\"\r"_s
                       .toUtf8())
            << u"UTF-8"_s << QStringList{u"2026/12/20 07:05:09 腕立て, 膝 20 "_s};
        QTest::newRow("dates as Japanese spreadsheets write them")
            << crlf({u"日付,項目,回数"_s, u"2004年10月23日,腕立て,1"_s,
                     u"2004年10月23日(土),腕立て,2"_s, u"2004年1月5日（月曜日）,腕立て,3"_s,
                     u"2004.10.23,腕立て,4"_s, u"2004-1-5,腕立て,5"_s})
            << u"UTF-8"_s
            << QStringList{u"2004/10/23 00:00:00 腕立て 1 "_s, u"2004/10/23 00:00:00 腕立て 2 "_s,
                           u"2004/01/05 00:00:00 腕立て 3 "_s, u"2004/10/23 00:00:00 腕立て 4 "_s,
                           u"2004/01/05 00:00:00 腕立て 5 "_s};
        QTest::newRow("the apostrophe of an export for spreadsheets")
            << crlf({u"日付,項目,回数,メモ"_s, u"2004/10/23,'=体重,1,'-2kg"_s,
                     u"2004/10/23,'+腹筋,1,'@朝"_s, u"2004/10/23,'腹筋,1,''=x"_s})
            << u"UTF-8"_s
            << QStringList{u"2004/10/23 00:00:00 =体重 1 -2kg"_s,
                           u"2004/10/23 00:00:00 +腹筋 1 @朝"_s,
                           u"2004/10/23 00:00:00 '腹筋 1 ''=x"_s};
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
        QTest::newRow("no such hour of the afternoon")
            << u"2026/12/20,13:00 PM,腕立て,20,"_s << u"時刻「13:00 PM」が読めません"_s;
        QTest::newRow("no item") << u"2026/12/20,07:00:00,,20,"_s << u"項目がありません"_s;
        QTest::newRow("count no number")
            << u"2026/12/20,07:00:00,腕立て,abc,"_s << u"回数「abc」は数ではありません"_s;
        // Beyond 1000億 either way, which the record writer refuses (found by the fuzzer).
        QTest::newRow("count far below zero") << u"2026/12/20,07:00:00,腕立て,-2222222222222,"_s
                                              << u"回数「-2222222222222」は数ではありません"_s;
        QTest::newRow("count empty")
            << u"2026/12/20,07:00:00,腕立て,,"_s << u"回数「」は数ではありません"_s;
        QTest::newRow("text CP932 cannot hold")
            << u"2026/12/20,07:00:00,腕立て,20,ş"_s << u"U+015F"_s;
        QTest::newRow("a double quote")
            << u"2026/12/20,07:00:00,腕立て,20,\"say \"\"hi\"\"\""_s << u"U+0022"_s;
        QTest::newRow("a line break")
            << u"2026/12/20,07:00:00,腕立て,20,\"一行目\r\n二行目\""_s << u"改行"_s;
        // Quoting as RFC 4180 has it and spreadsheets write it: nothing else is guessed at.
        QTest::newRow("a quote inside an unquoted field")
            << u"2026/12/20,07:00:00,腕\"立\"て,20,"_s
            << u"3 列目（項目）の値の途中に引用符「\"」があります"_s;
        QTest::newRow("a quote at the end of an unquoted field")
            << u"2026/12/20,07:00:00,腕立て,20,a\""_s
            << u"5 列目（メモ）の値の途中に引用符「\"」があります"_s;
        QTest::newRow("text after a closing quote")
            << u"2026/12/20,07:00:00,\"腕立て\"x,20,"_s
            << u"3 列目（項目）の閉じる引用符「\"」のあとに文字があります"_s;
        QTest::newRow("a blank after a closing quote")
            << u"2026/12/20,07:00:00,腕立て,\"20\" ,"_s
            << u"4 列目（回数）の閉じる引用符「\"」のあとに文字があります"_s;
        // The one rule for texts: no control character, named with its column.
        QTest::newRow("NUL in the item") << u"2026/12/20,07:00:00,腕\0立て,20,"_s
                                         << u"3 列目（項目）にU+0000（制御文字）は使えません"_s;
        QTest::newRow("a tab in the note") << u"2026/12/20,07:00:00,腕立て,20,朝\t晩"_s
                                           << u"5 列目（メモ）にU+0009（タブ）は使えません"_s;
        QTest::newRow("escape in the note") << u"2026/12/20,07:00:00,腕立て,20,\x1b[31m"_s
                                            << u"5 列目（メモ）にU+001B（制御文字）は使えません"_s;
        QTest::newRow("delete in the item") << u"2026/12/20,07:00:00,腕立て\x7f,20,"_s
                                            << u"3 列目（項目）にU+007F（制御文字）は使えません"_s;
        QTest::newRow("a tab after the apostrophe of an export")
            << u"2026/12/20,07:00:00,'\t腕立て,20,"_s
            << u"3 列目（項目）にU+0009（タブ）は使えません"_s;
        QTest::newRow("a date without its year")
            << u"10月23日,07:00:00,腕立て,20,"_s << u"日付「10月23日」に年がありません"_s;
        QTest::newRow("a date without its year, with the weekday")
            << u"10月23日(土),07:00:00,腕立て,20,"_s << u"日付「10月23日(土)」に年がありません"_s;
        QTest::newRow("a date without its year, in English")
            << u"Oct 23,07:00:00,腕立て,20,"_s << u"日付「Oct 23」に年がありません"_s;
        QTest::newRow("a weekday that is not the date's")
            << u"2004年10月23日(日),07:00:00,腕立て,20,"_s
            << u"日付「2004年10月23日(日)」の曜日が日付と合いません"_s;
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
        // A date without its year is told how to save it with the year, once.
        QCOMPARE(plan.parsed.advice.contains(u"「セルの内容を表示どおりに保存」"_s),
                 reason.contains(u"年がありません"_s));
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

    // A long file is read in stretches side by side: whatever the rows hold (quoted commas,
    // line breaks inside quotes, blank lines, bad rows, quoting broken early or left open at
    // the end) and wherever the cuts fall, the rows, the bad rows' lines and reasons and the
    // encoding are what one reader gives.
    void stretchesReadWhatOneReaderReads_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QStringList rows;
        for (int i = 0; i < 40; ++i) {
            const QString day = u"2026/12/%1"_s.arg(1 + i % 28, 2, 10, QChar(u'0'));
            rows << day + u",07:00:%1,腕立て,%2,朝"_s.arg(i % 60, 2, 10, QChar(u'0')).arg(i)
                 << day + u",,\"腹筋, 膝\",1,\"晴れ, 風\""_s << QString();
            // Line breaks inside quotes all along; the bad rows late, in the later stretches.
            rows << (i < 30 ? day + u",,懸垂,2,\"一行\r\n目\""_s
                            : day + u",,懸垂,2,\"一行目\r\n二行目\n三行目\""_s);
            if (i >= 30)
                rows << (i % 7 == 0 ? u"10月23日,,懸垂,3,"_s : u"2026/02/30,,懸垂,3,"_s)
                     << day + u",,スクワット,abc,"_s << day + u",,背筋,4,\"\"\"引用\"\"\""_s;
        }
        const QString header = u"日付,時刻,項目,回数,メモ"_s;
        QTest::newRow("UTF-8, CR LF") << crlf(QStringList{header} + rows);
        QTest::newRow("UTF-8 with BOM, LF")
            << QByteArray("\xEF\xBB\xBF" + (QStringList{header} + rows).join(u'\n').toUtf8());
        QTest::newRow("CP932, blank lines before the header")
            << sjis((QStringList{QString(), QString(), header} + rows).join(u"\r\n"_s));
        QStringList early = rows;
        early.insert(3, u"2026/12/01,,腕\"立て,1,"_s);
        QTest::newRow("quoting broken early") << crlf(QStringList{header} + early);
        QTest::newRow("a quote left open at the end")
            << crlf(QStringList{header} + rows + QStringList{u"2026/12/01,,腹筋,1,\"開いたまま"_s});
        // The stretches after the one that fails stop for it: the file is still told
        // as neither encoding, not as a reading cancelled.
        QTest::newRow("neither encoding in the middle")
            << crlf(QStringList{header} + rows.mid(0, rows.size() / 2)) +
                   QByteArray("2026/12/02,,\xFF\xFF,6,\r\n") + crlf(rows.mid(rows.size() / 2));
        // Read as UTF-8 up to its last row, which only CP932 reads.
        QTest::newRow("CP932 known only at the end")
            << sjis((QStringList{u"Date,Time,Item,Count,Note"_s} + rows)
                        .join(u"\r\n"_s)
                        .replace(u"腕立て"_s, u"pushups"_s)
                        .replace(u"腹筋"_s, u"situps"_s)
                        .replace(u"懸垂"_s, u"chinups"_s)
                        .replace(u"スクワット"_s, u"squats"_s)
                        .replace(u"背筋"_s, u"back"_s)
                        .replace(u"朝"_s, u"am"_s)
                        .replace(u"晴れ, 風"_s, u"fine, windy"_s)
                        .replace(u"一行目"_s, u"1"_s)
                        .replace(u"一行"_s, u"1"_s)
                        .replace(u"目"_s, u"m"_s)
                        .replace(u"二行目"_s, u"2"_s)
                        .replace(u"三行目"_s, u"3"_s)
                        .replace(u"膝"_s, u"knees"_s)
                        .replace(u"引用"_s, u"quoted"_s)
                        .replace(u"10月23日"_s, u"Oct 23"_s) +
                    u"\r\n2026/12/02,,腹筋,6,朝\r\n"_s);
    }

    void stretchesReadWhatOneReaderReads()
    {
        QFETCH(QByteArray, csv);
        const CsvImport::Parsed one = CsvImport::parse(csv, 1);
        auto told = [](const CsvImport::Parsed& parsed) {
            QStringList out{parsed.error, parsed.encoding, parsed.advice.left(8),
                            QString::number(parsed.badRowCount)};
            for (const CsvImport::BadRow& row : parsed.badRows)
                out.append(QString::number(row.line) + u' ' + row.reason);
            return out;
        };
        QVERIFY(one.records.size() > 0 || !one.error.isEmpty());
        for (int stretches = 2; stretches <= 9; ++stretches) {
            const CsvImport::Parsed parsed = CsvImport::parse(csv, stretches);
            QCOMPARE(told(parsed), told(one));
            QCOMPARE(parsed.records, one.records);
        }
    }

    // A quote left open runs to the end of the file: the row it opens is told, the rows before
    // it are read, and the rows after a broken one are read again from its line end.
    void quotingBreaksOnlyItsRow()
    {
        writeBytes(path(u"in.csv"_s),
                   crlf({u"日付,時刻,項目,回数,メモ"_s, u"2026/12/19,,腹筋,1,\"a\"b\""_s,
                         u"2026/12/19,,腹筋,2,\"改\r\n行\"\"\""_s, u"2026/12/19,,腹筋,3,"_s,
                         u"2026/12/20,,腹筋,4,\"開いたまま"_s, u"2026/12/21,,腹筋,5,"_s}));
        const CsvImport::Plan plan = CsvImport::plan(*m_store, path(u"in.csv"_s));
        QVERIFY2(plan.parsed.ok(), qPrintable(plan.parsed.error));
        QCOMPARE(plan.parsed.records.size(), 1);
        QCOMPARE(plan.parsed.records[0].count, 3.0f);
        QStringList told;
        for (const CsvImport::BadRow& row : plan.parsed.badRows)
            told.append(QString::number(row.line) + u' ' + row.reason.left(10));
        QCOMPARE(told, (QStringList{u"2 5 列目（メモ）の閉"_s, u"3 5 列目（メモ）に二"_s,
                                    u"6 5 列目（メモ）の引"_s}));
        QVERIFY(plan.parsed.badRows[2].reason.contains(u"閉じられないまま"_s));
    }

    // However many rows are bad, ten are kept and told, and the others counted.
    void badRowsAreBounded()
    {
        QStringList lines{u"日付,項目,回数"_s};
        for (int i = 0; i < 5000; ++i)
            lines.append(i == 2500 ? u"2026/12/20,腹筋,1"_s : u"2026/12/20,腹筋,abc"_s);
        writeBytes(path(u"in.csv"_s), crlf(lines));
        const CsvImport::Plan plan = CsvImport::plan(*m_store, path(u"in.csv"_s));
        QCOMPARE(plan.parsed.badRowCount, 4999);
        QCOMPARE(plan.parsed.badRows.size(), CsvImport::ShownBadRows);
        QCOMPARE(plan.parsed.records.size(), 1);
        const QStringList told = CsvImport::describeBadRows(plan.parsed).split(u'\n');
        QCOMPARE(told.size(), CsvImport::ShownBadRows + 1);
        QCOMPARE(told.first(), u"2 行目: 回数「abc」は数ではありません"_s);
        QCOMPARE(told.last(), u"ほか 4989 行"_s);
    }

    // The reading stops when its progress says so, and the plan writes nothing: a file read
    // piece by piece, and one long enough to be read in stretches side by side.
    void cancelledReadingWritesNothing_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("in pieces") << 40000;
        QTest::newRow("in stretches") << 160000;
    }

    void cancelledReadingWritesNothing()
    {
        QFETCH(int, rows);
        QStringList lines{u"日付,項目,回数"_s};
        for (int i = 0; i < rows; ++i)
            lines.append(u"2026/12/20,腹筋,%1"_s.arg(i));
        writeBytes(path(u"in.csv"_s), crlf(lines));
        int told = 0;
        const CsvImport::Plan plan = CsvImport::plan(
            CsvImport::request(*m_store, path(u"in.csv"_s)), [&](qint64 done, qint64 total) {
                ++told;
                return done < total / 2;
            });
        QVERIFY(plan.parsed.cancelled);
        QVERIFY(told > 1);
        QVERIFY(!CsvImport::import(*m_store, plan, true, true).status.ok());
        QVERIFY(!QFile::exists(path(DiaryFiles::Data)));
    }

    void notRecordsAtAll_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << u"「日付」の列がありません"_s;
        QTest::newRow("no header") << crlf({u"2026/12/20,07:00:00,腕立て,20,"_s})
                                   << u"最初の行（1 行目）が見出し行ではありません"_s;
        QTest::newRow("no count column")
            << crlf({u"日付,項目"_s, u"2026/12/20,腕立て"_s}) << u"「回数」の列がありません"_s;
        QTest::newRow("neither encoding")
            << QByteArray("\x82\xA0\xFF\xFF,\n") << u"UTF-8 でも CP932"_s;
        QTest::newRow("a column named twice")
            << crlf({u"日付,日付,項目,回数"_s, u"2026/12/20,2026/12/21,腕立て,20"_s})
            << u"日付の列が二つあります: 「日付」（1 列目）と「日付」（2 列目）"_s;
        QTest::newRow("a column named twice in two languages")
            << crlf({u"日付,項目,回数,date"_s}) << u"「日付」（1 列目）と「date」（4 列目）"_s;
        QTest::newRow("a column not known")
            << crlf({u"日付,項目,回数,天気"_s, u"2026/12/20,腕立て,20,晴れ"_s})
            << u"「天気」（4 列目）は知らない列の名前です"_s;
        QTest::newRow("the header's quoting broken")
            << crlf({u"日付,\"項目\"x,回数"_s}) << u"見出し行の 2 列目の閉じる引用符"_s;
    }
    void notRecordsAtAll()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, reason);
        writeBytes(path(u"in.csv"_s), csv);
        const CsvImport::Plan plan = CsvImport::plan(*m_store, path(u"in.csv"_s));
        QVERIFY(!plan.parsed.ok());
        QVERIFY(plan.parsed.error.startsWith(u"「in.csv」は読み込めません"_s));
        QVERIFY2(plan.parsed.error.contains(reason), qPrintable(plan.parsed.error));
        QVERIFY(!CsvImport::import(*m_store, plan, true, true).status.ok());
        QVERIFY(!QFile::exists(path(DiaryFiles::Data)));
    }

    // A file beyond the cap is refused before it is read.
    void tooLargeIsRefused()
    {
        {
            QFile file(path(u"in.csv"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(CsvImport::MaxBytes + 1));
        }
        bool read = false;
        const CsvImport::Plan plan =
            CsvImport::plan(CsvImport::request(*m_store, path(u"in.csv"_s)), [&](qint64, qint64) {
                read = true;
                return true;
            });
        QVERIFY(!read);
        QVERIFY2(plan.parsed.error.contains(u"32 MB を超える"_s), qPrintable(plan.parsed.error));
    }

    // An export for spreadsheets reads back as the diary it was made from, byte for byte.
    void theExportForSpreadsheetsReadsBackByteForByte()
    {
        QTemporaryDir source;
        DiaryStore from(source.path());
        for (const DiaryRecord& r :
             {record(u"2004/10/27"_s, u"07:05:09"_s, u"=体重"_s, 60, u"-2kg, 目標まで"_s),
              record(u"2004/10/27"_s, u"08:00:00"_s, u"+腹筋"_s, 1, u"@ジム"_s),
              record(u"2004/10/28"_s, u"21:10:00"_s, u"腕立て"_s, 1, u"'=そのまま"_s)})
            QVERIFY(from.records().append(r).ok());
        const CsvExport::Result exported =
            CsvExport::exportRecords(from, path(u"out.csv"_s), CsvExport::Cells::ForSpreadsheet);
        QVERIFY(exported.status.ok());
        QCOMPARE(exported.guarded, 4);
        QVERIFY(exported.message.contains(u"4 個の先頭に「'」"_s));
        QCOMPARE(readBytes(path(u"out.csv"_s)),
                 QByteArray(CsvExport::ByteOrderMark +
                            u"日付,時刻,項目,回数,メモ\r\n"
                            "2004/10/27,07:05:09,'=体重,60,\"'-2kg, 目標まで\"\r\n"
                            "2004/10/27,08:00:00,'+腹筋,1,'@ジム\r\n"
                            "2004/10/28,21:10:00,腕立て,1,'=そのまま\r\n"_s.toUtf8()));
        // The last note's own apostrophe is taken off on the way back: the one text that
        // does not come back as it was.
        const CsvImport::Plan plan = CsvImport::plan(*m_store, path(u"out.csv"_s));
        QCOMPARE(plan.parsed.badRowCount, 0);
        QVERIFY(CsvImport::import(*m_store, plan, true, false).status.ok());
        QByteArray expected = readBytes(QDir(source.path()).filePath(DiaryFiles::Data));
        expected.replace("\"'=", "\"=");
        QCOMPARE(readBytes(path(DiaryFiles::Data)), expected);
        // By default the texts go out as the diary holds them.
        QVERIFY(CsvExport::exportRecords(from, path(u"plain.csv"_s)).status.ok());
        QVERIFY(readBytes(path(u"plain.csv"_s)).contains(u",=体重,"_s.toUtf8()));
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
        QCOMPARE(plan.newRecords, 3);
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
        QCOMPARE(again.newRecords, 0);
        QCOMPARE(again.duplicates, 4);
    }
};

QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
