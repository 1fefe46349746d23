// Tallies of sets, whole totals rounded after every addition, maxima and averages, per menu
// entry, per day and per hour.
#include "calc/DayTallies.h"
#include "calc/HourTotals.h"
#include "calc/ItemTallies.h"
#include "store/DiaryRecord.h"

#include <QtTest>

namespace {

// Builds one record by hand. The texts are stored as given, so a test can pass dates and times
// that do not parse.
DiaryRecord rec(const QString& date, const QString& time, const QString& item, float count)
{
    DiaryRecord r;
    r.date = date;
    r.time = time;
    r.item = item;
    r.count = count;
    return r;
}

} // namespace

class TestTallies : public QObject
{
    Q_OBJECT
private slots:
    void tallyRoundsAfterEveryAddition_data();
    void tallyRoundsAfterEveryAddition();
    void everyEqualMenuEntryCounts();
    void daysSpanEveryCalendarDay();
    void daysOutOfOrderAndInvalidDates();
    void noDays();
    void hours();
    void hoursOfSomePlaces();
};

void TestTallies::tallyRoundsAfterEveryAddition_data()
{
    QTest::addColumn<QList<float>>("counts");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<float>("average");

    // Without sets the average is 0 and nothing is divided by zero.
    QTest::newRow("none") << QList<float>{} << qint64(0) << qint64(0) << 0.0f;
    // 2.5 rounds to 2, then 2 + 2.5 = 4.5 rounds to 4, as halves go to the even neighbour. The
    // maximum is rounded too, and the average is 4 / 2.
    QTest::newRow("halves to even") << QList<float>{2.5f, 2.5f} << qint64(4) << qint64(2) << 2.0f;
    QTest::newRow("half up to even") << QList<float>{3.5f} << qint64(4) << qint64(4) << 4.0f;
    // Each 0.4 is rounded back to 0 before the next one comes; a sum of 1.2 rounded once would
    // give 1.
    QTest::newRow("small parts vanish")
        << QList<float>{0.4f, 0.4f, 0.4f} << qint64(0) << qint64(0) << 0.0f;
    QTest::newRow("whole counts") << QList<float>{10, 20, 15} << qint64(45) << qint64(20) << 15.0f;
    QTest::newRow("whole counts after a rounded one")
        << QList<float>{2.5f, 1, 3} << qint64(6) << qint64(3) << 2.0f;
    // The total goes to -3, then -1, then -3.5, which rounds to the even -4.
    QTest::newRow("negative counts")
        << QList<float>{-3, 2, -2.5f} << qint64(-4) << qint64(2) << float(-4.0f / 3.0f);
    // Beyond 2^53 a double holds every second whole number only: the ones are rounded away.
    QTest::newRow("whole counts too big to add exactly")
        << QList<float>{1e16f, 1, 1} << qint64(10000000272564224) << qint64(10000000272564224)
        << 10000000272564224.0f / 3.0f;
    // The total goes 0, 1, then 1.5 gives 2, then 4 and 3; over five sets the average is 0.6.
    QTest::newRow("whole counts between halves")
        << QList<float>{0.5f, 1, 0.5f, 2, -1} << qint64(3) << qint64(2) << 0.6f;
    // The last sum, 3000000003.5, rounds to the even 3000000004, more than a signed 32-bit number
    // can hold.
    QTest::newRow("counts beyond 2^31") << QList<float>{3e9f, 1, 2.5f} << qint64(3000000004)
                                        << qint64(3000000000) << float(3000000004.0 / 3);
    // The maximum does not go below 0, even when all counts are negative. The total goes to -3,
    // then -4.5 gives -4, then -6.
    QTest::newRow("negative whole counts")
        << QList<float>{-3, -1.5f, -2} << qint64(-6) << qint64(0) << -2.0f;
    QTest::newRow("average in single precision")
        << QList<float>{1, 1, 2} << qint64(4) << qint64(2) << float(4.0f / 3.0f);
}

void TestTallies::tallyRoundsAfterEveryAddition()
{
    QFETCH(QList<float>, counts);
    QFETCH(qint64, total);
    QFETCH(qint64, maximum);
    QFETCH(float, average);
    Tally t;
    // The order of the counts matters, because the total is rounded between additions.
    for (float c : counts)
        t.add(c);
    QCOMPARE(t.sets, int(counts.size()));
    QCOMPARE(t.total, total);
    QCOMPARE(t.maximum, maximum);
    QCOMPARE(t.average(), average);
}

