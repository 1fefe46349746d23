// The rest days of the command line: --rest marks a day or a span, --rest-clear takes it back,
// --rest-weekly sets the weekly days, of the whole diary or of an item; their refusals, the
// refusal while a window has the diary, and the streaks that pass over them.
#include "cli/RestCommands.h"
#include "cli/StreaksCommand.h"
#include "store/DiaryFiles.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"
#include "store/RestFile.h"
#include "support/CommandRun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace Qt::StringLiterals;

// Runs the three rest-day commands as plain objects, with no process started, on a small diary in
// a temporary folder, and compares the exit code, the two output texts and the rest file left
// behind. QtTest calls init and cleanup around each test function and each data row, so a case
// begins with two menu items, two records and no rest file. The run helper chooses the command by
// the first word and gives it the temporary folder as its context. Within a test the steps share
// that folder, so later expectations rest on what earlier commands wrote.
class TestRestCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString diary(const QString& name) const { return m_dir->filePath(name); }
    QString restText() const { return readText(diary(RestFile::FileName)); }

    // The first word picks the command, so the list must not be empty; a word other than --rest
    // and --rest-clear ends up with the weekly command. The whole list is passed on, first word
    // included.
    Run run(const QStringList& arguments) const
    {
        // All three live until run returns, which keeps the chosen pointer valid while the lambda
        // uses it.
        const RestCommand rest;
        const RestClearCommand clear;
        const RestWeeklyCommand weekly;
        const TerminalCommand* command = &weekly;
        if (arguments[0] == u"--rest"_s)
            command = &rest;
        else if (arguments[0] == u"--rest-clear"_s)
            command = &clear;
        return runCommand([&](QTextStream& out, QTextStream& err) {
            return command->run(arguments, {m_dir->path(), out, err});
        });
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        put(diary(DiaryFiles::Menu), u"腕立て\r\n腹筋\r\n"_s);
        // The records leave 2008/03/04 free between two days done; the streak test needs exactly
        // this gap.
        put(diary(DiaryFiles::Data), u"\"2008/03/03\",\"07:00:00\",\"腕立て\",10,\"\",\"\"\r\n"
                                     u"\"2008/03/05\",\"07:00:00\",\"腕立て\",10,\"\",\"\"\r\n"_s);
    }
    void cleanup() { m_dir.reset(); }

    // One rest file is built up and then cut down, so the order of the commands matters to both
    // file comparisons.
    void marksTakesBackAndSetsWeekly()
    {
        Run r = run({u"--rest"_s, u"2008/08/10..2008/08/16"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"休みの日にしました: 2008/08/10〜2008/08/16（日記全体）\n"_s);
        // A date without leading zeros is taken and shown filled up, 2008/3/4 as 2008/03/04. The
        // folder at the end is the same temporary one, so the line still lands in the same file.
        r = run({u"--rest"_s, u"2008/3/4"_s, u"--item"_s, u"腕立て"_s, m_dir->path()});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"休みの日にしました: 2008/03/04（腕立て）\n"_s);
        // 2008/08/12 lies inside the span marked first, so nothing is added: the command succeeds
        // with another message, and the file below has no line for it.
        r = run({u"--rest"_s, u"2008/08/12"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"もう休みの日です: 2008/08/12（日記全体）\n"_s);
        r = run({u"--rest-weekly"_s, u"土曜、日曜"_s, u"--item"_s, u"腹筋"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"毎週の休みを 日土 にしました（腹筋）\n"_s);
        // Lines stand in the order they were entered, not by date. A single day is a span with the
        // same date twice, and an empty third field means the whole diary.
        QCOMPARE(restText(), u"\"2008/08/10\",\"2008/08/16\",\"\"\r\n"
                             u"\"2008/03/04\",\"2008/03/04\",\"腕立て\"\r\n"
                             u"\"毎週\",\"日土\",\"腹筋\"\r\n"_s);

        // Taking one day out of a span splits it: 08/10..08/16 without 08/12 becomes 08/10..08/11
        // and 08/13..08/16, both in the old line's place.
        r = run({u"--rest-clear"_s, u"2008/08/12"_s});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"休みの日を取り消しました: 2008/08/12（日記全体）\n"_s);
        // Setting no days removes the item's weekly line instead of leaving one with an empty
        // list.
        r = run({u"--rest-weekly"_s, u"なし"_s, u"--item"_s, u"腹筋"_s});
        QCOMPARE(r.out, u"毎週の休みを なし にしました（腹筋）\n"_s);
        QCOMPARE(restText(), u"\"2008/08/10\",\"2008/08/11\",\"\"\r\n"
                             u"\"2008/08/13\",\"2008/08/16\",\"\"\r\n"
                             u"\"2008/03/04\",\"2008/03/04\",\"腕立て\"\r\n"_s);
    }

    // What --rest-clear cannot take back, it says stays: the weekly days, the whole diary's.
    void clearTellsWhatStays()
    {
        // 2008/03/05 is a Wednesday, so both days of the span cleared below are rest days for the
        // item, yet neither comes from a dated line of its own.
        QCOMPARE(run({u"--rest"_s, u"2008/03/04"_s}).code, 0);
        QCOMPARE(run({u"--rest-weekly"_s, u"水"_s, u"--item"_s, u"腕立て"_s}).code, 0);
        const Run r =
            run({u"--rest-clear"_s, u"2008/03/04..2008/03/05"_s, u"--item"_s, u"腕立て"_s});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith(u"取り消す休みの日はありません: 2008/03/04〜2008/03/05（腕立て）"
                                  u"\n"_s),
                 qPrintable(r.out));
        QVERIFY2(r.out.contains(u"毎週の休みの曜日はそのままです"_s), qPrintable(r.out));
        QVERIFY2(r.out.contains(u"日記全体の休みの日はそのままです"_s), qPrintable(r.out));
    }

    // The run across a rest day, as --streaks prints it (2008/03/04 between two days done).
    void theStreaksPassOverARestDay()
    {
        // The command gets 2008/03/05 as today, so the result does not hang on the clock. Each
        // call reads the folder anew and thus sees a rest file written in between.
        const auto streaks = [&] {
            return runCommand([&](QTextStream& out, QTextStream& err) {
                return StreaksCommand(QDate(2008, 3, 5))
                    .run({u"--streaks"_s}, {m_dir->path(), out, err});
            });
        };
        // Without the rest day there are two runs of one day each; of equal runs the later one's
        // dates are shown.
        QVERIFY(streaks().out.startsWith(u"腕立て\t1\t1\t2008/03/05\t2008/03/05\t"_s));
        QCOMPARE(run({u"--rest"_s, u"2008/03/04"_s, u"--item"_s, u"腕立て"_s}).code, 0);
        // The run now reaches from 03/03 to 03/05 but counts 2, not 3: a rest day joins its
        // neighbours without counting as done.
        QVERIFY(streaks().out.startsWith(u"腕立て\t2\t2\t2008/03/03\t2008/03/05\t"_s));
    }

    // Code 2 stands for a line of the wrong form, answered with the usage or the empty option;
    // code 1 for a well-formed line whose values or folder cannot be used.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("told");
        QTest::newRow("no date") << QStringList{u"--rest"_s} << 2 << u"polarino --rest 日付"_s;
        QTest::newRow("two folders")
            << QStringList{u"--rest-clear"_s, u"2008/03/04"_s, u"a"_s, u"b"_s} << 2
            << u"polarino --rest-clear 日付"_s;
        // In the rest file an empty item means the whole diary, so an empty --item must be refused
        // rather than mark every item's day.
        QTest::newRow("an empty item")
            << QStringList{u"--rest"_s, u"2008/03/04"_s, u"--item"_s, QString()} << 2
            << u"--item の項目が空です。"_s;
        // 2008 is a leap year, but its February still ends on the 29th.
        QTest::newRow("a date that is none")
            << QStringList{u"--rest"_s, u"2008/02/30"_s} << 1 << u"「2008/02/30」は日付"_s;
        QTest::newRow("a span backwards") << QStringList{u"--rest"_s, u"2008/03/05..2008/03/04"_s}
                                          << 1 << u"終わりの日が始めの日より前です"_s;
        QTest::newRow("an item not on the menu")
            << QStringList{u"--rest"_s, u"2008/03/04"_s, u"--item"_s, u"懸垂"_s} << 1
            << u"「懸垂」はメニューにありません。"_s;
        QTest::newRow("weekdays that are none") << QStringList{u"--rest-weekly"_s, u"土,土"_s} << 1
                                                << u"「土,土」は曜日ではありません"_s;
        QTest::newRow("a folder without a diary")
            << QStringList{u"--rest"_s, u"2008/03/04"_s, u"/nonexistent"_s} << 1
            << u"に日記（データ.txt と メニュー.txt）がありません。"_s;
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, told);
        const Run r = run(arguments);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(told), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        // init writes no rest file, so one found here would mean that a refused command had
        // written all the same.
        QVERIFY(!QFile::exists(diary(RestFile::FileName)));
    }

    void refusedWhileAWindowHasTheDiary()
    {
        // The lock refers to the store, so the store is declared first and destroyed last. Both
        // live to the end of the test and cover all three commands.
        DiaryStore windowStore(m_dir->path());
        DiaryLock window(windowStore);
        QCOMPARE(window.tryLock(), DiaryLock::Result::Acquired);
        // The clear has nothing to take back, which elsewhere ends with code 0; the 1 expected
        // here shows that the lock decides first.
        for (const QStringList& arguments : {QStringList{u"--rest"_s, u"2008/03/04"_s},
                                             QStringList{u"--rest-clear"_s, u"2008/03/04"_s},
                                             QStringList{u"--rest-weekly"_s, u"日"_s}}) {
            const Run r = run(arguments);
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(u"ポラリノで開かれています"_s), qPrintable(r.err));
        }
        QVERIFY(!QFile::exists(diary(RestFile::FileName)));
    }

    // A refusal needs a mark of its own, since the empty text is already the proper result for なし.
    void weekdaysAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("days"); // RestFile::weekdaysText, "-": refused
        QTest::newRow("commas") << u"土,日"_s << u"日土"_s;
        QTest::newRow("letters together") << u"月水金"_s << u"月水金"_s;
        QTest::newRow("曜 and 曜日, 、 and blanks") << u"土曜日、 日曜"_s << u"日土"_s;
        QTest::newRow("full-width comma") << u"土，日"_s << u"日土"_s;
        QTest::newRow("none") << u"なし"_s << QString();
        QTest::newRow("a day twice") << u"土,土曜"_s << u"-"_s;
        QTest::newRow("not a day") << u"sat"_s << u"-"_s;
        // A separator alone names no day and is refused; only the word なし asks for an empty set.
        QTest::newRow("nothing") << u","_s << u"-"_s;
    }
    void weekdaysAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, days);
        WeekdaySet set;
        const bool read = RestWeeklyCommand::parseDays(typed, set);
        QCOMPARE(read, days != u"-"_s);
        // The set is compared only after a successful read; what a refusal leaves in it is not
        // laid down.
        if (read)
            QCOMPARE(RestFile::weekdaysText(set), days);
    }
};

QTEST_GUILESS_MAIN(TestRestCommands)
#include "tst_restcommands.moc"
