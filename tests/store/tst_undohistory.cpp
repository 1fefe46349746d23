// The undo history over a diary's files: each step taken back and made again byte for byte,
// a step of two files whole or not at all, nothing changed where another program wrote since.
#include "StoreTestUtil.h"

#include "store/Cp932.h"
#include "store/CsvImport.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/MemoFile.h"
#include "store/MenuFile.h"
#include "store/RecordFile.h"
#include "store/SystemCalls.h"
#include "store/SystemText.h"
#include "store/UndoHistory.h"
#include "store/UndoText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray Records = sjis(u"\"2004/10/26\",\"07:00:00\",\"腹筋\",5,\"\",\"\"\r\n"
                                u"\"2004/10/28\",\"07:00:00\",\"背筋\",16777217,\"\",\"x\"\r\n"_s);
const QByteArray Menu = sjis(u"腹筋\r\n背筋\r\n"_s);

DiaryRecord record(const QString& date, const QString& item, float count)
{
    return {date, u"08:00:00"_s, item, count, {}, {}};
}

using Command = std::function<WriteStatus(DiaryStore&)>;

// Saves that skip the disk's sync: many steps in little time.
class WithoutSync : public SystemCalls
{
public:
    int fsync(int) override { return 0; }
};

// A disk that fails (EIO) the rename putting a new file in place of a given one, after letting
// `spared` of them through; the rest of the calls are the real ones.
class FailingDisk : public SystemCalls
{
public:
    void fail(const QString& path, int spared = 0)
    {
        m_spared.insert(QFile::encodeName(path), spared);
    }
    void heal() { m_spared.clear(); }

    int rename(const char* from, const char* to) override
    {
        const auto it = m_spared.find(QByteArray(to));
        if (it != m_spared.end() && (*it)-- <= 0) {
            errno = EIO;
            return -1;
        }
        return SystemCalls::rename(from, to);
    }

private:
    QHash<QByteArray, int> m_spared;
};

QString eio()
{
    return SystemText::reason(EIO);
}

// An item renamed in the records and in the menu: one step of two files.
WriteStatus renameItem(DiaryStore& s)
{
    const WriteStatus records = s.records().renameItem(u"腹筋"_s, u"腹筋2"_s);
    return records.ok() ? s.menu().renameItem(u"腹筋"_s, u"腹筋2"_s) : records;
}

// A CSV file of two records of items the menu does not hold, imported with its items: the
// records written, then the menu twice.
WriteStatus importCsv(DiaryStore& s)
{
    QTemporaryDir elsewhere;
    const QString csv = elsewhere.filePath(u"import.csv"_s);
    QFile file(csv);
    if (!file.open(QIODevice::WriteOnly))
        return WriteStatus::failure(csv);
    file.write(u"日付,時刻,項目,回数,メモ\r\n2004/10/27,07:00,懸垂,3,\r\n"
               u"2004/10/29,07:00,縄跳び,100,\r\n"_s.toUtf8());
    file.close();
    const CsvImport::Outcome outcome = CsvImport::import(s, CsvImport::plan(s, csv), true, false);
    return outcome.status.ok() && outcome.items != 2 ? WriteStatus::failure(u"items"_s)
                                                     : outcome.status;
}

} // namespace

