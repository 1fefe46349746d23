// Which folder the program opens, and how it makes the folder ready or says why it cannot.
#include "cli/DiaryLocation.h"
#include "cli/WindowCommand.h"
#include "document/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Makes an empty file; one that exists would be emptied. QVERIFY leaves just this helper when it
// fails, so the test is marked as failed but the calling function goes on.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Hidden and system entries are listed too, so that a file left behind under a dotted name or a
// broken link would show up.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

class TestDiaryLocation : public QObject
{
    Q_OBJECT

private slots:
    // The environment belongs to the whole process. userFolder() changes both variables, so they
    // are noted before each test and put back by cleanup(), which also runs after a failure.
    void init()
    {
        m_savedHome = qgetenv("HOME");
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
    }

    void cleanup()
    {
        qputenv("HOME", m_savedHome);
        qputenv("XDG_DATA_HOME", m_savedDataHome);
    }

    void userFolder_data()
    {
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("expected"); // ~ stands for HOME
        QTest::newRow("set") << u"/srv/data"_s << u"/srv/data/polarino"_s;
        // The slash must not be doubled: /srv/data/ and /srv/data give the same folder.
        QTest::newRow("set with a trailing slash") << u"/srv/data/"_s << u"/srv/data/polarino"_s;
        QTest::newRow("empty") << u""_s << u"~/.local/share/polarino"_s;
        // A relative path would depend on where the program was started, so it is treated like an
        // empty one and the default below HOME is used.
        QTest::newRow("relative: ignored") << u"data"_s << u"~/.local/share/polarino"_s;
    }

