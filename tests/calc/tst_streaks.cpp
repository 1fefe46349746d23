/*
 * Checks the run and week figures worked out from a diary, for the whole diary and for single menu
 * entries. The tests write their records as short text, recordsOf turns it into diary records,
 * Streaks::of computes the figures for a given today, and figuresText folds a result into one
 * string to compare. Today is passed in, so the results do not depend on the clock. A slot ending
 * in _data supplies rows, and its namesake runs once per row.
 */
#include "calc/DayNumbers.h"
#include "calc/Streaks.h"
#include "support/RestText.h"

#include <QTest>

namespace {

// "date item count" per record, joined by ";".
QVector<DiaryRecord> recordsOf(const QString& text)
{
    QVector<DiaryRecord> records;
    // Empty parts are skipped, so an empty text gives no records and a trailing ";" adds none.
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = part.trimmed().split(QLatin1Char(' '));
        DiaryRecord r;
        r.date = f.value(0);
        r.time = QStringLiteral("12:00:00");
        r.item = f.value(1);
        r.count = f.value(2, QStringLiteral("1")).toFloat();
        records.append(r);
    }
    return records;
}

QString runText(const DayRun& run)
{
    // An empty run is written as a bare 0; its first and last are not read.
    if (run.days == 0)
        return QStringLiteral("0");
    // The number is of done days, not of dates spanned: with rest days between, first to last can
    // cover more dates.
    return QStringLiteral("%1 %2-%3")
        .arg(run.days)
        .arg(DayNumbers::text(run.first), DayNumbers::text(run.last));
}

// "current | longest | week days | today's sets and total"
QString figuresText(const StreakFigures& f)
{
    return QStringLiteral("%1 | %2 | %3 | %4/%5")
        .arg(runText(f.current), runText(f.longest))
        .arg(f.weekDays)
        .arg(f.todaySets)
        .arg(f.todayTotal);
}

} // namespace

