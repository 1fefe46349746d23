#include "StoreTestUtil.h"

#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/MenuFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestMenuFile : public QObject
{
    Q_OBJECT

    QTemporaryDir* m_dir = nullptr;
    QString menuPath() const { return m_dir->filePath(DiaryFiles::Menu); }
    MenuFile file() const { return MenuFile(*m_store); }
    std::unique_ptr<DiaryStore> m_store;

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_store = std::make_unique<DiaryStore>(m_dir->path());
        QVERIFY(m_dir->isValid());
    }
    void cleanup()
    {
        m_store.reset();
        delete m_dir;
        m_dir = nullptr;
    }

    void readsBothForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("empty file") << QString() << QStringList();
        QTest::newRow("plain and quoted lines alike")
            << u"腕立て伏せ\r\n\"腹筋\"\r\n  \"背筋\"  \r\n\r\nスクワット"_s
            << QStringList{u"腕立て伏せ"_s, u"腹筋"_s, u"背筋"_s, u"スクワット"_s};
        // An item added with a comma by an older writer, as a plain line: it reads as two.
        QTest::newRow("plain line with a comma")
            << u"腕立て伏せ,膝つき\r\n"_s << QStringList{u"腕立て伏せ"_s, u"膝つき"_s};
        QTest::newRow("quoted comma and blanks")
            << u"\"腕立て伏せ, 膝つき\"\r\n\" 体操\"\r\n"_s
            << QStringList{u"腕立て伏せ, 膝つき"_s, u" 体操"_s};
    }

    void readsBothForms()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        writeBytes(menuPath(), sjis(text));
        const ReadResult<QStringList> read = file().read();
        QVERIFY(read.ok());
        QCOMPARE(read.value, items);
    }

    void missing()
    {
        QCOMPARE(file().read().status, ReadStatus::Missing);
        QVERIFY(file().renameItem(u"腹筋"_s, u"腹筋運動"_s).ok()); // nothing to rename
        QVERIFY(!QFileInfo::exists(menuPath()));
    }

    // Plain lines where the plain form gives the item back; the quoted form where it would
    // split or trim it. Both read back whole.
    void writesItemsThatReadBackWhole()
    {
        const QStringList items{u"腕立て伏せ"_s, u"腕立て伏せ, 膝つき"_s, u" 体操"_s,
                                u"プランク(秒) "_s, u"～①"_s};
        const QByteArray expected = sjis(u"腕立て伏せ\r\n\"腕立て伏せ, 膝つき\"\r\n\" 体操\"\r\n"
                                         "プランク(秒) \r\n～①\r\n"_s);
        QVERIFY(file().rewriteAll(items).ok());
        QCOMPARE(readBytes(menuPath()), expected);
        QCOMPARE(file().read().value, items);

        QVERIFY(file().clear().ok());
        QCOMPARE(readBytes(menuPath()), QByteArray());
        for (const QString& item : items)
            QVERIFY(file().append(item).ok());
        QCOMPARE(readBytes(menuPath()), expected);
    }

    void appendAfterLastLineWithoutLineEnd()
    {
        writeBytes(menuPath(), sjis(u"腹筋"_s));
        QVERIFY(file().append(u"背筋"_s).ok());
        QCOMPARE(readBytes(menuPath()), sjis(u"腹筋\r\n背筋\r\n"_s));
    }

    void renamesThroughTheCopy()
    {
        writeBytes(menuPath(), sjis(u"腕立て伏せ\r\n腹筋\r\n背筋\r\n腹筋\r\n"_s));
        QVERIFY(file().renameItem(u"腹筋"_s, u"腹筋, ゆっくり"_s).ok());
        QCOMPARE(
            readBytes(menuPath()),
            sjis(u"\"腕立て伏せ\"\r\n\"腹筋, ゆっくり\"\r\n\"背筋\"\r\n\"腹筋, ゆっくり\"\r\n"_s));
        QCOMPARE(file().read().value, (QStringList{u"腕立て伏せ"_s, u"腹筋, ゆっくり"_s, u"背筋"_s,
                                                   u"腹筋, ゆっくり"_s}));
        QCOMPARE(entriesOf(m_dir->path()), QStringList{DiaryFiles::Menu});
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("named");
        QTest::newRow("double quote") << u"18\"ダンベル"_s << u"項目に二重引用符「\"」(U+0022)"_s;
        QTest::newRow("line break") << u"腹筋\n背筋"_s << u"項目に改行"_s;
        QTest::newRow("not in CP932") << u"Çalışma"_s << u"項目に「Ç」(U+00C7)"_s;
    }

    void refuses()
    {
        QFETCH(QString, item);
        QFETCH(QString, named);
        const QByteArray old = sjis(u"腕立て伏せ\r\n腹筋\r\n"_s);
        writeBytes(menuPath(), old);
        for (const WriteStatus& status : {file().append(item), file().rewriteAll({u"背筋"_s, item}),
                                          file().renameItem(u"腹筋"_s, item)}) {
            QVERIFY(!status.ok());
            QVERIFY2(status.error.contains(named), qPrintable(status.error));
            QVERIFY(status.error.contains(u"「メニュー.txt」"_s));
        }
        QCOMPARE(readBytes(menuPath()), old);
        QCOMPARE(entriesOf(m_dir->path()), QStringList{DiaryFiles::Menu});
    }

    void undecodableItemIsShownButNeverWrittenBack()
    {
        const QByteArray old = QByteArray("\x85\x40\r\n") + sjis(u"腹筋\r\n"_s);
        writeBytes(menuPath(), old);
        const ReadResult<QStringList> read = file().read();
        QCOMPARE(read.value, (QStringList{u"\ufffd"_s, u"腹筋"_s}));
        QVERIFY(!file().rewriteAll(read.value).ok());
        QVERIFY(!file().renameItem(u"腹筋"_s, u"腹筋運動"_s).ok());
        QCOMPARE(readBytes(menuPath()), old);
    }

    // A list edited in a view merged with the file as it is now.
    void mergesAnEditedListWithTheFileNow_data()
    {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("kept");
        const QStringList abc{u"A"_s, u"B"_s, u"C"_s};
        QTest::newRow("unchanged file, one deleted")
            << abc << QStringList{u"A"_s, u"C"_s} << u"A\r\nB\r\nC\r\n"_s
            << QStringList{u"A"_s, u"C"_s} << QStringList();
        QTest::newRow("another program added one, one deleted")
            << abc << QStringList{u"A"_s, u"C"_s} << u"A\r\nB\r\nC\r\n外\r\n"_s
            << QStringList{u"A"_s, u"C"_s, u"外"_s} << QStringList{u"外"_s};
        QTest::newRow("another program added a twin, reordered")
            << abc << QStringList{u"C"_s, u"B"_s, u"A"_s} << u"A\r\nB\r\nB\r\nC\r\n"_s
            << QStringList{u"C"_s, u"B"_s, u"A"_s, u"B"_s} << QStringList{u"B"_s};
        QTest::newRow("another program removed one")
            << abc << QStringList{u"C"_s, u"B"_s, u"A"_s} << u"A\r\nC\r\n"_s
            << QStringList{u"C"_s, u"A"_s} << QStringList();
    }

    void mergesAnEditedListWithTheFileNow()
    {
        QFETCH(QStringList, shown);
        QFETCH(QStringList, wanted);
        QFETCH(QString, now);
        QFETCH(QStringList, written);
        QFETCH(QStringList, kept);
        writeBytes(menuPath(), sjis(shown.join(u"\r\n"_s) + u"\r\n"_s));
        QCOMPARE(file().read().value, shown);
        writeBytes(menuPath(), sjis(now));
        QStringList result, others;
        const WriteStatus status = file().rewriteMerged(shown, wanted, &result, &others);
        QVERIFY2(status.ok(), qPrintable(status.error));
        QCOMPARE(result, written);
        QCOMPARE(others, kept);
        QCOMPARE(DiaryStore(m_dir->path()).menu().read().value, written);
    }

    // A menu beyond what the lists can show is not read and no writer but clear() changes it.
    void menuTooLargeIsNotReadNorChanged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("refused");
        QByteArray items;
        for (int k = 0; k < MenuFile::MaxItems; ++k)
            items += "I" + QByteArray::number(k) + "\r\n";
        QTest::newRow("as many items as may be") << items << false;
        QTest::newRow("one item more") << items + "X\r\n" << true;
        QTest::newRow("one line of 10 MB") << QByteArray(10 << 20, 'a') + "\r\n" << true;
        QTest::newRow("just over the size") << QByteArray(int(MenuFile::MaxBytes) - 1, 'a') + "\r\n"
                                            << true;
    }

    void menuTooLargeIsNotReadNorChanged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, refused);
        writeBytes(menuPath(), bytes);
        const ReadResult<QStringList> read = file().read();
        QCOMPARE(read.ok(), !refused);
        if (!refused) {
            QCOMPARE(read.value.size(), MenuFile::MaxItems);
            return;
        }
        QVERIFY(read.value.isEmpty());
        QVERIFY2(read.error.contains(u"メニューとして扱えません"_s), qPrintable(read.error));
        QVERIFY(!file().append(u"追加"_s).ok());
        QVERIFY(!file().rewriteAll({u"追加"_s}).ok());
        QVERIFY(!file().rewriteMerged({}, {u"追加"_s}).ok());
        QVERIFY(!file().renameItem(u"a"_s, u"b"_s).ok());
        QCOMPARE(readBytes(menuPath()), bytes);
    }
};

QTEST_GUILESS_MAIN(TestMenuFile)
#include "tst_menufile.moc"
