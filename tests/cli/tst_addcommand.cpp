// One record from the command line: saved in date order as the window's save puts it, the day's
// first save backed up, a new item added to the menu only when asked, every refusal before
// anything is written, and no refusal while a window has the diary.
#include "cli/AddCommand.h"
#include "document/Clock.h"
#include "store/Backups.h"
#include "store/DiaryFiles.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"
#include "support/CommandRun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// One record as the data file holds it: date, time, item and note in double quotes, the count
// bare, an empty last field and CR LF. line(2008/03/01, 07:00:00, 腕立て, 10) ends in 10,"","".
// Nothing is escaped, so a value must not contain a double quote.
QString line(const QString& date, const QString& time, const QString& item, const QString& count,
             const QString& note = QString())
{
    return u"\"%1\",\"%2\",\"%3\",%4,\"%5\",\"\"\r\n"_s.arg(date, time, item, count, note);
}

// The days 2 and 4 are left free between these records, so a record for 2008/03/04 has to go
// between Third and Fifth, not to the end of the file.
const QString First = line(u"2008/03/01"_s, u"07:00:00"_s, u"腕立て"_s, u"10"_s);
const QString Third = line(u"2008/03/03"_s, u"07:00:00"_s, u"腹筋"_s, u"20"_s);
const QString Fifth = line(u"2008/03/05"_s, u"07:00:00"_s, u"腕立て"_s, u"30"_s);

} // namespace

class TestAddCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Stands still at what init() sets, so a record added without --date or --time has a time
    // stamp the tests can write down.
    ScriptedClock m_clock;
    QString diary(const QString& name) const { return m_dir->filePath(name); }

    // Runs the command in this process. The arguments begin with --add itself; the test's folder
    // goes in as the one to use when the line names no folder.
    Run run(const QStringList& arguments) const
    {
        return runCommand([&](QTextStream& out, QTextStream& err) {
            return AddCommand(m_clock).run(arguments, {m_dir->path(), out, err});
        });
    }

