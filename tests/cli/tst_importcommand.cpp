// The CSV import of the command line: records read, duplicates skipped, new items named, bad
// rows refused or left out, the refusal while a window has the diary, wrong use.
#include "cli/ImportCommand.h"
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

// The record the diary starts with. The CSV holds it too, so it is the duplicate an import has to
// skip.
const QString Held = u"\"2026/12/19\",\"07:00:00\",\"腹筋\",30,\"\",\"\"\r\n"_s;
// How the second CSV row has to look once stored: its time 8:00 is filled up to 08:00:00, the
// fields are quoted and an empty sixth field follows.
const QString New = u"\"2026/12/20\",\"08:00:00\",\"懸垂\",5,\"朝\",\"\"\r\n"_s;

} // namespace

// Runs ImportCommand inside the test process on a diary with one record and a CSV with two. init()
// builds both in a new temporary folder for each test, and the tests then compare the data file
// with Held or Held + New to tell whether the import wrote anything.
class TestImportCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_diary;
    QString diary(const QString& name) const { return QDir(m_diary).filePath(name); }
    QString csv() const { return m_dir->filePath(u"in.csv"_s); }

    // m_diary is the default folder, used by the tests that give no folder after the file.
    Run run(const QStringList& arguments) const
    {
        return runCommand([&](QTextStream& out, QTextStream& err) {
            return ImportCommand().run(arguments, {m_diary, out, err});
        });
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_diary = m_dir->filePath(u"diary"_s);
        QVERIFY(QDir().mkpath(m_diary));
        QByteArray bytes;
        QVERIFY(Cp932::encode(Held, bytes));
        put(diary(DiaryFiles::Data), bytes);
        // The menu knows only 腹筋, so the 懸垂 of the CSV is a new item that the import has to add.
        QVERIFY(Cp932::encode(u"腹筋\r\n"_s, bytes));
        put(diary(DiaryFiles::Menu), bytes);
        // CP932, as a Japanese spreadsheet saves it.
        QVERIFY(Cp932::encode(u"日付,時刻,項目,回数,メモ\r\n2026/12/19,07:00:00,腹筋,30,\r\n"
                              "2026/12/20,8:00,懸垂,5,朝\r\n"_s,
                              bytes));
        put(csv(), bytes);
    }
    // Deleting the QTemporaryDir object removes the folder and what the test left in it.
    void cleanup() { m_dir.reset(); }

    void readsSkipsAndNamesNewItems()
    {
        const Run r = run({u"--import-csv"_s, csv()});
        QCOMPARE(r.code, 0);
        // The held record appears once although the CSV repeats it, and the new one follows it.
        QCOMPARE(readText(diary(DiaryFiles::Data)), Held + New);
        QCOMPARE(readText(diary(DiaryFiles::Menu)), u"腹筋\r\n懸垂\r\n"_s);
        QVERIFY2(
            r.out.contains(
                u"記録 1 件を「データ.txt」に読み込みました。日記にすでにある 1 件は飛ばしました。"_s),
            qPrintable(r.out));
        QVERIFY2(r.out.contains(u"メニューになかった項目をメニューに加えました: 懸垂"_s),
                 qPrintable(r.out));
    }

    void badRowsStopItUnlessLeftOut()
    {
        QFile file(csv());
        QVERIFY(file.open(QIODevice::Append));
        file.write("2026/12/21,09:00:00,x,many,\r\n");
        file.close();
        const Run refused = run({u"--import-csv"_s, csv(), m_diary});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains(u"4 行目: 回数「many」は数ではありません"_s),
                 qPrintable(refused.err));
        // One bad row stops the whole import: the good 懸垂 row is not written either.
        QCOMPARE(readText(diary(DiaryFiles::Data)), Held);
        // The same file again, now with --skip-bad: the bad row is left out and the rest comes in.
        const Run done = run({u"--import-csv"_s, csv(), m_diary, u"--skip-bad"_s});
        QCOMPARE(done.code, 0);
        QCOMPARE(readText(diary(DiaryFiles::Data)), Held + New);
    }

    void refusedWhileAWindowHasTheDiary()
    {
        DiaryStore windowStore(m_diary);
        // The lock sits on a store of its own over the same folder, as another program would hold
        // it. It is declared after the store it refers to, so it is destroyed first, at the end of
        // the test.
        DiaryLock window(windowStore);
        QCOMPARE(window.tryLock(), DiaryLock::Result::Acquired);
        QCOMPARE(run({u"--import-csv"_s, csv()}).code, 1);
        QCOMPARE(readText(diary(DiaryFiles::Data)), Held);
    }

    void wrongUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // 2 means the line itself is wrong, 1 that the named file cannot be read.
        QTest::addColumn<int>("code");
        QTest::newRow("no file") << QStringList{u"--import-csv"_s} << 2;
        // After the option there is room for a file and a folder; "c" is one too many.
        QTest::newRow("too many") << QStringList{u"--import-csv"_s, u"a"_s, u"b"_s, u"c"_s} << 2;
        QTest::newRow("unknown option") << QStringList{u"--import-csv"_s, u"a"_s, u"-x"_s} << 2;
        QTest::newRow("missing file") << QStringList{u"--import-csv"_s, u"none.csv"_s} << 1;
    }
    void wrongUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QCOMPARE(run(arguments).code, code);
        QCOMPARE(readText(diary(DiaryFiles::Data)), Held);
    }
};

QTEST_GUILESS_MAIN(TestImportCommand)
#include "tst_importcommand.moc"
