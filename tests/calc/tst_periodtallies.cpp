// Tallies per day and per calendar month from a first to a last date, without a window.

#include "calc/PeriodTallies.h"

#include <QDate>
#include <QTest>

namespace {

using Unit = PeriodTallies::Unit;

// "2008/01/30 腕立て 12" -> a record of that day, item and count.
QVector<DiaryRecord> recordsOf(const QStringList& lines)
{
    // Each line needs its three fields separated by single blanks, so an item name here cannot
    // contain a blank. The records keep the order of the lines, which matters because totals are
    // rounded after each addition.
    QVector<DiaryRecord> records;
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char(' '));
        DiaryRecord r;
        // The date is taken over unchecked, which lets rows pass texts such as "2008/02/30" or
        // "yesterday" on to the tallies.
        r.date = f[0];
        r.time = QStringLiteral("07:00:00");
        r.item = f[1];
        // toFloat reads the C locale's decimal point, so "2.5" means the same on any system.
        r.count = f[2].toFloat();
        records.append(r);
    }
    return records;
}

// "label sets/total|sets/total per menu entry..." for period p.
QString describe(const PeriodTallies& t, int p)
{
    // The period's own tally comes first and the menu entries follow in menu order. Three sets of
    // 23 in all, two of them of A with 20 and one of B with 3, read "08/01/30 3/23|2/20|1/3".
    QString text = t.label(p) + QLatin1Char(' ') + QString::number(t.period(p).sets) +
                   QLatin1Char('/') + QString::number(t.period(p).total);
    for (int k = 0; k < t.itemCount(); ++k)
        text += QLatin1Char('|') + QString::number(t.item(p, k).sets) + QLatin1Char('/') +
                QString::number(t.item(p, k).total);
    return text;
}

} // namespace

// Most expectations are texts made by describe(), so label, period tally and item tallies of a
// period are compared at once. The rows of periods_data() serve two tests: one builds a table for
// a single unit, the other builds both units together.
class TestPeriodTallies : public QObject
{
    Q_OBJECT
private slots:
    void periods_data();
    void periods();
    void daysAndMonthsInOnePass_data();
    void daysAndMonthsInOnePass();
    void sharedStringsCountAsTheirText();
    void noPeriods_data();
    void noPeriods();
    void sumsAddThePeriodTotals();
    void farApartDatesKeepOnlyTheDaysWithRecords();
};

