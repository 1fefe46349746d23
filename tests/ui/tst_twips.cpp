#include "ui/Twips.h"

#include <QTest>

class TestTwips : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Twips::setLogicalDpi(96); }

    void toPixels_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("window width") << 96.0 << 11880 << 792;
        QTest::newRow("rounds to nearest") << 96.0 << 2010 << 134;
        QTest::newRow("under a half rounds down") << 96.0 << 7 << 0;
        QTest::newRow("eight twips") << 96.0 << 8 << 1;
        QTest::newRow("zero") << 96.0 << 0 << 0;
        QTest::newRow("high DPI") << 144.0 << 11880 << 1188;
        QTest::newRow("125 percent") << 120.0 << 225 << 19;
    }

    void toPixels()
    {
        QFETCH(double, dpi);
        QFETCH(int, twips);
        QFETCH(int, pixels);
        Twips::setLogicalDpi(dpi);
        QCOMPARE(Twips::logicalDpi(), dpi);
        QCOMPARE(Twips::toPixels(twips), pixels);
    }

    void rectsAndSizesConvertEachValue()
    {
        QCOMPARE(Twips::rect(150, 225, 5115, 2775), QRect(10, 15, 341, 185));
        QCOMPARE(Twips::size(11880, 8475), QSize(792, 565));
        QCOMPARE(Twips::fromPixels(341), 5115);
        Twips::setLogicalDpi(0); // ignored
        QCOMPARE(Twips::logicalDpi(), 96.0);
    }
};

QTEST_MAIN(TestTwips)
#include "tst_twips.moc"
