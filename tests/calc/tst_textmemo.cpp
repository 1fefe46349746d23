// The memo of values per text string that the passes over long record lists use.
#include "calc/TextMemo.h"

#include <QTest>
#include <vector>

class TestTextMemo : public QObject
{
    Q_OBJECT
private slots:
    void foundByTheSameStringOnly()
    {
        TextMemo<int> memo;
        const QString item = QString::fromUtf8("腹筋");
        const QString shared = item;
        QCOMPARE(memo.find(item), nullptr);
        memo.put(item, 7);
        QVERIFY(memo.find(shared));
        QCOMPARE(*memo.find(shared), 7);
        // The same text in another string is not known: its caller works it out again.
        const QString apart = QString::fromUtf8("腹筋");
        QCOMPARE(apart, item);
        QCOMPARE(memo.find(apart), nullptr);
        // Empty and null texts.
        QCOMPARE(memo.find(QString()), nullptr);
        QCOMPARE(memo.find(QStringLiteral("")), nullptr);
    }

    void aStringWithoutDataOfItsOwnIsNotKept()
    {
        TextMemo<int> memo;
        const QString literal = QStringLiteral("背筋");
        memo.put(literal, 1);
        QCOMPARE(memo.find(literal), nullptr);
        static const char16_t raw[] = u"背筋";
        const QString foreign = QString::fromRawData(reinterpret_cast<const QChar*>(raw), 2);
        memo.put(foreign, 2);
        QCOMPARE(memo.find(foreign), nullptr);
    }

    // The memo holds its strings: a string changed or dropped by its owner cannot leave a
    // value behind for other characters at the same place.
    void aChangedOrFreedStringIsNeverTakenForAnother()
    {
        TextMemo<int> memo;
        QString item = QString::fromUtf8("スクワット");
        memo.put(item, 5);
        item[0] = QLatin1Char('A'); // the same place and length, were it written in place
        QCOMPARE(memo.find(item), nullptr);

        for (int round = 0; round < 1000; ++round) {
            QString text = QString::number(round) + QStringLiteral("回目");
            if (const int* seen = memo.find(text))
                QCOMPARE(*seen, -1); // never: a value for another text
            memo.put(text, round);
            QCOMPARE(*memo.find(text), round);
        }
    }

    // Many strings: the ones that found their slots taken are simply worked out again, and a
    // value found is always the one kept for that string.
    void manyStrings()
    {
        TextMemo<int> memo;
        std::vector<QString> texts;
        for (int i = 0; i < 500; ++i)
            texts.push_back(QStringLiteral("項目%1").arg(i));
        for (int i = 0; i < 500; ++i)
            memo.put(texts[size_t(i)], i);
        int found = 0;
        for (int i = 0; i < 500; ++i) {
            if (const int* value = memo.find(texts[size_t(i)])) {
                QCOMPARE(*value, i);
                ++found;
            }
        }
        QVERIFY(found > 0);
        QVERIFY(found <= 64);
    }
};

QTEST_APPLESS_MAIN(TestTextMemo)
#include "tst_textmemo.moc"