class TestStreaks : public QObject
{
    Q_OBJECT

private slots:
    void figures_data()
    {
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("pushups"); // the figures of the item 腕立て

        // 2008/03/02 is a Sunday.
        QTest::newRow("empty diary") << ""
                                     << "2008/03/05"
                                     << "0 | 0 | 0 | 0/0"
                                     << "0 | 0 | 0 | 0/0";
        QTest::newRow("ending today") << "2008/03/03 腕立て;2008/03/04 腕立て;2008/03/05 腕立て 20"
                                      << "2008/03/05"
                                      << "3 2008/03/03-2008/03/05 | 3 2008/03/03-2008/03/05 | 3 | "
                                         "1/20"
                                      << "3 2008/03/03-2008/03/05 | 3 2008/03/03-2008/03/05 | 3 | "
                                         "1/20";
        // A missing record today does not end the run that reached yesterday.
        QTest::newRow("ending yesterday while today has none")
            << "2008/03/03 腕立て;2008/03/04 腕立て"
            << "2008/03/05"
            << "2 2008/03/03-2008/03/04 | 2 2008/03/03-2008/03/04 | 2 | 0/0"
            << "2 2008/03/03-2008/03/04 | 2 2008/03/03-2008/03/04 | 2 | 0/0";
        // 03/06 passed without a record, so no run is current on 03/07. The week starts on 03/02
        // and holds 02, 03 and 05.
        QTest::newRow("a gap of one day ends it")
            << "2008/03/01 腕立て;2008/03/02 腕立て;2008/03/03 腕立て;2008/03/05 腕立て"
            << "2008/03/07"
            << "0 | 3 2008/03/01-2008/03/03 | 3 | 0/0"
            << "0 | 3 2008/03/01-2008/03/03 | 3 | 0/0";
        // Both runs have two days and the later one is reported. 03/01 is a Saturday, outside the
        // week: 02, 04 and 05 make 3.
        QTest::newRow("the latest of equally long runs")
            << "2008/03/01 腕立て;2008/03/02 腕立て;2008/03/04 腕立て;2008/03/05 腕立て"
            << "2008/03/05"
            << "2 2008/03/04-2008/03/05 | 2 2008/03/04-2008/03/05 | 3 | 1/1"
            << "2 2008/03/04-2008/03/05 | 2 2008/03/04-2008/03/05 | 3 | 1/1";
        QTest::newRow("across a leap day")
            << "2008/02/28 腕立て;2008/02/29 腕立て;2008/03/01 腕立て"
            << "2008/03/01"
            << "3 2008/02/28-2008/03/01 | 3 2008/02/28-2008/03/01 | 3 | 1/1"
            << "3 2008/02/28-2008/03/01 | 3 2008/02/28-2008/03/01 | 3 | 1/1";
        // With the impossible date dropped, 02/28 and 03/01 are neighbours and form a run of 2.
        QTest::newRow("no leap day in 2007: 2007/02/29 left out")
            << "2007/02/28 腕立て;2007/02/29 腕立て;2007/03/01 腕立て"
            << "2007/03/01"
            << "2 2007/02/28-2007/03/01 | 2 2007/02/28-2007/03/01 | 2 | 1/1"
            << "2 2007/02/28-2007/03/01 | 2 2007/02/28-2007/03/01 | 2 | 1/1";
        // Two records on one day make one run day but two sets. The total is rounded after each
        // addition: 2.5 gives 2, then 4.5 gives 4.
        QTest::newRow("records out of order, several a day")
            << "2008/03/05 腕立て 2.5;2008/03/03 腕立て;2008/03/05 腕立て 2.5;2008/03/04 腕立て;"
               "2008/03/03 腕立て"
            << "2008/03/05"
            << "3 2008/03/03-2008/03/05 | 3 2008/03/03-2008/03/05 | 3 | 2/4"
            << "3 2008/03/03-2008/03/05 | 3 2008/03/03-2008/03/05 | 3 | 2/4";
        // 2008/3/5 is read as 2008/03/05 and gives today its one set.
        QTest::newRow("invalid dates left out, one digit read")
            << "2008/03/04 腕立て;2008/13/01 腕立て;2008/3/5 腕立て;abc 腕立て;2008/02/30 腕立て"
            << "2008/03/05"
            << "2 2008/03/04-2008/03/05 | 2 2008/03/04-2008/03/05 | 2 | 1/1"
            << "2 2008/03/04-2008/03/05 | 2 2008/03/04-2008/03/05 | 2 | 1/1";
        // An item that is not on the menu still extends the whole diary's run. The menu item was
        // missed on 03/04, so it has no current run.
        QTest::newRow("the whole diary counts any item")
            << "2008/03/03 腕立て;2008/03/04 腹筋;2008/03/05 メニューにない"
            << "2008/03/05"
            << "3 2008/03/03-2008/03/05 | 3 2008/03/03-2008/03/05 | 3 | 1/1"
            << "0 | 1 2008/03/03-2008/03/03 | 1 | 0/0";
        // The current run stops at today, yet 03/07 enters the week's count and the longest run,
        // where it wins as the later of two single days.
        QTest::newRow("a later day after today counts for no current run")
            << "2008/03/05 腕立て;2008/03/07 腕立て"
            << "2008/03/05"
            << "1 2008/03/05-2008/03/05 | 1 2008/03/07-2008/03/07 | 2 | 1/1"
            << "1 2008/03/05-2008/03/05 | 1 2008/03/07-2008/03/07 | 2 | 1/1";
    }

    void figures()
    {
        QFETCH(QString, records);
        QFETCH(QString, today);
        QFETCH(QString, whole);
        QFETCH(QString, pushups);
        // Each row's today must be a valid date, as the result of DayNumbers::of is dereferenced
        // at once.
        const StreakTable table =
            Streaks::of(recordsOf(records), {QStringLiteral("腕立て")}, *DayNumbers::of(today));
        QCOMPARE(figuresText(table.whole), whole);
        // A failed QCOMPARE leaves the function, so first() is not reached with an empty list.
        QCOMPARE(table.perItem.size(), 1);
        QCOMPARE(figuresText(table.perItem.first()), pushups);
    }

