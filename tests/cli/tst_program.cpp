// The installed program as a user starts it: help and version without a display, a wrong
// command line, and the folder each way of starting opens.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Lists files, hidden ones too, sorted by name. Subfolders are left out, and a folder that does
// not exist gives an empty list, so a test that has to know whether a folder was made must ask for
// that itself.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The files of a diary folder, without the lock the running window holds there.
QStringList diaryFiles(const QString& folder)
{
    QStringList names = entries(folder);
    names.removeAll(u"polarino.lock"_s);
    return names;
}

// Makes an empty file, or empties one that is there. A QVERIFY that fails here marks the test as
// failed but returns only from this function, not from its caller.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The files a complete diary folder holds. The list is sorted because entries() is, and the two
// are compared place by place. Letter case counts: the memo file ends in .TXT.
const QStringList SixFiles = [] {
    QStringList names{u"データ.txt"_s, u"メニュー.txt"_s, u"プライベート.txt"_s,
                      u"テーマ.txt"_s, u"メモ.TXT"_s,     u"設定.txt"_s};
    names.sort();
    return names;
}();

} // namespace

// Starts the built program as a process of its own, with its home, data and runtime folders turned
// to a temporary folder by environment(). The tests look at the exit code, the two outputs and the
// files left behind. Most of them wait for the program to end; opensTheRightFolder() needs a
// window that stays open, so it keeps the process in m_process for cleanup() to stop.
class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    // The folder share is deliberately not made here: if it is there after a run, the program
    // created it.
    void init()
    {
        QVERIFY(m_root.isValid());
        m_home = m_root.filePath(u"home"_s);
        m_work = m_root.filePath(u"work"_s);
        QVERIFY(QDir().mkpath(m_home));
        QVERIFY(QDir().mkpath(m_work));
    }

    // Runs after a failed check as well, where the test function has already returned. The program
    // has to be gone before the folders are removed, or it could still write into them;
    // waitForFinished() after kill() sees to that.
    void cleanup()
    {
        if (m_process) {
            m_process->kill();
            m_process->waitForFinished();
            delete m_process;
            m_process = nullptr;
        }
        // share is there only if the program made it; removing a folder that does not exist does
        // no harm.
        for (const QString& name : {u"home"_s, u"work"_s, u"share"_s})
            QDir(m_root.filePath(name)).removeRecursively();
    }

    // No platform can be reached: help and version must not need one.
    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("start");
        // An empty text means no second check. "%1" stands for the path of m_root, which is not
        // put in until the test runs.
        QTest::addColumn<QString>("contains");
        QTest::newRow("--version")
            << QStringList{u"--version"_s} << u"polarino " POLARINO_VERSION "\n"_s << QString();
        QTest::newRow("-v") << QStringList{u"-v"_s} << u"polarino "_s << QString();
        // The help names the real path of the user's diary folder, so this row also shows that
        // XDG_DATA_HOME is followed.
        QTest::newRow("--help") << QStringList{u"--help"_s} << u"使い方: polarino"_s
                                << u"\n    %1/share/polarino\n"_s;
        // -h wins although a folder comes before it, and that folder is not opened.
        QTest::newRow("-h beside a folder")
            << QStringList{u"日記"_s, u"-h"_s} << u"使い方: polarino"_s << u"--user-diary"_s;
    }

    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, start);
        QFETCH(QString, contains);
        QProcessEnvironment env = environment();
        // environment() asks for the offscreen platform, which would hide a program that needs a
        // display. With all three variables gone, one that tried to open a window would have
        // nothing to open it on.
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.insert(u"XDG_DATA_HOME"_s, m_root.filePath(u"share"_s));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_work);
        process.start(QStringLiteral(POLARINO_EXE), arguments);
        // False as well if the program could not be started, so a wrong path fails here and not
        // further down.
        QVERIFY(process.waitForFinished(20000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        // The exit code has a meaning only after a normal end, so a crash is ruled out first.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(out.startsWith(start), qPrintable(out));
        if (!contains.isEmpty())
            QVERIFY2(out.contains(QString(contains).replace(u"%1"_s, m_root.path())),
                     qPrintable(out));
        // Asking for help must not start a diary in the working directory.
        QCOMPARE(entries(m_work), QStringList{});
    }

    // Each command's own help, without a display: its usage first.
    void commandHelpNeedsNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The usage line without the words before it; the test puts those in front and expects a
        // line end right after it, so an option missing from the row would be noticed.
        QTest::addColumn<QString>("usage");
        QTest::newRow("--list-backups") << QStringList{u"--list-backups"_s, u"--help"_s}
                                        << u"polarino --list-backups [DIARY_FOLDER]"_s;
        QTest::newRow("--restore") << QStringList{u"--restore"_s, u"--help"_s}
                                   << u"polarino --restore BACKUP [DIARY_FOLDER]"_s;
        QTest::newRow("--export-csv")
            << QStringList{u"--export-csv"_s, u"--help"_s}
            << u"polarino --export-csv FILE [DIARY_FOLDER] [--for-spreadsheet]"_s;
        QTest::newRow("--import-csv")
            << QStringList{u"--import-csv"_s, u"--help"_s}
            << u"polarino --import-csv FILE [DIARY_FOLDER] [--skip-bad]"_s;
        QTest::newRow("--merge") << QStringList{u"--merge"_s, u"--help"_s}
                                 << u"polarino --merge FILE [DIARY_FOLDER] [--dry-run]"_s;
        QTest::newRow("--streaks")
            << QStringList{u"--streaks"_s, u"--help"_s} << u"polarino --streaks [DIARY_FOLDER]"_s;
        QTest::newRow("--remind") << QStringList{u"--remind"_s, u"--help"_s}
                                  << u"polarino --remind [DIARY_FOLDER]"_s;
        // The line is a complete export, but -h turns it into a request for help. The check that
        // the working directory is empty shows that out.csv was not written.
        QTest::newRow("-h after a file")
            << QStringList{u"--export-csv"_s, u"out.csv"_s, u"-h"_s}
            << u"polarino --export-csv FILE [DIARY_FOLDER] [--for-spreadsheet]"_s;
    }

    void commandHelpNeedsNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, usage);
        QProcessEnvironment env = environment();
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_work);
        process.start(QStringLiteral(POLARINO_EXE), arguments);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(out.startsWith(u"使い方: "_s + usage + u"\n"_s), qPrintable(out));
        QVERIFY2(out.contains(u"\n  -h, --help  "_s), qPrintable(out));
        // Help that was asked for is no error: all of it goes to the standard output.
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(entries(m_work), QStringList{});
        // Looked up directly because it is a folder, which entries() would not list.
        QVERIFY(!QFileInfo::exists(m_root.filePath(u"share/polarino"_s)));
    }

    // The export runs without a display, on the folder the window would open.
    void exportNeedsNoDisplay_data()
    {
        // Chooses the folder the program falls back on, as none is given: the working directory if
        // it holds a diary, else the user's folder, which does not exist in this test.
        QTest::addColumn<bool>("diaryInWork");
        QTest::addColumn<int>("code");
        QTest::newRow("the working directory's diary") << true << 0;
        QTest::newRow("the user's folder, not there") << false << 1;
    }

    void exportNeedsNoDisplay()
    {
        QFETCH(bool, diaryInWork);
        QFETCH(int, code);
        // The data file and the menu together make the working directory count as a diary, as the
        // rows of opensTheRightFolder() also use them.
        if (diaryInWork) {
            QFile data(QDir(m_work).filePath(u"データ.txt"_s));
            QVERIFY(data.open(QIODevice::WriteOnly));
            // Plain ASCII, so the bytes are the same in CP932 and UTF-8 and no encoding step is
            // needed.
            data.write("\"2004/10/27\",\"07:05:09\",\"abc\",20,\"\",\"\"\r\n");
            data.close();
            touch(QDir(m_work).filePath(u"メニュー.txt"_s));
        }
        QProcessEnvironment env = environment();
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_work);
        // The CSV goes to the home folder by its full path, apart from the diary that is being
        // read.
        process.start(QStringLiteral(POLARINO_EXE),
                      {u"--export-csv"_s, QDir(m_home).filePath(u"out.csv"_s)});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // The program's own error text becomes the failure message, which tells more than two
        // differing numbers.
        QVERIFY2(process.exitCode() == code, process.readAllStandardError().constData());
        QFile csv(QDir(m_home).filePath(u"out.csv"_s));
        if (code == 0) {
            QVERIFY(csv.open(QIODevice::ReadOnly));
            // The file starts with the three bytes of the UTF-8 byte order mark; the record loses
            // its quotes and its empty sixth field.
            QCOMPARE(csv.readAll(), "\xEF\xBB\xBF" + u"日付,時刻,項目,回数,メモ\r\n"_s.toUtf8() +
                                        "2004/10/27,07:05:09,abc,20,\r\n");
        } else {
            QVERIFY(!csv.exists());
            // An export that finds no diary must not create the user's folder on the way.
            QVERIFY(!QFileInfo::exists(m_root.filePath(u"share/polarino"_s)));
        }
    }

    void wrongCommandLine_data()
    {
        // Only the first line of the expected error; the hint to --help that follows is the same
        // for all rows and is added by the test.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option")
            << QStringList{u"--bogus"_s} << u"polarino: オプション「--bogus」はありません。\n"_s;
        QTest::newRow("two folders") << QStringList{u"a"_s, u"b"_s}
                                     << u"polarino: 日記のフォルダは 1 つだけ指定できます。\n"_s;
        // The first command would be complete on its own; it is the second one that makes the line
        // wrong, and the message names both.
        QTest::newRow("two commands")
            << QStringList{u"--export-csv"_s, u"out.csv"_s, u"--streaks"_s}
            << u"polarino: --export-csv と --streaks は一緒に指定できません。\n"_s;
    }

    void wrongCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(m_work);
        process.start(QStringLiteral(POLARINO_EXE), arguments);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // The code for a wrong command line, the same one the commands use for their own wrong
        // use.
        QCOMPARE(process.exitCode(), 2);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // The message and the hint must stand directly one after the other, but other lines may
        // come before them, such as a warning from a library.
        QVERIFY2(err.contains(message + u"polarino --help で使い方を表示します。\n"_s),
                 qPrintable(err));
        QCOMPARE(entries(m_work), QStringList{});
    }

    // Each start ends on a window over one folder; the files it creates there tell which.
    // "user" is the user's diary folder, "." the working directory, else a folder below it.
    void opensTheRightFolder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Empty files placed in the working directory before the start; they decide whether it
        // counts as a diary.
        QTest::addColumn<QStringList>("workFiles");
        QTest::addColumn<QString>("opened");
        QTest::newRow("from the menu: the user's folder, with the sample")
            << QStringList{u"--user-diary"_s} << QStringList{} << u"user"_s;
        // A memo file alone does not make a folder a diary, so the program goes to the user's
        // folder and leaves this one as it was.
        QTest::newRow("plain, in a folder without a diary: the user's folder")
            << QStringList{} << QStringList{u"メモ.txt"_s} << u"user"_s;
        QTest::newRow("plain, in a diary: the working directory")
            << QStringList{} << QStringList{u"データ.txt"_s, u"メニュー.txt"_s} << u"."_s;
        // The option is stronger than the working directory, even if that is a diary.
        QTest::newRow("the user's folder even in a diary")
            << QStringList{u"-u"_s} << QStringList{u"データ.txt"_s, u"メニュー.txt"_s} << u"user"_s;
        // Neither 日記 nor 2026 exists yet, so both levels have to be created. The working directory
        // is a diary here, yet the folder given comes first.
        QTest::newRow("a folder given, created")
            << QStringList{u"日記/2026"_s} << QStringList{u"データ.txt"_s, u"メニュー.txt"_s}
            << u"日記/2026"_s;
    }

    void opensTheRightFolder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, workFiles);
        QFETCH(QString, opened);
        for (const QString& name : workFiles)
            touch(QDir(m_work).filePath(name));
        const QString user = m_root.filePath(u"share/polarino"_s);
        // cleanPath() turns "work/." into "work", so all rows can be treated alike.
        const QString folder =
            opened == u"user"_s ? user : QDir::cleanPath(QDir(m_work).filePath(opened));

        // Kept in the member and not in a local variable: a check that fails below leaves the
        // function at once, and cleanup() can then still stop the program.
        m_process = new QProcess;
        m_process->setProcessEnvironment(environment());
        m_process->setWorkingDirectory(m_work);
        // Sends the program's errors on to those of the test, where they can be read if the window
        // does not come up.
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(QStringLiteral(POLARINO_EXE), arguments);
        QVERIFY(m_process->waitForStarted());
        // The window fills a new diary with the sample, or adds the missing files to a diary.
        QTRY_COMPARE_WITH_TIMEOUT(diaryFiles(folder), SixFiles, 30000);
        QVERIFY(entries(folder).contains(u"polarino.lock"_s));
        // The files alone could also come from a program that ended early; the window must still
        // be open.
        QCOMPARE(m_process->state(), QProcess::Running);
        // In all rows but this one the working directory must hold just what was put there. For
        // "." it is the opened folder itself and has already been compared with SixFiles.
        if (opened != u"."_s) {
            QCOMPARE(entries(m_work), [&] {
                QStringList names = workFiles;
                names.sort();
                return names;
            }());
        }
        // Opening another folder must not make the user's diary folder as a side effect.
        if (opened != u"user"_s)
            QVERIFY(!QFileInfo::exists(user));
        QCOMPARE(entries(m_home), QStringList{});
    }

private:
    // Starts from the variables of the test run, so that what the program needs to load is still
    // found, and replaces those that lead to a display or to the real user's folders. Without the
    // changed XDG_DATA_HOME, --user-diary would open the diary of whoever runs the tests.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"HOME"_s, m_home);
        env.insert(u"XDG_DATA_HOME"_s, m_root.filePath(u"share"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, m_root.path());
        return env;
    }

    // One temporary folder for the whole run, removed with the test object. The paths below it are
    // the same for each test, while their content is made by init() and removed by cleanup().
    QTemporaryDir m_root;
    QString m_home;
    QString m_work;
    // Set only while opensTheRightFolder() has a window open; cleanup() takes null to mean that
    // there is nothing to stop, and sets it back to null.
    QProcess* m_process = nullptr;
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
