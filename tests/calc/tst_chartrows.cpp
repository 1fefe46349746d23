// Chart rows made from calculated values: count values, label lengths, item rows, hours,
// unlabelled rows.
#include "calc/ChartRows.h"
#include "calc/ItemTallies.h"
#include "store/Numbers.h"

#include <QtTest>
#include <cstring>

namespace {

// The same double, bit for bit (QCOMPARE on doubles is fuzzy and takes -0 for 0).
bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Qt Test runs each slot by itself; a slot ending in _data gives the rows for the one of the same
// name. No slot leaves anything for another, so their order is free.
class TestChartRows : public QObject
{
    Q_OBJECT
private slots:
    void countValue_data();
    void countValue();
    void labelLength_data();
    void labelLength();
    void recordRows();
    void recordRowsKeepTheCounts();
    void itemRowsOnlyWithRecords();
    void hourRows();
    void unlabelledRows();
};

void TestChartRows::countValue_data()
{
    QTest::addColumn<float>("count");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 20.0f << 20.0 << "20";
    // The sign has to go: same() would tell -0 from the 0 expected here, and the text has no
    // minus.
    QTest::newRow("minus zero") << -0.0f << 0.0 << "0";
    QTest::newRow("a half") << 2.5f << 2.5 << "2.5";
    // Widened as it is, 0.1f would be about 0.100000001490116. The value expected is the double
    // nearest to 0.1, so a plain conversion fails this row.
    QTest::newRow("a tenth, held a little above") << 0.1f << 0.1 << "0.1";
    QTest::newRow("below zero") << -3.7f << -3.7 << "-3.7";
    QTest::newRow("small") << 0.0000001f << 0.0000001 << "0.0000001";
    // Floats of this size are 8 apart, and this number is one of them, so it must come through
    // unchanged.
    QTest::newRow("whole beyond 2^24") << 123456792.0f << 123456792.0 << "123456792";
    QTest::newRow("the largest count")
        << float(Numbers::MaxCount) << 99999997952.0 << "99999997952";
}

void TestChartRows::countValue()
{
    QFETCH(float, count);
    QFETCH(double, value);
    QFETCH(QString, text);
    // On failure 17 digits are printed, enough to tell any two doubles apart.
    QVERIFY2(same(ChartRows::countValue(count), value),
             qPrintable(QString::number(ChartRows::countValue(count), 'g', 17)));
    ChartRows::CountValues values;
    QVERIFY(same(values.of(count), value));
    QVERIFY(same(values.of(count), value)); // the second time from its memory
    // A chart writes the value as the count's text.
    QCOMPARE(Numbers::formatCount(count), text);
    // The shortest text that reads back as the same double; it equals the count's text only
    // because the value was made from the decimal number, not by widening the float.
    QCOMPARE(QString::number(value, 'f', QLocale::FloatingPointShortest), text);
}

void TestChartRows::labelLength_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("label");
    QTest::newRow("one row") << 1 << "腕立";
    // The two sides of the limit: up to 16 rows a label keeps two characters, from 17 on just one.
    QTest::newRow("16 rows") << 16 << "腕立";
    QTest::newRow("17 rows") << 17 << "腕";
}

void TestChartRows::labelLength()
{
    QFETCH(int, rows);
    QFETCH(QString, label);
    QVector<DiaryRecord> records(rows);
    for (DiaryRecord& r : records) {
        r.item = "腕立て伏せ";
        r.count = 1.5f;
    }
    const QVector<ChartRows::Row> fromRecords = ChartRows::ofRecords(records);
    QCOMPARE(fromRecords.size(), rows);
    QCOMPARE(fromRecords.last().label, std::optional<QString>(label));
    QVERIFY(same(fromRecords.last().value, 1.5));

    // The same limit has to hold for rows made from ready labels and values.
    const QVector<ChartRows::Row> fromValues =
        ChartRows::labelled(QStringList(rows, "腕立て伏せ"), QVector<double>(rows, 3));
    QCOMPARE(fromValues.last().label, std::optional<QString>(label));
    QVERIFY(same(fromValues.last().value, 3));
}

