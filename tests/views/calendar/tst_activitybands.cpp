#include "views/calendar/ActivityBands.h"

#include <QTest>

// The colour bands of a day by its number of sets.
class TestActivityBands : public QObject
{
    Q_OBJECT

private slots:
    void band_data()
    {
        QTest::addColumn<int>("sets");
        QTest::addColumn<int>("band");
        QTest::addColumn<QColor>("colour");
        const QColor white(255, 255, 255);
        QTest::newRow("none") << 0 << 0 << white;
        QTest::newRow("below one") << -1 << 0 << white;
        QTest::newRow("1") << 1 << 1 << QColor(255, 192, 192);
        QTest::newRow("2") << 2 << 1 << QColor(255, 192, 192);
        QTest::newRow("3") << 3 << 2 << QColor(255, 224, 192);
        QTest::newRow("4") << 4 << 2 << QColor(255, 224, 192);
        QTest::newRow("5") << 5 << 3 << QColor(255, 255, 192);
        QTest::newRow("6") << 6 << 3 << QColor(255, 255, 192);
        QTest::newRow("7") << 7 << 4 << QColor(192, 255, 192);
        QTest::newRow("8") << 8 << 4 << QColor(192, 255, 192);
        QTest::newRow("9") << 9 << 5 << QColor(192, 255, 255);
        QTest::newRow("10") << 10 << 5 << QColor(192, 255, 255);
        QTest::newRow("11") << 11 << 6 << QColor(192, 192, 255);
        QTest::newRow("12") << 12 << 6 << QColor(192, 192, 255);
        QTest::newRow("40000") << 40000 << 6 << QColor(192, 192, 255);
    }

    void band()
    {
        QFETCH(int, sets);
        QFETCH(int, band);
        QFETCH(QColor, colour);
        QCOMPARE(ActivityBands::of(sets), band);
        QCOMPARE(ActivityBands::colour(band), colour);
    }

    void captions()
    {
        QStringList captions;
        for (int band = 0; band < ActivityBands::Count; ++band)
            captions.append(ActivityBands::caption(band, band == 6 ? 40000 : band));
        QCOMPARE(captions, QStringList({"0回：0日", "1-2回：1日", "3-4回：2日", "5-6回：3日",
                                        "7-8回：4日", "9-10回：5日", "10超：40000日"}));
    }
};

QTEST_GUILESS_MAIN(TestActivityBands)
#include "tst_activitybands.moc"