    // Rest days neither end a run nor count in it; a record on one counts. 2008/03/02 is a
    // Sunday, 2008/03/08 a Saturday.
    void restDays_data()
    {
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("rest"); // see restOf
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("pushups");

        // The run spans three dates but counts 2: the rest day bridges the gap without adding to
        // the number.
        QTest::newRow("a rest day between two done days keeps the run")
            << "2008/03/03 腕立て;2008/03/05 腕立て"
            << "2008/03/04"
            << "2008/03/05"
            << "2 2008/03/03-2008/03/05 | 2 2008/03/03-2008/03/05 | 2 | 1/1"
            << "2 2008/03/03-2008/03/05 | 2 2008/03/03-2008/03/05 | 2 | 1/1";
        // The week of 03/10 began on Sunday 03/09, so just one of the three done days falls in it.
        QTest::newRow("a holiday") << "2008/03/01 腕立て;2008/03/02 腕立て;2008/03/10 腕立て"
                                   << "2008/03/03..2008/03/09"
                                   << "2008/03/10"
                                   << "3 2008/03/01-2008/03/10 | 3 2008/03/01-2008/03/10 | 1 | 1/1"
                                   << "3 2008/03/01-2008/03/10 | 3 2008/03/01-2008/03/10 | 1 | 1/1";
        // Monday to Friday give 5 and Monday 03/10 the sixth; the weekend between is at rest.
        QTest::newRow("weekly rest days")
            << "2008/03/03 腕立て;2008/03/04 腕立て;2008/03/05 腕立て;2008/03/06 腕立て;"
               "2008/03/07 腕立て;2008/03/10 腕立て"
            << "毎週:土日"
            << "2008/03/10"
            << "6 2008/03/03-2008/03/10 | 6 2008/03/03-2008/03/10 | 1 | 1/1"
            << "6 2008/03/03-2008/03/10 | 6 2008/03/03-2008/03/10 | 1 | 1/1";
        QTest::newRow("a record on a rest day counts as done")
            << "2008/03/03 腕立て;2008/03/04 腕立て;2008/03/05 腕立て"
            << "2008/03/04"
            << "2008/03/05"
            << "3 2008/03/03-2008/03/05 | 3 2008/03/03-2008/03/05 | 3 | 1/1"
            << "3 2008/03/03-2008/03/05 | 3 2008/03/03-2008/03/05 | 3 | 1/1";
        // Looking back from Monday 03/10, both weekend days are skipped and Friday 03/07 still
        // carries the run. The new week has no done day yet, hence 0.
        QTest::newRow("the weekend before today keeps the run while today has none")
            << "2008/03/06 腕立て;2008/03/07 腕立て"
            << "毎週:土日"
            << "2008/03/10"
            << "2 2008/03/06-2008/03/07 | 2 2008/03/06-2008/03/07 | 0 | 0/0"
            << "2 2008/03/06-2008/03/07 | 2 2008/03/06-2008/03/07 | 0 | 0/0";
        // The run stays current although today itself is at rest, and its end stays at the last
        // done day.
        QTest::newRow("today and yesterday at rest")
            << "2008/03/03 腕立て"
            << "2008/03/04..2008/03/05"
            << "2008/03/05"
            << "1 2008/03/03-2008/03/03 | 1 2008/03/03-2008/03/03 | 1 | 0/0"
            << "1 2008/03/03-2008/03/03 | 1 2008/03/03-2008/03/03 | 1 | 0/0";
        // 03/05 is skipped as a rest day, but 03/04 was neither done nor at rest, so the run is
        // over.
        QTest::newRow("a day missed before the rest days ends it")
            << "2008/03/03 腕立て"
            << "2008/03/05"
            << "2008/03/06"
            << "0 | 1 2008/03/03-2008/03/03 | 1 | 0/0"
            << "0 | 1 2008/03/03-2008/03/03 | 1 | 0/0";
        // 03/04 is a rest day for the item alone: its run bridges the gap, while the whole diary
        // sees a missed day and starts anew on 03/05.
        QTest::newRow("an item's rest day is not the whole diary's")
            << "2008/03/03 腕立て;2008/03/05 腕立て"
            << "腕立て:2008/03/04;腹筋:毎週:火"
            << "2008/03/05"
            << "1 2008/03/05-2008/03/05 | 1 2008/03/05-2008/03/05 | 2 | 1/1"
            << "2 2008/03/03-2008/03/05 | 2 2008/03/03-2008/03/05 | 2 | 1/1";
        // Tuesday 03/04 is at rest for both. The whole diary has a record on it and counts 3; the
        // item has none and stays at 2.
        QTest::newRow("the whole diary's rest days are every item's")
            << "2008/03/03 腕立て;2008/03/05 腕立て;2008/03/04 腹筋"
            << "毎週:火"
            << "2008/03/05"
            << "3 2008/03/03-2008/03/05 | 3 2008/03/03-2008/03/05 | 3 | 1/1"
            << "2 2008/03/03-2008/03/05 | 2 2008/03/03-2008/03/05 | 2 | 1/1";
    }

