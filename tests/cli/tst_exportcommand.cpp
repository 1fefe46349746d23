// The export of the command line: the file it writes (also for spreadsheets), the folder it
// reads, wrong use.
#include "cli/CommandTable.h"
#include "cli/ExportCommand.h"
#include "store/Cp932.h"
#include "store/CsvExport.h"
#include "store/DiaryFiles.h"
#include "support/CommandRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray get(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

} // namespace

// Runs ExportCommand inside the test process on two small diaries. m_dir lives as long as the test
// object, so init() writes both diaries anew and cleanup() takes away the diaries and out.csv;
// otherwise one data row would see what the row before it left.
class TestExportCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The folder handed to the command as its default. The rows also reach it, and m_other, by the
    // relative names "diary" and "other", so those names must stay in step with init().
    QString m_diary;
    QString m_other;

    // The arguments include the option itself, as on the real command line. What comes back holds
    // the exit code and the text written to each of the two streams.
    Run run(const QStringList& arguments) const
    {
        return runCommand([&](QTextStream& out, QTextStream& err) {
            return ExportCommand().run(arguments, {m_diary, out, err});
        });
    }

private slots:
    void init()
    {
        m_diary = m_dir.filePath(u"diary"_s);
        m_other = m_dir.filePath(u"other"_s);
        QVERIFY(QDir().mkpath(m_diary));
        QVERIFY(QDir().mkpath(m_other));
        put(QDir(m_diary).filePath(DiaryFiles::Data),
            u"\"2004/10/27\",\"07:05:09\",\"腕立て\",20,\"朝\",\"\"\r\nnot a record\r\n"_s);
        // "=体重" and "-2kg" start with signs a spreadsheet takes for a formula; these are the 2
        // cells that --for-spreadsheet marks.
        put(QDir(m_other).filePath(DiaryFiles::Data),
            u"\"2005/01/01\",\"10:00:00\",\"腹筋\",1.5,\"\",\"\"\r\n"
            u"\"2005/01/02\",\"10:00:00\",\"=体重\",60,\"-2kg\",\"\"\r\n"_s);
        // The rows name out.csv, other and missing without a path, so they only resolve once the
        // working directory is the temporary folder.
        QDir::setCurrent(m_dir.path());
    }
    // out.csv has to go too: refusesWrongUse() takes its absence as proof that nothing was
    // written.
    void cleanup()
    {
        QDir(m_diary).removeRecursively();
        QDir(m_other).removeRecursively();
        QFile::remove(m_dir.filePath(u"out.csv"_s));
    }

    // The program's table gives a line to the export when its option comes first.
    void handlesOnlyItsOption()
    {
        const CommandTable table = CommandTable::terminalCommands();
        // find() may come back without a command, so the pointer is tested before its name is
        // asked for.
        const auto exports = [&](const QStringList& arguments) {
            const Command* command = table.find(arguments).command;
            return command && command->name() == u"export-csv"_s;
        };
        QVERIFY(exports(QStringList{u"--export-csv"_s}));
        // The option counts only in first place; the next check shows that a shortened option is
        // not accepted either.
        QVERIFY(!exports(QStringList{u"out.csv"_s, u"--export-csv"_s}));
        QVERIFY(!exports(QStringList{u"--export"_s}));
        QVERIFY(!exports(QStringList{}));
    }

    // FILE is taken from the working directory; without DIARY_FOLDER the default folder.
    void exportsTheFolder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("message");
        // The stored record has six fields and the CSV five columns, so the empty sixth field has
        // no place in the row. The row stands without its last CR LF, which the test adds.
        QTest::newRow("default folder")
            << QStringList{u"--export-csv"_s, u"out.csv"_s} << u"2004/10/27,07:05:09,腕立て,20,朝"_s
            << u"記録 1 件を「out.csv」に書き出しました。\n"
               "「データ.txt」の記録として読めない 1 行（2 行目）は書き出していません。\n"_s;
        QTest::newRow("folder given")
            << QStringList{u"--export-csv"_s, u"out.csv"_s, u"other"_s}
            << u"2005/01/01,10:00:00,腹筋,1.5,\r\n2005/01/02,10:00:00,=体重,60,-2kg"_s
            << u"記録 2 件を「out.csv」に書き出しました。\n"_s;
        // The same diary as in the row above, where both texts go out unchanged and no note is
        // printed. Here =体重 becomes '=体重 and -2kg becomes '-2kg, and the message counts 2.
        QTest::newRow("for spreadsheets")
            << QStringList{u"--export-csv"_s, u"out.csv"_s, u"other"_s, u"--for-spreadsheet"_s}
            << u"2005/01/01,10:00:00,腹筋,1.5,\r\n2005/01/02,10:00:00,'=体重,60,'-2kg"_s
            << u"記録 2 件を「out.csv」に書き出しました。\n表計算ソフトで数式として動かないよう、"
               "= + - @ などで始まる項目とメモ 2 個の先頭に「'」を付けました（ポラリノで読み込むと"
               "「'」は外れます）。\n"_s;
    }
    void exportsTheFolder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, row);
        QFETCH(QString, message);
        const Run r = run(arguments);
        // QCOMPARE leaves the function at the first difference, so a failed export shows its error
        // text here before the bare exit code is looked at.
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, message);
        // The whole file is compared: the mark, the heading, the rows, then one closing CR LF and
        // nothing after it.
        QCOMPARE(get(m_dir.filePath(u"out.csv"_s)),
                 CsvExport::ByteOrderMark +
                     (u"日付,時刻,項目,回数,メモ\r\n"_s + row + u"\r\n"_s).toUtf8());
    }

    void refusesWrongUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // 2 stands for a command line that is wrong in itself, 1 for a well-formed one that cannot
        // be carried out.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString usage =
            u"使い方:\n  polarino --export-csv ファイル [日記のフォルダ] [--for-spreadsheet]\n"_s;
        QTest::newRow("no file") << QStringList{u"--export-csv"_s} << 2 << usage;
        QTest::newRow("empty file name") << QStringList{u"--export-csv"_s, u""_s} << 2 << usage;
        QTest::newRow("empty folder name")
            << QStringList{u"--export-csv"_s, u"out.csv"_s, u""_s} << 2 << usage;
        QTest::newRow("too many") << QStringList{u"--export-csv"_s, u"out.csv"_s, u"diary"_s,
                                                 u"x"_s}
                                  << 2 << usage;
        QTest::newRow("a folder without a diary")
            << QStringList{u"--export-csv"_s, u"out.csv"_s, u"missing"_s} << 1
            << u"「データ.txt」が見つかりません。何も書き出していません。\n"_s;
        // This relative path leads to the data file of m_diary itself. Writing there would replace
        // the diary with its own export, so it is refused. Only the start of the message is given,
        // as the test compares beginnings.
        QTest::newRow("onto the diary's own file")
            << QStringList{u"--export-csv"_s, u"diary/データ.txt"_s} << 1
            << u"「データ.txt」は日記のファイルです。"_s;
    }
    void refusesWrongUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        // Taken before the run, so that the last check can show the diary's file is the same byte
        // for byte after the refusal.
        const QByteArray data = get(QDir(m_diary).filePath(DiaryFiles::Data));
        const Run r = run(arguments);
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(m_dir.filePath(u"out.csv"_s)));
        // A mistyped folder must not be created by the attempt to read it.
        QVERIFY(!QFile::exists(m_dir.filePath(u"missing"_s)));
        QCOMPARE(get(QDir(m_diary).filePath(DiaryFiles::Data)), data);
    }
};

QTEST_GUILESS_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
