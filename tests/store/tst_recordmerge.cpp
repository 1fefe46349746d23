// Putting a copy of the diary's files into the diary: which records and items are new (a
// record is the same when every field is equal, counted as a multiset), where they go, what
// the copy's lines that are not records become, the backup before and the copy put away after,
// and a second merge of the same copy adding nothing.
#include "StoreTestUtil.h"

#include "store/Backups.h"
#include "store/CopyMerge.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/MenuFile.h"
#include "store/RecordInsert.h"
#include "store/RecordMerge.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray lines(const QStringList& texts)
{
    QByteArray bytes;
    for (const QString& t : texts)
        bytes += sjis(t) + "\r\n";
    return bytes;
}

QString rec(const QString& date, const QString& time, const QString& item, const QString& count,
            const QString& note = QString())
{
    return u"\"%1\",\"%2\",\"%3\",%4,\"%5\",\"\""_s.arg(date, time, item, count, note);
}

const QString A = rec(u"2026/12/18"_s, u"07:00:00"_s, u"腕立て"_s, u"20"_s);
const QString B = rec(u"2026/12/19"_s, u"07:00:00"_s, u"腹筋"_s, u"30"_s);
const QString C = rec(u"2026/12/20"_s, u"08:00:00"_s, u"腕立て"_s, u"25"_s);
const QString D = rec(u"2026/12/20"_s, u"21:00:00"_s, u"スクワット"_s, u"10"_s, u"夜"_s);
const QString E = rec(u"2026/12/21"_s, u"06:30:00"_s, u"腹筋"_s, u"40"_s);
const QString CEdited = rec(u"2026/12/20"_s, u"08:00:00"_s, u"腕立て"_s, u"30"_s);

// Records of one day, more bytes than the files are compared by at a time.
QStringList longDay()
{
    QStringList records;
    for (int i = 1; i <= 200; ++i)
        records.append(rec(u"2026/12/19"_s, u"07:00:00"_s, u"腹筋"_s, QString::number(i)));
    return records;
}

} // namespace