void TestTallies::everyEqualMenuEntryCounts()
{
    // A count goes to every entry with exactly the same name, so both 腹筋 entries get the 10.
    ItemTallies items({"腹筋", "腕立て", "腹筋"});
    items.add("腹筋", 10);
    items.add("腕立て", 2.5f);
    items.add("腕立て", 2.5f);
    items.add("スクワット", 30); // not in the menu
    items.add("腹筋 ", 5);       // not the same text
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0).sets, 1);
    QCOMPARE(items.at(0).total, 10);
    QCOMPARE(items.at(1).sets, 2);
    QCOMPARE(items.at(1).total, 4);
    QCOMPARE(items.at(2).sets, 1);
    QCOMPARE(items.at(2).total, 10);
    QCOMPARE(items.name(2), QString("腹筋"));
}

void TestTallies::daysSpanEveryCalendarDay()
{
    const DayTallies days = DayTallies::of({rec("2008/02/28", "07:00:00", "a", 10),
                                            rec("2008/02/28", "08:00:00", "a", 2.5f),
                                            rec("2008/03/01", "07:00:00", "a", 3)});
    QCOMPARE(days.dayCount(), 3); // the leap day between has no records
    QCOMPARE(days.dateText(0), QString("2008/02/28"));
    QCOMPARE(days.dateText(1), QString("2008/02/29"));
    QCOMPARE(days.dateText(2), QString("2008/03/01"));
    QCOMPARE(days.at(0).sets, 2);
    // 10 + 2.5 = 12.5 rounds to the even 12.
    QCOMPARE(days.at(0).total, 12);
    QCOMPARE(days.at(0).maximum, 10);
    QCOMPARE(days.at(1).sets, 0);
    QCOMPARE(days.at(2).total, 3);
}

void TestTallies::daysOutOfOrderAndInvalidDates()
{
    const DayTallies days = DayTallies::of(
        {rec("2008/03/02", "07:00:00", "a", 1), rec("2008/13/45", "07:00:00", "a", 100),
         rec("2008/03/01", "07:00:00", "a", 2), rec("2008/03/02", "09:00:00", "a", 4)});
    // The invalid date is dropped: it neither widens the span nor brings its 100 into a total. The
    // span runs from the earliest to the latest date, whatever the order of the records.
    QCOMPARE(days.dayCount(), 2);
    QCOMPARE(days.dateText(0), QString("2008/03/01"));
    QCOMPARE(days.at(0).total, 2);
    QCOMPARE(days.at(1).sets, 2);
    QCOMPARE(days.at(1).total, 5);
}

void TestTallies::noDays()
{
    QCOMPARE(DayTallies::of({}).dayCount(), 0);
    // With no readable date there is no span, just as for an empty list.
    QCOMPARE(DayTallies::of({rec("never", "07:00:00", "a", 1)}).dayCount(), 0);
}

void TestTallies::hours()
{
    const HourTotals::Hours hours = HourTotals::of(
        {rec("2008/03/01", "07:05:09", "a", 2.5f),
         rec("2008/03/01", "07:59:59", "a", 2.5f), // rounded per addition: 4
         rec("2008/03/01", "00:00:01", "a", 1), rec("2008/03/01", "23:10:00", "a", 3),
         rec("2008/03/01", "24:00:00", "a", 50),  // summed, not shown
         rec("2008/03/01", "-1:00:00", "a", 60),  // no place
         rec("2008/03/01", "xx:00:00", "a", 5)}); // no number: hour 0
    QCOMPARE(hours[7], 4);
    // 1 from 00:00:01 and 5 from the hour that is no number.
    QCOMPARE(hours[0], 6);
    QCOMPARE(hours[23], 3);
    qint64 sum = 0;
    for (qint64 h : hours)
        sum += h;
    // 4 + 6 + 3: neither the 50 nor the 60 has ended up in one of the hours shown.
    QCOMPARE(sum, 13);
}

// The records at the places given, as if they were the whole list; a place can come twice.
void TestTallies::hoursOfSomePlaces()
{
    const QVector<DiaryRecord> records = {
        rec("2008/03/01", "07:05:09", "a", 2.5f), rec("2008/03/01", "08:00:00", "a", 10),
        rec("2008/03/01", "07:59:59", "a", 2.5f), rec("2008/03/02", "xx:00:00", "a", 5)};
    // Place 1 is left out, so hour 8 stays 0; place 3 comes twice and adds its 5 to hour 0 twice.
    const HourTotals::Hours some = HourTotals::of(records, {0, 2, 3, 3});
    QCOMPARE(some, HourTotals::of({records[0], records[2], records[3], records[3]}));
    QCOMPARE(some[7], 4);
    QCOMPARE(some[8], 0);
    QCOMPARE(some[0], 10);
    // An empty list of places means no records, not the whole list.
    QCOMPARE(HourTotals::of(records, {}), HourTotals::Hours{});
}

QTEST_APPLESS_MAIN(TestTallies)
#include "tst_tallies.moc"
