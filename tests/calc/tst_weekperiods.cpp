/*
 * Checks how WeekPeriods cuts a span of dates into weeks that begin on Sunday, and how it finds
 * the week a date lies in. Qt Test runs the function with the _data ending first and then the test
 * once for each of its rows. Dates go in as text, and DayNumbers turns the Sundays found back into
 * text, so that a row can state its weeks as one string.
 */
#include "calc/DayNumbers.h"
#include "calc/WeekPeriods.h"

#include <QTest>

// Weeks from the last Sunday before a first date to the week of a last date.
class TestWeekPeriods : public QObject
{
    Q_OBJECT

private slots:
    void weeks_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("sundays"); // of every week, joined by blanks
        // The Sunday sought lies strictly before the first date. 2008/03/02 is a Sunday itself, so
        // the weeks begin at 2008/02/24, not at the date given.
        QTest::newRow("first on a Sunday: the week before") << "2008/03/02"
                                                            << "2008/03/08"
                                                            << "2008/02/24 2008/03/02";
        QTest::newRow("first on a Monday, last on a Sunday") << "2008/03/03"
                                                             << "2008/03/09"
                                                             << "2008/03/02 2008/03/09";
        QTest::newRow("first on a Saturday: six days before") << "2008/03/08"
                                                              << "2008/03/08"
                                                              << "2008/03/02";
        QTest::newRow("across the year") << "2007/12/31"
                                         << "2008/01/06"
                                         << "2007/12/30 2008/01/06";
        QTest::newRow("last before first") << "2008/03/09"
                                           << "2008/03/08"
                                           << "";
        // There is no month 13. A date that cannot be read gives a count() of 0 and no error.
        QTest::newRow("not a date") << "2008/13/01"
                                    << "2008/03/08"
                                    << "";
    }

    void weeks()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, sundays);
        const WeekPeriods periods(first, last);
        QStringList shown;
        for (int g = 0; g < periods.count(); ++g)
            shown.append(DayNumbers::text(periods.sunday(g)));
        // One comparison covers the number of weeks, their order and their dates.
        QCOMPARE(shown.join(QLatin1Char(' ')), sundays);
    }

    void index_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("index"); // -1 for none
        QTest::newRow("the Sunday before the first day") << "2008/03/02" << 0;
        QTest::newRow("the first day") << "2008/03/03" << 0;
        QTest::newRow("the Saturday of the first week") << "2008/03/08" << 0;
        QTest::newRow("the last day") << "2008/03/09" << 1;
        QTest::newRow("the Saturday of the last week") << "2008/03/15" << 1;
        QTest::newRow("before the first Sunday") << "2008/03/01" << -1;
        QTest::newRow("after the last week") << "2008/03/16" << -1;
    }

    void index()
    {
        QFETCH(QString, date);
        QFETCH(int, index);
        // Gives week 0 from 2008/03/02 to 03/08 and week 1 from 03/09 to 03/15; the rows test both
        // edges of each.
        const WeekPeriods periods(u"2008/03/03", u"2008/03/09");
        // The date is dereferenced unchecked, so a row must hold a real one.
        QCOMPARE(periods.index(*DayNumbers::of(date)).value_or(-1), index);
    }
};

QTEST_GUILESS_MAIN(TestWeekPeriods)
#include "tst_weekperiods.moc"