void TestPeriodTallies::periods_data()
{
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("count");
    // Period index, then its description; only the periods listed are compared.
    QTest::addColumn<QStringList>("expected");

    const QStringList ab = {QStringLiteral("A"), QStringLiteral("B")};
    const QStringList twoDays = {QStringLiteral("2008/01/30 A 12"),
                                 QStringLiteral("2008/01/30 B 3"), QStringLiteral("2008/01/30 A 8"),
                                 QStringLiteral("2008/03/02 B 5")};
    // Two days of January, 29 of February and two of March make 33. Index 30 is the leap day, and
    // days without records are periods too, with zero tallies.
    QTest::newRow("every day from first to last")
        << Unit::Day << "2008/01/30"
        << "2008/03/02" << ab << twoDays << 33
        << QStringList{"0",  "08/01/30 3/23|2/20|1/3", "1",  "08/01/31 0/0|0/0|0/0",
                       "30", "08/02/29 0/0|0/0|0/0",   "32", "08/03/02 1/5|0/0|1/5"};
    // The same records as in the row before; both days are now reached through their months, and
    // February stays as an empty period between them.
    QTest::newRow("every calendar month from first to last")
        << Unit::Month << "2008/01/30"
        << "2008/03/02" << ab << twoDays << 3
        << QStringList{"0", "08/01 3/23|2/20|1/3", "1", "08/02 0/0|0/0|0/0",
                       "2", "08/03 1/5|0/0|1/5"};
    QTest::newRow("two months one day apart")
        << Unit::Month << "2008/01/31"
        << "2008/02/01" << ab << QStringList{"2008/01/31 A 1", "2008/02/01 A 2"} << 2
        << QStringList{"0", "08/01 1/1|1/1|0/0", "1", "08/02 1/2|1/2|0/0"};
    QTest::newRow("months over the turn of the year")
        << Unit::Month << "2008/11/15"
        << "2009/02/01" << ab << QStringList{"2008/11/15 A 1", "2009/02/01 B 1"} << 4
        << QStringList{"1", "08/12 0/0|0/0|0/0", "2", "09/01 0/0|0/0|0/0",
                       "3", "09/02 1/1|0/0|1/1"};
    QTest::newRow("one day") << Unit::Day << "2008/03/01"
                             << "2008/03/01" << ab << QStringList{"2008/03/01 B 4"} << 1
                             << QStringList{"0", "08/03/01 1/4|0/0|1/4"};
    // A goes 2.5 -> 2, then 4.5 -> 4; B's 0.5 becomes 0. The period rounds on its own: 2, 4, then
    // 4.5 -> 4. Rounding once at the end would give 5 for A and 6 for the period.
    QTest::newRow("counts rounded after every addition, halves to even")
        << Unit::Day << "2008/03/01"
        << "2008/03/01" << ab
        << QStringList{"2008/03/01 A 2.5", "2008/03/01 A 2.5", "2008/03/01 B 0.5"} << 1
        << QStringList{"0", "08/03/01 3/4|2/4|1/0"};
    // The period total 10 + 1 = 11 can exceed the sum over the menu entries, since it includes
    // items the menu lacks.
    QTest::newRow("an item not in the menu counts in its period only")
        << Unit::Month << "2008/03/01"
        << "2008/03/31" << ab << QStringList{"2008/03/01 腕立て 10", "2008/03/31 A 1"} << 1
        << QStringList{"0", "08/03 2/11|1/1|0/0"};
    // Both entries get the record, but the period counts it once, so entries must not be added up
    // to get the period.
    QTest::newRow("an item twice in the menu counts for both entries")
        << Unit::Day << "2008/03/01"
        << "2008/03/01" << QStringList{"A", "B", "A"} << QStringList{"2008/03/01 A 3"} << 1
        << QStringList{"0", "08/03/01 1/3|1/3|0/0|1/3"};
    // Neither another case, nor another width, nor a common beginning makes a match: one of the
    // three records reaches an entry, while the period counts all three, 1 + 2 + 4 = 7.
    QTest::newRow("items compared exactly: case and width count")
        << Unit::Day << "2008/03/01"
        << "2008/03/01" << QStringList{"abc", "ＡＢＣ", "スクワットA"}
        << QStringList{"2008/03/01 ABC 1", "2008/03/01 abc 2", "2008/03/01 スクワット 4"} << 1
        << QStringList{"0", "08/03/01 3/7|1/2|0/0|0/0"};
    // The counts are powers of two, so a total shows which records went into it: 2 and 8 are the
    // two inside the range.
    QTest::newRow("records outside first..last and dates that name no day are left out")
        << Unit::Day << "2008/03/02"
        << "2008/03/03" << ab << QStringList{"2008/03/01 A 1", "2008/03/02 A 2",  "2008/02/30 A 4",
                                             "2008/03/03 B 8", "2008/03/04 B 16", "yesterday B 32"}
        << 2 << QStringList{"0", "08/03/02 1/2|1/2|0/0", "1", "08/03/03 1/8|0/0|1/8"};
    // A month period covers just its days between first and last. The counts 1 and 8 lie in the
    // right months but outside the dates, so they are missing from the totals.
    QTest::newRow("months: a record of the first month before the first date is left out")
        << Unit::Month << "2008/03/10"
        << "2008/04/10" << ab
        << QStringList{"2008/03/09 A 1", "2008/03/10 A 2", "2008/04/10 A 4", "2008/04/11 A 8"} << 2
        << QStringList{"0", "08/03 1/2|1/2|0/0", "1", "08/04 1/4|1/4|0/0"};
    QTest::newRow("dates with one-digit month and day")
        << Unit::Day << "2008/3/1"
        << "2008/03/02" << ab << QStringList{"2008/3/1 A 1", "2008/3/2 A 2"} << 2
        << QStringList{"0", "08/03/01 1/1|1/1|0/0", "1", "08/03/02 1/2|1/2|0/0"};
    QTest::newRow("no menu") << Unit::Month << "2008/03/01"
                             << "2008/03/01" << QStringList() << QStringList{"2008/03/01 A 5"} << 1
                             << QStringList{"0", "08/03 1/5"};
    QTest::newRow("no records between the dates")
        << Unit::Day << "2008/03/01"
        << "2008/03/03" << ab << QStringList() << 3 << QStringList{"2", "08/03/03 0/0|0/0|0/0"};
}

void TestPeriodTallies::periods()
{
    QFETCH(Unit, unit);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QStringList, items);
    QFETCH(QStringList, records);
    QFETCH(int, count);
    QFETCH(QStringList, expected);

    const PeriodTallies t = PeriodTallies::of(unit, first, last, items, recordsOf(records));
    QCOMPARE(t.unit(), unit);
    // The number of periods is settled before any is described, so the indexes in the expected
    // list stay within the table.
    QCOMPARE(t.periodCount(), count);
    QCOMPARE(t.itemCount(), items.size());
    // The list alternates index and description, hence the step of two.
    for (int i = 0; i + 1 < expected.size(); i += 2)
        QCOMPARE(describe(t, expected[i].toInt()), expected[i + 1]);
}

