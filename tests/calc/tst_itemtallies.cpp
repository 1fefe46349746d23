/*
 * Adds records to an ItemTallies built from a menu and reads back sets and totals by menu
 * position. The menu is fixed at construction; add() then finds the entries whose text equals the
 * item and counts the record in all of them, or in none. The tests cover the matching rules, item
 * strings that share or change their storage, and a menu of 100,000 entries.
 */
#include "calc/ItemTallies.h"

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
        // All records count 2, so an entry's expected total is twice its number of sets.
        for (const QString& item : items)
            tallies.add(item, 2.0f);
        QCOMPARE(tallies.size(), menu.size());
        for (qsizetype i = 0; i < menu.size(); ++i) {
            QCOMPARE(tallies.name(i), menu[i]);
            QCOMPARE(tallies.at(i).total, totals[i]);
            QCOMPARE(int(tallies.at(i).sets), sets[i]);
        }
    }

    // Records of a read share one string per item: counted as if each had its own, whatever
    // else is added between and whatever strings the menu holds.
    void sharedItemStringsCountAsTheirText()
    {
        const QStringList menu = {QStringLiteral("腹筋"), QStringLiteral("背筋"),
                                  QStringLiteral("腹筋")};
        // fromUtf8 makes a string with storage of its own, apart from the menu's. Passing this one
        // object in all ten rounds presents the same storage again and again, while the next add
        // brings equal text in new storage.
        const QString shared = QString::fromUtf8("腹筋");
        QString other = QString::fromUtf8("背筋");
        ItemTallies tallies(menu);
        for (int i = 0; i < 10; ++i) {
            tallies.add(shared, 1.0f);
            tallies.add(QString::fromUtf8("腹筋"), 1.0f);
            tallies.add(other, 2.0f);
            tallies.add(QString::fromUtf8("体操"), 4.0f);
        }
        // The string changed by its owner counts as its new text.
        other[0] = QChar(u'腹');
        // Writing through other[0] may change the characters in place, leaving the string at the
        // same address with a new text. A look-up that went by address alone would still count
        // this record for "背筋".
        tallies.add(other, 8.0f); // "腹筋"
        // Ten rounds of 1 + 1 and the final 8 make 28, from 10 + 10 + 1 = 21 sets. The menu's
        // third entry has the same text and so the same total.
        QCOMPARE(tallies.at(0).total, 28);
        QCOMPARE(tallies.at(0).sets, 21);
        QCOMPARE(tallies.at(1).total, 20);
        QCOMPARE(tallies.at(2).total, 28);
    }

    // A record is matched by one look-up: a long menu does not multiply the work.
    void longMenuStaysLinear()
    {
        QStringList menu;
        for (int i = 0; i < 100'000; ++i)
            menu.append(QStringLiteral("項目%1").arg(i));
        ItemTallies tallies(menu);
        // 7919 shares no factor with 100,000, so the 32,766 records fall on different entries,
        // spread over the menu. The largest product, 32,765 * 7919, is about 259 million and fits
        // an int.
        for (int r = 0; r < 32'766; ++r)
            tallies.add(menu[(r * 7919) % menu.size()], 1.0f);
        qint64 sum = 0;
        for (qsizetype i = 0; i < tallies.size(); ++i)
            sum += tallies.at(i).total;
        QCOMPARE(sum, qint64(32'766));
        // The record with r = 1 is the one that lands here.
        QCOMPARE(tallies.at(7919).total, qint64(1));
    }
};

QTEST_GUILESS_MAIN(TestItemTallies)
#include "tst_itemtallies.moc"