private slots:
    // Runs before each test function and before each row of refusals(), so no row sees what
    // another one wrote. Today is the day of the Fifth record.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_clock.setToday(QDate(2008, 3, 5));
        m_clock.setNow(QTime(12, 34, 56));
        put(diary(DiaryFiles::Menu), u"腕立て\r\n腹筋\r\n"_s);
        put(diary(DiaryFiles::Data), First + Third + Fifth);
    }
    // Destroying the QTemporaryDir removes the folder with all that the test wrote in it.
    void cleanup() { m_dir.reset(); }

    void savesInDateOrder()
    {
        // Month, day and hour come without leading zeros and are stored padded: 2008/3/4 becomes
        // 2008/03/04 and 6:30:00 becomes 06:30:00.
        Run r = run({u"--add"_s, u"腹筋"_s, u"15"_s, u"--date"_s, u"2008/3/4"_s, u"--time"_s,
                     u"6:30:00"_s, u"--note"_s, u"朝"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"保存しました: 2008/03/04 06:30:00 腹筋 15「朝」\n"_s);
        // Today and now by the clock: after the day's records, as the window's save.
        r = run({u"--add"_s, u"腕立て"_s, u"2.5"_s, m_dir->path()});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"保存しました: 2008/03/05 12:34:56 腕立て 2.5\n"_s);
        // A day already there: after its records, before the next day's.
        QCOMPARE(run({u"--add"_s, u"腕立て"_s, u"１２"_s, u"--date"_s, u"2008/03/01"_s, u"--time"_s,
                      u"23:00:00"_s})
                     .code,
                 0);
        // The whole file is compared, so the older records must have kept their text too. The
        // count typed in full-width digits, １２, is stored as 12.
        QCOMPARE(readText(diary(DiaryFiles::Data)),
                 First + line(u"2008/03/01"_s, u"23:00:00"_s, u"腕立て"_s, u"12"_s) + Third +
                     line(u"2008/03/04"_s, u"06:30:00"_s, u"腹筋"_s, u"15"_s, u"朝"_s) + Fifth +
                     line(u"2008/03/05"_s, u"12:34:56"_s, u"腕立て"_s, u"2.5"_s));
    }

    void theDaysFirstSaveIsBackedUp()
    {
        // The clock stays on one day, so the second of these saves must not make a copy of its
        // own.
        QCOMPARE(run({u"--add"_s, u"腕立て"_s, u"5"_s}).code, 0);
        QCOMPARE(run({u"--add"_s, u"腕立て"_s, u"6"_s}).code, 0);
        DiaryStore store(m_dir->path());
        QStringList copies;
        for (const BackupEntry& e : store.backups().list())
            if (e.fileName == DiaryFiles::Data)
                copies.append(e.name);
        // One copy for two saves, and it holds the three records from before the first: neither
        // the 5 nor the 6 is in it.
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readText(QDir(store.backups().folderPath()).filePath(copies.first())),
                 First + Third + Fifth);
    }

    void aNewItemOnlyWhenAsked()
    {
        // The refusal names both the item and the option that would allow it, and leaves the menu
        // as it was.
        const Run refused = run({u"--add"_s, u"懸垂"_s, u"5"_s});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains(u"「懸垂」はメニューにありません。"_s),
                 qPrintable(refused.err));
        QVERIFY(refused.err.contains(u"--new-item"_s));
        QCOMPARE(readText(diary(DiaryFiles::Menu)), u"腕立て\r\n腹筋\r\n"_s);

        const Run added = run({u"--add"_s, u"懸垂"_s, u"5"_s, u"--new-item"_s});
        QCOMPARE(added.code, 0);
        QCOMPARE(added.out, u"メニューに「懸垂」を加えました。\n"
                            u"保存しました: 2008/03/05 12:34:56 懸垂 5\n"_s);
        // The new item goes to the end of the menu; the order of the others stays.
        QCOMPARE(readText(diary(DiaryFiles::Menu)), u"腕立て\r\n腹筋\r\n懸垂\r\n"_s);
        QVERIFY(readText(diary(DiaryFiles::Data))
                    .endsWith(line(u"2008/03/05"_s, u"12:34:56"_s, u"懸垂"_s, u"5"_s)));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after --add
        // 2 is for a line that is not formed as the command wants it (no count, an empty item, an
        // unknown option), 1 for a well-formed line whose value or folder is refused.
        QTest::addColumn<int>("code");
        // A part of the error text, looked for anywhere in it.
        QTest::addColumn<QString>("told");
        QTest::newRow("a count that is no number")
            << QStringList{u"腕立て"_s, u"abc"_s} << 1 << u"回数「abc」は数ではありません。"_s;
        QTest::newRow("a count of 0")
            << QStringList{u"腕立て"_s, u"0"_s} << 1 << u"回数「0」は 0 以下です。"_s;
        // -5 has to reach the count check and not be taken for an unknown option, which would give
        // code 2.
        QTest::newRow("a negative count")
            << QStringList{u"腕立て"_s, u"-5"_s} << 1 << u"回数「-5」は 0 以下です。"_s;
        // The -1 is the value of --note and the -1.5 the count. Were -1 taken for the count, the
        // message would name the wrong number.
        QTest::newRow("a negative count after the options")
            << QStringList{u"腕立て"_s, u"--note"_s, u"-1"_s, u"-1.5"_s} << 1
            << u"回数「-1.5」は 0 以下です。"_s;
        // 1e12 is a number above 0, so the two count checks let it pass; the message is the one
        // for a file that cannot be saved.
        QTest::newRow("a count beyond any")
            << QStringList{u"腕立て"_s, u"1e12"_s} << 1 << u"「データ.txt」に保存できません。"_s;
        // Right in form but not in the calendar: February 2008 has 29 days.
        QTest::newRow("a date that is none")
            << QStringList{u"腕立て"_s, u"5"_s, u"--date"_s, u"2008/02/30"_s} << 1
            << u"日付「2008/02/30」は yyyy/mm/dd の日付ではありません。"_s;
        QTest::newRow("a date without slashes")
            << QStringList{u"腕立て"_s, u"5"_s, u"--date"_s, u"20080304"_s} << 1
            << u"日付「20080304」"_s;
        QTest::newRow("an hour past the day")
            << QStringList{u"腕立て"_s, u"5"_s, u"--time"_s, u"24:00:00"_s} << 1
            << u"時刻「24:00:00」は HH:MM:SS の時刻ではありません。"_s;
        QTest::newRow("a time without seconds")
            << QStringList{u"腕立て"_s, u"5"_s, u"--time"_s, u"07:00"_s} << 1 << u"時刻「07:00」"_s;
        // The record puts the note between double quotes, so one inside it would end the field
        // early.
        QTest::newRow("a note with a double quote")
            << QStringList{u"腕立て"_s, u"5"_s, u"--note"_s, u"a\"b"_s} << 1 << u"一言日記に"_s;
        // With --new-item, being absent from the menu is no reason to refuse, so the double quote
        // must be the reason told.
        QTest::newRow("a new item that cannot be stored")
            << QStringList{u"a\"b"_s, u"5"_s, u"--new-item"_s} << 1 << u"項目に"_s;
        QTest::newRow("no count") << QStringList{u"腕立て"_s} << 2 << u"polarino --add 項目 回数"_s;
        QTest::newRow("an empty item")
            << QStringList{QString(), u"5"_s} << 2 << u"polarino --add 項目 回数"_s;
        QTest::newRow("an unknown option") << QStringList{u"腕立て"_s, u"5"_s, u"--hour"_s, u"7"_s}
                                           << 2 << u"オプション「--hour」はありません。"_s;
        QTest::newRow("a folder without a diary")
            << QStringList{u"腕立て"_s, u"5"_s, u"/nonexistent"_s} << 1
            << u"に日記（データ.txt と メニュー.txt）がありません。"_s;
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, told);
        const Run r = run(QStringList{u"--add"_s} + arguments);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(told), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        QCOMPARE(readText(diary(DiaryFiles::Data)), First + Third + Fifth);
        QCOMPARE(readText(diary(DiaryFiles::Menu)), u"腕立て\r\n腹筋\r\n"_s);
        // The day's first save makes a backup, so a missing backup folder shows that no save was
        // begun.
        QVERIFY(!QDir(diary(u"バックアップ"_s)).exists());
    }

    // A diary another program holds (a window that takes no records, a command) is not written
    // beside it: refused at once, saying who holds it, and nothing written.
    void refusedWhileTheDiaryIsHeldAndNoWindowTakesIt()
    {
        DiaryStore windowStore(m_dir->path());
        // The test itself plays the other program. It takes the lock but runs nothing that could
        // accept a record, so the command can neither write nor hand the record over.
        DiaryLock window(windowStore);
        QCOMPARE(window.tryLock(), DiaryLock::Result::Acquired);
        const QString before = readText(diary(DiaryFiles::Data));
        const Run r = run({u"--add"_s, u"腹筋"_s, u"8"_s});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"ウィンドウで開かれています"_s), qPrintable(r.err));
        QVERIFY(r.err.contains(u"何も保存していません。"_s));
        QCOMPARE(readText(diary(DiaryFiles::Data)), before);
    }
};

QTEST_GUILESS_MAIN(TestAddCommand)
#include "tst_addcommand.moc"
