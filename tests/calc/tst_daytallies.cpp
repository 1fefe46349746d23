/*
 * Builds DayTallies from short lists of records and checks the sets and totals it reports per day.
 * Days can be reached in two ways: at() and dateText() take an index over the calendar days from
 * the first record's day to the last, gaps included, while recordDayTally() takes an index over
 * the days that have records. recordDayIndex() turns the second kind of index into the first. The
 * table-driven test walks all calendar days of small lists, and the other test uses dates
 * thousands of years apart.
 */
#include "calc/DayTallies.h"

#include <QTest>

namespace {

DiaryRecord rec(const QString& date, float count)
{
    // Time and item are the same for all records, so the rows differ in date and count alone.
    return DiaryRecord{date, QStringLiteral("07:00:00"), QStringLiteral("A"), count, {}, {}};
}

} // namespace

class TestDayTallies : public QObject
{
    Q_OBJECT
private slots:
    void everyCalendarDayFromFirstToLast_data()
    {
        QTest::addColumn<QVector<DiaryRecord>>("records");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("days"); // "sets/total" per day
        QTest::newRow("gap days are empty")
            << QVector<DiaryRecord>{rec("2008/01/30", 3), rec("2008/01/30", 4),
                                    rec("2008/02/01", 5)}
            << "2008/01/30" << QStringList{"2/7", "0/0", "1/5"};
        // 2008 has a leap day, so 02/28 to 03/02 makes four days. The last holds 1 + 2.5 = 3.5,
        // rounded to 4.
        QTest::newRow("out of order, each on its day")
            << QVector<DiaryRecord>{rec("2008/03/02", 1), rec("2008/02/28", 2),
                                    rec("2008/03/02", 2.5f)}
            << "2008/02/28" << QStringList{"1/2", "0/0", "0/0", "2/4"};
        // The first day gets 1 + 3.5 = 4.5, and the half goes to the even neighbour 4, not to 5.
        QTest::newRow("in order, then an earlier day")
            << QVector<DiaryRecord>{rec("2008/01/01", 1), rec("2008/01/02", 2),
                                    rec("2008/01/02", 2), rec("2008/01/01", 3.5f)}
            << "2008/01/01" << QStringList{"2/4", "2/4"};
        QTest::newRow("a date that names no day is left out")
            << QVector<DiaryRecord>{rec("2008/02/30", 9), rec("2008/02/01", 1)} << "2008/02/01"
            << QStringList{"1/1"};
        QTest::newRow("no records") << QVector<DiaryRecord>{} << "" << QStringList{};
    }

    void everyCalendarDayFromFirstToLast()
    {
        QFETCH(QVector<DiaryRecord>, records);
        QFETCH(QString, first);
        QFETCH(QStringList, days);
        const DayTallies tallies = DayTallies::of(records);
        QCOMPARE(tallies.dayCount(), days.size());
        QStringList got;
        for (qsizetype k = 0; k < tallies.dayCount(); ++k)
            got.append(QStringLiteral("%1/%2").arg(tallies.at(k).sets).arg(tallies.at(k).total));
        QCOMPARE(got, days);
        // Without records there is no day 0 whose date could be asked for.
        if (!days.isEmpty())
            QCOMPARE(tallies.dateText(0), first);
    }

    // The days from 0001/01/01 to 9999/12/31 are counted, only those with records kept.
    void farApartDatesKeepOnlyTheirDays()
    {
        const DayTallies tallies =
            DayTallies::of({rec("0001/01/01", 1), rec("9999/12/31", 2), rec("5000/01/01", 3)});
        // 9999 * 365 days plus 2424 leap days.
        QCOMPARE(tallies.dayCount(), qsizetype(3'652'059));
        QCOMPARE(tallies.recordDayCount(), qsizetype(3));
        QCOMPARE(tallies.dateText(tallies.dayCount() - 1), QStringLiteral("9999/12/31"));
        QCOMPARE(tallies.at(tallies.dayCount() - 1).total, qint64(2));
        QCOMPARE(tallies.at(1).sets, 0);
        // Days with records are numbered in date order, not in the order of the list: 5000/01/01
        // was given last but has index 1.
        QCOMPARE(tallies.recordDayTally(1).total, qint64(3));
        QCOMPARE(tallies.dateText(tallies.recordDayIndex(1)), QStringLiteral("5000/01/01"));
    }
};

QTEST_GUILESS_MAIN(TestDayTallies)
#include "tst_daytallies.moc"
