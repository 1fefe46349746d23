// The one rule for what a text may hold, kept by every writer of the diary: a control character
// is refused by the record writer (the count box's save, a note, an import, a merge), the menu,
// the memo, the private data and the goals, with a message naming it, and the files stay as
// they were; the memo keeps its line breaks.
#include "StoreTestUtil.h"

#include "store/CopyMerge.h"
#include "store/CsvImport.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/FileStamp.h"
#include "store/GoalFile.h"
#include "store/MemoFile.h"
#include "store/MenuFile.h"
#include "store/PrivateData.h"
#include "store/RecordFile.h"
#include "store/TextRule.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

enum class Writer
{
    CountBox,
    Note,
    Memo,
    MenuItem,
    MenuRename,
    PrivateData,
    Goal,
    Import,
    Merge,
};

const QString Data = u"\"2004/10/27\",\"07:05:09\",\"腕立て\",20,\"朝\",\"\"\r\n"_s;

// Every file of the diary's folder but the backups, by name, with its bytes.
QMap<QString, QByteArray> filesOf(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : entriesOf(folder))
        files.insert(name, readBytes(QDir(folder).filePath(name)));
    return files;
}

// The text written through the writer: a refusal's message, or empty when it was written.
QString write(Writer writer, DiaryStore& store, const QString& text)
{
    const QDir folder(store.folder().path());
    switch (writer) {
    case Writer::CountBox:
        return store.records().add(record(u"2004/10/28"_s, u"07:00:00"_s, text, 1)).error;
    case Writer::Note: {
        FileStamp stamp;
        const ReadResult<RecordList> read = store.records().readAll(stamp);
        DiaryRecord changed = read.value.records[0];
        changed.note = text;
        QVector<BadLine> badLines = read.value.badLines;
        bool changedOnDisk = false;
        return store.records()
            .rewriteEditedIfUnchanged(read.value.records, RecordEdit{0, changed}, badLines, stamp,
                                      changedOnDisk)
            .error;
    }
    case Writer::Memo:
        return store.memo().write(text).error;
    case Writer::MenuItem:
        return store.menu().append(text).error;
    case Writer::MenuRename:
        return store.menu().renameItem(u"腕立て"_s, text).error;
    case Writer::PrivateData:
        return PrivateFiles(store).write({text, u"テーマ"_s, u"ゼロ"_s}).error;
    case Writer::Goal:
        return GoalFile(store).setGoal(text, Goal(), Goal{3, {}}).error;
    case Writer::Import: {
        const QString csv = folder.filePath(u"in.csv"_s);
        QString field = text;
        field.replace(u'"', u"\"\""_s);
        writeBytes(csv, (u"日付,項目,回数\r\n2004/10/28,\""_s + field + u"\",1\r\n"_s).toUtf8());
        const CsvImport::Plan plan = CsvImport::plan(store, csv);
        const QString told = CsvImport::describeBadRows(plan.parsed);
        const WriteStatus status = CsvImport::import(store, plan, true, false).status;
        QFile::remove(csv);
        return status.ok() ? QString() : told;
    }
    case Writer::Merge: {
        const QString copy = folder.filePath(u"データ.sync-conflict-20041028-101010-ABCDEFG.txt"_s);
        writeBytes(copy, sjis(Data + u"\"2004/10/28\",\"07:00:00\",\""_s + text +
                              u"\",1,\"\",\"\"\r\n"_s));
        const CopyMerge::Offer offer = CopyMerge::examine(store, copy, DiaryFiles::Data);
        const CopyMerge::Outcome outcome =
            CopyMerge::apply(store, offer, CopyMerge::everything(offer), false);
        QFile::remove(copy);
        return outcome.status.error;
    }
    }
    return u"no such writer"_s;
}

} // namespace

class TestTextRule : public QObject
{
    Q_OBJECT

private slots:
    void everyWriterKeepsTheRule_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // empty: written
        const std::pair<Writer, const char*> writers[] = {
            {Writer::CountBox, "count box"},
            {Writer::Note, "note"},
            {Writer::Memo, "memo"},
            {Writer::MenuItem, "menu item"},
            {Writer::MenuRename, "menu rename"},
            {Writer::PrivateData, "private data"},
            {Writer::Goal, "goal"},
            {Writer::Import, "import"},
            {Writer::Merge, "merge"},
        };
        const char16_t characters[] = {0x00, 0x09, 0x0A, 0x0D, 0x1B, 0x1F, 0x7F, 0x2028};
        for (const auto& [writer, name] : writers) {
            QTest::addRow("%s, plain", name) << writer << u"腕立て 伏せ"_s << QString();
            for (const char16_t c : characters) {
                const bool lineBreak = c == 0x0A || c == 0x0D || c == 0x2028;
                // A record's line in a copy ends at its LF, and CP932 has no U+2028.
                if (writer == Writer::Merge && (c == 0x0A || c == 0x2028))
                    continue;
                QString refusal = TextRule::describe(QChar(c)) + u"は使えません"_s;
                if (lineBreak)
                    refusal = writer == Writer::Memo ? QString() : u"改行は使えません"_s;
                if (writer == Writer::Import && !refusal.isEmpty())
                    refusal = u"2 行目: 2 列目（項目）に"_s + refusal;
                QTest::addRow("%s, U+%04X", name, unsigned(c))
                    << writer << u"腕"_s + QChar(c) + u"立て"_s << refusal;
            }
        }
    }

    void everyWriterKeepsTheRule()
    {
        QFETCH(Writer, writer);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        writeBytes(folder.filePath(DiaryFiles::Data), sjis(Data));
        writeBytes(folder.filePath(DiaryFiles::Menu), sjis(u"腕立て\r\n"_s));
        writeBytes(folder.filePath(DiaryFiles::Memo), sjis(u"メモ\r\n"_s));
        DiaryStore store(dir.path());
        const QMap<QString, QByteArray> before = filesOf(dir.path());
        const QString told = write(writer, store, text);
        if (refusal.isEmpty()) {
            QVERIFY2(told.isEmpty(), qPrintable(told));
            QVERIFY(filesOf(dir.path()) != before);
            return;
        }
        QVERIFY2(told.contains(refusal), qPrintable(told));
        QCOMPARE(filesOf(dir.path()), before);
    }

    // The memo's line breaks, of any kind, are written as CR LF and read back.
    void theMemoKeepsItsLineBreaks()
    {
        QTemporaryDir dir;
        DiaryStore store(dir.path());
        QVERIFY(store.memo().write(u"朝\n昼\r夜\u2028終わり"_s).ok());
        QCOMPARE(readBytes(QDir(dir.path()).filePath(DiaryFiles::Memo)),
                 sjis(u"朝\r\n昼\r\n夜\r\n終わり\r\n"_s));
    }

    // A table that keeps one line a row shows what the rule refuses by its pictures.
    void visibleShowsWhatTheRuleRefuses()
    {
        QCOMPARE(TextRule::visible(u"腕\t立て\r\n\u2028\x7f\0"_s),
                 u"腕\u2409立て\u240D\u240A\u2424\u2421\u2400"_s);
        QCOMPARE(TextRule::visible(u"腕立て　伏せ"_s), u"腕立て　伏せ"_s);
        QCOMPARE(TextRule::firstRefused(u"朝\r\n夜\t"_s, TextRule::Lines::Several), 4);
    }
};

QTEST_GUILESS_MAIN(TestTextRule)
#include "tst_textrule.moc"
