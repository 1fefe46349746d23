#include "store/FieldLine.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestFieldLine : public QObject
{
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("record") << u"\"2004/10/27\",\"07:05:09\",\"体操\",20,\"\",\"\""_s
                                << QStringList{u"2004/10/27"_s, u"07:05:09"_s, u"体操"_s,
                                               u"20"_s,         QString(),     QString()};
        QTest::newRow("leading blanks skipped")
            << u"  \"a\",\t \"b\",  3"_s << QStringList{u"a"_s, u"b"_s, u"3"_s};
        QTest::newRow("rest after the closing quote skipped")
            << u"\"a\" x y,\"b\"c"_s << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("comma inside quotes") << u"\"a,b\",c"_s << QStringList{u"a,b"_s, u"c"_s};
        QTest::newRow("unquoted runs to the comma, its end kept")
            << u"腹筋 ,背筋 "_s << QStringList{u"腹筋 "_s, u"背筋 "_s};
        QTest::newRow("quote inside an unquoted field kept")
            << u"a\"b,c"_s << QStringList{u"a\"b"_s, u"c"_s};
        QTest::newRow("unclosed quote runs to the line end") << u"\"a,b"_s << QStringList{u"a,b"_s};
        QTest::newRow("comma at the end gives an empty field")
            << u"a,"_s << QStringList{u"a"_s, QString()};
        QTest::newRow("empty fields") << u",,"_s << QStringList{QString(), QString(), QString()};
        QTest::newRow("empty line") << QString() << QStringList();
        QTest::newRow("blanks only") << u" \t "_s << QStringList();
        QTest::newRow("ideographic space is text") << u"　腹筋"_s << QStringList{u"　腹筋"_s};
    }

    void split()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(FieldLine::split(line), fields);
    }

    void refusalFor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("plain") << u"腕立て伏せ, 軽め"_s << QString();
        QTest::newRow("double quote")
            << u"18\"の鉄アレイ"_s << u"二重引用符「\"」(U+0022)は使えません"_s;
        QTest::newRow("line feed") << u"朝\n夜"_s << u"改行は使えません"_s;
        QTest::newRow("carriage return") << u"朝\r"_s << u"改行は使えません"_s;
        QTest::newRow("line separator") << u"朝\u2028夜"_s << u"改行は使えません"_s;
    }

    void refusalFor()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        QCOMPARE(FieldLine::refusalFor(text), reason);
        if (reason.isEmpty())
            QCOMPARE(FieldLine::split(FieldLine::quoted(text)), QStringList{text});
    }
};

QTEST_GUILESS_MAIN(TestFieldLine)
#include "tst_fieldline.moc"
