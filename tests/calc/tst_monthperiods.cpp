/*
 * Builds MonthPeriods from a first and a last date and checks the list of calendar months it spans
 * and the look-up of a date in that list. Periods are numbered from 0 at the month of the first
 * date; year(), month() and daysIn() describe a period by that number, and index() goes the other
 * way, from a date to its number. Dates that name no day, or a last date before the first, give an
 * empty list, not an error.
 */
#include "calc/MonthPeriods.h"

#include <QTest>

// The calendar months between two record dates.
class TestMonthPeriods : public QObject
{
    Q_OBJECT

private slots:
    void months_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // Each month as "yyyy/mm:days", joined by blanks; empty for none.
        QTest::addColumn<QString>("months");
        // The number after the colon is the length of the whole month, not of the part between the
        // dates: a single day in March still shows 31.
        QTest::newRow("one day") << "2008/03/05"
                                 << "2008/03/05"
                                 << "2008/03:31";
        QTest::newRow("end of January to beginning of March") << "2008/01/30"
                                                              << "2008/03/02"
                                                              << "2008/01:31 2008/02:29 2008/03:31";
        // Months are counted by the calendar and not by elapsed days, so two neighbouring days can
        // span two periods.
        QTest::newRow("one day apart, two months") << "2008/01/31"
                                                   << "2008/02/01"
                                                   << "2008/01:31 2008/02:29";
        QTest::newRow("across the year") << "2007/11/15"
                                         << "2008/01/01"
                                         << "2007/11:30 2007/12:31 2008/01:31";
        QTest::newRow("February of a common year") << "2009/02/01"
                                                   << "2009/02/28"
                                                   << "2009/02:28";
        // Dates are read with or without leading zeros; the zeros in the expected text come from
        // the formatting in months().
        QTest::newRow("one-digit month and day") << "2008/1/5"
                                                 << "2008/2/1"
                                                 << "2008/01:31 2008/02:29";
        QTest::newRow("last before first") << "2008/03/02"
                                           << "2008/02/28"
                                           << "";
        QTest::newRow("first not a date") << "2008/02/30"
                                          << "2008/03/01"
                                          << "";
        QTest::newRow("last not a date") << "2008/01/01"
                                         << "abc"
                                         << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    void months()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, months);
        const MonthPeriods periods(first, last);
        QStringList shown;
        // With no periods the loop is skipped and the join below gives an empty string, which is
        // what the rows without months expect.
        for (int p = 0; p < periods.count(); ++p)
            shown.append(QStringLiteral("%1/%2:%3")
                             .arg(periods.year(p))
                             .arg(periods.month(p), 2, 10, QLatin1Char('0'))
                             .arg(periods.daysIn(p)));
        QCOMPARE(shown.join(QLatin1Char(' ')), months);
    }

    void index_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("index"); // -1 for none
        QTest::newRow("first day") << "2008/01/30" << 0;
        // The look-up goes by month, so a day before the first date still belongs to period 0, as
        // 2008/03/31 belongs to period 2 although the last date is 03/02.
        QTest::newRow("first month before the first day") << "2008/01/01" << 0;
        QTest::newRow("leap day") << "2008/02/29" << 1;
        QTest::newRow("last month after the last day") << "2008/03/31" << 2;
        QTest::newRow("month before") << "2007/12/31" << -1;
        QTest::newRow("month after") << "2008/04/01" << -1;
        // The year takes part in the look-up: January 2009 is twelve months after period 0, far
        // past the last one.
        QTest::newRow("same month a year later") << "2009/01/30" << -1;
        QTest::newRow("not a date") << "2008/02/30" << -1;
    }

    void index()
    {
        QFETCH(QString, date);
        QFETCH(int, index);
        // Three periods for all rows: January, February and March 2008, numbered 0 to 2.
        const MonthPeriods periods(u"2008/01/30", u"2008/03/02");
        QCOMPARE(periods.index(date).value_or(-1), index);
    }
};

QTEST_GUILESS_MAIN(TestMonthPeriods)
#include "tst_monthperiods.moc"
