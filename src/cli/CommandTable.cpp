/*
 * Owns the commands and picks one by the first argument after the program's name, then hands it
 * main's argc and argv. find() only chooses, and its pointer is good as long as the table lives;
 * start() runs the choice or refuses the line.
 */
#include "cli/CommandTable.h"

#include "cli/AddCommand.h"
#include "cli/BackupCommands.h"
#include "cli/ExportCommand.h"
#include "cli/ImportCommand.h"
#include "cli/MergeCommand.h"
#include "cli/RemindCommand.h"
#include "cli/RestCommands.h"
#include "cli/StreaksCommand.h"
#include "document/Clock.h"

#include <QTextStream>

CommandTable CommandTable::terminalCommands()
{
    CommandTable table;
    table.add(std::make_unique<ListBackupsCommand>());
    table.add(std::make_unique<RestoreCommand>());
    table.add(std::make_unique<ExportCommand>());
    // The date is taken here, when the table is built, not when the command runs.
    table.add(std::make_unique<StreaksCommand>(SystemClock().today()));
    table.add(std::make_unique<RemindCommand>(RemindCommand::systemServices()));
    table.add(std::make_unique<ImportCommand>());
    table.add(std::make_unique<MergeCommand>());
    // Static, so that the clock is still there when the command runs, after this function has
    // returned.
    static const SystemClock clock;
    table.add(std::make_unique<AddCommand>(clock));
    table.add(std::make_unique<RestCommand>());
    table.add(std::make_unique<RestClearCommand>());
    table.add(std::make_unique<RestWeeklyCommand>());
    return table;
}

void CommandTable::add(std::unique_ptr<Command> command)
{
    m_commands.push_back(std::move(command));
}

const Command* CommandTable::named(const QString& argument) const
{
    // A bare "--" is turned away because its name would be empty and match the plain start. The
    // whole argument is compared, so "--merge=x" does not name "merge".
    if (!argument.startsWith(QStringLiteral("--")) || argument.size() == 2)
        return nullptr;
    for (const std::unique_ptr<Command>& command : m_commands)
        if (command->name() == argument.mid(2))
            return command.get();
    return nullptr;
}

const Command* CommandTable::plainStart() const
{
    for (const std::unique_ptr<Command>& command : m_commands)
        if (command->name().isEmpty())
            return command.get();
    return nullptr;
}

CommandTable::Found CommandTable::find(const QStringList& arguments) const
{
    Found found;
    // value(0) gives an empty string for an empty list, so a line without arguments goes to the
    // plain start.
    found.command = named(arguments.value(0));
    if (!found.command) {
        found.command = plainStart();
        return found;
    }
    // Up to "--", after which an argument that looks like an option is a file's name.
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QStringLiteral("--"); ++i) {
        const Command* other = named(arguments[i]);
        // The same option twice is let through; "--merge a --export-csv b" is an error that names
        // both.
        if (other && other != found.command) {
            found.command = nullptr;
            found.error =
                QStringLiteral("%1 と %2 は一緒に指定できません。").arg(arguments[0], arguments[i]);
            break;
        }
    }
    return found;
}

int CommandTable::start(int& argc, char* argv[]) const
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const Found found = find(arguments);
    if (found.command)
        return found.command->start(argc, argv);
    QTextStream err(stderr);
    // The error is empty when the table has no plain start to fall back on; only the hint to
    // --help is printed then.
    return Command::refuse(err, found.error);
}
