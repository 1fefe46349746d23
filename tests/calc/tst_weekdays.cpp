/*
 * Checks that a day number gives the right weekday, 1 for Sunday to 7 for Saturday, and that a
 * weekday number gives its one-character Japanese name. Each row takes a date through
 * DayNumbers::of to Weekdays::of, and its expected number to Weekdays::label.
 */
#include "calc/DayNumbers.h"
#include "calc/Weekdays.h"

#include <QTest>

// Weekday numbers, Sunday first, and their names.
class TestWeekdays : public QObject
{
    Q_OBJECT

private slots:
    void weekday_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QString>("label");
        QTest::newRow("Sunday") << "2008/03/02" << 1 << "日";
        QTest::newRow("Monday") << "2008/03/03" << 2 << "月";
        QTest::newRow("Tuesday") << "2008/03/04" << 3 << "火";
        QTest::newRow("Wednesday, the sample day") << "2004/10/27" << 4 << "水";
        QTest::newRow("Thursday") << "2008/03/06" << 5 << "木";
        QTest::newRow("Friday, a leap day") << "2008/02/29" << 6 << "金";
        QTest::newRow("Saturday") << "2008/03/08" << 7 << "土";
        QTest::newRow("Saturday, a new year's day") << "2000/01/01" << 7 << "土";
    }

    void weekday()
    {
        QFETCH(QString, date);
        QFETCH(int, weekday);
        QFETCH(QString, label);
        QCOMPARE(Weekdays::of(*DayNumbers::of(date)), weekday);
        // Looked up by the row's own number, not by the result above.
        QCOMPARE(Weekdays::label(weekday), label);
    }

    void noLabelOutsideTheWeek()
    {
        // 0 and 8 lie just outside 1 to 7 and give an empty text.
        QCOMPARE(Weekdays::label(0), QString());
        QCOMPARE(Weekdays::label(8), QString());
    }
};

QTEST_GUILESS_MAIN(TestWeekdays)
#include "tst_weekdays.moc"
