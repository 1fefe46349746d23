// The streaks of the command line: the table it prints (one line a row whatever the items hold),
// the diary it reads, wrong use.
#include "cli/StreaksCommand.h"
#include "store/Cp932.h"
#include "store/DiaryFiles.h"
#include "store/GoalFile.h"
#include "store/RestFile.h"
#include "support/CommandRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

} // namespace

class TestStreaksCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    int run(const QStringList& arguments, QString& out, QString& err) const
    {
        QTextStream o(&out);
        QTextStream e(&err);
        const int code = StreaksCommand(QDate(2008, 3, 5)).run(arguments, {m_dir.path(), o, e});
        o.flush();
        e.flush();
        return code;
    }

private slots:
    void printsTheTable()
    {
        const QDir dir(m_dir.path());
        put(dir.filePath(DiaryFiles::Menu), u"腕立て\r\n腹筋\r\n"_s);
        put(dir.filePath(DiaryFiles::Data),
            u"\"2008/03/03\",\"07:00:00\",\"腕立て\",10,\"\",\"\"\r\n"
            u"\"2008/03/04\",\"07:00:00\",\"腕立て\",10,\"\",\"\"\r\n"
            u"\"2008/03/05\",\"07:00:00\",\"腕立て\",2.5,\"\",\"\"\r\n"
            u"\"2008/03/05\",\"08:00:00\",\"腕立て\",2.5,\"\",\"\"\r\n"
            u"\"2008/02/20\",\"07:00:00\",\"腹筋\",5,\"\",\"\"\r\n"
            u"こわれた行\r\n"_s);
        put(dir.filePath(GoalFile::FileName),
            u"\"腕立て\",5,100\r\n\"腹筋\",,50\r\n\"だめ\",9\r\n"_s);
        QString out;
        QString err;
        QCOMPARE(run({u"--streaks"_s}, out, err), 0);
        // The weekly goal's weeks follow: none has ended since 腕立て's first record.
        QCOMPARE(out, u"腕立て\t3\t3\t2008/03/03\t2008/03/05\t3\t5\t4\t100\t0\t0\t\t\t\t0\n"
                      u"腹筋\t0\t1\t2008/02/20\t2008/02/20\t0\t\t0\t50\t\t\t\t\t\t\n"
                      u"全体\t3\t3\t2008/03/03\t2008/03/05\t3\t\t4\t\t\t\t\t\t\t\n"_s);
        QVERIFY(err.contains(u"読めない 1 行"_s));
        QVERIFY(err.contains(u"3行目"_s));

        // The folder given takes the place of the default one; an empty diary has its line.
        QTemporaryDir other;
        out.clear();
        QCOMPARE(run({u"--streaks"_s, other.path()}, out, err), 0);
        QCOMPARE(out, u"全体\t0\t0\t\t\t0\t\t0\t\t\t\t\t\t\t\n"_s);
    }

    // The weekly goal's weeks as the last columns: week of 03/02 met, of 03/09 missed (two
    // days of three: the rest days 03/14 and 03/15 leave five), of 03/16 this week's. The rest
    // days' bad lines are told.
    void weeklyGoalColumns()
    {
        QTemporaryDir other;
        const QDir dir(other.path());
        put(dir.filePath(DiaryFiles::Menu), u"腕立て\r\n"_s);
        QString data;
        for (const QString& day :
             {u"03/03"_s, u"03/04"_s, u"03/05"_s, u"03/10"_s, u"03/11"_s, u"03/17"_s})
            data += u"\"2008/%1\",\"07:00:00\",\"腕立て\",10,\"\",\"\"\r\n"_s.arg(day);
        put(dir.filePath(DiaryFiles::Data), data);
        put(dir.filePath(GoalFile::FileName), u"\"腕立て\",3,\r\n"_s);
        put(dir.filePath(RestFile::FileName), u"\"2008/03/14\",\"2008/03/15\",\"\"\r\nだめ\r\n"_s);
        QString out;
        QString err;
        QTextStream o(&out);
        QTextStream e(&err);
        QCOMPARE(StreaksCommand(QDate(2008, 3, 19))
                     .run({u"--streaks"_s, other.path()}, {m_dir.path(), o, e}),
                 0);
        o.flush();
        e.flush();
        QCOMPARE(out.section(u'\n', 0, 0),
                 u"腕立て\t0\t3\t2008/03/03\t2008/03/05\t1\t3\t0\t\t1\t1\t1/2\t1/2\t1/2\t1"_s);
        QVERIFY2(err.contains(u"「休み.txt」2行目は休みの日として読めません: だめ"_s),
                 qPrintable(err));

        QVERIFY(QFile::remove(dir.filePath(RestFile::FileName)));
        QVERIFY(dir.mkdir(RestFile::FileName));
        QCOMPARE(run({u"--streaks"_s, other.path()}, out, err), 1);
        QVERIFY(err.contains(RestFile::FileName));
    }

    void wrongUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("two folders") << QStringList{u"--streaks"_s, u"a"_s, u"b"_s};
        QTest::newRow("empty folder name") << QStringList{u"--streaks"_s, QString()};
    }

    void wrongUse()
    {
        QFETCH(QStringList, arguments);
        QString out;
        QString err;
        QCOMPARE(run(arguments, out, err), 2);
        QVERIFY(err.contains(u"polarino --streaks"_s));
        QVERIFY(out.isEmpty());
    }

    // An item another program wrote with a tab or a CR in it keeps its row one line of nine
    // columns: those characters show by their pictures, and the user is told.
    void itemNamesKeepTheTableWhole()
    {
        QTemporaryDir other;
        const QDir dir(other.path());
        put(dir.filePath(DiaryFiles::Menu), u"\"腕\t立て\"\r\n\"腹\r筋\"\r\n"_s);
        put(dir.filePath(DiaryFiles::Data),
            u"\"2008/03/05\",\"07:00:00\",\"腕\t立て\",1,\"\",\"\"\r\n"
            u"\"2008/03/05\",\"07:00:00\",\"腹\r筋\",1,\"\",\"\"\r\n"_s);
        QString out;
        QString err;
        QCOMPARE(run({u"--streaks"_s, other.path()}, out, err), 0);
        QCOMPARE(out, u"腕\u2409立て\t1\t1\t2008/03/05\t2008/03/05\t1\t\t1\t\t\t\t\t\t\t\n"
                      u"腹\u240D筋\t1\t1\t2008/03/05\t2008/03/05\t1\t\t1\t\t\t\t\t\t\t\n"
                      u"全体\t1\t1\t2008/03/05\t2008/03/05\t1\t\t2\t\t\t\t\t\t\t\n"_s);
        QVERIFY2(err.contains(u"項目「腕\u2409立て」の U+0009（タブ）は、表では記号 \u2409 で"_s),
                 qPrintable(err));
    }

    void unreadableFile()
    {
        QTemporaryDir other;
        QVERIFY(QDir(other.path()).mkdir(GoalFile::FileName));
        QString out;
        QString err;
        QCOMPARE(run({u"--streaks"_s, other.path()}, out, err), 1);
        QVERIFY(err.contains(GoalFile::FileName));
    }
};

QTEST_GUILESS_MAIN(TestStreaksCommand)
#include "tst_streakscommand.moc"
