// Record dates as day numbers, and days and months counted from the first record.
#include "views/common/DayNumbers.h"

#include <QDate>
#include <QtTest>

class TestDayNumbers : public QObject
{
    Q_OBJECT
private slots:
    void dayNumber_data();
    void dayNumber();
    void periods_data();
    void periods();
};

void TestDayNumbers::dayNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: the text names no day

    QTest::newRow("fixed width") << "2008/03/01" << QDate(2008, 3, 1);
    QTest::newRow("one-digit month and day") << "2008/3/1" << QDate(2008, 3, 1);
    QTest::newRow("leap day") << "2008/02/29" << QDate(2008, 2, 29);
    QTest::newRow("no leap day") << "2007/02/29" << QDate();
    QTest::newRow("month 13") << "2008/13/01" << QDate();
    QTest::newRow("two-digit year") << "08/03/01" << QDate();
    QTest::newRow("three-digit day") << "2008/03/001" << QDate();
    QTest::newRow("dashes") << "2008-03-01" << QDate();
    QTest::newRow("four parts") << "2008/03/01/1" << QDate();
    QTest::newRow("blank") << " 2008/03/01" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestDayNumbers::dayNumber()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const std::optional<qint64> day = DayNumbers::of(text);
    QCOMPARE(day.has_value(), date.isValid());
    if (day) {
        QCOMPARE(*day, date.toJulianDay());
        QCOMPARE(DayNumbers::text(*day), date.toString("yyyy/MM/dd"));
    }
}

void TestDayNumbers::periods_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("days");   // -999: none
    QTest::addColumn<int>("months"); // -999: none

    QTest::newRow("same day") << "2008/03/01"
                              << "2008/03/01" << 0 << 0;
    QTest::newRow("over a leap day") << "2008/02/28"
                                     << "2008/03/01" << 2 << 1;
    QTest::newRow("end of month to start of next") << "2008/01/31"
                                                   << "2008/02/01" << 1 << 1;
    QTest::newRow("day of month plays no part for months") << "2008/01/01"
                                                           << "2008/01/31" << 30 << 0;
    QTest::newRow("over a year end") << "2007/12/15"
                                     << "2008/01/15" << 31 << 1;
    QTest::newRow("years later") << "2004/10/23"
                                 << "2013/11/24" << 3319 << 109;
    QTest::newRow("before the start") << "2008/03/01"
                                      << "2008/02/01" << -29 << -1;
    QTest::newRow("date not a day") << "2008/03/01"
                                    << "2008/02/30" << -999 << -999;
    QTest::newRow("start not a day") << ""
                                     << "2008/03/01" << -999 << -999;
}

void TestDayNumbers::periods()
{
    QFETCH(QString, start);
    QFETCH(QString, date);
    QFETCH(int, days);
    QFETCH(int, months);
    QCOMPARE(DayNumbers::dayIndex(start, date).value_or(-999), qint64(days));
    QCOMPARE(DayNumbers::monthIndex(start, date).value_or(-999), months);
}

QTEST_APPLESS_MAIN(TestDayNumbers)
#include "tst_daynumbers.moc"
