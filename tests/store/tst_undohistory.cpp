// The undo history over a diary's files: each step taken back and made again byte for byte,
// a step of two files whole or not at all, nothing changed where another program wrote since.
#include "StoreTestUtil.h"

#include "store/Cp932.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/MemoFile.h"
#include "store/MenuFile.h"
#include "store/RecordFile.h"
#include "store/SystemCalls.h"
#include "store/UndoHistory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
        QVERIFY(step(u"項目名の変更"_s, [](DiaryStore& s) {
                    const WriteStatus records = s.records().renameItem(u"腹筋"_s, u"腹筋2"_s);
                    return records.ok() ? s.menu().renameItem(u"腹筋"_s, u"腹筋2"_s) : records;
                }).ok());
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
