#include "store/Cp932.h"
#include "store/FieldLine.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCp932 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(Cp932::available()); }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // The Windows forms: a strict JIS table maps 0x8160 to U+301C and 0x817C to U+2212.
        QTest::newRow("fullwidth tilde") << u"～"_s << QByteArray::fromHex("8160");
        QTest::newRow("circled one") << u"①"_s << QByteArray::fromHex("8740");
        QTest::newRow("font name")
            << u"ＭＳ Ｐゴシック"_s << QByteArray::fromHex("826c827220826f835383568362834e");
        QTest::newRow("fullwidth hyphen-minus") << u"－"_s << QByteArray::fromHex("817c");
        QTest::newRow("parallel") << u"∥"_s << QByteArray::fromHex("8161");
        QTest::newRow("fullwidth cent") << u"￠"_s << QByteArray::fromHex("8191");
        QTest::newRow("NEC roman numeral") << u"Ⅰ"_s << QByteArray::fromHex("8754");
        QTest::newRow("half-width kana") << u"ｱｲｳﾟ"_s << QByteArray::fromHex("b1b2b3df");
        QTest::newRow("ASCII backslash and tilde") << u"a\\b~"_s << QByteArray("a\\b~");
        QTest::newRow("kanji and kana")
            << u"腕立て伏せ、よし"_s << QByteArray::fromHex("987297a782c4959a82b9814182e682b5");
        // Windows writes the IBM extension codes for these (a strict table has none at all).
        QTest::newRow("IBM extension") << u"ⅰ髙"_s << QByteArray::fromHex("fa40fbfc");
    }

    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QByteArray encoded;
        QVERIFY(Cp932::encode(text, encoded));
        QCOMPARE(encoded.toHex(' '), bytes.toHex(' '));
        QString decoded;
        QVERIFY(Cp932::decode(bytes, decoded));
        QCOMPARE(decoded, text);
    }

    // A text of ASCII alone is taken byte for byte, not through the converter: every ASCII
    // character gives the bytes the converter gives it beside a kanji (ICU's CP932 swaps three
    // controls, which the fast way must leave to it).
    void asciiAloneEncodesAsTheConverterDoes()
    {
        for (char16_t c = 0; c < 0x80; ++c) {
            const QString alone(QChar{c});
            QByteArray fast, converted;
            QVERIFY(Cp932::encode(alone, fast));
            QVERIFY(Cp932::encode(alone + u"朝"_s, converted));
            QCOMPARE(fast.toHex(), converted.chopped(2).toHex());
        }
    }

    void lookAlikes_data()
    {
        // Text typed on Linux carries the JIS forms, which CP932 holds under other code points.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("U+301C wave dash") << u"\u301c"_s << QByteArray::fromHex("8160");
        QTest::newRow("U+2016 double vertical line") << u"\u2016"_s << QByteArray::fromHex("8161");
        QTest::newRow("U+2212 minus sign") << u"\u2212"_s << QByteArray::fromHex("817c");
        QTest::newRow("U+00A2 cent sign") << u"\u00a2"_s << QByteArray::fromHex("8191");
        QTest::newRow("U+00A3 pound sign") << u"\u00a3"_s << QByteArray::fromHex("8192");
        QTest::newRow("U+00AC not sign") << u"\u00ac"_s << QByteArray::fromHex("81ca");
        QTest::newRow("U+2014 em dash") << u"\u2014"_s << QByteArray::fromHex("815c");
    }

    void lookAlikes()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, bytes);
        QByteArray encoded;
        QVERIFY(Cp932::encode(u"朝"_s + typed + u"夜"_s, encoded));
        QCOMPARE(encoded.mid(2, encoded.size() - 4).toHex(' '), bytes.toHex(' '));
        // Read back, the character is the CP932 form, as the editors show it.
        QString decoded;
        QVERIFY(Cp932::decode(bytes, decoded));
        QCOMPARE(decoded, Cp932::normalizeLookAlikes(typed));
        QVERIFY(decoded != typed);
    }

    void refusesWhatItCannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("badChar");
        QTest::addColumn<QString>("described");
        QTest::newRow("emoji") << u"腹筋💪50回"_s << u"💪"_s << u"「💪」(U+1F4AA)"_s;
        QTest::newRow("s with cedilla") << u"Kuruçeşme"_s << u"ç"_s << u"「ç」(U+00E7)"_s;
        QTest::newRow("yen sign") << u"¥500"_s << u"¥"_s << u"「¥」(U+00A5)"_s;
        QTest::newRow("replacement character")
            << u"a\ufffd"_s << u"\ufffd"_s << u"「\ufffd」(U+FFFD)"_s;
        QTest::newRow("lone surrogate")
            << QString(QChar(0xd83d)) << QString(QChar(0xd83d)) << u"(U+D83D)"_s;
    }

    void refusesWhatItCannotHold()
    {
        QFETCH(QString, text);
        QFETCH(QString, badChar);
        QFETCH(QString, described);
        QByteArray bytes("old");
        QString bad;
        QVERIFY(!Cp932::encode(text, bytes, &bad));
        QVERIFY(bytes.isEmpty()); // never a substitute
        QCOMPARE(bad, badChar);
        QCOMPARE(Cp932::describeChar(bad), described);
        QVERIFY(Cp932::refusalFor(text).startsWith(described));
        QVERIFY(FieldLine::storableRefusal(text).startsWith(described));
        QVERIFY(Cp932::refusalFor(u"ＭＳ Ｐゴシック～"_s).isEmpty());
    }

    void describesControlCharactersByCode()
    {
        QCOMPARE(Cp932::describeChar(u"\n"_s), u"(U+000A)"_s);
        QCOMPARE(Cp932::describeChar(u"\""_s), u"「\"」(U+0022)"_s);
    }

    void badBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("lossy");
        QTest::newRow("unassigned pair") << QByteArray("a\x85\x40z") << u"a\ufffdz"_s;
        QTest::newRow("lead byte at the end") << QByteArray("a\x81") << u"a\ufffd"_s;
        QTest::newRow("lead byte before a non-trail") << QByteArray("\x81 b") << u"\ufffd b"_s;
        QTest::newRow("single bad bytes") << QByteArray("\x80\xa0\xfd") << u"\ufffd\ufffd\ufffd"_s;
        QTest::newRow("good text around") << QByteArray("\x98\x72\xa0\x82\xa0") << u"腕\ufffdあ"_s;
    }

    void badBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, lossy);
        QString text;
        QVERIFY(!Cp932::decode(bytes, text));
        QCOMPARE(Cp932::decodeLossy(bytes), lossy);
    }
};

QTEST_GUILESS_MAIN(TestCp932)
#include "tst_cp932.moc"