void TestPeriodTallies::daysAndMonthsInOnePass_data()
{
    // Defines the columns and adds all rows of the other test; further rows must come after it,
    // since a row needs its columns to exist.
    periods_data();
    QTest::newRow("last before first")
        << Unit::Day << "2008/03/02"
        << "2008/03/01" << QStringList{"A"} << QStringList{"2008/03/01 A 1"} << 0 << QStringList();
}

// Both tables from one pass are the ones each unit gives alone, period by period.
void TestPeriodTallies::daysAndMonthsInOnePass()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QStringList, items);
    QFETCH(QStringList, records);

    const QVector<DiaryRecord> list = recordsOf(records);
    const auto [days, months] = PeriodTallies::daysAndMonths(first, last, items, list);
    // Goes over addresses, so the two tables are compared in place and not copied into the list.
    for (const auto& [both, unit] :
         {std::pair{&days, Unit::Day}, std::pair{&months, Unit::Month}}) {
        // Same records, same dates, a pass for one unit: this is the reference for the table made
        // in the common pass.
        const PeriodTallies alone = PeriodTallies::of(unit, first, last, items, list);
        QCOMPARE(both->unit(), unit);
        QCOMPARE(both->periodCount(), alone.periodCount());
        QCOMPARE(both->itemCount(), alone.itemCount());
        for (int p = 0; p < alone.periodCount(); ++p)
            QCOMPARE(describe(*both, p), describe(alone, p));
        QCOMPARE(both->periodSum().total, alone.periodSum().total);
    }
}

// Records of a read share one string per date and per item: they count as if each had its
// own, a string changed by its owner as its new text.
void TestPeriodTallies::sharedStringsCountAsTheirText()
{
    const QStringList items = {QStringLiteral("A"), QStringLiteral("B")};
    const QStringList lines = {QStringLiteral("2008/03/01 A 1"), QStringLiteral("2008/03/01 B 2"),
                               QStringLiteral("2008/03/02 A 4"), QStringLiteral("2008/03/02 C 8"),
                               QStringLiteral("2008/03/03 A 16")};
    // Each line is split by itself, so equal dates and items start out in separate strings.
    const QVector<DiaryRecord> apart = recordsOf(lines);
    QVector<DiaryRecord> shared = apart;
    QString a = shared[0].item;
    // Assigning a QString shares its storage. The texts stay as they are, but the three records of
    // A now point to one string.
    for (DiaryRecord& r : shared)
        if (r.item == a)
            r.item = a;
    // These two dates were equal in text already; now they share storage as well.
    shared[1].date = shared[0].date;
    const auto [days, months] =
        PeriodTallies::daysAndMonths(u"2008/03/01", u"2008/03/03", items, shared);
    const PeriodTallies alone =
        PeriodTallies::of(Unit::Day, u"2008/03/01", u"2008/03/03", items, apart);
    for (int p = 0; p < 3; ++p)
        QCOMPARE(describe(days, p), describe(alone, p));
    // 1 + 2 + 4 + 8 + 16 = 31 over five sets. A has 1 + 4 + 16 = 21 and B has 2; C is not in the
    // menu and appears in the period alone.
    QCOMPARE(describe(months, 0), QStringLiteral("08/03 5/31|3/21|1/2"));

    // The first record's item now reads "B": its string is no longer the others'.
    shared[0].item[0] = QLatin1Char('B');
    // Writing to a shared QString first gives it a copy of its own, so the other records of A keep
    // their text.
    const PeriodTallies changed =
        PeriodTallies::of(Unit::Month, u"2008/03/01", u"2008/03/03", items, shared);
    // The first record's 1 has moved from A to B: A keeps 4 + 16 = 20 and B has 1 + 2 = 3. The
    // period is unchanged.
    QCOMPARE(describe(changed, 0), QStringLiteral("08/03 5/31|2/20|2/3"));
}

void TestPeriodTallies::noPeriods_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("no records") << ""
                                << "";
    QTest::newRow("last before first") << "2008/03/02"
                                       << "2008/03/01";
    QTest::newRow("first names no day") << "2008/13/01"
                                        << "2008/03/01";
    QTest::newRow("last names no day") << "2008/03/01"
                                       << "2008/03/xx";
}

