#include "calc/DayNumbers.h"
#include "calc/GoalWeeks.h"
#include "calc/Streaks.h"
#include "support/RestText.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QVector<qint64> daysOf(const QString& text)
{
    QVector<qint64> days;
    for (const QString& date : text.split(u';', Qt::SkipEmptyParts))
        days.append(*DayNumbers::of(date.trimmed()));
    return days;
}

QString shareText(const GoalWeeks::Share& s)
{
    return QStringLiteral("%1/%2").arg(s.met).arg(s.judged);
}

// "met missed | last 4, 12, 52 | longest current"
QString weeksText(const GoalWeeks& w)
{
    return QStringLiteral("%1 %2 | %3 %4 %5 | %6 %7")
        .arg(w.met)
        .arg(w.missed)
        .arg(shareText(w.last4), shareText(w.last12), shareText(w.last52))
        .arg(w.longestRun)
        .arg(w.currentRun);
}

} // namespace

class TestGoalWeeks : public QObject
{
    Q_OBJECT

private slots:
    // A small diary counted by hand: 腕立て, three days a week, rests every Sunday, the whole
    // diary from 02/24 to 03/01 (a whole week), 腕立て alone from 03/12 to 03/15. Today is
    // Wednesday 2008/03/19.
    //
    //   week of   days with a record          days not at rest  goal  verdict  age
    //   02/03     04 05 06                    6                 3     met      6
    //   02/10     11 13                       6                 3     missed   5
    //   02/17     17 (a Sunday, at rest) 18 20  6               3     met      4
    //   02/24     -                           0                 0     rest     3
    //   03/02     03 04 05 06                 6                 3     met      2
    //   03/09     10 11                       2 (Mon, Tue)      2     met      1
    //   03/16     17                          (this week: not judged yet)
    //
    // Met 4, missed 1; the last 4 weeks (ages 1 to 4) hold three judged weeks, all met; the
    // longest run is the last three weeks met (the rest week passed over), and it goes on.
    void smallDiaryCountedByHand()
    {
        QVector<DiaryRecord> records;
        for (const QString& date :
             {u"2008/02/04"_s, u"2008/02/05"_s, u"2008/02/06"_s, u"2008/02/11"_s, u"2008/02/13"_s,
              u"2008/02/17"_s, u"2008/02/18"_s, u"2008/02/20"_s, u"2008/03/03"_s, u"2008/03/04"_s,
              u"2008/03/05"_s, u"2008/03/06"_s, u"2008/03/10"_s, u"2008/03/11"_s, u"2008/03/17"_s})
            records.append({date, u"07:00:00"_s, u"腕立て"_s, 10, {}, {}});
        records.append({u"2008/02/12"_s, u"07:00:00"_s, u"腹筋"_s, 5, {}, {}}); // another item
        GoalList goals;
        goals.goals.append({u"腕立て"_s, Goal{3, std::nullopt}});
        const RestList rest =
            restOf(u"腕立て:毎週:日;2008/02/24..2008/03/01;腕立て:2008/03/12..2008/03/15"_s);

        const StreakTable table = Streaks::of(records, {u"腕立て"_s, u"腹筋"_s},
                                              *DayNumbers::of(u"2008/03/19"), rest, goals);
        QCOMPARE(weeksText(table.perItem[0].weeks), u"4 1 | 3/3 4/5 4/5 | 3 3"_s);
        // Without a weekly goal there are no weeks, for an item as for the whole diary.
        QCOMPARE(table.perItem[1].weeks, GoalWeeks());
        QCOMPARE(table.whole.weeks, GoalWeeks());
    }

    void weeks_data()
    {
        QTest::addColumn<QString>("days");
        QTest::addColumn<int>("goal");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("weeks");
        // 2008/03/02 and 2008/03/09 are Sundays.
        QTest::newRow("no goal") << u"2008/03/03"_s << 0 << QString() << u"2008/03/19"_s
                                 << u"0 0 | 0/0 0/0 0/0 | 0 0"_s;
        QTest::newRow("no record")
            << QString() << 3 << QString() << u"2008/03/19"_s << u"0 0 | 0/0 0/0 0/0 | 0 0"_s;
        QTest::newRow("this week is not judged yet")
            << u"2008/03/16;2008/03/17;2008/03/18"_s << 3 << QString() << u"2008/03/19"_s
            << u"0 0 | 0/0 0/0 0/0 | 0 0"_s;
        QTest::newRow("Saturday ends the week, Sunday begins the next")
            << u"2008/03/08;2008/03/09"_s << 1 << QString() << u"2008/03/16"_s
            << u"2 0 | 2/2 2/2 2/2 | 2 2"_s;
        QTest::newRow("a missed week ends the run")
            << u"2008/03/03;2008/03/17"_s << 1 << QString() << u"2008/03/24"_s
            << u"2 1 | 2/3 2/3 2/3 | 1 1"_s;
        QTest::newRow("a record in a week at rest meets it")
            << u"2008/03/04"_s << 3 << u"2008/03/02..2008/03/08"_s << u"2008/03/10"_s
            << u"1 0 | 1/1 1/1 1/1 | 1 1"_s;
        QTest::newRow("the goal lowered to the days not at rest")
            << u"2008/03/03;2008/03/04"_s << 5 << u"2008/03/05..2008/03/08;毎週:日"_s
            << u"2008/03/10"_s << u"1 0 | 1/1 1/1 1/1 | 1 1"_s;
    }

    void weeks()
    {
        QFETCH(QString, days);
        QFETCH(int, goal);
        QFETCH(QString, rest);
        QFETCH(QString, today);
        QFETCH(QString, weeks);
        const GoalWeeks w =
            GoalWeeks::of(daysOf(days), goal, RestDays::of(restOf(rest)), *DayNumbers::of(today));
        QCOMPARE(weeksText(w), weeks);
    }

    // Sixty weeks of three days each, one missed 56 weeks before today's: the last 52 are all
    // met.
    void theLastWeeksOfALongDiary()
    {
        const qint64 firstSunday = *DayNumbers::of(u"2007/01/07");
        const qint64 today = firstSunday + 7 * 60 + 3; // a Wednesday, 60 weeks on
        QVector<qint64> days;
        for (int week = 0; week < 60; ++week)
            if (week != 4) // the weeks' ages count from 1, the week before today's
                for (int d = 1; d <= 3; ++d)
                    days.append(firstSunday + 7 * week + d);
        const GoalWeeks w = GoalWeeks::of(days, 3, RestDays(), today);
        QCOMPARE(weeksText(w), u"59 1 | 4/4 12/12 52/52 | 55 55"_s);
    }
};

QTEST_GUILESS_MAIN(TestGoalWeeks)
#include "tst_goalweeks.moc"
