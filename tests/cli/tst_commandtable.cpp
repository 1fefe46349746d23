// The program's table of commands: which command a line is, a line that names two, each
// command's help and how a command tells a line it cannot obey.
#include "cli/CommandTable.h"
#include "cli/MergeCommand.h"
#include "cli/TerminalCommand.h"
#include "cli/WindowCommand.h"
#include "support/CommandRun.h"

#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// The last line of the message for a line a command cannot obey.
const QString Hint = u"polarino --help で使い方を表示します。\n"_s;

// The table as main() makes it, the window's start left out.
CommandTable program()
{
    // The window is added to the terminal commands under an empty name; find() falls back on it
    // when the line names no command. The table owns what is added.
    CommandTable table = CommandTable::terminalCommands();
    table.add(std::make_unique<WindowCommand>());
    return table;
}

} // namespace

class TestCommandTable : public QObject
{
    Q_OBJECT

private slots:
    void find_data()
    {
        // As the rows show, the first argument decides: unless it is the full option of a command,
        // the line is the window's. A second command counts as an error after a first one has been
        // recognised.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("command"); // its name; <window> the plain start, <none> none
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << QStringList{} << u"<window>"_s << QString();
        QTest::newRow("a folder") << QStringList{u"日記"_s} << u"<window>"_s << QString();
        QTest::newRow("help") << QStringList{u"--help"_s} << u"<window>"_s << QString();
        // The window's parser tells it.
        QTest::newRow("an unknown option")
            << QStringList{u"--bogus"_s} << u"<window>"_s << QString();
        QTest::newRow("a command")
            << QStringList{u"--export-csv"_s, u"out.csv"_s} << u"export-csv"_s << QString();
        QTest::newRow("a command's help")
            << QStringList{u"--merge"_s, u"--help"_s} << u"merge"_s << QString();
        // The same option that starts a command in first place does not do so behind a folder. The
        // line goes to the window, with no error from the table.
        QTest::newRow("a command's option after a folder")
            << QStringList{u"日記"_s, u"--streaks"_s} << u"<window>"_s << QString();
        QTest::newRow("a command's option as a folder, after --")
            << QStringList{u"--"_s, u"--streaks"_s} << u"<window>"_s << QString();
        // Options are not completed: --export does not stand for --export-csv.
        QTest::newRow("a command's option cut short")
            << QStringList{u"--export"_s} << u"<window>"_s << QString();
        QTest::newRow("a command's name without dashes")
            << QStringList{u"streaks"_s} << u"<window>"_s << QString();
        QTest::newRow("two dashes alone") << QStringList{u"--"_s} << u"<window>"_s << QString();
        QTest::newRow("two commands")
            << QStringList{u"--export-csv"_s, u"out.csv"_s, u"--streaks"_s} << u"<none>"_s
            << u"--export-csv と --streaks は一緒に指定できません。"_s;
        // --restore directly follows --list-backups, where a file or folder name could stand; it
        // must still be seen as a second command and not as an argument of the first.
        QTest::newRow("two commands, the second at once")
            << QStringList{u"--list-backups"_s, u"--restore"_s, u"x"_s} << u"<none>"_s
            << u"--list-backups と --restore は一緒に指定できません。"_s;
        // What follows -- is a plain argument, so --streaks is the name of a file to merge here
        // and not a second command.
        QTest::newRow("a file named as a command, after --")
            << QStringList{u"--merge"_s, u"--"_s, u"--streaks"_s} << u"merge"_s << QString();
        // A repeated option still names one command, so there is no clash to tell.
        QTest::newRow("the same command twice")
            << QStringList{u"--streaks"_s, u"--streaks"_s} << u"streaks"_s << QString();
    }

