#include "StoreTestUtil.h"

#include "store/Backups.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/FileStamp.h"
#include "store/GoalFile.h"
#include "store/MemoFile.h"
#include "store/MenuFile.h"
#include "store/PrivateData.h"
#include "store/RecordFile.h"
#include "store/SafeWrite.h"
#include "store/UndoHistory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray crlfLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += sjis(line) + "\r\n";
    return bytes;
}

const QByteArray Records = crlfLines({
    u"\"2004/10/23\",\"07:00:00\",\"腕立て伏せ\",20,\"初日\",\"\""_s,
    u"\"2004/10/25\",\"21:00:00\",\"腹筋\",30,\"\",\"\""_s,
    u"これは記録ではない行"_s,
});
const QByteArray Menu = crlfLines({u"腕立て伏せ"_s, u"腹筋"_s, u"背筋"_s});

// Fails the rename that puts a new file in place of `target`: a save that fails after its
// backup was made.
class FailingRename : public SystemCalls
{
public:
    QByteArray target;
    int rename(const char* from, const char* to) override
    {
        if (target == to) {
            errno = EIO;
            return -1;
        }
        return SystemCalls::rename(from, to);
    }
};

} // namespace

class TestBackups : public QObject
{
    Q_OBJECT

    QTemporaryDir* m_dir = nullptr;
    QDateTime m_now;
    DiaryStore& store() const { return *m_store; }
    std::unique_ptr<DiaryStore> m_store;
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString backupFolder() const { return m_dir->filePath(Backups::FolderName); }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_store = std::make_unique<DiaryStore>(m_dir->path());
        m_store->setClock([this] { return m_now; });
        QVERIFY(m_dir->isValid());
        m_now = QDateTime(QDate(2026, 12, 20), QTime(8, 15, 30));
        writeBytes(path(DiaryFiles::Data), Records);
        writeBytes(path(DiaryFiles::Menu), Menu);
    }
    void cleanup()
    {
        QFile::setPermissions(backupFolder(), QFile::permissions(m_dir->path()));
        m_store.reset();
        delete m_dir;
        m_dir = nullptr;
    }

    // Every destructive act of the store leaves a copy of the old file, and restoring that
    // copy gives the old file back byte for byte.
    void destructiveActsLeaveARestorableCopy_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("record changed") << u"change"_s << DiaryFiles::Data;
        QTest::newRow("record deleted") << u"delete"_s << DiaryFiles::Data;
        QTest::newRow("note rewritten") << u"note"_s << DiaryFiles::Data;
        QTest::newRow("record changed in a list") << u"edit change"_s << DiaryFiles::Data;
        QTest::newRow("record deleted from a list") << u"edit delete"_s << DiaryFiles::Data;
        QTest::newRow("item renamed in the records") << u"rename"_s << DiaryFiles::Data;
        QTest::newRow("new start") << u"clear"_s << DiaryFiles::Data;
        QTest::newRow("menu item deleted") << u"menu delete"_s << DiaryFiles::Menu;
        QTest::newRow("menu reordered") << u"menu reorder"_s << DiaryFiles::Menu;
        QTest::newRow("item renamed in the menu") << u"menu rename"_s << DiaryFiles::Menu;
        QTest::newRow("menu emptied") << u"menu clear"_s << DiaryFiles::Menu;
        QTest::newRow("menu item deleted from a list merged")
            << u"menu merge"_s << DiaryFiles::Menu;
        QTest::newRow("memo rewritten") << u"memo"_s << DiaryFiles::Memo;
        QTest::newRow("name changed") << u"name"_s << DiaryFiles::Private;
        QTest::newRow("theme changed") << u"theme"_s << DiaryFiles::Theme;
    }

    void destructiveActsLeaveARestorableCopy()
    {
        QFETCH(QString, act);
        QFETCH(QString, fileName);
        const RecordFile records(store());
        const MenuFile menu(store());
        writeBytes(path(DiaryFiles::Memo), sjis(u"メモ\r\n"_s));
        writeBytes(path(DiaryFiles::Private), sjis(u"\"氏名\",\"名前\"\r\n"_s));
        writeBytes(path(DiaryFiles::Theme),
                   sjis(u"\"テーマ\",\"筋トレ\"\r\n\"ゼロ回時\",\"休み\"\r\n"_s));
        const PrivateData data = store().privateFiles().read().value;
        QVERIFY(store().memo().read().ok());
        const QByteArray old = readBytes(path(fileName));
        QVector<DiaryRecord> list = records.readAll().value.records;
        QVERIFY(menu.read().ok());
        WriteStatus status;
        if (act == u"change"_s) {
            list[0].count = 25;
            status = records.rewriteAll(list);
        } else if (act == u"delete"_s) {
            list.removeFirst();
            status = records.rewriteAll(list);
        } else if (act == u"note"_s) {
            list[1].note = u"雨"_s;
            status = records.rewriteAll(list);
        } else if (act.startsWith(u"edit"_s)) {
            FileStamp stamp;
            ReadResult<RecordList> read = records.readAll(stamp);
            RecordEdit edit{1, std::nullopt};
            if (act == u"edit change"_s) {
                edit.replacement = read.value.records[1];
                edit.replacement->note = u"雨"_s;
            }
            bool changed = false;
            status = records.rewriteEditedIfUnchanged(read.value.records, edit, read.value.badLines,
                                                      stamp, changed);
        } else if (act == u"rename"_s) {
            status = records.renameItem(u"腹筋"_s, u"腹筋(ゆっくり)"_s);
        } else if (act == u"clear"_s) {
            status = records.clear();
        } else if (act == u"menu delete"_s) {
            status = menu.rewriteAll({u"腕立て伏せ"_s, u"背筋"_s});
        } else if (act == u"menu reorder"_s) {
            status = menu.rewriteAll({u"腹筋"_s, u"腕立て伏せ"_s, u"背筋"_s});
        } else if (act == u"menu merge"_s) {
            status = menu.rewriteMerged(menu.read().value, {u"腕立て伏せ"_s, u"背筋"_s});
        } else if (act == u"memo"_s) {
            status = store().memo().write(u"新しいメモ"_s);
        } else if (act == u"name"_s || act == u"theme"_s) {
            PrivateData changed = data;
            (act == u"name"_s ? changed.userName : changed.themeTitle) = u"新しい"_s;
            status = store().privateFiles().write(changed);
        } else if (act == u"menu rename"_s) {
            status = menu.renameItem(u"腹筋"_s, u"腹筋(ゆっくり)"_s);
        } else {
            status = menu.clear();
        }
        QVERIFY2(status.ok(), qPrintable(status.error));
        QVERIFY(readBytes(path(fileName)) != old);
        QString expected = u"20261220-081530_"_s + fileName;
        const Backups backups(store());
        // The private data's two files are saved together: the one unchanged gets its copy of
        // the day too (the status names the last copy made, the second of the second).
        const bool pair = act == u"name"_s || act == u"theme"_s;
        if (pair) {
            for (const BackupEntry& e : backups.list())
                if (e.fileName == fileName)
                    expected = e.name;
        } else {
            QCOMPARE(QFileInfo(status.backupPath).fileName(), expected);
        }
        QCOMPARE(readBytes(backups.folderPath() + u"/"_s + expected), old);
        QCOMPARE(backups.list().size(), pair ? 2 : 1);
        m_now = m_now.addSecs(60);
        QString saved;
        QVERIFY(backups.restore(expected, &saved).ok());
        QCOMPARE(readBytes(path(fileName)), old);
        // What stood before the restore is itself a copy now (an empty file holds nothing to
        // keep).
        if (act.endsWith(u"clear"_s)) {
            QVERIFY(saved.isEmpty());
        } else {
            QCOMPARE(QFileInfo(saved).fileName(), u"20261220-081630_"_s + fileName);
            QVERIFY(readBytes(saved) != old);
        }
    }

    // The copy is a file of its own, never a second name of the live file: another program
    // that writes the diary in place, after a change or after one that failed, leaves the
    // copy as it was.
    void copyIsAFileOfItsOwn_data()
    {
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("after a change") << false;
        QTest::newRow("after a failed save") << true;
    }

    void copyIsAFileOfItsOwn()
    {
        QFETCH(bool, saveFails);
        const RecordFile records(store());
        QVector<DiaryRecord> list = records.readAll().value.records;
        list.removeFirst();
        // A failed save: the folder takes no new file once the backup is made.
        FailingRename calls;
        calls.target = QFile::encodeName(path(DiaryFiles::Data));
        if (saveFails)
            store().setSystemCalls(&calls);
        const WriteStatus status = records.rewriteAll(list);
        store().setSystemCalls(nullptr);
        QCOMPARE(status.ok(), !saveFails);
        const QVector<BackupEntry> entries = Backups(store()).list();
        QCOMPARE(entries.size(), 1);
        const QString copy = QDir(backupFolder()).filePath(entries.first().name);
        QCOMPARE(readBytes(copy), Records);
        struct stat live = {};
        struct stat kept = {};
        QCOMPARE(::stat(QFile::encodeName(path(DiaryFiles::Data)).constData(), &live), 0);
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &kept), 0);
        QVERIFY(live.st_ino != kept.st_ino);
        QCOMPARE(kept.st_nlink, nlink_t(1));

        QFile inPlace(path(DiaryFiles::Data));
        QVERIFY(inPlace.open(QIODevice::ReadWrite));
        QVERIFY(inPlace.seek(0));
        QCOMPARE(inPlace.write("XX"), qint64(2));
        inPlace.close();
        QCOMPARE(readBytes(copy), Records);
    }

    // A file that no longer holds what was read is not taken as its copy: what was read is
    // written instead.
    void copyOfAChangedFileIsWhatWasRead()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(Backups::FolderName));
        const QString copy = QDir(backupFolder()).filePath(u"20261220-081530_データ.txt"_s);
        const QByteArray read = "what was read\r\n";
        QVERIFY(SafeWrite::keepAsNewFile(store().systemCalls(), path(DiaryFiles::Data), copy, read)
                    .ok());
        QCOMPARE(readBytes(copy), read);
        QCOMPARE(readBytes(path(DiaryFiles::Data)), Records);
        // A name that is taken is never replaced.
        QVERIFY(
            !SafeWrite::keepAsNewFile(store().systemCalls(), path(DiaryFiles::Data), copy, Records)
                 .ok());
        QCOMPARE(readBytes(copy), read);
    }

    // A new record or item leaves a copy only at the first save of a day.
    void addingCopiesAtTheFirstSaveOfADay()
    {
        const RecordFile records(store());
        const DiaryRecord r = record(u"2004/10/26"_s, u"07:00:00"_s, u"背筋"_s, 5);
        const WriteStatus first = records.add(r);
        QVERIFY(first.ok());
        QCOMPARE(readBytes(first.backupPath), Records);
        m_now = m_now.addSecs(5);
        const WriteStatus second = records.add(r);
        QVERIFY(second.ok());
        QVERIFY(second.backupPath.isEmpty());
        QVERIFY(records.insertInDateOrder(r).backupPath.isEmpty());
        const WriteStatus menu = MenuFile(store()).append(u"スクワット"_s);
        QCOMPARE(readBytes(menu.backupPath), Menu); // its own first of the day
        m_now = m_now.addDays(1);
        QVERIFY(!records.append(r).backupPath.isEmpty());
        QCOMPARE(Backups(store()).list().size(), 3);
    }

    // A save starts from what this process last saw of the file. When another program has
    // changed the file since, the day's copy is the file as it is, and the record is added to
    // it, at the first save of the day and at a later one alike.
    void aFileChangedSinceLastSeenIsCopiedAndKeptAsItIs()
    {
        const RecordFile records(store());
        QCOMPARE(records.readAll().value.records.size(), 2);
        const QByteArray other =
            Records + crlfLines({u"\"2004/10/26\",\"06:00:00\",\"腹筋\",1,\"\",\"\""_s});
        writeBytes(path(DiaryFiles::Data), other);
        const DiaryRecord r = record(u"2004/10/27"_s, u"07:00:00"_s, u"背筋"_s, 5);
        const WriteStatus first = records.add(r);
        QVERIFY2(first.ok(), qPrintable(first.error));
        QCOMPARE(readBytes(first.backupPath), other);
        QCOMPARE(records.readAll().value.records.size(), 4);

        const QByteArray again = readBytes(path(DiaryFiles::Data)) + crlfLines({u"plain text"_s});
        writeBytes(path(DiaryFiles::Data), again);
        const WriteStatus second = records.add(r);
        QVERIFY2(second.ok(), qPrintable(second.error));
        QVERIFY(second.backupPath.isEmpty());
        QVERIFY(readBytes(path(DiaryFiles::Data)).startsWith(again));
        QCOMPARE(records.readAll().value.records.size(), 5);
    }

    // After the day's first copy, a rewrite that changes nothing leaves none; an empty or
    // missing file has nothing to keep.
    void nothingToKeepNoCopy()
    {
        const RecordFile records(store());
        const QVector<DiaryRecord> list = records.readAll().value.records;
        const QString first = records.rewriteAll(list).backupPath; // the first save of the day
        QVERIFY(!first.isEmpty());
        QVERIFY(records.rewriteAll(list).backupPath.isEmpty());
        QCOMPARE(records.clear().backupPath, first); // the same bytes: that copy stands for them
        QVERIFY(records.clear().backupPath.isEmpty());
        QVERIFY(QFile::remove(path(DiaryFiles::Menu)));
        QVERIFY(MenuFile(store()).clear().backupPath.isEmpty());
        QCOMPARE(Backups(store()).list().size(), 1);
    }

    void keepsTheNewestTenOfEachFile()
    {
        const RecordFile records(store());
        for (int i = 0; i < 15; ++i) {
            m_now = m_now.addSecs(i % 3 == 0 ? 1 : 0); // several in one second too
            QVector<DiaryRecord> list = records.readAll().value.records;
            list[0].count = float(i + 1);
            QVERIFY(records.rewriteAll(list).ok());
        }
        QVERIFY(MenuFile(store()).clear().ok());
        const QVector<BackupEntry> entries = Backups(store()).list();
        QCOMPARE(entries.size(), Backups::Newest + 1);
        QCOMPARE(entries.first().fileName, DiaryFiles::Menu);
        // Newest first; the oldest five of the records are gone. The copy made before the
        // 15th change holds the count of the 14th.
        QVERIFY(QString::fromLatin1(readBytes(backupFolder() + u"/"_s + entries[1].name))
                    .contains(u",14,"_s));
        QVERIFY(QString::fromLatin1(readBytes(backupFolder() + u"/"_s + entries.last().name))
                    .contains(u",5,"_s));
        for (qsizetype i = 1; i + 1 < entries.size(); ++i)
            QVERIFY(entries[i + 1].made < entries[i].made ||
                    (entries[i + 1].made == entries[i].made &&
                     entries[i + 1].sequence < entries[i].sequence));
    }

    // A year of changes, none to a few a day: what stays is the newest ten copies, the newest
    // of each of the last 14 days and of each of the last 12 months, and the kept copy.
    void aYearOfCopies()
    {
        const RecordFile records(store());
        struct Copy
        {
            QString name;
            QDate day;
        };
        QVector<Copy> made; // oldest first, by rotation only
        QString kept;
        int count = 0;
        const QDate first(2026, 1, 1);
        for (QDate day = first; day.year() == 2026; day = day.addDays(1)) {
            for (int i = 0; i < int(first.daysTo(day) * 7 % 4); ++i) {
                m_now = QDateTime(day, QTime(8 + i * 3, 0));
                WriteStatus status;
                if (day == QDate(2026, 5, 6) && i == 0) {
                    status = records.clear();
                    kept = QFileInfo(status.backupPath).fileName();
                } else {
                    QVERIFY(records.readAll().ok());
                    status = records.rewriteAll(
                        {record(u"2026/01/01"_s, u"07:00:00"_s, u"腹筋"_s, float(++count))});
                    if (!status.backupPath.isEmpty())
                        made.append({QFileInfo(status.backupPath).fileName(), day});
                }
                QVERIFY2(status.ok(), qPrintable(status.error));
            }
        }
        const QDate today = m_now.date();
        QSet<QString> expected{kept};
        QSet<QDate> days;
        QSet<int> months;
        for (qsizetype i = made.size() - 1; i >= 0; --i) {
            const Copy& c = made[i];
            if (i >= made.size() - Backups::Newest)
                expected.insert(c.name);
            if (c.day.daysTo(today) < Backups::Days && !days.contains(c.day)) {
                days.insert(c.day);
                expected.insert(c.name);
            }
            if (!months.contains(c.day.month())) { // one year: the month alone tells
                months.insert(c.day.month());
                expected.insert(c.name);
            }
        }
        QSet<QString> there;
        for (const BackupEntry& e : Backups(store()).list())
            there.insert(e.name);
        QCOMPARE(there, expected);
        QVERIFY(there.size() <= Backups::Newest + Backups::Days + Backups::Months + 1);
        QVERIFY(there.size() > Backups::Newest + Backups::Months);
    }

    // The month rule reaches back over the year's turn to the twelfth month back, no further:
    // of two old copies past the newest ten and the last days, the older goes.
    void theThirteenthMonthBackGoes()
    {
        const Backups backups(store());
        int copies = 0;
        auto copyAt = [&](const QDateTime& when) {
            m_now = when;
            QString made;
            const WriteStatus status =
                backups.save(DiaryFiles::Data, QByteArray::number(++copies) + "\r\n", &made);
            return status.ok() ? QFileInfo(made).fileName() : QString();
        };
        const QString thirteenth = copyAt(QDateTime(QDate(2025, 12, 31), QTime(23, 0)));
        const QString twelfth = copyAt(QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
        QVERIFY(!thirteenth.isEmpty() && !twelfth.isEmpty());
        for (int i = 0; i < Backups::Newest; ++i)
            QVERIFY(!copyAt(QDateTime(QDate(2026, 12, 20), QTime(9, 0, i))).isEmpty());
        QStringList there;
        for (const BackupEntry& e : backups.list())
            there.append(e.name);
        QVERIFY(there.contains(twelfth));
        QVERIFY(!there.contains(thirteenth));
        QCOMPARE(there.size(), Backups::Newest + 1);
    }

    // A copy holding the same bytes as the file's newest copy is not made: that copy stands
    // for it, marked kept when the second one would have been.
    void theSameBytesAreNotCopiedTwice()
    {
        const RecordFile records(store());
        auto rewrite = [&](float count) {
            m_now = m_now.addSecs(1);
            if (!records.readAll().ok())
                return WriteStatus::failure(u"unreadable"_s);
            return records.rewriteAll({record(u"2004/10/23"_s, u"07:00:00"_s, u"腹筋"_s, count)});
        };
        const WriteStatus first = rewrite(1);
        QCOMPARE(readBytes(first.backupPath), Records);
        writeBytes(path(DiaryFiles::Data), Records); // another program puts the file back
        QCOMPARE(rewrite(2).backupPath, first.backupPath);
        writeBytes(path(DiaryFiles::Data), Records);
        QVERIFY(records.readAll().ok());
        QCOMPARE(records.clear().backupPath, first.backupPath);
        const QVector<BackupEntry> entries = Backups(store()).list();
        QCOMPARE(entries.size(), 1);
        QVERIFY(entries.first().kept);
    }

    // Each copy names the action under way when it was made, in the index beside it: the
    // store's, an undo's, a restore's, none; a line of the index without one reads as none.
    void copiesNameTheirAction()
    {
        const RecordFile records(store());
        UndoHistory history(store());
        history.begin(u"記録の保存 腹筋 5"_s);
        QVERIFY(records.add(record(u"2004/10/26"_s, u"07:00:00"_s, u"腹筋"_s, 5)).ok());
        history.end();
        QVERIFY(store().currentAction().isEmpty());
        m_now = m_now.addSecs(1);
        QVERIFY(history.undo().status.ok());
        m_now = m_now.addSecs(1);
        store().setCurrentAction(u"記録の削除\t1"_s);
        QVERIFY(MenuFile(store()).rewriteAll({u"腹筋"_s}).ok());
        store().setCurrentAction(QString());
        m_now = m_now.addSecs(1);
        const QString restored = Backups(store()).list().first().name;
        QVERIFY(Backups(store()).restore(restored).ok());
        m_now = m_now.addDays(1);
        QVERIFY(records.add(record(u"2004/10/27"_s, u"07:00:00"_s, u"腹筋"_s, 5)).ok());

        QStringList actions;
        for (const BackupEntry& e : Backups(store()).list())
            actions.prepend(e.action);
        QCOMPARE(actions,
                 (QStringList{u"記録の保存 腹筋 5"_s, u"元に戻す: 記録の保存 腹筋 5"_s,
                              u"記録の削除 1"_s, Backups::RestoreAction, Backups::NoAction}));

        const QString index = QDir(backupFolder()).filePath(Backups::IndexName);
        writeBytes(index, restored.toUtf8() + "\tkept\n");
        const QVector<BackupEntry> entries = Backups(store()).list();
        const auto old = std::find_if(entries.begin(), entries.end(),
                                      [&](const BackupEntry& e) { return e.name == restored; });
        QVERIFY(old != entries.end() && old->kept && old->action.isEmpty());
    }

    // The copy made before a new start, a delete-all or a restore stays however many changes
    // follow, and rotation removes the copies made first, not those with the oldest names:
    // with "once ahead" the first copies were made while the clock was years ahead.
    void copiesBeforeWhatEmptiesAFileAreKept_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<bool>("clockAhead");
        for (const char* act : {"new start", "delete-all", "restore"})
            for (bool ahead : {false, true})
                QTest::addRow("%s, clock %s", act, ahead ? "once ahead" : "right")
                    << QString::fromLatin1(act) << ahead;
    }

    void copiesBeforeWhatEmptiesAFileAreKept()
    {
        QFETCH(QString, act);
        QFETCH(bool, clockAhead);
        const bool menu = act == u"delete-all"_s;
        const QString fileName = menu ? DiaryFiles::Menu : DiaryFiles::Data;
        const RecordFile records(store());
        const MenuFile menuFile(store());
        QByteArray many;
        for (int i = 0; i < 2000; ++i)
            many += sjis(u"\"2004/10/23\",\"07:00:00\",\"腹筋\",%1,\"\",\"\""_s.arg(i)) + "\r\n";
        writeBytes(path(DiaryFiles::Data), many);
        int change = 0;
        auto edit = [&] {
            m_now = m_now.addSecs(1);
            ++change;
            return menu ? menuFile.rewriteAll({u"項目%1"_s.arg(change)})
                        : records.rewriteAll(
                              {record(u"2004/10/23"_s, u"07:00:00"_s, u"腹筋"_s, float(change))});
        };
        const QDateTime rightNow = m_now;
        if (clockAhead) {
            m_now = QDateTime(QDate(2031, 5, 1), QTime(9, 0));
            for (int i = 0; i < 3; ++i)
                QVERIFY(edit().ok());
            m_now = rightNow;
        }

        QByteArray before = readBytes(path(fileName));
        WriteStatus status;
        if (act == u"new start"_s) {
            status = records.clear();
        } else if (act == u"delete-all"_s) {
            status = menuFile.clear();
        } else {
            QVERIFY(edit().ok()); // the copy to put back
            before = readBytes(path(fileName));
            const QVector<BackupEntry> entries = Backups(store()).list();
            QString saved;
            status = Backups(store()).restore(entries.first().name, &saved);
            QCOMPARE(status.backupPath, saved);
        }
        QVERIFY2(status.ok(), qPrintable(status.error));
        const QString kept = status.backupPath;
        QCOMPARE(readBytes(kept), before);

        WriteStatus last;
        for (int i = 0; i < Backups::Newest + 5; ++i) {
            last = edit();
            QVERIFY2(last.ok(), qPrintable(last.error));
        }

        QVector<BackupEntry> ofFile;
        for (const BackupEntry& e : Backups(store()).list())
            if (e.fileName == fileName)
                ofFile.append(e);
        // Newest made first: the last change's copy, whatever the names say.
        QCOMPARE(ofFile.first().name, QFileInfo(last.backupPath).fileName());
        QCOMPARE(ofFile.size(), Backups::Newest + 1);
        qsizetype keptCopies = 0;
        for (const BackupEntry& e : ofFile) {
            QVERIFY2(e.made.date().year() == 2026, qPrintable(e.name)); // made first, gone first
            if (e.kept) {
                ++keptCopies;
                QCOMPARE(e.name, QFileInfo(kept).fileName());
            }
        }
        QCOMPARE(keptCopies, 1);
        QCOMPARE(readBytes(kept), before);
    }

    // A copy that cannot be made stops the change: the diary stays as it was.
    void failingBackupStopsTheChange_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("read-only backup folder") << u"read-only"_s;
        QTest::newRow("a file where the folder goes") << u"file"_s;
    }

    void failingBackupStopsTheChange()
    {
        QFETCH(QString, obstacle);
        if (obstacle == u"read-only"_s) {
            QVERIFY(QDir(m_dir->path()).mkdir(Backups::FolderName));
            QCOMPARE(::chmod(QFile::encodeName(backupFolder()).constData(), 0555), 0);
        } else {
            writeBytes(backupFolder(), "not a folder");
        }
        const RecordFile records(store());
        QVector<DiaryRecord> list = records.readAll().value.records;
        list.removeFirst();
        for (const WriteStatus& status :
             {records.rewriteAll(list), records.clear(), records.renameItem(u"腹筋"_s, u"x"_s),
              records.add(record(u"2004/10/26"_s, u"07:00:00"_s, u"背筋"_s, 5)),
              MenuFile(store()).clear()}) {
            QVERIFY(!status.ok());
            QVERIFY2(status.error.contains(u"バックアップ"_s) &&
                         status.error.contains(u"変更されていません"_s),
                     qPrintable(status.error));
        }
        QCOMPARE(readBytes(path(DiaryFiles::Data)), Records);
        QCOMPARE(readBytes(path(DiaryFiles::Menu)), Menu);
    }

    void restoreRefusesOtherNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("not a backup") << u"データ.txt"_s;
        QTest::newRow("a path") << u"20261220-081530_../データ.txt"_s;
        QTest::newRow("no diary file") << u"20261220-081530_other.txt"_s;
        QTest::newRow("not there") << u"20261220-081530_データ.txt"_s;
        QTest::newRow("a link") << u"20261220-090000_データ.txt"_s;
    }

    void restoreRefusesOtherNames()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(m_dir->path()).mkpath(Backups::FolderName));
        // The link points at a stand-in of the test's own, outside the diary folder.
        QTemporaryDir elsewhere;
        writeBytes(elsewhere.filePath(u"stand-in.txt"_s), "stand-in\r\n");
        QVERIFY(QFile::link(elsewhere.filePath(u"stand-in.txt"_s),
                            backupFolder() + u"/20261220-090000_データ.txt"_s));
        QVERIFY(!Backups(store()).restore(name).ok());
        QCOMPARE(readBytes(path(DiaryFiles::Data)), Records);
    }

    // Both machines backed up while apart: the sync tool kept the other's index as a conflict
    // copy. Its labels show at once; the next write of the index (a merge at the start, or the
    // next backup) takes every label of both and removes the copy.
    void theIndexsConflictCopyIsMergedIntoIt_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<bool>("byASave");
        QTest::newRow("Syncthing's, merged at the start")
            << u"polarino-backups.sync-conflict-20261220-101010-ABCDEFG.txt"_s << false;
        QTest::newRow("Syncthing's, merged by the next backup")
            << u"polarino-backups.sync-conflict-20261220-101010-ABCDEFG.txt"_s << true;
        QTest::newRow("Nextcloud's")
            << u"polarino-backups (conflicted copy 2026-12-20 101010).txt"_s << false;
    }

    void theIndexsConflictCopyIsMergedIntoIt()
    {
        QFETCH(QString, copy);
        QFETCH(bool, byASave);
        QVERIFY(QDir(m_dir->path()).mkpath(Backups::FolderName));
        const QString here1 = u"20261218-070000_データ.txt"_s;
        const QString there1 = u"20261218-210000_データ.txt"_s;
        const QString there2 = u"20261219-210000_メニュー.txt"_s;
        const QString here2 = u"20261219-070000_データ.txt"_s;
        for (const QString& name : {here1, there1, there2, here2})
            writeBytes(QDir(backupFolder()).filePath(name), name.toUtf8() + "\r\n");
        const QString index = QDir(backupFolder()).filePath(Backups::IndexName);
        writeBytes(index, (here1 + u"\t\t記録の削除\n"_s + here2 + u"\tkept\t復元\n"_s).toUtf8());
        const QString copyPath = QDir(backupFolder()).filePath(copy);
        writeBytes(copyPath, (here1 + u"\tkept\n"_s + there1 + u"\t\t記録の変更\n"_s + there2 +
                              u"\tkept\t項目名の変更\n"_s)
                                 .toUtf8());

        auto labels = [&] {
            QStringList shown;
            for (const BackupEntry& e : Backups(store()).list())
                shown.append(e.name + u" "_s + (e.kept ? u"kept "_s : u""_s) + e.action);
            return shown;
        };
        // Newest made first: this machine's index order, the other's lines after the line
        // they follow there.
        const QStringList expected{here2 + u" kept 復元"_s, there2 + u" kept 項目名の変更"_s,
                                   there1 + u" 記録の変更"_s, here1 + u" kept 記録の削除"_s};
        QCOMPARE(labels(), expected);

        if (byASave) {
            m_now = QDateTime(QDate(2026, 12, 20), QTime(9, 0));
            QVERIFY(Backups(store()).save(DiaryFiles::Data, "new\r\n").ok());
        } else {
            QVERIFY(Backups(store()).mergeIndexCopies().ok());
        }
        QVERIFY(!QFile::exists(copyPath));
        QCOMPARE(labels().mid(byASave ? 1 : 0), expected);
        const QByteArray merged = readBytes(index);
        QVERIFY2(
            merged.startsWith((here1 + u"\tkept\t記録の削除\n"_s + there1 + u"\t\t記録の変更\n"_s +
                               there2 + u"\tkept\t項目名の変更\n"_s + here2 + u"\tkept\t復元\n"_s)
                                  .toUtf8()),
            merged.constData());
        // Nothing left to merge: nothing written.
        QVERIFY(Backups(store()).mergeIndexCopies().ok());
        QCOMPARE(readBytes(index), merged);
    }

    // A sync tool's conflict copy moved into the backup folder (by a merge, or by one before
    // the index named such copies) is one of the copies of its file: listed with its tool,
    // the newest when just moved, and removed by the rule like the others.
    void movedConflictCopiesCountInTheRotation()
    {
        QVERIFY(QDir(m_dir->path()).mkpath(Backups::FolderName));
        auto placeCopy = [&](const QString& name, const QDate& written) {
            const QString at = QDir(backupFolder()).filePath(name);
            writeBytes(at, name.toUtf8() + "\r\n");
            QFile file(at);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime(written, QTime(10, 10, 10)),
                                     QFileDevice::FileModificationTime));
        };
        // Moved long ago, never named by the index: older than every copy it names.
        const QString old = u"データ.sync-conflict-20261201-101010-ABCDEFG.txt"_s;
        placeCopy(old, QDate(2026, 12, 1));
        // Just moved, the second copy of its name.
        const QString recent = u"データ.sync-conflict-20261215-101010-HIJKLMN-2.txt"_s;
        placeCopy(recent, QDate(2026, 12, 15));
        QVERIFY(Backups(store()).adopt(recent, u"Syncthing の競合コピー（取り込み済み）"_s).ok());

        // Another machine's file of today is no copy of this one's: the first save of the day
        // still backs the file up.
        const QString today = u"データ.sync-conflict-20261220-070000-TODAYAB.txt"_s;
        placeCopy(today, QDate(2026, 12, 20));
        QVERIFY(!Backups(store()).hasOneOfToday(DiaryFiles::Data));

        QVector<BackupEntry> entries = Backups(store()).list();
        QCOMPARE(entries.size(), 3);
        entries.removeIf([&](const BackupEntry& e) { return e.name == today; });
        QCOMPARE(entries[0].name, recent);
        QCOMPARE(entries[0].fileName, DiaryFiles::Data);
        QVERIFY(entries[0].conflictCopy);
        QCOMPARE(entries[0].sequence, 2);
        QCOMPARE(entries[0].action, u"Syncthing の競合コピー（取り込み済み）"_s);
        QCOMPARE(entries[1].name, old);
        QCOMPARE(entries[1].action, u"Syncthing の競合コピー"_s);
        QCOMPARE(entries[1].made, QDateTime(QDate(2026, 12, 1), QTime(10, 10, 10)));

        // Ten copies of today: the old one is neither among the newest ten nor the newest of
        // its day or month; the recent one is the newest of its day.
        const RecordFile records(store());
        for (int i = 0; i < Backups::Newest; ++i) {
            m_now = m_now.addSecs(1);
            QVector<DiaryRecord> list = records.readAll().value.records;
            list[0].count = float(i + 100);
            QVERIFY(records.rewriteAll(list).ok());
        }
        QStringList there;
        for (const BackupEntry& e : Backups(store()).list())
            there.append(e.name);
        QVERIFY(there.contains(recent));
        QVERIFY(!there.contains(old));
        QVERIFY(!there.contains(today));
        QVERIFY(!QFile::exists(QDir(backupFolder()).filePath(old)));
        QCOMPARE(there.size(), Backups::Newest + 1);
    }

    // A conflict copy in the backup folder goes back like a copy made here; one an editor
    // wrote in UTF-8 goes back as the diary's text (read as UTF-8, told so).
    void aMovedConflictCopyGoesBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("notice");
        const QString record = u"\"2004/10/24\",\"07:00:00\",\"ヨガ\",1,\"\",\"\"\r\n"_s;
        QTest::newRow("CP932") << sjis(record) << QString();
        QTest::newRow("UTF-8") << record.toUtf8()
                               << u"「データ.sync-conflict-20261219-101010-ABCDEFG.txt」は UTF-8 "
                                  "で保存されているため、UTF-8 として読みました。"_s;
    }

    void aMovedConflictCopyGoesBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, notice);
        QVERIFY(QDir(m_dir->path()).mkpath(Backups::FolderName));
        const QString name = u"データ.sync-conflict-20261219-101010-ABCDEFG.txt"_s;
        writeBytes(QDir(backupFolder()).filePath(name), bytes);
        const ReadResult<QByteArray> read = Backups(store()).read(name);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.notice, notice);
        QCOMPARE(read.value, sjis(u"\"2004/10/24\",\"07:00:00\",\"ヨガ\",1,\"\",\"\"\r\n"_s));
        const WriteStatus restored = Backups(store()).restore(name);
        QVERIFY2(restored.ok(), qPrintable(restored.error));
        QCOMPARE(readBytes(path(DiaryFiles::Data)), read.value);
        QCOMPARE(readBytes(QDir(backupFolder()).filePath(name)), bytes);
    }

    // The goals are the program's own file beside the six: a copy of them goes back too.
    void aCopyOfTheGoalsIsRestored()
    {
        const QByteArray goals = "\"x\",5,\r\n";
        writeBytes(path(GoalFile::FileName), goals);
        QString made;
        QVERIFY(Backups(store()).save(GoalFile::FileName, goals, &made).ok());
        writeBytes(path(GoalFile::FileName), "\"x\",3,\r\n");
        const WriteStatus restored = Backups(store()).restore(QFileInfo(made).fileName());
        QVERIFY2(restored.ok(), qPrintable(restored.error));
        QCOMPARE(readBytes(path(GoalFile::FileName)), goals);
    }
};

QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
