// Record dates as day numbers, and days and months counted from the first record.
#include "calc/DayNumbers.h"

#include <QDate>
#include <QtTest>

// Checks DayNumbers against QDate, which serves as the reference calendar. Qt Test runs a slot
// once for each row of the _data slot with the same name plus "_data", so dayNumber and periods
// are table-driven, while the two slots named for the calendar walk through long ranges
// themselves.
class TestDayNumbers : public QObject
{
    Q_OBJECT
private slots:
    void dayNumber_data();
    void dayNumber();
    void everyDateAsTheCalendarCountsIt();
    void monthNumbersAsTheCalendarCountsThem();
    void periods_data();
    void periods();
};

void TestDayNumbers::dayNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: the text names no day

    // A default QDate() is invalid, and that is how a row says that of() must return no value.
    // Valid rows carry the date whose Julian day is expected.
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
    QTest::newRow("year 0") << "0000/01/01" << QDate();
    QTest::newRow("first day") << "0001/01/01" << QDate(1, 1, 1);
    QTest::newRow("last day") << "9999/12/31" << QDate(9999, 12, 31);
    QTest::newRow("a century without a leap day") << "1900/02/29" << QDate();
    QTest::newRow("every fourth century with one") << "2000/02/29" << QDate(2000, 2, 29);
    QTest::newRow("day 0") << "2008/03/0" << QDate();
    QTest::newRow("month 0") << "2008/00/10" << QDate();
}

void TestDayNumbers::dayNumber()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const std::optional<qint64> day = DayNumbers::of(text);
    // Presence is compared first, so that day is dereferenced only when the text names a date.
    QCOMPARE(day.has_value(), date.isValid());
    if (day) {
        QCOMPARE(*day, date.toJulianDay());
        // The text made from a number is zero-padded whatever the input looked like: "2008/3/1"
        // comes back as "2008/03/01". That is why the comparison is with the formatted date and
        // not with the input.
        QCOMPARE(DayNumbers::text(*day), date.toString("yyyy/MM/dd"));
    }
}

// Every year a record date can name, each month from 0 to 13 and the days around its ends:
// the numbers are the calendar's, and a text that names no day has none.
void TestDayNumbers::everyDateAsTheCalendarCountsIt()
{
    // Ten code units with the slashes already in place and no terminating zero, so the length 10
    // must be passed wherever the buffer is read.
    char16_t text[10] = {0, 0, 0, 0, u'/', 0, 0, u'/', 0, 0};
    // Writes value in decimal from the last digit back to the first, filling with zeros on the
    // left: put(5, 2, 3) stores '3' at 6, then '0' at 5.
    auto put = [&text](int at, int digits, int value) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
    };
    int checked = 0;
    for (int year = 0; year <= 9999; ++year) {
        put(0, 4, year);
        for (int month = 0; month <= 13; ++month) {
            put(5, 2, month);
            // Months end on day 28, 29, 30 or 31, so these nine days cover both sides of each
            // possible end, together with day 0 and the first two days.
            for (int day : {0, 1, 2, 27, 28, 29, 30, 31, 32}) {
                put(8, 2, day);
                const std::optional<qint64> number = DayNumbers::of(QStringView(text, 10));
                // QDate is invalid for year 0, months 0 and 13 and days past the month's end, so
                // these combinations expect no number.
                const QDate date(year, month, day);
                if (number.has_value() != date.isValid() ||
                    (number && *number != date.toJulianDay()))
                    QFAIL(qPrintable(QString::fromUtf16(text, 10)));
                ++checked;
            }
        }
    }
    // 1,260,000 combinations; the count shows that the loops ran over their whole ranges.
    QCOMPARE(checked, 10000 * 14 * 9);
}

void TestDayNumbers::monthNumbersAsTheCalendarCountsThem()
{
    for (qint64 day = QDate(1, 1, 1).toJulianDay(); day <= QDate(9999, 12, 31).toJulianDay();
         ++day) {
        const QDate date = QDate::fromJulianDay(day);
        // Months are numbered without a gap over a year end: December 2007 is 12 * 2007 + 11 =
        // 24095 and January 2008 is 24096.
        if (DayNumbers::monthNumber(day) != 12 * date.year() + date.month() - 1)
            QFAIL(qPrintable(date.toString(Qt::ISODate)));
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
    // Nine years to 2013/10/23 are 9 * 365 + 2 leap days = 3287 days, and 32 more reach 11/24,
    // giving 3319. The months are 9 * 12 + 1 = 109.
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
    // A missing index becomes -999, the mark used in the rows; negative indexes such as -29 are
    // real results for dates before the start.
    QCOMPARE(DayNumbers::dayIndex(start, date).value_or(-999), qint64(days));
    QCOMPARE(DayNumbers::monthIndex(start, date).value_or(-999), months);
}

QTEST_APPLESS_MAIN(TestDayNumbers)
#include "tst_daynumbers.moc"
