// The merge of the command line: a conflict copy, another diary's file or folder, the dry run,
// the refusal while a window has the diary, wrong use.
#include "cli/MergeCommand.h"
#include "store/Backups.h"
#include "store/Cp932.h"
#include "store/DiaryFiles.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"
#include "support/CommandRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString A = u"\"2026/12/18\",\"07:00:00\",\"腕立て\",20,\"\",\"\"\r\n"_s;
const QString B = u"\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"_s;
const QString C = u"\"2026/12/20\",\"07:00:00\",\"懸垂\",5,\"\",\"\"\r\n"_s;
const QString CopyName = u"データ.sync-conflict-20261220-101010-ABCDEFG.txt"_s;

} // namespace

class TestMergeCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_diary;
    QString diary(const QString& name) const { return QDir(m_diary).filePath(name); }

    Run run(const QStringList& arguments) const
    {
        return runCommand([&](QTextStream& out, QTextStream& err) {
            return MergeCommand().run(arguments, {m_diary, out, err});
        });
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_diary = m_dir->filePath(u"diary"_s);
        QVERIFY(QDir().mkpath(m_diary));
        put(diary(DiaryFiles::Data), A + C);
        put(diary(DiaryFiles::Menu), u"腕立て\r\n懸垂\r\n"_s);
        put(diary(CopyName), A + B + u"not a record\r\n"_s);
    }
    void cleanup() { m_dir.reset(); }

    void mergesAConflictCopyAndPutsItAway()
    {
        const Run r = run({u"--merge"_s, diary(CopyName)});
        QCOMPARE(r.code, 0);
        QCOMPARE(readText(diary(DiaryFiles::Data)), A + B + C);
        QVERIFY(!QFile::exists(diary(CopyName)));
        QVERIFY(QFile::exists(QDir(diary(Backups::FolderName)).filePath(CopyName)));
        QVERIFY2(r.out.contains(u"記録 1 件を「データ.txt」に加えました。"_s), qPrintable(r.out));
        QVERIFY2(r.out.contains(u"3 行目: not a record"_s), qPrintable(r.out));
    }

    void dryRunChangesNothing()
    {
        const Run r = run({u"--merge"_s, diary(CopyName), m_diary, u"--dry-run"_s});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(u"  2026/12/19 07:00:00 腹筋 30\n"_s), qPrintable(r.out));
        QCOMPARE(readText(diary(DiaryFiles::Data)), A + C);
        QVERIFY(QFile::exists(diary(CopyName)));
    }

    void mergesAnotherDiaryFolderAndLeavesItAlone()
    {
        const QString other = m_dir->filePath(u"other"_s);
        QVERIFY(QDir().mkpath(other));
        put(QDir(other).filePath(DiaryFiles::Data), B);
        put(QDir(other).filePath(DiaryFiles::Menu), u"腹筋\r\n腕立て\r\n"_s);
        put(QDir(other).filePath(DiaryFiles::Memo), u"別のメモ\r\n"_s);
        const Run r = run({u"--merge"_s, other, m_diary});
        QCOMPARE(r.code, 0);
        QCOMPARE(readText(diary(DiaryFiles::Data)), A + B + C);
        QCOMPARE(readText(diary(DiaryFiles::Menu)), u"腕立て\r\n懸垂\r\n腹筋\r\n"_s);
        QVERIFY(!QFile::exists(diary(DiaryFiles::Memo)) ||
                readText(diary(DiaryFiles::Memo)) != u"別のメモ\r\n"_s);
        QCOMPARE(readText(QDir(other).filePath(DiaryFiles::Data)), B);
        // Again: nothing more.
        QCOMPARE(run({u"--merge"_s, other, m_diary}).code, 0);
        QCOMPARE(readText(diary(DiaryFiles::Data)), A + B + C);
    }

    void refusedWhileAWindowHasTheDiary()
    {
        DiaryStore windowStore(m_diary);
        DiaryLock window(windowStore);
        QCOMPARE(window.tryLock(), DiaryLock::Result::Acquired);
        const Run r = run({u"--merge"_s, diary(CopyName)});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"ポラリノのウィンドウで開かれています"_s), qPrintable(r.err));
        QCOMPARE(readText(diary(DiaryFiles::Data)), A + C);
        // Looking changes nothing, so it is allowed.
        QCOMPARE(run({u"--merge"_s, diary(CopyName), u"--dry-run"_s}).code, 0);
    }

    void wrongUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::newRow("no file") << QStringList{u"--merge"_s} << 2;
        QTest::newRow("two folders") << QStringList{u"--merge"_s, u"a"_s, u"b"_s, u"c"_s} << 2;
        QTest::newRow("unknown option") << QStringList{u"--merge"_s, u"a"_s, u"--force"_s} << 2;
        QTest::newRow("missing file") << QStringList{u"--merge"_s, u"none.txt"_s} << 1;
        QTest::newRow("the diary's own file")
            << QStringList{u"--merge"_s, u"diary/データ.txt"_s} << 1;
        QTest::newRow("the diary folder itself") << QStringList{u"--merge"_s, u"diary"_s} << 1;
    }
    void wrongUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QDir::setCurrent(m_dir->path());
        QCOMPARE(run(arguments).code, code);
        QCOMPARE(readText(diary(DiaryFiles::Data)), A + C);
    }
};

QTEST_GUILESS_MAIN(TestMergeCommand)
#include "tst_mergecommand.moc"