void TestPeriodTallies::noPeriods()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    for (const Unit unit : {Unit::Day, Unit::Month}) {
        // The record's own date is valid, so the empty result comes from the range and not from
        // the record.
        const PeriodTallies t = PeriodTallies::of(unit, first, last, {QStringLiteral("A")},
                                                  recordsOf({QStringLiteral("2008/03/01 A 1")}));
        QCOMPARE(t.periodCount(), 0);
        // The menu keeps its size even with no periods, and the sums can still be asked for and
        // are zero.
        QCOMPARE(t.itemCount(), 1);
        QCOMPARE(t.periodSum().sets, 0);
        QCOMPARE(t.itemSum(0).total, 0);
    }
}

void TestPeriodTallies::sumsAddThePeriodTotals()
{
    // A half rounds to the even neighbour: 0.5 alone on the second day gives 0, while after
    // the first day's 1 in one month total it gives 2. The sums add the days as they stand.
    const QVector<DiaryRecord> records =
        recordsOf({QStringLiteral("2008/03/01 A 1"), QStringLiteral("2008/03/02 A 0.5"),
                   QStringLiteral("2008/03/02 B 7"), QStringLiteral("2008/03/02 C 1")});
    // On the second day A's 0.5 becomes 0, and the period goes 0, 7, 8. With 1 from the first day
    // the sums are 1 for A and 9 for the periods.
    const PeriodTallies days =
        PeriodTallies::of(Unit::Day, u"2008/03/01", u"2008/03/02",
                          {QStringLiteral("A"), QStringLiteral("B")}, records);
    QCOMPARE(days.itemSum(0).sets, 2);
    QCOMPARE(days.itemSum(0).total, 1);
    QCOMPARE(days.itemSum(1).sets, 1);
    QCOMPARE(days.itemSum(1).total, 7);
    QCOMPARE(days.periodSum().sets, 4);
    QCOMPARE(days.periodSum().total, 1 + 8);

    // In one month A goes 1, then 1.5 -> 2, and the period goes 1, 2, 9, 10. The same records thus
    // sum to 10 by month and 9 by day, so the two sums are not interchangeable.
    const PeriodTallies months = PeriodTallies::of(Unit::Month, u"2008/03/01", u"2008/03/02",
                                                   {QStringLiteral("A")}, records);
    QCOMPARE(months.itemSum(0).total, 2);
    QCOMPARE(months.periodSum().total, 10);
}

// Records of 0001/01/01 and 9999/12/31 under a menu of 200 items: 3.6 million days, of which
// two hold tallies; records out of date order land on their own days.
void TestPeriodTallies::farApartDatesKeepOnlyTheDaysWithRecords()
{
    QStringList items;
    for (int k = 0; k < 200; ++k)
        items.append(QStringLiteral("I%1").arg(k));
    // The latest date comes first, so the table cannot rely on records arriving in date order.
    const QVector<DiaryRecord> records =
        recordsOf({QStringLiteral("9999/12/31 I199 3"), QStringLiteral("0001/01/01 I0 2"),
                   QStringLiteral("0001/01/01 I7 1")});
    const auto [days, months] =
        PeriodTallies::daysAndMonths(u"0001/01/01", u"9999/12/31", items, records);
    // Index of the last day, 3,652,058, which fits the int used for period numbers.
    const int last = int(QDate(9999, 12, 31).toJulianDay() - QDate(1, 1, 1).toJulianDay());
    QCOMPARE(days.periodCount(), last + 1);
    QCOMPARE(months.periodCount(), 9999 * 12);
    // First and last day lie in the first and last month, so the same checks hold for both units.
    for (const PeriodTallies* t : {&days, &months}) {
        const int end = t->periodCount() - 1;
        QCOMPARE(t->period(0).sets, 2);
        QCOMPARE(t->item(0, 0).total, 2);
        QCOMPARE(t->item(0, 7).total, 1);
        QCOMPARE(t->item(0, 199).sets, 0);
        QCOMPARE(t->period(1).sets, 0);
        // A period far from both records still answers with zeros.
        QCOMPARE(t->item(end / 2, 3).sets, 0);
        QCOMPARE(t->period(end).total, 3);
        QCOMPARE(t->item(end, 199).total, 3);
        // 3 + 2 + 1: the sum covers both ends of the range.
        QCOMPARE(t->periodSum().total, 6);
        QCOMPARE(t->itemSum(199).total, 3);
    }
    // Labels carry the last two digits of the year, so they do not tell centuries apart.
    QCOMPARE(days.label(last), QString("99/12/31"));
}

// No application object is created; the tests are plain calculations that need no event loop.
QTEST_APPLESS_MAIN(TestPeriodTallies)
#include "tst_periodtallies.moc"
