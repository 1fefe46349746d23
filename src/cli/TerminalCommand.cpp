/*
 * Carries a terminal command from main's arguments to its exit status: start() sets up the
 * application and the streams, run() deals with wrong lines and requests for help, and a line that
 * passes both reaches the subclass's execute().
 */
#include "cli/TerminalCommand.h"

#include "cli/DiaryLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

TerminalCommand::TerminalCommand(QString name, QString description, QString usage)
    : Command(std::move(name), std::move(description)), m_usage(std::move(usage))
{
}

void TerminalCommand::addDiaryFolder()
{
    addArgument(QStringLiteral("DIARY_FOLDER"),
                QStringLiteral("日記のフォルダ。省くと、作業フォルダに日記があればその日記、\n"
                               "なければユーザーの日記フォルダの日記です。"),
                true);
}

int TerminalCommand::start(int& argc, char* argv[]) const
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const CommandContext context{
        DiaryLocation::defaultFolder(QDir::currentPath(), DiaryLocation::userFolder()), out, err};
    return run(QCoreApplication::arguments().mid(1), context);
}

int TerminalCommand::run(const QStringList& arguments, const CommandContext& context) const
{
    // parseLine() expects the program's name first; start() has cut it off, so a name is put back
    // here.
    const Parsed line = parseLine(QStringList{QStringLiteral("polarino")} + arguments);
    if (!line.error.isEmpty())
        return refuse(context.err, line.error, m_usage);
    if (line.help) {
        context.out << helpText();
        return 0;
    }
    if (!fits(line.arguments))
        return refuse(context.err, QString(), m_usage);
    return execute(line, context);
}

QString TerminalCommand::folder(const Parsed& line, qsizetype index, const CommandContext& context)
{
    // On a line without arguments, index 0 is not below size 0, so the default folder is taken. A
    // relative name is resolved against the working directory.
    return QDir(index < line.arguments.size() ? line.arguments[index] : context.defaultFolder)
        .absolutePath();
}
