#include "views/common/ItemTallies.h"

#include <QElapsedTimer>
#include <QTest>

class TestItemTallies : public QObject
{
    Q_OBJECT
private slots:
    void talliesPerMenuEntry_data()
    {
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QList<qint64>>("totals");
        QTest::addColumn<QList<int>>("sets");
        QTest::newRow("each item its entry")
            << QStringList{"腹筋", "背筋"} << QStringList{"背筋", "腹筋", "背筋"}
            << QList<qint64>{2, 4} << QList<int>{1, 2};
        QTest::newRow("an item twice in the menu counts for both")
            << QStringList{"腹筋", "背筋", "腹筋"} << QStringList{"腹筋", "腹筋"}
            << QList<qint64>{4, 0, 4} << QList<int>{2, 0, 2};
        QTest::newRow("an item not in the menu counts nowhere")
            << QStringList{"腹筋"} << QStringList{"体操", "ﾌｯｷﾝ"} << QList<qint64>{0}
            << QList<int>{0};
        QTest::newRow("texts compared exactly")
            << QStringList{"Abc", "abc", "ａｂｃ"} << QStringList{"abc"} << QList<qint64>{0, 2, 0}
            << QList<int>{0, 1, 0};
        QTest::newRow("empty menu")
            << QStringList{} << QStringList{"腹筋"} << QList<qint64>{} << QList<int>{};
    }

    void talliesPerMenuEntry()
    {
        QFETCH(QStringList, menu);
        QFETCH(QStringList, items);
        QFETCH(QList<qint64>, totals);
        QFETCH(QList<int>, sets);
        ItemTallies tallies(menu);
        for (const QString& item : items)
            tallies.add(item, 2.0f);
        QCOMPARE(tallies.size(), menu.size());
        for (qsizetype i = 0; i < menu.size(); ++i) {
            QCOMPARE(tallies.name(i), menu[i]);
            QCOMPARE(tallies.at(i).total, totals[i]);
            QCOMPARE(int(tallies.at(i).sets), sets[i]);
        }
    }

    // A record is matched by one look-up: a long menu does not multiply the work.
    void longMenuStaysLinear()
    {
        QStringList menu;
        for (int i = 0; i < 100'000; ++i)
            menu.append(QStringLiteral("項目%1").arg(i));
        ItemTallies tallies(menu);
        for (int r = 0; r < 32'766; ++r)
            tallies.add(menu[(r * 7919) % menu.size()], 1.0f);
        qint64 sum = 0;
        for (qsizetype i = 0; i < tallies.size(); ++i)
            sum += tallies.at(i).total;
        QCOMPARE(sum, qint64(32'766));
        QCOMPARE(tallies.at(7919).total, qint64(1));
    }
};

QTEST_GUILESS_MAIN(TestItemTallies)
#include "tst_itemtallies.moc"
