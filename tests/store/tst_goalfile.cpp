#include "StoreTestUtil.h"

#include "store/Backups.h"
#include "store/DiaryStore.h"
#include "store/GoalFile.h"
#include "store/ReminderFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "item:days:total" per goal, joined by blanks; "#N" for a bad line N.
QString listText(const GoalList& list)
{
    QStringList parts;
    for (const GoalLine& g : list.goals)
        parts.append(g.item + u':' + GoalFile::weekDaysText(g.goal) + u':' +
                     GoalFile::dayTotalText(g.goal));
    for (const GoalBadLine& b : list.badLines)
        parts.append(u"#"_s + QString::number(b.lineNumber));
    return parts.join(u' ');
}

Goal goal(int days, std::optional<float> total = std::nullopt)
{
    Goal g;
    g.weekDays = days;
    g.dayTotal = total;
    return g;
}

} // namespace

class TestGoalFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DiaryStore> m_store;
    QString goalPath() const { return m_dir->filePath(GoalFile::FileName); }
    GoalFile file() const { return GoalFile(*m_store); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_store = std::make_unique<DiaryStore>(m_dir->path());
    }
    void cleanup()
    {
        m_store.reset();
        m_dir.reset();
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("list");
        QTest::newRow("both goals, one, the other")
            << sjis(u"\"腕立て\",5,100\r\n\"腹筋\",,50\r\n\"縄跳び\",3,\r\n"_s)
            << u"腕立て:5:100 腹筋::50 縄跳び:3:"_s;
        QTest::newRow("plain item, blanks, a fraction, no line end")
            << sjis(u"  背筋 , 7 , 2.5"_s) << u"背筋 :7:2.5"_s;
        QTest::newRow("blank lines skipped")
            << sjis(u"\r\n\"腕立て\",1\r\n   \r\n"_s) << u"腕立て:1:"_s;
        QTest::newRow("bad lines told with their numbers")
            << sjis(u"\"腕立て\",8,\r\n\"腹筋\",0\r\n\"背筋\",,-5\r\n\"A\",1,2,3\r\n,1,2\r\n"
                    u"\"縄跳び\",x\r\n\"ok\",2,3\r\n"_s)
            << u"ok:2:3 #1 #2 #3 #4 #5 #6"_s;
        QTest::newRow("bytes that are not CP932 make a bad line")
            << QByteArray("\"\x82\"\r\n\"a\",1\r\n") << u"a:1: #1"_s;
    }

    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, list);
        writeBytes(goalPath(), bytes);
        const ReadResult<GoalList> read = file().read();
        QVERIFY(read.ok());
        QCOMPARE(listText(read.value), list);
    }

    void missingFileHasNoGoals()
    {
        const ReadResult<GoalList> read = file().read();
        QCOMPARE(read.status, ReadStatus::Missing);
        QVERIFY(read.value.goals.isEmpty());
        // Renames and deletes of items do not make the file.
        QVERIFY(file().renameItem(u"腕立て"_s, u"腕"_s).ok());
        QVERIFY(file().keepOnly({}).ok());
        QVERIFY(!QFile::exists(goalPath()));
    }

    void writes_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("action"); // set ITEM DAYS TOTAL | rename OLD NEW | keep A,B
        QTest::addColumn<QString>("after");
        QTest::newRow("first goal makes the file")
            << QString() << u"set 腕立て 5 100"_s << u"\"腕立て\",5,100\r\n"_s;
        QTest::newRow("a goal changed in its place, bad lines kept byte for byte")
            << u"\"腹筋\",,50\r\nこわれた行,9\r\n\"腕立て\",5,100\r\n"_s << u"set 腹筋 3 -"_s
            << u"\"腹筋\",3,\r\nこわれた行,9\r\n\"腕立て\",5,100\r\n"_s;
        QTest::newRow("an empty goal removes the item's lines")
            << u"\"腹筋\",,50\r\n\"腕立て\",5,100\r\n\"腹筋\",1,1\r\n"_s << u"set 腹筋 - -"_s
            << u"\"腕立て\",5,100\r\n"_s;
        QTest::newRow("a new item at the end")
            << u"\"腹筋\",,50"_s << u"set 背筋 7 -"_s << u"\"腹筋\",,50\r\n\"背筋\",7,\r\n"_s;
        QTest::newRow("rename keeps the goal")
            << u"\"腹筋\",,50\r\nだめ,0\r\n"_s << u"rename 腹筋 クランチ"_s
            << u"\"クランチ\",,50\r\nだめ,0\r\n"_s;
        QTest::newRow("deleted items lose their goals")
            << u"\"腹筋\",,50\r\n\"腕立て\",5,100\r\nだめ,0\r\n\"背筋\",1,\r\n"_s
            << u"keep 腕立て"_s << u"\"腕立て\",5,100\r\nだめ,0\r\n"_s;
    }

    void writes()
    {
        QFETCH(QString, before);
        QFETCH(QString, action);
        QFETCH(QString, after);
        if (!before.isNull())
            writeBytes(goalPath(), sjis(before));
        const QStringList a = action.split(u' ');
        WriteStatus status;
        auto part = [](const QString& text) { return text == u"-"_s ? QString() : text; };
        if (a[0] == u"set"_s) {
            const Goal shown = file().read().value.of(a[1]);
            Goal g;
            QVERIFY(GoalFile::parseFields(part(a[2]), part(a[3]), g).isEmpty());
            status = file().setGoal(a[1], shown, g);
        } else if (a[0] == u"rename"_s) {
            status = file().renameItem(a[1], a[2]);
        } else {
            status = file().keepOnly(a[1].split(u','));
        }
        QVERIFY2(status.ok(), qPrintable(status.error));
        QCOMPARE(readBytes(goalPath()), sjis(after));
    }

    void changeBackedUp()
    {
        writeBytes(goalPath(), sjis(u"\"腕立て\",5,100\r\n"_s));
        const WriteStatus status = file().setGoal(u"腕立て"_s, goal(5, 100), goal(4));
        QVERIFY(status.ok());
        QVERIFY(!status.backupPath.isEmpty());
        QCOMPARE(readBytes(status.backupPath), sjis(u"\"腕立て\",5,100\r\n"_s));
    }

    void sameGoalWritesNothing()
    {
        writeBytes(goalPath(), sjis(u"\"腕立て\",5,100"_s)); // no line end: left as it is
        QVERIFY(file().setGoal(u"腕立て"_s, goal(5, 100), goal(5, 100)).ok());
        QCOMPARE(readBytes(goalPath()), sjis(u"\"腕立て\",5,100"_s));
    }

    void changedOutsideIsRefusedForTheSameItem()
    {
        writeBytes(goalPath(), sjis(u"\"腕立て\",5,100\r\n\"腹筋\",2,\r\n"_s));
        const Goal shown = file().read().value.of(u"腕立て"_s);
        // Another program changes both lines after the read.
        writeBytes(goalPath(), sjis(u"\"腕立て\",6,100\r\n\"腹筋\",3,\r\n"_s));
        const WriteStatus refused = file().setGoal(u"腕立て"_s, shown, goal(1));
        QVERIFY(refused.conflict);
        QVERIFY(refused.error.contains(u"目標.txt"_s));
        QCOMPARE(readBytes(goalPath()), sjis(u"\"腕立て\",6,100\r\n\"腹筋\",3,\r\n"_s));
        // Another item's goal is set over the other program's change, which stays.
        QVERIFY(file().setGoal(u"腹筋"_s, goal(3), goal(4)).ok());
        QCOMPARE(readBytes(goalPath()), sjis(u"\"腕立て\",6,100\r\n\"腹筋\",4,\r\n"_s));
    }

    void refusesWhatCannotBeStored()
    {
        const WriteStatus status = file().setGoal(u"a\"b"_s, Goal(), goal(1));
        QVERIFY(!status.ok());
        QVERIFY(!QFile::exists(goalPath()));
    }

    void unreadableFileIsTold()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(GoalFile::FileName)); // a folder of that name
        const ReadResult<GoalList> read = file().read();
        QCOMPARE(read.status, ReadStatus::Unreadable);
        QVERIFY(read.error.contains(u"目標.txt"_s));
        QVERIFY(!file().setGoal(u"腕立て"_s, Goal(), goal(1)).ok());
    }

    void reminderSettings()
    {
        const ReminderFile reminder(*m_store);
        const ReadResult<ReminderSettings> none = reminder.read();
        QCOMPARE(none.status, ReadStatus::Missing);
        QCOMPARE(none.value, ReminderSettings()); // off by default
        ReminderSettings s;
        s.on = true;
        s.time = QTime(7, 5);
        s.weekdays = {false, true, true, true, true, true, false};
        s.when = {false, true, false};
        QVERIFY(reminder.write(s).ok());
        QCOMPARE(readBytes(m_dir->filePath(ReminderFile::FileName)),
                 sjis(u"\"リマインダー\",1\r\n\"時刻\",\"07:05\"\r\n\"曜日\",\"月火水木金\"\r\n"
                      u"\"条件\",\"目標未達\"\r\n"_s));
        QCOMPARE(reminder.read().value, s);
        // A value that cannot be read keeps its default.
        writeBytes(m_dir->filePath(ReminderFile::FileName),
                   sjis(u"\"リマインダー\",1\r\n\"時刻\",\"25:00\"\r\n"_s));
        ReminderSettings expected;
        expected.on = true;
        QCOMPARE(reminder.read().value, expected);
    }

    // The conditions ticked together: the words of the file and what they read as (written
    // back as the first column shows them, unless it names none).
    void reminderConditions_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("conditions"); // 記録なし, 目標未達, 連続 as x or -
        QTest::addColumn<QString>("written");
        QTest::newRow("nothing saved") << u"記録なし"_s << u"x--"_s << u"記録なし"_s;
        QTest::newRow("a goal left") << u"目標未達"_s << u"-x-"_s << u"目標未達"_s;
        QTest::newRow("a run ending") << u"連続が途切れそう"_s << u"--x"_s << u"連続が途切れそう"_s;
        QTest::newRow("two") << u"記録なし、連続が途切れそう"_s << u"x-x"_s
                             << u"記録なし、連続が途切れそう"_s;
        QTest::newRow("all three, other order and marks")
            << u"連続が途切れそう・目標未達, 記録なし"_s << u"xxx"_s
            << u"記録なし、目標未達、連続が途切れそう"_s;
        QTest::newRow("an unknown word passed over")
            << u"目標未達、毎時"_s << u"-x-"_s << u"目標未達"_s;
        QTest::newRow("none named: the default") << u"毎時"_s << u"x--"_s << u"記録なし"_s;
    }

    void reminderConditions()
    {
        QFETCH(QString, field);
        QFETCH(QString, conditions);
        QFETCH(QString, written);
        const ReminderFile reminder(*m_store);
        const QString head = u"\"リマインダー\",1\r\n\"時刻\",\"21:30\"\r\n\"曜日\",\"月\"\r\n"_s;
        writeBytes(m_dir->filePath(ReminderFile::FileName),
                   sjis(head + u"\"条件\",\""_s + field + u"\"\r\n"_s));
        const ReminderSettings s = reminder.read().value;
        const ReminderSettings::Conditions expected{conditions[0] == u'x', conditions[1] == u'x',
                                                    conditions[2] == u'x'};
        QCOMPARE(s.when, expected);
        QCOMPARE(s.time, QTime(21, 30));
        QVERIFY(reminder.write(s).ok());
        QCOMPARE(readBytes(m_dir->filePath(ReminderFile::FileName)),
                 sjis(head + u"\"条件\",\""_s + written + u"\"\r\n"_s));
    }
};

QTEST_GUILESS_MAIN(TestGoalFile)
#include "tst_goalfile.moc"
