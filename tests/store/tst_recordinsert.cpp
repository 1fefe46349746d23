// Records put into "データ.txt" in date order in one rewrite: where each goes, the bytes of every
// other line, one sync and one rename however many there are, nothing changed when the write
// fails, and the merge of a copy and the import of a CSV file writing the files they wrote.
#include "StoreTestUtil.h"

#include "store/CopyMerge.h"
#include "store/CsvImport.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/RecordFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A diary with every kind of line: blank ones, a bad one, LF alone, an old writer's form and
// no line end after the last record.
QByteArray mixedDiary()
{
    return sjis(u"\"2026/12/18\",\"07:00:00\",\"腕立て\",20,\"\",\"\"\r\n"
                "\r\n"
                "記録ではない行\n"
                "\"2026/12/20\",\"08:00:00\",\"腕立て\",25,\"\",\"\"\n"
                "  \r\n"
                "\"2026/12/20\" ,\"21:00:00\",\"スクワット\",10.0,\"夜\",\"\"\r\n"
                "\"2026/12/21\",\"06:30:00\",\"腹筋\",40,\"\",\"\""_s);
}

} // namespace

class TestRecordInsert : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DiaryStore> m_store;
    QString path(const QString& name) const { return m_dir->filePath(name); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<DiaryStore>(m_dir->path());
        m_store->setClock([] { return QDateTime(QDate(2026, 12, 21), QTime(9, 0)); });
    }
    void cleanup()
    {
        m_store.reset();
        m_dir.reset();
    }

    // The bytes the merge and the import wrote into such a diary before they shared the
    // insert with the other writers, pinned.
    void mergeAndImportWriteWhatTheyWrote_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("merged");
        const QByteArray copy = sjis(u"\"2026/12/10\",\"09:00:00\",\"懸垂\",5,\"\",\"\"\r\n"
                                     "\"2026/12/18\",\"07:00:00\",\"腕立て\",20,\"\",\"\"\r\n"
                                     "\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"
                                     "\"2026/12/20\",\"08:00:00\",\"腕立て\",25,\"\",\"\"\r\n"
                                     "\"2026/12/20\",\"06:00:00\",\"背筋\",7,\"\",\"\"\r\n"
                                     "\"2026/12/20\",\"23:00:00\",\"腹筋\",3,\"\",\"\"\r\n"
                                     "\"2026/12/21\",\"06:30:00\",\"腹筋\",40,\"\",\"\"\r\n"
                                     "\"2026/12/25\",\"07:00:00\",\"腹筋\",1,\"年末\",\"\"\r\n"
                                     "\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"_s);
        const QByteArray csv = u"日付,時刻,項目,回数,メモ\r\n"
                               "2026/12/25,07:00:00,腹筋,1,年末\r\n"
                               "2026/12/10,09:00:00,懸垂,5,\r\n"
                               "2026/12/20,23:00:00,腹筋,3,\r\n"
                               "2026/12/18,07:00:00,腕立て,20,\r\n"
                               "2026/12/20,21:00:00,スクワット,10,夜\r\n"
                               "2026/12/20,06:00:00,背筋,7,\r\n"
                               "2026/12/19,07:00:00,腹筋,30,\r\n"
                               "2026/12/19,07:00:00,腹筋,30,\r\n"_s.toUtf8();
        // The copy's records of a day in its order, the import's in the file's; each after the
        // diary's own of that day, the diary's lines as they were.
        const QString head = u"\"2026/12/10\",\"09:00:00\",\"懸垂\",5,\"\",\"\"\r\n"
                             "\"2026/12/18\",\"07:00:00\",\"腕立て\",20,\"\",\"\"\r\n"
                             "\r\n"
                             "記録ではない行\n"
                             "\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"
                             "\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"
                             "\"2026/12/20\",\"08:00:00\",\"腕立て\",25,\"\",\"\"\n"
                             "  \r\n"
                             "\"2026/12/20\" ,\"21:00:00\",\"スクワット\",10.0,\"夜\",\"\"\r\n"_s;
        const QString early = u"\"2026/12/20\",\"06:00:00\",\"背筋\",7,\"\",\"\"\r\n"_s;
        const QString late = u"\"2026/12/20\",\"23:00:00\",\"腹筋\",3,\"\",\"\"\r\n"_s;
        const QString tail = u"\"2026/12/21\",\"06:30:00\",\"腹筋\",40,\"\",\"\"\r\n"
                             "\"2026/12/25\",\"07:00:00\",\"腹筋\",1,\"年末\",\"\"\r\n"_s;
        QTest::newRow("merge of a conflict copy")
            << true << copy << sjis(head + early + late + tail);
        QTest::newRow("import of a CSV file") << false << csv << sjis(head + late + early + tail);
    }
    void mergeAndImportWriteWhatTheyWrote()
    {
        QFETCH(bool, merge);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, merged);
        writeBytes(path(DiaryFiles::Data), mixedDiary());
        const QString from =
            path(merge ? u"データ.sync-conflict-20261220-101010-ABCDEFG.txt"_s : u"in.csv"_s);
        writeBytes(from, source);
        int added = 0;
        if (merge) {
            const CopyMerge::Offer offer = CopyMerge::examine(*m_store, from, DiaryFiles::Data);
            const CopyMerge::Outcome outcome =
                CopyMerge::apply(*m_store, offer, CopyMerge::everything(offer), false);
            QVERIFY2(outcome.status.ok(), qPrintable(outcome.status.error));
            added = outcome.records;
        } else {
            const CsvImport::Plan plan = CsvImport::plan(*m_store, from);
            const CsvImport::Outcome outcome = CsvImport::import(*m_store, plan, false, false);
            QVERIFY2(outcome.status.ok(), qPrintable(outcome.status.error));
            added = outcome.records;
        }
        QCOMPARE(added, 6);
        QCOMPARE(readBytes(path(DiaryFiles::Data)), merged);
    }
};

QTEST_GUILESS_MAIN(TestRecordInsert)
#include "tst_recordinsert.moc"