class TestRecordMerge : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DiaryStore> m_store;
    QString diaryFile(const QString& name) const { return m_dir->filePath(name); }
    QString copyPath() const
    {
        return m_dir->filePath(u"データ.sync-conflict-20261220-101010-ABCDEFG.txt"_s);
    }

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

    void records_data()
    {
        QTest::addColumn<QStringList>("diary");
        QTest::addColumn<QStringList>("copy");
        QTest::addColumn<int>("offered");
        QTest::addColumn<int>("badLines");
        QTest::addColumn<QStringList>("merged");
        QTest::newRow("disjoint, in date order")
            << QStringList{A, C} << QStringList{B, E} << 2 << 0 << QStringList{A, B, C, E};
        QTest::newRow("the same record on both sides")
            << QStringList{A, B, C} << QStringList{A, B, C, D} << 1 << 0 << QStringList{A, B, C, D};
        QTest::newRow("identical files")
            << QStringList{A, B} << QStringList{A, B} << 0 << 0 << QStringList{A, B};
        QTest::newRow("an edited record comes back in its old form")
            << QStringList{A, CEdited} << QStringList{A, C} << 1 << 0 << QStringList{A, CEdited, C};
        QTest::newRow("a record held twice on one side")
            << QStringList{A, B} << QStringList{A, B, B} << 1 << 0 << QStringList{A, B, B};
        // Neither end shared: the diary's one B accounts for one of the copy's two.
        QTest::newRow("held twice in the copy, once in the diary, between other records")
            << QStringList{B, E} << QStringList{A, B, B, C} << 3 << 0 << QStringList{A, B, B, C, E};
        // The copy begins with the whole diary and ends as it does, over more than the files
        // are compared by at a time: the shared end stops where the shared start ends.
        const QStringList many = longDay();
        QTest::newRow("a long stretch held twice in the copy, once in the diary")
            << QStringList{A} + many << QStringList{A} + many + many << int(many.size()) << 0
            << QStringList{A} + many + many;
        QTest::newRow("held twice in the diary, once in the copy")
            << QStringList{B, B} << QStringList{B} << 0 << 0 << QStringList{B, B};
        QTest::newRow("a day's new record by its time among the diary's of that day")
            << QStringList{A, D, E} << QStringList{A, C, E} << 1 << 0 << QStringList{A, C, D, E};
        QTest::newRow("records the diary lacks at both ends")
            << QStringList{B, C} << QStringList{A, B, C, E} << 2 << 0 << QStringList{A, B, C, E};
        QTest::newRow("bad lines of the copy are not merged")
            << QStringList{A, u"the diary's own bad line"_s}
            << QStringList{A, u"not a record"_s, B, u"the diary's own bad line"_s,
                           u"\"2026/12/22\",\"x\",\"腹筋\",abc,\"\",\"\""_s}
            << 1 << 2 << QStringList{A, u"the diary's own bad line"_s, B};
        QTest::newRow("into an empty diary")
            << QStringList{} << QStringList{A, B} << 2 << 0 << QStringList{A, B};
        QTest::newRow("equal count in another spelling is the same record")
            << QStringList{rec(u"2026/12/18"_s, u"07:00:00"_s, u"腕立て"_s, u"20.0"_s)}
            << QStringList{A} << 0 << 0
            << QStringList{rec(u"2026/12/18"_s, u"07:00:00"_s, u"腕立て"_s, u"20.0"_s)};
    }
    void records()
    {
        QFETCH(QStringList, diary);
        QFETCH(QStringList, copy);
        QFETCH(int, offered);
        QFETCH(int, badLines);
        QFETCH(QStringList, merged);
        writeBytes(diaryFile(DiaryFiles::Data), lines(diary));
        writeBytes(copyPath(), lines(copy));

        const CopyMerge::Offer offer = CopyMerge::examine(*m_store, copyPath(), DiaryFiles::Data);
        QVERIFY2(offer.ok(), qPrintable(offer.error));
        QCOMPARE(offer.records.size(), offered);
        QCOMPARE(offer.badLines.size(), badLines);
        for (const BadLine& bad : offer.badLines) // numbered as the copy's lines
            QCOMPARE(bad.raw, sjis(copy.value(bad.lineNumber - 1)));
        const CopyMerge::Outcome outcome =
            CopyMerge::apply(*m_store, offer, CopyMerge::everything(offer), true);
        QVERIFY2(outcome.status.ok(), qPrintable(outcome.status.error));
        QCOMPARE(outcome.records, offered);
        QCOMPARE(readBytes(diaryFile(DiaryFiles::Data)), lines(merged));

        // The copy went into the backup folder whole, and the diary was backed up first.
        QVERIFY(!QFile::exists(copyPath()));
        QCOMPARE(outcome.movedTo,
                 QDir(m_store->backups().folderPath()).filePath(QFileInfo(copyPath()).fileName()));
        QCOMPARE(readBytes(outcome.movedTo), lines(copy));
        // Both are backups now, the moved copy the newest of them.
        const QVector<BackupEntry> backups = m_store->backups().list();
        QVERIFY(!backups.isEmpty());
        QCOMPARE(backups[0].name, QFileInfo(copyPath()).fileName());
        QVERIFY(backups[0].conflictCopy);
        if (offered > 0 && !diary.isEmpty()) {
            QCOMPARE(backups.size(), 2);
            QCOMPARE(readBytes(QDir(m_store->backups().folderPath()).filePath(backups[1].name)),
                     lines(diary));
        }

        // The same copy again adds nothing.
        writeBytes(copyPath(), lines(copy));
        const CopyMerge::Offer again = CopyMerge::examine(*m_store, copyPath(), DiaryFiles::Data);
        QCOMPARE(again.records.size(), 0);
        const CopyMerge::Outcome second =
            CopyMerge::apply(*m_store, again, CopyMerge::everything(again), true);
        QVERIFY(second.status.ok());
        QCOMPARE(readBytes(diaryFile(DiaryFiles::Data)), lines(merged));
        QVERIFY(second.movedTo.endsWith(u"ABCDEFG-2.txt"_s));
    }

    void onlyTheChosenRecordsAreAdded()
    {
        writeBytes(diaryFile(DiaryFiles::Data), lines({A, CEdited}));
        writeBytes(copyPath(), lines({A, C, E}));
        const CopyMerge::Offer offer = CopyMerge::examine(*m_store, copyPath(), DiaryFiles::Data);
        QCOMPARE(offer.records.size(), 2);
        CopyMerge::Choice choice = CopyMerge::everything(offer);
        choice.records.removeFirst(); // the old form of the edited record is unticked
        const CopyMerge::Outcome outcome = CopyMerge::apply(*m_store, offer, choice, false);
        QVERIFY(outcome.status.ok());
        QCOMPARE(outcome.records, 1);
        QCOMPARE(readBytes(diaryFile(DiaryFiles::Data)), lines({A, CEdited, E}));
        QVERIFY(QFile::exists(copyPath())); // not put away when not asked to
    }

    void aRecordSavedMeanwhileIsNotAddedTwice()
    {
        writeBytes(diaryFile(DiaryFiles::Data), lines({A}));
        writeBytes(copyPath(), lines({A, B, C}));
        const CopyMerge::Offer offer = CopyMerge::examine(*m_store, copyPath(), DiaryFiles::Data);
        QCOMPARE(offer.records.size(), 2);
        // The other machine's record arrives by another way before the merge is written.
        writeBytes(diaryFile(DiaryFiles::Data), lines({A, B, D}));
        const CopyMerge::Outcome outcome =
            CopyMerge::apply(*m_store, offer, CopyMerge::everything(offer), false);
        QVERIFY(outcome.status.ok());
        QCOMPARE(outcome.records, 1);
        QCOMPARE(readBytes(diaryFile(DiaryFiles::Data)), lines({A, B, C, D}));
    }

    void linesKeepTheirBytes()
    {
        // A last line without its line end, a bare LF and a lone record in another form.
        const QByteArray diary = sjis(A) + "\n" + sjis(E);
        writeBytes(diaryFile(DiaryFiles::Data), diary);
        QByteArray out;
        QVERIFY(RecordInsert::inDateOrder(diary,
                                          {record(u"2026/12/19"_s, u"07:00:00"_s, u"腹筋"_s, 30),
                                           record(u"2026/12/30"_s, u"07:00:00"_s, u"腹筋"_s, 1)},
                                          out, RecordInsert::Within::ByTime)
                    .ok());
        QCOMPARE(out, sjis(A) + "\n" + sjis(B) + "\r\n" + sjis(E) + "\r\n" +
                          sjis(rec(u"2026/12/30"_s, u"07:00:00"_s, u"腹筋"_s, u"1"_s)) + "\r\n");
    }

    void aRefusedRecordWritesNothing()
    {
        writeBytes(diaryFile(DiaryFiles::Data), lines({A}));
        int added = -1;
        const WriteStatus status = m_store->records().insertPicked(
            [](const QByteArray&) {
                return QVector<DiaryRecord>{
                    record(u"2026/12/19"_s, u"07:00:00"_s, u"腹筋"_s, 1, u"say \"hi\""_s)};
            },
            added);
        QVERIFY(!status.ok());
        QCOMPARE(added, 0);
        QCOMPARE(readBytes(diaryFile(DiaryFiles::Data)), lines({A}));
    }

    void menu_data()
    {
        QTest::addColumn<QStringList>("diary");
        QTest::addColumn<QStringList>("copy");
        QTest::addColumn<QStringList>("merged");
        QTest::newRow("an item on one side")
            << QStringList{u"腕立て"_s, u"腹筋"_s} << QStringList{u"腕立て"_s, u"腹筋"_s, u"懸垂"_s}
            << QStringList{u"腕立て"_s, u"腹筋"_s, u"懸垂"_s};
        QTest::newRow("the diary's order first")
            << QStringList{u"腹筋"_s, u"腕立て"_s}
            << QStringList{u"縄跳び"_s, u"腕立て"_s, u"腹筋"_s}
            << QStringList{u"腹筋"_s, u"腕立て"_s, u"縄跳び"_s};
        QTest::newRow("an item only the diary has")
            << QStringList{u"腕立て"_s, u"体幹"_s} << QStringList{u"腕立て"_s}
            << QStringList{u"腕立て"_s, u"体幹"_s};
    }
    void menu()
    {
        QFETCH(QStringList, diary);
        QFETCH(QStringList, copy);
        QFETCH(QStringList, merged);
        const QString path = m_dir->filePath(u"メニュー (conflicted copy 2026-12-20 101010).txt"_s);
        writeBytes(diaryFile(DiaryFiles::Menu), lines(diary));
        writeBytes(path, lines(copy));
        const CopyMerge::Offer offer = CopyMerge::examine(*m_store, path, DiaryFiles::Menu);
        QCOMPARE(offer.items, RecordMerge::missingItems(diary, copy));
        const CopyMerge::Outcome outcome =
            CopyMerge::apply(*m_store, offer, CopyMerge::everything(offer), true);
        QVERIFY2(outcome.status.ok(), qPrintable(outcome.status.error));
        QCOMPARE(m_store->menu().read().value, merged);
        QVERIFY(!QFile::exists(path));
    }

    void memoTakesOneSide_data()
    {
        QTest::addColumn<bool>("takeCopy");
        QTest::newRow("the diary's") << false;
        QTest::newRow("the copy's") << true;
    }
    void memoTakesOneSide()
    {
        QFETCH(bool, takeCopy);
        const QString path = m_dir->filePath(u"メモ.sync-conflict-20261220-101010-ABCDEFG.TXT"_s);
        writeBytes(diaryFile(DiaryFiles::Memo), sjis(u"こちら\r\n"_s));
        writeBytes(path, sjis(u"あちら\r\n"_s));
        const CopyMerge::Offer offer = CopyMerge::examine(*m_store, path, DiaryFiles::Memo);
        QVERIFY(offer.differs);
        CopyMerge::Choice choice = CopyMerge::everything(offer);
        choice.takeCopy = takeCopy;
        const CopyMerge::Outcome outcome = CopyMerge::apply(*m_store, offer, choice, true);
        QVERIFY(outcome.status.ok());
        QCOMPARE(outcome.replaced, takeCopy);
        QCOMPARE(readBytes(diaryFile(DiaryFiles::Memo)),
                 sjis(takeCopy ? u"あちら\r\n"_s : u"こちら\r\n"_s));
        // Neither side is lost: the copy is kept, and the memo replaced is backed up.
        QCOMPARE(readBytes(outcome.movedTo), sjis(u"あちら\r\n"_s));
        if (takeCopy) {
            const QVector<BackupEntry> backups = m_store->backups().list();
            QCOMPARE(backups.size(), 2); // the moved copy and the memo before
            QCOMPARE(backups[1].fileName, DiaryFiles::Memo);
            QVERIFY(!backups[1].conflictCopy);
        }
        writeBytes(path, sjis(u"あちら\r\n"_s));
        QCOMPARE(CopyMerge::examine(*m_store, path, DiaryFiles::Memo).differs, !takeCopy);
    }

    void anUnreadableCopyIsTold()
    {
        const CopyMerge::Offer offer =
            CopyMerge::examine(*m_store, m_dir->filePath(u"none.txt"_s), DiaryFiles::Data);
        QVERIFY(!offer.ok());
        QVERIFY(!CopyMerge::apply(*m_store, offer, {}, true).status.ok());
    }
};

QTEST_GUILESS_MAIN(TestRecordMerge)
#include "tst_recordmerge.moc"
