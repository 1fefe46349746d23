#include "StoreTestUtil.h"

#include "store/StoreText.h"

#include <QTest>

namespace {

// ASCII lines up to about the given size, so that the byte at a piece's edge can be chosen.
QByteArray asciiLines(qsizetype size)
{
    QByteArray bytes;
    while (bytes.size() + 44 < size)
        bytes += "\"2004/10/27\",\"07:05:09\",\"abc\",20,\"\",\"\"\r\n";
    return bytes;
}

} // namespace

class TestStoreText : public QObject
{
    Q_OBJECT

private slots:
    // The notice about a file in another encoding: UTF-8 is named only when every byte reads
    // as UTF-8, wherever in a long file a character or a fault stands.
    void utf8IsNamedOnlyForUtf8Throughout_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        const QByteArray kanji = QString("腹筋").toUtf8();        // three bytes a character
        const QByteArray emoji = QString::fromUtf8("💪").toUtf8(); // four
        QTest::newRow("short UTF-8") << kanji << true;
        QTest::newRow("short CP932") << sjis("腹筋") << false;
        for (qsizetype piece : {qsizetype(64 * 1024), qsizetype(128 * 1024)}) {
            for (int shift = 0; shift < 5; ++shift) {
                // A character across the edge of a piece of the check.
                QByteArray across = asciiLines(piece);
                across += QByteArray(piece - shift - across.size(), 'a');
                QTest::addRow("three-byte character %d before %lld", shift, qlonglong(piece))
                    << across + kanji + "\r\n"
                    << true;
                QTest::addRow("four-byte character %d before %lld", shift, qlonglong(piece))
                    << across + emoji + "\r\n"
                    << true;
                QTest::addRow("CP932 %d before %lld", shift, qlonglong(piece))
                    << across + sjis("腹筋") + "\r\n"
                    << false;
                QTest::addRow("character cut short %d before %lld", shift, qlonglong(piece))
                    << across + emoji.left(2) + "\r\n"
                    << false;
            }
        }
        const QByteArray longUtf8 = asciiLines(300 * 1024);
        QTest::newRow("UTF-8, a character last") << longUtf8 + kanji << true;
        QTest::newRow("UTF-8, a cut character last") << longUtf8 + kanji.left(2) << false;
        QTest::newRow("UTF-8, a stray byte far in") << kanji + longUtf8 + "\x80" << false;
        QTest::newRow("UTF-8, four continuing bytes")
            << kanji + longUtf8 + "\x80\x80\x80\x80" + longUtf8 << false;
        QTest::newRow("UTF-8, an encoded surrogate far in")
            << kanji + longUtf8 + "\xed\xa0\x80" << false;
        QTest::newRow("UTF-8, an overlong far in") << kanji + longUtf8 + "\xc0\xaf" << false;
    }

    void utf8IsNamedOnlyForUtf8Throughout()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        const QString notice =
            StoreText::encodingNotice(QStringLiteral("/d/データ.txt"), bytes, true);
        QCOMPARE(notice.contains(QStringLiteral("UTF-8 で保存")), utf8);
        QVERIFY(notice.isEmpty() != utf8);
    }
};

QTEST_MAIN(TestStoreText)
#include "tst_storetext.moc"
