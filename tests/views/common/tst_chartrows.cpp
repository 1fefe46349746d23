// Chart rows made from calculated values: label lengths, item rows, hours, unlabelled rows.
#include "views/common/ChartRows.h"
#include "views/common/ItemTallies.h"

#include <QtTest>

class TestChartRows : public QObject
{
    Q_OBJECT
private slots:
    void labelLength_data();
    void labelLength();
    void recordRows();
    void itemRowsOnlyWithRecords();
    void hourRows();
    void unlabelledRows();
};

void TestChartRows::labelLength_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("label");
    QTest::newRow("one row") << 1 << "腕立";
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
    const QVector<Chart::Row> fromRecords = ChartRows::ofRecords(records);
    QCOMPARE(fromRecords.size(), rows);
    QCOMPARE(fromRecords.last().label, std::optional<QString>(label));
    QCOMPARE(fromRecords.last().value, QString("1.5"));

    const QVector<Chart::Row> fromTexts =
        ChartRows::labelled(QStringList(rows, "腕立て伏せ"), QStringList(rows, "3"));
    QCOMPARE(fromTexts.last().label, std::optional<QString>(label));
}

void TestChartRows::recordRows()
{
    DiaryRecord a;
    a.item = "腹筋";
    a.count = 20;
    DiaryRecord b = a;
    b.count = 0.1f;
    const QVector<Chart::Row> rows = ChartRows::ofRecords({a, b, a});
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].value, QString("20"));
    QCOMPARE(rows[1].value, QString("0.1"));
    QCOMPARE(rows[2].value, QString("20"));
}

void TestChartRows::itemRowsOnlyWithRecords()
{
    ItemTallies items({"腕立て", "腹筋", "背筋"});
    items.add("背筋", 2.5f);
    items.add("背筋", 2.5f);
    items.add("腕立て", 10);
    const QVector<Chart::Row> rows = ChartRows::ofItems(items);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].label, std::optional<QString>("腕立"));
    QCOMPARE(rows[0].value, QString("10"));
    QCOMPARE(rows[1].label, std::optional<QString>("背筋"));
    QCOMPARE(rows[1].value, QString("4"));
}

void TestChartRows::hourRows()
{
    HourTotals::Hours hours{};
    hours[7] = 12;
    const QVector<Chart::Row> rows = ChartRows::ofHours(hours);
    QCOMPARE(rows.size(), 24);
    QCOMPARE(rows[0].label, std::optional<QString>(" 0"));
    QCOMPARE(rows[7].value, QString("12"));
    QCOMPARE(rows[23].label, std::optional<QString>(" 23"));
}

void TestChartRows::unlabelledRows()
{
    const QVector<Chart::Row> rows = ChartRows::unlabelled({"1", "2.5"});
    QCOMPARE(rows.size(), 2);
    QVERIFY(!rows[0].label);
    QCOMPARE(rows[1].value, QString("2.5"));
}

QTEST_APPLESS_MAIN(TestChartRows)
#include "tst_chartrows.moc"