    void restDays()
    {
        QFETCH(QString, records);
        QFETCH(QString, rest);
        QFETCH(QString, today);
        QFETCH(QString, whole);
        QFETCH(QString, pushups);
        const StreakTable table = Streaks::of(recordsOf(records), {QStringLiteral("腕立て")},
                                              *DayNumbers::of(today), restOf(rest));
        QCOMPARE(figuresText(table.whole), whole);
        QCOMPARE(figuresText(table.perItem.first()), pushups);
    }

    void weekDays_data()
    {
        QTest::addColumn<QString>("days"); // the days with a record, joined by ";"
        QTest::addColumn<QString>("today");
        QTest::addColumn<int>("weekDays");
        // The week of 2008/03/05 runs from Sunday 2008/03/02 to Saturday 2008/03/08.
        QTest::newRow("Saturday before is another week") << "2008/03/01;2008/03/02"
                                                         << "2008/03/05" << 1;
        // Both ends of the week belong to it; 03/09 is the next Sunday and is left out.
        QTest::newRow("Sunday to Saturday") << "2008/03/02;2008/03/04;2008/03/08;2008/03/09"
                                            << "2008/03/05" << 3;
        QTest::newRow("today a Sunday: a new week") << "2008/03/08;2008/03/09"
                                                    << "2008/03/09" << 1;
        QTest::newRow("today a Sunday: last week's days are not counted")
            << "2008/03/07;2008/03/08;2008/03/09"
            << "2008/03/09" << 1;
        QTest::newRow("today a Saturday") << "2008/03/02;2008/03/08"
                                          << "2008/03/08" << 2;
        // The turn of the year does not split a week: 2007/12/30 is the Sunday before 2008/01/02.
        QTest::newRow("across the year") << "2007/12/30;2008/01/01;2008/01/05"
                                         << "2008/01/02" << 3;
        QTest::newRow("none") << ""
                              << "2008/03/05" << 0;
    }

    void weekDays()
    {
        QFETCH(QString, days);
        QFETCH(QString, today);
        QFETCH(int, weekDays);
        QString text;
        // Every day gets a record of the same item, so the item's count and the whole diary's must
        // agree.
        for (const QString& day : days.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            text += day + QStringLiteral(" 腕立て;");
        const StreakTable table =
            Streaks::of(recordsOf(text), {QStringLiteral("腕立て")}, *DayNumbers::of(today));
        QCOMPARE(table.perItem.first().weekDays, weekDays);
        QCOMPARE(table.whole.weekDays, weekDays);
    }

    void menuEntries()
    {
        // An item twice on the menu shows twice; an item without records has none.
        const StreakTable table = Streaks::of(
            recordsOf("2008/03/04 腕立て;2008/03/05 腕立て"),
            {QStringLiteral("腕立て"), QStringLiteral("腹筋"), QStringLiteral("腕立て")},
            *DayNumbers::of(u"2008/03/05"));
        // Results stand in menu order, one per entry, so the repeated name is found at 0 and 2.
        QCOMPARE(table.perItem.size(), 3);
        QCOMPARE(figuresText(table.perItem[0]), figuresText(table.perItem[2]));
        QCOMPARE(table.perItem[0].current.days, 2);
        QCOMPARE(figuresText(table.perItem[1]), QStringLiteral("0 | 0 | 0 | 0/0"));
    }

    void summary()
    {
        StreakFigures f;
        f.current.days = 12;
        f.longest.days = 40;
        f.weekDays = 3;
        f.todayTotal = 120;
        // A second argument of 5 puts "/5" after the week's 3; with 0 the 3 stands alone.
        QCOMPARE(Streaks::summary(f, 5), QStringLiteral("12日連続（最長 40日）・今週 3/5日"));
        QCOMPARE(Streaks::summary(f, 0), QStringLiteral("12日連続（最長 40日）・今週 3日"));
        // The third argument adds the part on today, with the total before the given text:
        // 120/100.
        QCOMPARE(Streaks::summary(f, 0, QStringLiteral("100")),
                 QStringLiteral("12日連続（最長 40日）・今週 3日・今日 120/100"));
    }
};

QTEST_GUILESS_MAIN(TestStreaks)
#include "tst_streaks.moc"