void TestChartRows::recordRows()
{
    DiaryRecord a;
    a.item = "腹筋";
    a.count = 20;
    DiaryRecord b = a;
    b.count = 0.1f;
    const QVector<ChartRows::Row> rows = ChartRows::ofRecords({a, b, a});
    QCOMPARE(rows.size(), 3);
    QVERIFY(same(rows[0].value, 20));
    QVERIFY(same(rows[1].value, 0.1));
    QVERIFY(same(rows[2].value, 20));
}

void TestChartRows::recordRowsKeepTheCounts()
{
    // Made record by record: each row's value is the single-precision count itself, written
    // as the count's text; fewer records than announced leave no empty rows.
    DiaryRecord a;
    a.item = "腕立て伏せ";
    a.count = 0.1f;
    DiaryRecord b = a;
    b.item = "腹筋";
    b.count = -0.0f;
    // Room for four is announced, but three are added.
    ChartRows::RecordRows made(4);
    made.add(a);
    made.add(b);
    made.add(a);
    const ChartRows::RecordRows::Many rows = made.take();
    QCOMPARE(rows.values.size(), 3);
    QCOMPARE(rows.labelOf.size(), 3);
    // labelOf leads from a row to its text in labels. The first and third rows must read the same;
    // whether they share one entry is not tested.
    QCOMPARE(rows.labels.value(rows.labelOf[0]), QString("腕立"));
    QCOMPARE(rows.labels.value(rows.labelOf[1]), QString("腹筋"));
    QCOMPARE(rows.labels.value(rows.labelOf[2]), QString("腕立"));
    // Unlike ofRecords, which gives 0.1, the widened float is kept here, and countText brings it
    // back to "0.1".
    QVERIFY(same(rows.values[0], double(0.1f)));
    QCOMPARE(ChartRows::countText(rows.values[0]), QString("0.1"));
    QCOMPARE(ChartRows::countText(rows.values[1]), QString("0"));
}

void TestChartRows::itemRowsOnlyWithRecords()
{
    // The rows follow this order, not the order of adding: 背筋 is added first but comes last. 腹筋
    // gets no record and so no row.
    ItemTallies items({"腕立て", "腹筋", "背筋"});
    items.add("背筋", 2.5f);
    items.add("背筋", 2.5f);
    items.add("腕立て", 10);
    const QVector<ChartRows::Row> rows = ChartRows::ofItems(items);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].label, std::optional<QString>("腕立"));
    QVERIFY(same(rows[0].value, 10));
    QCOMPARE(rows[1].label, std::optional<QString>("背筋"));
    // 4 and not 5, because the total is rounded at each addition: 2.5 becomes 2, then 2 + 2.5 =
    // 4.5 becomes 4.
    QVERIFY(same(rows[1].value, 4));
}

void TestChartRows::hourRows()
{
    HourTotals::Hours hours{};
    // Only one hour has a value, yet all 24 must get a row, each at the index of its hour.
    hours[7] = 12;
    const QVector<ChartRows::Row> rows = ChartRows::ofHours(hours);
    QCOMPARE(rows.size(), 24);
    QCOMPARE(rows[0].label, std::optional<QString>(" 0"));
    QVERIFY(same(rows[7].value, 12));
    QCOMPARE(rows[23].label, std::optional<QString>(" 23"));
}

void TestChartRows::unlabelledRows()
{
    const QVector<ChartRows::Row> rows = ChartRows::unlabelled({1, 2.5});
    QCOMPARE(rows.size(), 2);
    // The label must be absent, which is not the same as an empty text.
    QVERIFY(!rows[0].label);
    QVERIFY(same(rows[1].value, 2.5));
}

QTEST_MAIN(TestChartRows)
#include "tst_chartrows.moc"