    void userFolder()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        qputenv("HOME", "/home/sorane");
        qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
        // Compares the path alone; none of these folders is created. With HOME set above,
        // ~/.local/share/polarino is expected as /home/sorane/.local/share/polarino.
        QCOMPARE(DiaryLocation::userFolder(), expected.replace(u"~"_s, u"/home/sorane"_s));
    }

    void holdsDiary_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("holds");
        QTest::newRow("empty") << QStringList{} << false;
        QTest::newRow("records and menu")
            << QStringList{u"データ.txt"_s, u"メニュー.txt"_s} << true;
        // Files copied from a system that ignores letter case must still be recognised.
        QTest::newRow("in another letter case")
            << QStringList{u"データ.TXT"_s, u"メニュー.TXT"_s} << true;
        // Both files are needed; records or a menu alone do not make a diary.
        QTest::newRow("records only") << QStringList{u"データ.txt"_s} << false;
        QTest::newRow("menu only") << QStringList{u"メニュー.txt"_s} << false;
        // Were these names enough, starting the program in a home folder would take that folder
        // for a diary.
        QTest::newRow("memo and settings, as in many a home folder")
            << QStringList{u"メモ.txt"_s, u"設定.txt"_s} << false;
    }

    void holdsDiary()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, holds);
        QTemporaryDir dir;
        for (const QString& name : files)
            touch(dir.filePath(name));
        QCOMPARE(DiaryLocation::holdsDiary(dir.path()), holds);
    }

    void choose_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("diaryInWorkingDir");
        // The order the rows fix: a folder on the line or -u comes first, then the working
        // directory if it holds a diary, then the user's folder.
        QTest::addColumn<QString>("expected"); // relative to the working directory, or "user"
        QTest::newRow("nothing, no diary here") << QStringList{} << false << u"user"_s;
        QTest::newRow("nothing, a diary here") << QStringList{} << true << u"."_s;
        QTest::newRow("user diary, a diary here") << QStringList{u"-u"_s} << true << u"user"_s;
        // The diary in the working directory does not matter once a folder is named. The slash at
        // the end is dropped.
        QTest::newRow("relative folder") << QStringList{u"sub/日記/"_s} << true << u"sub/日記"_s;
        // The dots are resolved in the text alone: a/../b/./ becomes b although neither a nor b
        // exists in the temporary folder.
        QTest::newRow("folder with dots") << QStringList{u"a/../b/./"_s} << false << u"b"_s;
        QTest::newRow("absolute folder") << QStringList{u"/srv/日記"_s} << true << u"/srv/日記"_s;
    }

    void choose()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, diaryInWorkingDir);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        if (diaryInWorkingDir) {
            touch(dir.filePath(u"データ.txt"_s));
            touch(dir.filePath(u"メニュー.txt"_s));
        }
        // parse() wants the program's name as the first argument, unlike the run() of the terminal
        // commands.
        const WindowCommand::Line line =
            WindowCommand().parse(QStringList{u"polarino"_s} + arguments);
        // Handed to choose() as it is, so the result does not depend on the environment of whoever
        // runs the test.
        const QString user = u"/home/sorane/.local/share/polarino"_s;
        // An absolute name such as /srv/日記 passes through absoluteFilePath() unchanged; a relative
        // one is put below the temporary folder. "." becomes that folder itself.
        const QString want = expected == u"user"_s
                                 ? user
                                 : QDir::cleanPath(QDir(dir.path()).absoluteFilePath(expected));
        QCOMPARE(DiaryLocation::choose(line.folder, line.userDiary, dir.path(), user), want);
    }

    void prepareCreatesMissingFoldersForTheUserOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"share/polarino"_s);
        // An empty answer means that the folder is ready; otherwise prepare() returns the text of
        // the problem.
        QCOMPARE(DiaryLocation::prepare(folder), QString());
        QVERIFY(QFileInfo(folder).isDir());
        // Qt reports the rights of the owner and those of the current user separately. Both are
        // the same person here, so both sets are expected, and no flag for group or others.
        const auto userOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                              QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        QCOMPARE(QFile::permissions(folder), userOnly);
        // The parent was missing as well and must be as private as the folder in it.
        QCOMPARE(QFile::permissions(dir.filePath(u"share"_s)), userOnly);
        // The new folder stays empty: no diary files are started, and nothing used to try out
        // writing may be left.
        QCOMPARE(entries(folder), QStringList{});
    }

    void prepareKeepsAnExistingFolderAsItIs()
    {
        QTemporaryDir dir;
        touch(dir.filePath(u"データ.txt"_s));
        const auto before = QFile::permissions(dir.path());
        QCOMPARE(DiaryLocation::prepare(dir.path()), QString());
        // Rights the user has given to a folder of their own are not narrowed to those of a new
        // one.
        QCOMPARE(QFile::permissions(dir.path()), before);
        QCOMPARE(entries(dir.path()), QStringList{u"データ.txt"_s});
    }

    void prepareRefuses_data()
    {
        // Names the state that prepareRefuses() builds; a name it does not list there ends in its
        // last branch, the read-only folder.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("problem"); // %1: the folder
        QTest::newRow("a file") << u"file"_s << u"「%1」はフォルダではありません。"_s;
        QTest::newRow("below a file")
            << u"below file"_s
            << u"日記のフォルダ「%1」を作れません（途中にフォルダでないものがあります）。"_s;
        QTest::newRow("a link to nowhere")
            << u"dangling link"_s
            << u"日記のフォルダ「%1」を作れません（リンク先がありません）。"_s;
        QTest::newRow("no write permission")
            << u"read only"_s
            << u"日記のフォルダ「%1」に書き込めません（アクセスする権限がありません）。"_s;
        QTest::newRow("no read permission")
            << u"write only"_s << u"日記のフォルダ「%1」を読めません（権限がありません）。"_s;
        QTest::newRow("cannot create below a read-only folder")
            << u"below read only"_s
            << u"日記のフォルダ「%1」を作れません（アクセスする権限がありません）。"_s;
    }

    void prepareRefuses()
    {
        QFETCH(QString, setup);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString target = dir.filePath(u"日記"_s);
        // target is what the test creates, folder what prepare() is asked for. They differ in the
        // two "below" cases, where folder is target/sub.
        QString folder = target;
        if (setup == u"file"_s) {
            touch(target);
        } else if (setup == u"below file"_s) {
            touch(target);
            folder = target + u"/sub"_s;
        } else if (setup == u"dangling link"_s) {
            // Nothing creates "gone", so the link exists but leads nowhere.
            QVERIFY(QFile::link(dir.filePath(u"gone"_s), target));
        } else {
            // Root may read and write whatever the permission bits say, so prepare() would not
            // refuse.
            if (geteuid() == 0)
                QSKIP("permissions do not hold for root");
            QVERIFY(QDir().mkdir(target));
            // The right to enter the folder is kept in both cases, so that just the missing read
            // or write right can be the reason.
            if (setup == u"write only"_s)
                QFile::setPermissions(target, QFile::WriteOwner | QFile::ExeOwner);
            else
                QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner);
            if (setup == u"below read only"_s)
                folder = target + u"/sub"_s;
        }
        const QString result = DiaryLocation::prepare(folder);
        // Has to come before the comparison, which leaves the function when it fails: without its
        // rights back, the temporary folder might not be removed.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(result, problem.arg(folder));
    }

    // The reason goes to the terminal and into a warning box, and no folder is opened.
    void openTellsWhyAFolderCannotBeUsed()
    {
        QTemporaryDir dir;
        touch(dir.filePath(u"日記"_s));
        ScriptedDialogs dialogs;
        QString errText;
        QTextStream err(&errText);
        // The name is relative and is looked up in the folder passed, not in the process's working
        // directory. An empty result tells the caller that there is no folder to open.
        QCOMPARE(DiaryLocation::open(u"日記"_s, false, dir.path(), dialogs, err), QString());
        const QString problem = u"「%1」はフォルダではありません。"_s.arg(dir.filePath(u"日記"_s));
        // The terminal gets the program's name in front of the problem; the box below shows the
        // same text without it, as its title already says whose it is.
        QCOMPARE(errText, u"polarino: "_s + problem + u"\n"_s);
        QCOMPARE(dialogs.log().size(), 1);
        QCOMPARE(dialogs.log().first().icon, u"warning"_s);
        QCOMPARE(dialogs.log().first().title, u"ポラリノ"_s);
        QCOMPARE(dialogs.log().first().text, problem);
    }

    void openGivesAUsableFolder()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        QString errText;
        QTextStream err(&errText);
        // The folder does not exist yet: open() creates it and returns its absolute path, with
        // nothing said on the terminal or in a box.
        QCOMPARE(DiaryLocation::open(u"新しい日記"_s, false, dir.path(), dialogs, err),
                 dir.filePath(u"新しい日記"_s));
        QVERIFY(QFileInfo(dir.filePath(u"新しい日記"_s)).isDir());
        QCOMPARE(errText, QString());
        QVERIFY(dialogs.log().isEmpty());
    }

private:
    // Set anew by init() before each test function and row.
    QByteArray m_savedHome;
    QByteArray m_savedDataHome;
};

QTEST_GUILESS_MAIN(TestDiaryLocation)
#include "tst_diarylocation.moc"
