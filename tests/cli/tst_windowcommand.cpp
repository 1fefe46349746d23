// The plain start's line: what each form asks for, and the program's help that names the
// folders.
#include "cli/WindowCommand.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using Action = WindowCommand::Action;

// Checks how the words of a plain start are turned into an action, a folder, flags or an error
// text, and what the help and version texts hold. Most tests are tables whose rows give the words
// after the program name; the test functions put the name in front, because the parser expects a
// full argument list. One test takes its words from the packaged desktop entry instead, which
// keeps that file and the parser in step. Declaring the enum as a metatype lets an action be a
// column in those tables.
Q_DECLARE_METATYPE(WindowCommand::Action)

class TestWindowCommand : public QObject
{
    Q_OBJECT

private slots:
    // The folder column is empty for help, version and errors even where the row names a folder,
    // so callers get a folder only with a start.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("userDiary");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << QStringList{} << Action::Start << QString() << false
                                 << QString();
        QTest::newRow("a folder") << QStringList{u"日記"_s} << Action::Start << u"日記"_s << false
                                  << QString();
        QTest::newRow("user diary, long")
            << QStringList{u"--user-diary"_s} << Action::Start << QString() << true << QString();
        QTest::newRow("user diary, short")
            << QStringList{u"-u"_s} << Action::Start << QString() << true << QString();
        // After -- a word is a folder whatever it begins with; without it the same -x is an
        // unknown option, as a row below shows.
        QTest::newRow("a folder that looks like an option, after --")
            << QStringList{u"--"_s, u"-x"_s} << Action::Start << u"-x"_s << false << QString();
        QTest::newRow("help") << QStringList{u"--help"_s} << Action::Help << QString() << false
                              << QString();
        QTest::newRow("help, short, beside a folder")
            << QStringList{u"a"_s, u"-h"_s} << Action::Help << QString() << false << QString();
        QTest::newRow("version") << QStringList{u"--version"_s} << Action::Version << QString()
                                 << false << QString();
        QTest::newRow("version, short")
            << QStringList{u"-v"_s} << Action::Version << QString() << false << QString();
        // The version option comes first here and help still wins, so the order of the words does
        // not decide.
        QTest::newRow("help wins over version")
            << QStringList{u"-v"_s, u"-h"_s} << Action::Help << QString() << false << QString();
        QTest::newRow("unknown long option")
            << QStringList{u"--bogus"_s} << Action::Error << QString() << false
            << u"オプション「--bogus」はありません。"_s;
        QTest::newRow("unknown short option") << QStringList{u"-x"_s} << Action::Error << QString()
                                              << false << u"オプション「-x」はありません。"_s;
        // An unknown option outranks help: a line with a mistake in it is reported, not answered
        // with the help text.
        QTest::newRow("unknown option beside help")
            << QStringList{u"--help"_s, u"--bogus"_s} << Action::Error << QString() << false
            << u"オプション「--bogus」はありません。"_s;
        QTest::newRow("two folders") << QStringList{u"a"_s, u"b"_s} << Action::Error << QString()
                                     << false << u"日記のフォルダは 1 つだけ指定できます。"_s;
        // An empty word differs from no word. It must not slip through as a start without a
        // folder, which is what a script with an empty quoted variable would otherwise get.
        QTest::newRow("an empty folder name") << QStringList{u""_s} << Action::Error << QString()
                                              << false << u"日記のフォルダの名前が空です。"_s;
        // The two contradict each other, as both choose the diary. The flag stays set beside the
        // error, while the folder is left empty.
        QTest::newRow("user diary and a folder")
            << QStringList{u"-u"_s, u"a"_s} << Action::Error << QString() << true
            << u"--user-diary と DIARY_FOLDER は一緒に指定できません。"_s;
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, folder);
        QFETCH(bool, userDiary);
        QFETCH(QString, error);
        // The program name goes in front as in a real argument list; without it the first word of
        // a row would be taken for the name.
        const WindowCommand::Line line =
            WindowCommand().parse(QStringList{u"polarino"_s} + arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.folder, folder);
        QCOMPARE(line.userDiary, userDiary);
        QCOMPARE(line.error, error);
    }

    // Both options go together with either way of choosing the diary, a folder or the user's own,
    // and each sets its own flag without touching the other.
    void windowsOpenedToo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("streaksWindow");
        QTest::addColumn<bool>("addWindow");
        QTest::newRow("none") << QStringList{u"-u"_s} << false << false;
        QTest::newRow("streaks") << QStringList{u"--streaks-window"_s, u"a"_s} << true << false;
        QTest::newRow("the count box ready")
            << QStringList{u"-u"_s, u"--add-window"_s} << false << true;
    }
    void windowsOpenedToo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, streaksWindow);
        QFETCH(bool, addWindow);
        const WindowCommand::Line line =
            WindowCommand().parse(QStringList{u"polarino"_s} + arguments);
        // Asking for a further window is still a plain start, not an action of its own.
        QCOMPARE(line.action, Action::Start);
        QCOMPARE(line.streaksWindow, streaksWindow);
        QCOMPARE(line.addWindow, addWindow);
    }

    // The desktop entry's 「今日の記録を追加」 starts the window on the user's diary with the
    // count box ready.
    void theDesktopEntrysActionReadiesTheCountBox()
    {
        // The entry is read from the source tree named at build time, so that tree must be there
        // when the test runs.
        QFile entry(QStringLiteral(POLARINO_SOURCE_DIR "/packaging/jp.polarino.Polarino.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        // Position 0 fails as well as a missing group, since a desktop entry has to begin with its
        // main group. The action must also be listed under Actions, or desktops do not offer it.
        const qsizetype action = text.indexOf(u"[Desktop Action add-record]\n"_s);
        QVERIFY(action > 0);
        QVERIFY(text.contains(u"\nActions=add-record;\n"_s));
        // Cutting the text at the action's heading keeps the main group's Name and Exec lines,
        // which stand before it, from being matched instead.
        const QString section = text.mid(action);
        QVERIFY(section.contains(u"\nName=今日の記録を追加\n"_s));
        // Six is the length of the searched text, line break included, so this points at the first
        // character of the command.
        const qsizetype exec = section.indexOf(u"\nExec="_s) + 6;
        // The value runs to the end of its line and is split at single blanks: a line such as
        // "polarino -u --add-window" gives three words. Quoted arguments would not be understood
        // here.
        const QStringList arguments =
            section.mid(exec, section.indexOf(u'\n', exec) - exec).split(u' ');
        QCOMPARE(arguments.first(), u"polarino"_s);
        // The name is already the first word of the Exec line, so it is not added as in the other
        // tests.
        const WindowCommand::Line line = WindowCommand().parse(arguments);
        QCOMPARE(line.action, Action::Start);
        QVERIFY(line.userDiary);
        QVERIFY(line.addWindow);
    }

    // Only help and version are answered before a window system is asked for: anything else,
    // Qt's own options among them, waits for the application object to take those off.
    void asksForTextOnly_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("textOnly");
        QTest::newRow("help") << QStringList{u"--help"_s} << true;
        QTest::newRow("version") << QStringList{u"-v"_s} << true;
        QTest::newRow("a folder") << QStringList{u"a"_s} << false;
        QTest::newRow("nothing") << QStringList{} << false;
        // Behind -- the word is a folder's name, so a plain search of the list for --help would
        // give the wrong answer.
        QTest::newRow("a folder named --help") << QStringList{u"--"_s, u"--help"_s} << false;
        // This parser does not know -platform, and the help asked for beside it has to wait until
        // Qt has taken its option off.
        QTest::newRow("Qt's option beside help")
            << QStringList{u"-platform"_s, u"offscreen"_s, u"--help"_s} << false;
        // A mistake is not answered early either, since the unknown word might be one that Qt
        // takes.
        QTest::newRow("a wrong command line") << QStringList{u"--bogus"_s} << false;
    }

    void asksForTextOnly()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, textOnly);
        QCOMPARE(WindowCommand().asksForTextOnly(QStringList{u"polarino"_s} + arguments), textOnly);
    }

    void helpNamesTheFoldersAndEveryOption()
    {
        // The path is only printed, so it need not exist; its non-ASCII letters must come through
        // unchanged.
        const QString help = WindowCommand().programHelp(u"/home/ソラネ/.local/share/polarino"_s);
        QVERIFY(help.startsWith(u"使い方: polarino [オプション] [DIARY_FOLDER]\n"_s));
        QVERIFY(help.contains(u"\n    /home/ソラネ/.local/share/polarino\n"_s));
        QVERIFY(help.contains(u"${XDG_DATA_HOME:-~/.local/share}/polarino"_s));
        // The two blanks after the option make sure that it stands whole in its column, not as the
        // start of a longer one.
        for (const QString& option : {u"-u, --user-diary"_s, u"-h, --help"_s, u"-v, --version"_s})
            QVERIFY2(help.contains(u"\n  "_s + option + u"  "_s), qPrintable(option));
        // Each form must fill a line by itself, so an argument added to the help without a change
        // here makes the test fail.
        for (const QString& command :
             {u"polarino --list-backups [DIARY_FOLDER]"_s,
              u"polarino --restore BACKUP [DIARY_FOLDER]"_s,
              u"polarino --export-csv FILE [DIARY_FOLDER] [--for-spreadsheet]"_s,
              u"polarino --import-csv FILE [DIARY_FOLDER] [--skip-bad]"_s,
              u"polarino --merge FILE [DIARY_FOLDER] [--dry-run]"_s})
            QVERIFY2(help.contains(u"\n  "_s + command + u"\n"_s), qPrintable(command));
        // The closing line break leaves the shell's prompt on a line of its own.
        QVERIFY(help.endsWith(u"\n"_s));
    }

    void versionText()
    {
        // The adjacent literals are joined at compile time, and the prefix and suffix then hold
        // for the whole text, so the version macro must be a string literal.
        QCOMPARE(WindowCommand::versionText(), u"polarino " POLARINO_VERSION "\n"_s);
    }
};

// No window system is needed to run these tests, in keeping with a parser that works before there
// is an application window.
QTEST_GUILESS_MAIN(TestWindowCommand)
#include "tst_windowcommand.moc"