class TestUndoHistory : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DiaryStore> m_store;
    std::unique_ptr<UndoHistory> m_history;
    QString path(const QString& name) const { return m_dir->filePath(name); }

    WriteStatus step(const QString& label, const Command& command)
    {
        m_history->begin(label);
        WriteStatus status = command(*m_store);
        m_history->end();
        return status;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        writeBytes(path(DiaryFiles::Data), Records);
        writeBytes(path(DiaryFiles::Menu), Menu);
        writeBytes(path(DiaryFiles::Memo), "memo\r\n");
        m_store = std::make_unique<DiaryStore>(m_dir->path());
        m_history = std::make_unique<UndoHistory>(*m_store);
    }
    void cleanup()
    {
        m_history.reset();
        m_store.reset();
        m_dir.reset();
    }

    // Each kind of write, taken back and made again: the files byte for byte as they were.
    void undoAndRedoGiveTheBytesBack_data()
    {
        QTest::addColumn<Command>("command");
        QTest::newRow("append") << Command(
            [](DiaryStore& s) { return s.records().add(record(u"2004/10/29"_s, u"腹筋"_s, 20)); });
        QTest::newRow("insert") << Command([](DiaryStore& s) {
            return s.records().add(record(u"2004/10/27"_s, u"腹筋"_s, 1.5f));
        });
        QTest::newRow("rewrite") << Command([](DiaryStore& s) {
            return s.records().rewriteAll({record(u"2004/10/27"_s, u"腹筋"_s, 3)});
        });
        QTest::newRow("rename in the records") << Command(
            [](DiaryStore& s) { return s.records().renameItem(u"腹筋"_s, u"腹筋運動"_s); });
        QTest::newRow("empty the records")
            << Command([](DiaryStore& s) { return s.records().clear(); });
        QTest::newRow("memo") << Command(
            [](DiaryStore& s) { return s.memo().write(u"新しいメモ"_s); });
        QTest::newRow("menu item")
            << Command([](DiaryStore& s) { return s.menu().append(u"懸垂"_s); });
        // Steps that wrote one file twice: taken back the last write first.
        QTest::newRow("two appends of records") << Command([](DiaryStore& s) {
            const WriteStatus first = s.records().add(record(u"2004/10/29"_s, u"腹筋"_s, 20));
            return first.ok() ? s.records().add(record(u"2004/10/30"_s, u"背筋"_s, 7)) : first;
        });
        QTest::newRow("an insert, then an append") << Command([](DiaryStore& s) {
            const WriteStatus first = s.records().add(record(u"2004/10/27"_s, u"腹筋"_s, 3));
            return first.ok() ? s.records().add(record(u"2004/10/29"_s, u"腹筋"_s, 4)) : first;
        });
        QTest::newRow("a rename, then an insert into the renamed") << Command([](DiaryStore& s) {
            const WriteStatus first = renameItem(s);
            return first.ok() ? s.records().add(record(u"2004/10/27"_s, u"腹筋2"_s, 8)) : first;
        });
        QTest::newRow("the CSV import's records, then its two items") << Command(importCsv);
    }
    void undoAndRedoGiveTheBytesBack()
    {
        QFETCH(Command, command);
        const QStringList names{DiaryFiles::Data, DiaryFiles::Menu, DiaryFiles::Memo};
        QList<QByteArray> before;
        for (const QString& name : names)
            before.append(readBytes(path(name)));
        QVERIFY(step(u"一歩"_s, command).ok());
        QList<QByteArray> after;
        for (const QString& name : names)
            after.append(readBytes(path(name)));
        QVERIFY(after != before);
        QVERIFY(m_history->canUndo());
        QCOMPARE(m_history->undoLabel(), u"一歩"_s);

        const UndoHistory::Outcome undone = m_history->undo();
        QVERIFY2(undone.status.ok(), qPrintable(undone.status.error));
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(readBytes(path(names[i])), before[i]);
        QVERIFY(!m_history->canUndo());
        QCOMPARE(m_history->redoLabel(), u"一歩"_s);

        QVERIFY(m_history->redo().status.ok());
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(readBytes(path(names[i])), after[i]);
        QVERIFY(m_history->canUndo() && !m_history->canRedo());
    }

    // A step that wrote two files goes back whole: when another program changed one of them
    // since, neither is touched and the step stays to be undone.
    void aChangedFileStopsTheWholeStep()
    {
        QVERIFY(step(u"項目名の変更"_s, renameItem).ok());
        const QByteArray renamedRecords = readBytes(path(DiaryFiles::Data));
        writeBytes(path(DiaryFiles::Menu), "another program's\r\n");

        const UndoHistory::Outcome refused = m_history->undo();
        QVERIFY(refused.status.conflict);
        QVERIFY2(refused.status.error.contains(DiaryFiles::Menu), qPrintable(refused.status.error));
        QVERIFY(refused.written.isEmpty());
        QCOMPARE(readBytes(path(DiaryFiles::Data)), renamedRecords);
        QCOMPARE(readBytes(path(DiaryFiles::Menu)), QByteArray("another program's\r\n"));
        QVERIFY(m_history->canUndo());

        // Put back as the step left it, the step goes back, both files together.
        writeBytes(path(DiaryFiles::Menu), sjis(u"\"腹筋2\"\r\n\"背筋\"\r\n"_s));
        const UndoHistory::Outcome undone = m_history->undo();
        QVERIFY2(undone.status.ok(), qPrintable(undone.status.error));
        QCOMPARE(readBytes(path(DiaryFiles::Data)), Records);
        QCOMPARE(readBytes(path(DiaryFiles::Menu)), Menu);
    }

    // Another program's change of the same size (a count 5 made 6) is a change all the same:
    // the undo (or the redo) refuses, and no file of the step is touched.
    void aChangeOfTheSameSizeStopsTheStep_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("redo");
        QTest::newRow("undo of a record added") << Command([](DiaryStore& s) {
            return s.records().add(record(u"2004/10/29"_s, u"背筋"_s, 20));
        }) << false;
        QTest::newRow("undo of an item renamed") << Command(renameItem) << false;
        QTest::newRow("redo of an item renamed") << Command(renameItem) << true;
    }
    void aChangeOfTheSameSizeStopsTheStep()
    {
        QFETCH(Command, command);
        QFETCH(bool, redo);
        QVERIFY(step(u"一歩"_s, command).ok());
        if (redo)
            QVERIFY(m_history->undo().status.ok());
        QByteArray changed = readBytes(path(DiaryFiles::Data));
        const qsizetype size = changed.size();
        QVERIFY(changed.contains(",5,"));
        changed.replace(",5,", ",6,");
        QCOMPARE(changed.size(), size);
        writeBytes(path(DiaryFiles::Data), changed);
        const QByteArray menu = readBytes(path(DiaryFiles::Menu));

        const UndoHistory::Outcome refused = redo ? m_history->redo() : m_history->undo();
        QVERIFY(refused.status.conflict);
        QCOMPARE(refused.status.error, UndoText::changedSince(path(DiaryFiles::Data)));
        QVERIFY(refused.written.isEmpty());
        QCOMPARE(readBytes(path(DiaryFiles::Data)), changed);
        QCOMPARE(readBytes(path(DiaryFiles::Menu)), menu);
        QCOMPARE(redo ? m_history->redoLabel() : m_history->undoLabel(), u"一歩"_s);
    }

    // An undo (or a redo) whose write of one file fails puts back the file it wrote already:
    // both files as before, said so, and the same step goes through once the disk works.
    void aFailedWriteLeavesBothFilesAsBefore_data()
    {
        QTest::addColumn<bool>("redo");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("message");
        // The undo writes the menu first and the records then; the redo the other way.
        QTest::newRow("undo, the second write fails")
            << false << DiaryFiles::Data
            << u"元に戻せませんでした。「データ.txt」を書き込めませんでした（%1）。"
               u"ファイルはどれも元に戻す前のままです。"_s;
        QTest::newRow("undo, the first write fails")
            << false << DiaryFiles::Menu
            << u"元に戻せませんでした。「メニュー.txt」を書き込めませんでした（%1）。"
               u"ファイルはどれも元に戻す前のままです。"_s;
        QTest::newRow("redo, the second write fails")
            << true << DiaryFiles::Menu
            << u"やり直せませんでした。「メニュー.txt」を書き込めませんでした（%1）。"
               u"ファイルはどれもやり直す前のままです。"_s;
        QTest::newRow("redo, the first write fails")
            << true << DiaryFiles::Data
            << u"やり直せませんでした。「データ.txt」を書き込めませんでした（%1）。"
               u"ファイルはどれもやり直す前のままです。"_s;
    }
    void aFailedWriteLeavesBothFilesAsBefore()
    {
        QFETCH(bool, redo);
        QFETCH(QString, failing);
        QFETCH(QString, message);
        QVERIFY(step(u"項目名の変更"_s, renameItem).ok());
        const QByteArray renamedRecords = readBytes(path(DiaryFiles::Data));
        const QByteArray renamedMenu = readBytes(path(DiaryFiles::Menu));
        if (redo)
            QVERIFY(m_history->undo().status.ok());
        const QByteArray records = readBytes(path(DiaryFiles::Data));
        const QByteArray menu = readBytes(path(DiaryFiles::Menu));
        auto replay = [&] { return redo ? m_history->redo() : m_history->undo(); };

        FailingDisk disk;
        disk.fail(path(failing));
        m_store->setSystemCalls(&disk);
        const UndoHistory::Outcome failed = replay();
        QCOMPARE(failed.status.error, message.arg(eio()));
        QVERIFY(failed.written.isEmpty());
        QCOMPARE(readBytes(path(DiaryFiles::Data)), records);
        QCOMPARE(readBytes(path(DiaryFiles::Menu)), menu);
        QCOMPARE(redo ? m_history->redoLabel() : m_history->undoLabel(), u"項目名の変更"_s);

        // The store remembers the put-back bytes as its own: the try again is no conflict.
        disk.heal();
        const UndoHistory::Outcome done = replay();
        QVERIFY2(done.status.ok(), qPrintable(done.status.error));
        QCOMPARE(readBytes(path(DiaryFiles::Data)), redo ? renamedRecords : Records);
        QCOMPARE(readBytes(path(DiaryFiles::Menu)), redo ? renamedMenu : Menu);
        m_store->setSystemCalls(nullptr);
    }

    // When the file written first cannot be put back either, the message says what each file
    // holds, and the undo tried again finishes what it began.
    void aFailedPutBackSaysWhatEachFileHolds()
    {
        QVERIFY(step(u"項目名の変更"_s, renameItem).ok());
        const QByteArray renamedRecords = readBytes(path(DiaryFiles::Data));
        FailingDisk disk;
        disk.fail(path(DiaryFiles::Data));
        disk.fail(path(DiaryFiles::Menu), 1);
        m_store->setSystemCalls(&disk);

        const UndoHistory::Outcome failed = m_history->undo();
        QCOMPARE(failed.status.error,
                 u"元に戻せませんでした。「データ.txt」を書き込めませんでした（%1）。"
                 u"「メニュー.txt」も元に戻す前の状態に戻せませんでした（%1）。"
                 u"いま「データ.txt」は元に戻す前の状態、「メニュー.txt」は元に戻した後の状態です。"
                 u"もう一度「元に戻す」を選ぶと、残りも元に戻します。"_s.arg(eio()));
        QCOMPARE(failed.written, QStringList{path(DiaryFiles::Menu)});
        QCOMPARE(readBytes(path(DiaryFiles::Data)), renamedRecords);
        QCOMPARE(readBytes(path(DiaryFiles::Menu)), Menu);
        QVERIFY(m_history->canUndo());

        disk.heal();
        const UndoHistory::Outcome done = m_history->undo();
        QVERIFY2(done.status.ok(), qPrintable(done.status.error));
        QCOMPARE(done.written, QStringList{path(DiaryFiles::Data)});
        QCOMPARE(readBytes(path(DiaryFiles::Data)), Records);
        QCOMPARE(readBytes(path(DiaryFiles::Menu)), Menu);
        m_store->setSystemCalls(nullptr);
    }

    // A step that made a file: its undo removes the file again, its redo makes it again.
    void aFileTheStepMadeGoesAndComesBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Command>("command");
        QTest::newRow("memo") << DiaryFiles::Memo
                              << Command([](DiaryStore& s) { return s.memo().write(u"メモ"_s); });
        QTest::newRow("menu") << DiaryFiles::Menu
                              << Command([](DiaryStore& s) { return s.menu().append(u"懸垂"_s); });
        QTest::newRow("records") << DiaryFiles::Data << Command([](DiaryStore& s) {
            return s.records().add(record(u"2004/10/29"_s, u"腹筋"_s, 20));
        });
    }
    void aFileTheStepMadeGoesAndComesBack()
    {
        QFETCH(QString, file);
        QFETCH(Command, command);
        QVERIFY(QFile::remove(path(file)));
        QVERIFY(step(u"一歩"_s, command).ok());
        const QByteArray made = readBytes(path(file));
        QVERIFY(QFileInfo::exists(path(file)));

        const UndoHistory::Outcome undone = m_history->undo();
        QVERIFY2(undone.status.ok(), qPrintable(undone.status.error));
        QCOMPARE(undone.written, QStringList{path(file)});
        QVERIFY(!QFileInfo::exists(path(file)));
        QVERIFY(m_history->redo().status.ok());
        QCOMPARE(readBytes(path(file)), made);
        QVERIFY(m_history->undo().status.ok());
        QVERIFY(!QFileInfo::exists(path(file)));
    }

    // A new step after an undo takes the undone step's place: the next undo takes the new step
    // back, the one after it the step before them both.
    void anUndoAfterANewStepReachesTheStepBeforeIt()
    {
        const QByteArray memo = readBytes(path(DiaryFiles::Memo));
        QVERIFY(step(u"保存 1"_s, [](DiaryStore& s) {
                    return s.records().add(record(u"2004/10/29"_s, u"腹筋"_s, 1));
                }).ok());
        const QByteArray firstSaved = readBytes(path(DiaryFiles::Data));
        QVERIFY(step(u"保存 2"_s, [](DiaryStore& s) {
                    return s.records().add(record(u"2004/10/30"_s, u"腹筋"_s, 2));
                }).ok());
        QVERIFY(m_history->undo().status.ok());
        QVERIFY(
            step(u"メモ"_s, [](DiaryStore& s) { return s.memo().write(u"新しいメモ"_s); }).ok());

        QVERIFY(m_history->undo().status.ok());
        QCOMPARE(readBytes(path(DiaryFiles::Memo)), memo);
        QCOMPARE(readBytes(path(DiaryFiles::Data)), firstSaved);
        QCOMPARE(m_history->undoLabel(), u"保存 1"_s);
        const UndoHistory::Outcome older = m_history->undo();
        QVERIFY2(older.status.ok(), qPrintable(older.status.error));
        QCOMPARE(readBytes(path(DiaryFiles::Data)), Records);
        QCOMPARE(readBytes(path(DiaryFiles::Memo)), memo);
        QVERIFY(!m_history->canUndo());
        QCOMPARE(m_history->redoLabel(), u"保存 1"_s);
    }

    // Steps reach back in order; a new step after an undo drops what could have been redone;
    // writes outside a step are no step; the oldest go beyond the limit.
    void stepsInOrder()
    {
        for (int i = 1; i <= 3; ++i)
            QVERIFY(step(u"保存 %1"_s.arg(i), [i](DiaryStore& s) {
                        return s.records().add(record(u"2004/11/0%1"_s.arg(i), u"腹筋"_s, i));
                    }).ok());
        QVERIFY(m_history->undo().status.ok());
        QVERIFY(m_history->undo().status.ok());
        QCOMPARE(m_history->undoLabel(), u"保存 1"_s);
        QCOMPARE(m_history->redoLabel(), u"保存 2"_s);
        QVERIFY(step(u"メモ"_s, [](DiaryStore& s) { return s.memo().write(u"x"_s); }).ok());
        QVERIFY(!m_history->canRedo());
        QCOMPARE(m_history->undoLabel(), u"メモ"_s);

        QVERIFY(m_store->memo().write(u"outside a step"_s).ok());
        QCOMPARE(m_history->undoLabel(), u"メモ"_s);
        // The memo no longer holds what the step wrote: its undo is refused.
        QVERIFY(m_history->undo().status.conflict);

        WithoutSync quick;
        m_store->setSystemCalls(&quick);
        for (int i = 0; i < UndoHistory::MaxSteps + 5; ++i)
            QVERIFY(step(u"%1"_s.arg(i), [i](DiaryStore& s) {
                        return s.memo().write(QString::number(i));
                    }).ok());
        int undone = 0;
        while (m_history->canUndo() && m_history->undo().status.ok())
            ++undone;
        QCOMPARE(undone, UndoHistory::MaxSteps);
        m_store->setSystemCalls(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestUndoHistory)
#include "tst_undohistory.moc"
