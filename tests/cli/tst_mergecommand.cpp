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

// A, B and C are in order of date: 18, 19 and 20 December. The diary starts with A + C, so B
// belongs between them, and a merge that merely appended it would give A + C + B and fail the
// comparison.
const QString A = u"\"2026/12/18\",\"07:00:00\",\"腕立て\",20,\"\",\"\"\r\n"_s;
const QString B = u"\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"_s;
const QString C = u"\"2026/12/20\",\"07:00:00\",\"懸垂\",5,\"\",\"\"\r\n"_s;
// The name of the diary's data file with a conflict mark, a time and an identifier between its
// base name and its ending. The messages quote this name, so the expected texts are built from it.
const QString CopyName = u"データ.sync-conflict-20261220-101010-ABCDEFG.txt"_s;

} // namespace

// Runs MergeCommand inside the test process on a diary of two records with a conflict copy beside
// it. init() builds both in a new temporary folder for each test. The tests read the data file
// back, and look at whether the copy is still in the diary folder, since a finished merge moves it
// to the backups.
class TestMergeCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_diary;
    QString diary(const QString& name) const { return QDir(m_diary).filePath(name); }

    // The diary in m_diary is the one merged into, unless the arguments name another folder after
    // the source.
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
        // The copy shares A with the diary, adds B and ends with a line that is no record, so one
        // file covers a duplicate, a new record and an unreadable line.
        put(diary(CopyName), A + B + u"not a record\r\n"_s);
    }
    void cleanup() { m_dir.reset(); }

    void mergesAConflictCopyAndPutsItAway()
    {
        const Run r = run({u"--merge"_s, diary(CopyName)});
        QCOMPARE(r.code, 0);
        // A is in both files and stays single; B lands at its place by date.
        QCOMPARE(readText(diary(DiaryFiles::Data)), A + B + C);
        QVERIFY(!QFile::exists(diary(CopyName)));
        // The copy is moved, not deleted: it keeps its name in the backups folder.
        QVERIFY(QFile::exists(QDir(diary(Backups::FolderName)).filePath(CopyName)));
        QVERIFY2(r.out.contains(u"記録 1 件を「データ.txt」に加えました。"_s), qPrintable(r.out));
        // The unreadable line does not stop the merge, but it is reported with its number in the
        // copy, 3, and its text.
        QVERIFY2(r.out.contains(u"3 行目: not a record"_s), qPrintable(r.out));
    }

    // The record that would come in is listed, while the data file and the copy stay where and as
    // they are.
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
        // Only 腹筋 is new to the menu and goes to its end; 腕立て is known already, and the diary's
        // own order stays.
        QCOMPARE(readText(diary(DiaryFiles::Menu)), u"腕立て\r\n懸垂\r\n腹筋\r\n"_s);
        // The other diary's memo is not taken over. The diary may have no memo at all or one of
        // its own, so both cases pass.
        QVERIFY(!QFile::exists(diary(DiaryFiles::Memo)) ||
                readText(diary(DiaryFiles::Memo)) != u"別のメモ\r\n"_s);
        // Unlike a conflict copy, another diary is only read; its records stay in its folder.
        QCOMPARE(readText(QDir(other).filePath(DiaryFiles::Data)), B);
        // Again: nothing more.
        QCOMPARE(run({u"--merge"_s, other, m_diary}).code, 0);
        QCOMPARE(readText(diary(DiaryFiles::Data)), A + B + C);
    }

    // A real merge needs the diary for itself, and a held lock stops it with code 1 before the
    // data file changes.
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

    // Every refusal of a merge says why, in words of its own: a copy merged by another machine
    // is no failure, a busy diary names what holds it, a system error is told in Japanese.
    void refusalsSayWhy_data()
    {
        // Names the state that refusalsSayWhy() builds before the merge; it is not an argument of
        // the command.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("code");
        // Left empty where the output is not to be checked; only the first row gives a text.
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString gone =
            u"「%1」は日記のフォルダにもうありません。ほかのパソコンのポラリノが取り"
            "込んで、そのパソコンの「バックアップ」フォルダに移したようです（同期で"
            "このパソコンにも届きます）。\n"_s.arg(CopyName);
        // The one row with code 0: the copy is already in the backups folder, so the work is done
        // and the note goes to the output, not to the errors.
        QTest::newRow("merged by another machine, the move synced here")
            << u"moved"_s << 0
            << u"「%1」はもう取り込まれています（「バックアップ」フォルダに移してあります。ほかの"
               "パソコンで取り込まれたものが同期で届いたようです）。\n"_s.arg(CopyName)
            << QString();
        QTest::newRow("merged by another machine, the move not here yet")
            << u"gone"_s << 1 << QString() << gone;
        QTest::newRow("a window has the diary")
            << u"window"_s << 1 << QString()
            << u"この日記はポラリノのウィンドウで開かれています。ポラリノを終了してから、もう一度"
               "実行してください（ウィンドウでは競合コピーを見つけると取り込みを尋ねます）。\n"_s;
        // The same lock as in the row above, but its holder gave a name, and the message then
        // tells the user to wait for that command instead of closing a window.
        QTest::newRow("another merge has the diary")
            << u"merge"_s << 1 << QString()
            << u"この日記はいま polarino --merge が使っています。それが終わってから、もう一度"
               "実行してください。\n"_s;
        QTest::newRow("a system error")
            << u"loop"_s << 1 << QString()
            << u"「%1」を読み込めませんでした（リンクをたどれません）。\n"_s.arg(CopyName);
        QTest::newRow("UTF-16")
            << u"utf16"_s << 1 << QString()
            << u"「%1」は UTF-16 で保存されているため読めません。Shift_JIS (CP932) か UTF-8 で"
               "保存し直してください。何も取り込んでいません。\n"_s.arg(CopyName);
        QTest::newRow("UTF-8 that CP932 cannot hold")
            << u"utf8"_s << 1 << QString()
            << u"「%1」は UTF-8 で保存されていて、「ş」(U+015F)は Shift_JIS で保存できない文字の"
               "ため読めません。何も取り込んでいません。\n"_s.arg(CopyName);
    }

    void refusalsSayWhy()
    {
        QFETCH(QString, setup);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const QString copy = diary(CopyName);
        // Takes away the copy init() made. For "gone" that is the whole setup, which is why it has
        // no branch below.
        QVERIFY(QFile::remove(copy));
        // The store and the lock stand outside the branches so that the lock is still held while
        // the merge runs.
        DiaryStore holderStore(m_diary);
        std::unique_ptr<DiaryLock> holder;
        if (setup == u"moved"_s) {
            QVERIFY(QDir(m_diary).mkdir(Backups::FolderName));
            put(QDir(diary(Backups::FolderName)).filePath(CopyName), A + B);
        } else if (setup == u"window"_s || setup == u"merge"_s) {
            put(copy, A + B);
            // The second argument says what holds the diary; an empty one makes the message speak
            // of a window.
            holder = std::make_unique<DiaryLock>(holderStore,
                                                 setup == u"merge"_s ? u"--merge"_s : QString());
            QCOMPARE(holder->tryLock(), DiaryLock::Result::Acquired);
        } else if (setup == u"loop"_s) {
            // A link that points at itself: the name is there, but opening it fails in the system,
            // which gives the error this row needs.
            QVERIFY(QFile::link(copy, copy));
        } else if (setup == u"utf16"_s) {
            // FF FE is the byte order mark of little-endian UTF-16. size() counts 16-bit units, so
            // the text takes twice as many bytes.
            QByteArray bytes("\xFF\xFE");
            const QString text = A + B;
            bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            put(copy, bytes);
        } else if (setup == u"utf8"_s) {
            // The ş of Koşu has no place in CP932, so the diary could not store this record. A
            // alone would be readable, yet the whole copy is refused.
            put(copy, (A + u"\"2026/12/19\",\"07:00:00\",\"Koşu\",3,\"\",\"\"\r\n"_s).toUtf8());
        }
        const Run r = run({u"--merge"_s, copy});
        QCOMPARE(r.err, err);
        if (!out.isEmpty())
            QCOMPARE(r.out, out);
        QCOMPARE(r.code, code);
        // Holds for the "moved" setup too: the B in the backups folder is not pulled into the
        // diary.
        QCOMPARE(readText(diary(DiaryFiles::Data)), A + C);
    }

    // A copy an editor saved in UTF-8 is read as UTF-8 once the user is told; its records come
    // in as the diary's text, never as mojibake.
    void aUtf8CopyIsReadAsUtf8AfterTellingSo()
    {
        // The memo has the wave dash U+301C here; the expected texts below have the fullwidth
        // tilde U+FF5E in its place.
        const QString yoga = u"\"2026/12/19\",\"08:00:00\",\"ヨガ\",1,\"朝〜\",\"\"\r\n"_s;
        put(diary(CopyName), (A + yoga).toUtf8());
        // The dry run comes first because it leaves the copy in place for the real merge after it.
        const Run dry = run({u"--merge"_s, diary(CopyName), u"--dry-run"_s});
        QVERIFY2(
            dry.out.startsWith(
                u"「%1」は UTF-8 で保存されているため、UTF-8 として読みました。\n"_s.arg(CopyName)),
            qPrintable(dry.out));
        QVERIFY2(dry.out.contains(u"  2026/12/19 08:00:00 ヨガ 1 「朝～」\n"_s),
                 qPrintable(dry.out));
        const Run r = run({u"--merge"_s, diary(CopyName)});
        QCOMPARE(r.code, 0);
        // The wave dash an editor on Linux types is the diary's own (CP932's FULLWIDTH TILDE).
        QCOMPARE(readText(diary(DiaryFiles::Data)),
                 A + u"\"2026/12/19\",\"08:00:00\",\"ヨガ\",1,\"朝～\",\"\"\r\n"_s + C);
    }

    void wrongUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // 2 for a line that is wrong in itself, 1 where the line is well formed but its source
        // cannot be merged.
        QTest::addColumn<int>("code");
        QTest::newRow("no file") << QStringList{u"--merge"_s} << 2;
        // The source is "a"; after it only one folder is allowed, and here are two.
        QTest::newRow("two folders") << QStringList{u"--merge"_s, u"a"_s, u"b"_s, u"c"_s} << 2;
        QTest::newRow("unknown option") << QStringList{u"--merge"_s, u"a"_s, u"--force"_s} << 2;
        QTest::newRow("missing file") << QStringList{u"--merge"_s, u"none.txt"_s} << 1;
        // Merging the diary into itself is refused, by its file here and by its folder in the last
        // row.
        QTest::newRow("the diary's own file")
            << QStringList{u"--merge"_s, u"diary/データ.txt"_s} << 1;
        QTest::newRow("the diary folder itself") << QStringList{u"--merge"_s, u"diary"_s} << 1;
    }
    void wrongUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        // Makes the relative names of the rows lead to this test's folder, so that "diary" really
        // is m_diary.
        QDir::setCurrent(m_dir->path());
        QCOMPARE(run(arguments).code, code);
        QCOMPARE(readText(diary(DiaryFiles::Data)), A + C);
    }
};

QTEST_GUILESS_MAIN(TestMergeCommand)
#include "tst_mergecommand.moc"
