/*
 * Checks the sets, totals and maxima kept per weekday and the seven chart rows built from them.
 * Counts go in by day number through add or by weekday through addOn, and rows() turns chart rows
 * into "label:value" texts that can be compared as a list.
 */
#include "calc/ChartRows.h"
#include "calc/DayNumbers.h"
#include "calc/WeekdayTallies.h"

#include <QTest>

// Sets and count totals per weekday, and the chart rows made from them.
class TestWeekdayTallies : public QObject
{
    Q_OBJECT

private:
    // The date must be a valid one, as the result of DayNumbers::of is dereferenced at once.
    static void add(WeekdayTallies& tallies, const char* date, float count)
    {
        tallies.add(*DayNumbers::of(QString::fromLatin1(date)), count);
    }

    static QStringList rows(const QVector<ChartRows::Row>& rows)
    {
        QStringList texts;
        // A row without a label would show as "-". Values are written with the fewest digits
        // needed, so 4 gives "4".
        for (const ChartRows::Row& row : rows)
            texts.append(row.label.value_or(QStringLiteral("-")) + QLatin1Char(':') +
                         QString::number(row.value, 'f', QLocale::FloatingPointShortest));
        return texts;
    }

private slots:
    void noRecordsGiveSevenZeroRows()
    {
        const WeekdayTallies none;
        const QStringList zeros = {"日:0", "月:0", "火:0", "水:0", "木:0", "金:0", "土:0"};
        QCOMPARE(rows(ChartRows::ofWeekdaySets(none)), zeros);
        QCOMPARE(rows(ChartRows::ofWeekdayTotals(none)), zeros);
    }

    void totalsAreRoundedAfterEveryAddition()
    {
        WeekdayTallies tallies;
        add(tallies, "2008/03/04", 2.5f); // Tuesday: 2
        add(tallies, "2008/03/11", 2.5f); // Tuesday: 4.5 gives 4
        add(tallies, "2008/03/09", 3.5f); // Sunday: 4
        add(tallies, "2008/03/08", 0.5f); // Saturday: 0
        add(tallies, "2008/03/15", 1.5f); // Saturday: 1.5 gives 2
        QCOMPARE(tallies.at(3).sets, 2);
        QCOMPARE(tallies.at(3).total, 4);
        // The rows start with Sunday, so weekday 3, Tuesday, is the third text.
        QCOMPARE(rows(ChartRows::ofWeekdaySets(tallies)),
                 QStringList({"日:1", "月:0", "火:2", "水:0", "木:0", "金:0", "土:2"}));
        QCOMPARE(rows(ChartRows::ofWeekdayTotals(tallies)),
                 QStringList({"日:4", "月:0", "火:4", "水:0", "木:0", "金:0", "土:2"}));
    }

    // A record added by its weekday counts as one added by its day.
    void addedByWeekday()
    {
        WeekdayTallies byDay;
        WeekdayTallies byWeekday;
        add(byDay, "2008/03/04", 2.5f);
        add(byDay, "2008/03/11", 2.5f);
        add(byDay, "2008/03/09", 3.5f);
        byWeekday.addOn(3, 2.5f);
        byWeekday.addOn(3, 2.5f);
        byWeekday.addOn(1, 3.5f);
        // Weekdays count from 1. Those without records are compared as well, so a count put on a
        // wrong day would show.
        for (int w = 1; w <= 7; ++w) {
            QCOMPARE(byWeekday.at(w).sets, byDay.at(w).sets);
            QCOMPARE(byWeekday.at(w).total, byDay.at(w).total);
            QCOMPARE(byWeekday.at(w).maximum, byDay.at(w).maximum);
        }
    }

    void setsBeyondSixteenBits()
    {
        WeekdayTallies tallies;
        const qint64 sunday = *DayNumbers::of(u"2008/03/02");
        // 40000 is past 32767, the largest signed 16-bit number, so a counter of that size could
        // not hold it.
        for (int i = 0; i < 40000; ++i)
            tallies.add(sunday, 1.0f);
        QCOMPARE(tallies.at(1).sets, 40000);
        QCOMPARE(tallies.at(1).total, 40000);
    }
};

QTEST_GUILESS_MAIN(TestWeekdayTallies)
#include "tst_weekdaytallies.moc"