    void find()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, command);
        QFETCH(QString, error);
        const CommandTable table = program();
        // The command found belongs to the table, so the table is kept in a variable that outlives
        // it.
        const CommandTable::Found found = table.find(arguments);
        // No command at all has to be told apart from the window's, whose name is empty, before
        // name() is called.
        const QString name = !found.command                    ? u"<none>"_s
                             : found.command->name().isEmpty() ? u"<window>"_s
                                                               : found.command->name();
        QCOMPARE(name, command);
        QCOMPARE(found.error, error);
    }

    // Each command's own help begins with its usage, which the program's help lists too.
    void everyCommandHasItsHelp()
    {
        const CommandTable table = program();
        const QString programHelp = WindowCommand().programHelp(u"/home/ソラネ/diary"_s);
        QStringList names;
        for (const auto& command : table.commands()) {
            // Names must be unique, as find() goes by them. The window's empty name is entered as
            // well, so it may occur once.
            const QString name = command->name();
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.append(name);
            const QString help = command->helpText();
            QVERIFY2(help.startsWith(u"使い方: "_s + command->syntax() + u"\n"_s),
                     qPrintable(help));
            QVERIFY2(help.contains(u"\n  -h, --help  "_s), qPrintable(help));
            // The window has no option that names it, so the checks below do not fit its syntax.
            if (name.isEmpty())
                continue;
            QVERIFY2(command->syntax().startsWith(u"polarino --"_s + name), qPrintable(name));
            QVERIFY2(programHelp.contains(u"\n  "_s + command->syntax() + u"\n"_s),
                     qPrintable(command->syntax()));
        }
        // Eleven terminal commands and the window. This number has to change with the table.
        QCOMPARE(names.size(), 12);
    }

    // --help wins over a wrong count of arguments, as on the window's line.
    void everyTerminalCommandAnswersItsHelp()
    {
        // Taken without the window, since each entry has to be a TerminalCommand for run() to be
        // called with streams. The table holds its entries by a base type, hence the cast; a null
        // result fails the test.
        const CommandTable table = CommandTable::terminalCommands();
        for (const auto& entry : table.commands()) {
            const auto* command = dynamic_cast<const TerminalCommand*>(entry.get());
            QVERIFY(command);
            for (const QString& help : {u"--help"_s, u"-h"_s}) {
                // Three names are too many for --merge, for one: without the help option the same
                // line ends in UsageStatus. The help option stands last, so it must win over
                // arguments already read.
                const QStringList arguments{u"--"_s + command->name(), u"a"_s, u"b"_s, u"c"_s,
                                            help};
                const Run r = runCommand([&](QTextStream& out, QTextStream& err) {
                    // The folder does not exist, so help has to be given without opening a diary.
                    return command->run(arguments, {u"/nonexistent"_s, out, err});
                });
                QCOMPARE(r.code, 0);
                QCOMPARE(r.out, command->helpText());
                QCOMPARE(r.err, QString());
            }
        }
    }

    // The reason when the parser gives one, the command's usage, the hint.
    void aWrongLineOfACommand_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Comes before the usage in the message. Where the row leaves it empty, as for a wrong
        // number of files, the message must begin with the usage itself.
        QTest::addColumn<QString>("reason");
        QTest::newRow("an unknown option") << QStringList{u"--merge"_s, u"a"_s, u"--force"_s}
                                           << u"polarino: オプション「--force」はありません。\n"_s;
        QTest::newRow("an unknown short option") << QStringList{u"--merge"_s, u"-x"_s, u"a"_s}
                                                 << u"polarino: オプション「-x」はありません。\n"_s;
        QTest::newRow("no file") << QStringList{u"--merge"_s} << QString();
        QTest::newRow("an empty file name") << QStringList{u"--merge"_s, u""_s} << QString();
        QTest::newRow("too many") << QStringList{u"--merge"_s, u"a"_s, u"b"_s, u"c"_s} << QString();
    }

    void aWrongLineOfACommand()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        const Run r = runCommand([&](QTextStream& out, QTextStream& err) {
            return MergeCommand().run(arguments, {u"/nonexistent"_s, out, err});
        });
        QCOMPARE(r.code, Command::UsageStatus);
        QCOMPARE(r.out, QString());
        // Reason and usage are tested as one piece, so nothing may stand before or between them.
        QVERIFY2(r.err.startsWith(reason + u"使い方:\n  polarino --merge ファイル"_s),
                 qPrintable(r.err));
        // The line break in front makes sure that the hint stands on a line of its own.
        QVERIFY2(r.err.endsWith(u"\n"_s + Hint), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestCommandTable)
#include "tst_commandtable.moc"
