#include "store/Cp932.h"
#include "store/Numbers.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void formatCount_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 20.0f << u"20"_s;
        QTest::newRow("half") << 1.5f << u"1.5"_s;
        QTest::newRow("tenth") << 0.1f << u"0.1"_s;
        QTest::newRow("zero") << 0.0f << u"0"_s;
        QTest::newRow("negative zero") << -0.0f << u"0"_s;
        QTest::newRow("negative") << -3.0f << u"-3"_s;
        QTest::newRow("third") << 1.0f / 3.0f << u"0.33333334"_s;
        QTest::newRow("ten million, no exponent") << 1e7f << u"10000000"_s;
        QTest::newRow("small") << 0.001f << u"0.001"_s;
    }

    void formatCount()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(Numbers::formatCount(value), text);
    }

    void formatCountReadsBackTheSameValue()
    {
        QRandomGenerator random(20041023);
        for (int i = 0; i < 20000; ++i) {
            const float value = float(random.bounded(100000.0)) / float(1 + random.bounded(1000));
            float back = -1.0f;
            QVERIFY(Numbers::parseCount(Numbers::formatCount(value), back));
            QCOMPARE(back, value);
        }
    }

    void parseCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<float>("value");
        QTest::newRow("whole") << u"20"_s << true << 20.0f;
        QTest::newRow("seven digits") << u"1234567"_s << true << 1234567.0f;
        QTest::newRow("eight digits") << u"16777217"_s << true << 16777216.0f;
        QTest::newRow("leading zeros") << u"007"_s << true << 7.0f;
        QTest::newRow("fraction") << u"1.5"_s << true << 1.5f;
        QTest::newRow("no leading digit") << u".5"_s << true << 0.5f;
        QTest::newRow("trailing point") << u"3."_s << true << 3.0f;
        QTest::newRow("blanks around") << u" \t20 "_s << true << 20.0f;
        QTest::newRow("minus") << u"-3"_s << true << -3.0f;
        QTest::newRow("plus") << u"+2"_s << true << 2.0f;
        QTest::newRow("exponent") << u"1E+07"_s << true << 1e7f;
        QTest::newRow("empty") << u""_s << false << 0.0f;
        QTest::newRow("blanks only") << u"  "_s << false << 0.0f;
        QTest::newRow("word") << u"abc"_s << false << 0.0f;
        QTest::newRow("number then text") << u"20abc"_s << false << 0.0f;
        QTest::newRow("decimal comma") << u"1,5"_s << false << 0.0f;
        QTest::newRow("two points") << u"1.5.2"_s << false << 0.0f;
        QTest::newRow("point alone") << u"."_s << false << 0.0f;
        QTest::newRow("full-width digits") << u"２０"_s << false << 0.0f;
        QTest::newRow("infinity") << u"inf"_s << false << 0.0f;
        QTest::newRow("not a number") << u"nan"_s << false << 0.0f;
        QTest::newRow("too large for single precision") << u"1e39"_s << false << 0.0f;
    }

    void parseCount()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(float, value);
        float parsed = 99.0f;
        QCOMPARE(Numbers::parseCount(text, parsed), ok);
        QCOMPARE(parsed, ok ? value : 99.0f); // untouched on failure

        // The bytes of a field as the file holds them read the same.
        QByteArray bytes;
        QVERIFY(Cp932::encode(text, bytes));
        parsed = 99.0f;
        QCOMPARE(Numbers::parseCount(QByteArrayView(bytes), parsed), ok);
        QCOMPARE(parsed, ok ? value : 99.0f);
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("number then text") << u"12abc"_s << 12.0;
        QTest::newRow("text") << u"abc"_s << 0.0;
        QTest::newRow("empty") << u""_s << 0.0;
        QTest::newRow("blank, fraction, unit") << u" 3.5km"_s << 3.5;
        QTest::newRow("negative") << u"-2回"_s << -2.0;
        QTest::newRow("sign alone") << u"-"_s << 0.0;
        QTest::newRow("exponent without digits") << u"2e"_s << 2.0;
    }

    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(Numbers::leadingNumber(text), value);
    }

    void addRounded_data()
    {
        QTest::addColumn<QList<float>>("counts");
        QTest::addColumn<QList<qint64>>("totals"); // after each addition
        QTest::newRow("halves to even") << QList<float>{2.5f, 2.5f} << QList<qint64>{2, 4};
        QTest::newRow("half of one and of zero")
            << QList<float>{0.5f, 1.0f, 0.5f} << QList<qint64>{0, 1, 2};
        QTest::newRow("small fractions vanish")
            << QList<float>{0.4f, 0.4f, 0.4f} << QList<qint64>{0, 0, 0};
        // "2.5000001" typed is 2.5 in single precision: a half, so it goes to the even 2.
        QTest::newRow("the single-precision value is added")
            << QList<float>{2.5000001f, 1.4f} << QList<qint64>{2, 3};
    }

    void addRounded()
    {
        QFETCH(QList<float>, counts);
        QFETCH(QList<qint64>, totals);
        qint64 total = 0;
        for (qsizetype i = 0; i < counts.size(); ++i) {
            total = Numbers::addRounded(total, counts[i]);
            QCOMPARE(total, totals[i]);
        }
        QCOMPARE(Numbers::roundHalfEven(3.5), qint64(4));
        QCOMPARE(Numbers::roundHalfEven(-2.5), qint64(-2));
        // No 16- or 32-bit ceiling.
        QCOMPARE(Numbers::addRounded(std::numeric_limits<int>::max(), 1.0f),
                 qint64(std::numeric_limits<int>::max()) + 1);
    }

    // Values beyond the 64-bit range never reach an undefined conversion.
    void roundingBeyondTheRange_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("rounded");
        const qint64 max = std::numeric_limits<qint64>::max();
        const qint64 min = std::numeric_limits<qint64>::min();
        QTest::newRow("1e19") << 1e19 << max;
        QTest::newRow("3.4e38") << 3.4e38 << max;
        QTest::newRow("2^63") << 9223372036854775808.0 << max;
        QTest::newRow("just below 2^63") << 9223372036854774784.0 << qint64(9223372036854774784);
        QTest::newRow("-2^63") << -9223372036854775808.0 << min;
        QTest::newRow("-1e30") << -1e30 << min;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << max;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
    }

    void roundingBeyondTheRange()
    {
        QFETCH(double, value);
        QFETCH(qint64, rounded);
        QCOMPARE(Numbers::roundHalfEven(value), rounded);
    }

    void formatOneDecimal_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0f << u"0.0"_s;
        QTest::newRow("whole") << 20.0f << u"20.0"_s;
        QTest::newRow("half up") << 12.25f << u"12.3"_s;
        // 2.45f is 2.4499998...: the rounding goes by its decimal form.
        QTest::newRow("decimal half, binary below") << 2.45f << u"2.5"_s;
        QTest::newRow("below half") << 1.04f << u"1.0"_s;
        QTest::newRow("carry") << 9.95f << u"10.0"_s;
        QTest::newRow("carry into a new digit") << 99.96f << u"100.0"_s;
        QTest::newRow("negative half") << -2.25f << u"-2.3"_s;
        QTest::newRow("negative to zero") << -0.04f << u"0.0"_s;
        QTest::newRow("third") << 1.0f / 3.0f << u"0.3"_s;
    }

    void formatOneDecimal()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(Numbers::formatOneDecimal(value), text);
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
